// CountManualListCtrl.h - the category list of the manual counting dialog: a check box marking the
// current category, the name (renamed in place), the colour (changed through a popup), the number of
// marks and their share, and a total row, drawn by the program.
#pragma once

#include <wx/headerctrl.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>

#include <array>

#include "controls/ColorControls.h"

class CCountManualDlg;

class CCountManualListCtrl : public wxPanel, public IColorBar {
  public:
    static constexpr int kEditorId = 3;
    enum Column { kCurrentColumn, kNameColumn, kColourColumn, kCountColumn, kShareColumn, kColumnCount };

    CCountManualListCtrl(CCountManualDlg* owner, int id);
    ~CCountManualListCtrl() override;

    // One row per category of the dialog, and the total row when there are two or more.
    void Reload();
    int RowCount() const;
    // The text row `row` shows in a column ("" for the swatch and check box columns).
    wxString CellText(int row, int column) const;
    // The rows' window, whose client area the rows are drawn in.
    wxVListBox* RowsWindow() const;
    // A cell, and the check box of a category row, in the rows' client coordinates.
    wxRect CellRect(int row, int column) const;
    wxRect CheckBoxRect(int row) const;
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

    bool IsCategory(int row) const;
    void LayoutColumns();
    void DrawRow(wxDC& dc, const wxRect& rect, size_t row) const;
    void LeftDown(wxMouseEvent& event);
    void OpenEditor(int row);

    CCountManualDlg* owner_;
    wxHeaderCtrlSimple* header_;
    RowsBox* rows_;
    std::array<int, kColumnCount> widths_{};
    wxTextCtrl* editor_ = nullptr;
    CMFCColorPopupMenuEx* popup_ = nullptr;
    // The row last clicked in the name or colour column, which the editor and the popup change.
    int activeRow_ = -1;
};
