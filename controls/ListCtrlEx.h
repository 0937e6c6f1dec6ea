// ListCtrlEx.h - a list control whose rows each show a tooltip of their own, asked from its owner.
#pragma once

#include <wx/listctrl.h>

// The owner's part that describes a row for its tooltip.
class IListCtrlEx {
  public:
    virtual ~IListCtrlEx() = default;
    // The tooltip of a row; empty for none.
    virtual wxString GetTipText(long row) = 0;
};

// Every row is its own tool: moving the pointer onto another row asks the provider for that row's text.
class CListCtrlEx : public wxListCtrl {
  public:
    CListCtrlEx(wxWindow* parent, int id, const wxSize& size, long style, IListCtrlEx* provider);

    // The window of rows, which takes the pointer and shows the tooltips; its points are those the hit
    // test expects.
    wxWindow* RowsWindow() const;
    // The row whose tooltip is shown, -1 while none is.
    long TipRow() const { return tipRow_; }

  private:
    void OnRowsMotion(wxMouseEvent& event);
    void ShowTip(wxWindow* rows, long row);

    IListCtrlEx* provider_;
    long tipRow_ = -1;
};
