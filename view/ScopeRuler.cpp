#include "view/ScopeRuler.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

bool CScopeRuler::Create(wxWindow* parent) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)) return false;
    Bind(wxEVT_PAINT, &CScopeRuler::OnPaint, this);
    return true;
}

void CScopeRuler::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
}
