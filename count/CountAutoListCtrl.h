// CountAutoListCtrl.h - the category list of the automatic counting dialog: a check box, the name
// (renamed in place), the fill colour and the label colour of each category, drawn by the program.
#pragma once

#include <wx/headerctrl.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>

#include <array>

#include "controls/ColorControls.h"

class CCountAutoDlg;
class CMFCColorPopupMenuEx;

class CCountAutoListCtrl : public wxPanel, public IColorBar {
  public:
    static constexpr int kEditorId = 3;
    enum Column { kEnableColumn = 0, kNameColumn = 1, kFillColumn = 2, kLabelColumn = 3, kColumnCount = 4 };

    CCountAutoListCtrl(CCountAutoDlg* owner, int id);
    ~CCountAutoListCtrl() override;

    // One row per category of the view.
    void Reload();
    int Selection() const;
    // The rows' window, whose client area the rows are drawn in.
    wxVListBox* RowsWindow() const;
    // A cell in the rows' client coordinates.
    wxRect CellRect(int row, int column) const;
    wxTextCtrl* Editor() const { return editor_; }
    CMFCColorPopupMenuEx* Popup() const { return popup_; }
    // Ends the in-place rename; with `commit` a changed, non-empty name is taken.
    void EndEdit(bool commit);

    // IColorBar
    void ColorChosen(long colour) override;
    void ColorBarClosed() override;
    void ColorDialogOpening(bool opening) override;

  private:
    class RowsBox;
    friend class RowsBox;

    void LayoutColumns();
    void DrawRow(wxDC& dc, const wxRect& rect, size_t row) const;
    wxRect CheckBoxRect(const wxRect& cell) const;
    // A left click on the rows; false lets the default handling select the row.
    void LeftDown(wxMouseEvent& event);
    void OpenEditor(int row);
    void ShowColorPopup(const wxRect& cell, long colour, long automatic);

    CCountAutoDlg* owner_;
    wxHeaderCtrlSimple* header_;
    RowsBox* rows_;
    std::array<int, kColumnCount> widths_{};
    wxTextCtrl* editor_ = nullptr;
    CMFCColorPopupMenuEx* popup_ = nullptr;
    int currentRow_ = -1;
    int colourColumn_ = kFillColumn;
};
