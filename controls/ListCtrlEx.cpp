// ListCtrlEx.cpp - per-row tooltips of a list control.
#include "controls/ListCtrlEx.h"

#include <wx/tooltip.h>

// Gives each row its own tooltip by watching the pointer over the list's window of rows. Motion is
// hit-tested to a row, and ShowTip asks the provider for a text only when that row differs from
// tipRow_. The provider is held as a plain pointer and must stay valid while the list takes
// pointer events.
CListCtrlEx::CListCtrlEx(wxWindow* parent, int id, const wxSize& size, long style, IListCtrlEx* provider)
    : wxListCtrl(parent, id, wxDefaultPosition, size, style), provider_(provider) {
    wxWindow* rows = RowsWindow();
    if (!rows) return;
    rows->Bind(wxEVT_MOTION, &CListCtrlEx::OnRowsMotion, this);
    rows->Bind(wxEVT_LEAVE_WINDOW, [this, rows](wxMouseEvent& event) {
        event.Skip();
        ShowTip(rows, -1);
    });
}

wxWindow* CListCtrlEx::RowsWindow() const {
    // The child that is the list's own window of rows (its class is private to the toolkit).
    for (wxWindow* child : GetChildren())
        if (static_cast<const void*>(child) == static_cast<const void*>(m_mainWin)) return child;
    return nullptr;
}

void CListCtrlEx::OnRowsMotion(wxMouseEvent& event) {
    event.Skip();
    int flags = 0;
    const long row = HitTest(event.GetPosition(), flags);
    ShowTip(static_cast<wxWindow*>(event.GetEventObject()), row);
}

void CListCtrlEx::ShowTip(wxWindow* rows, long row) {
    if (row == tipRow_) return;
    const wxString text = row >= 0 && provider_ ? provider_->GetTipText(row) : wxString();
    // A row without text leaves tipRow_ at -1, so the provider is asked again at the next motion
    // over it.
    if (text.empty()) {
        tipRow_ = -1;
        rows->UnsetToolTip();
        return;
    }
    tipRow_ = row;
    rows->SetToolTip(text);
}
