// HueStripCtrl.cpp - painting the hue strip, one strip colour per pixel column.
#include "imaging/multi/composite/HueStripCtrl.h"

#include <wx/dcclient.h>

#include <algorithm>

// Computes the strip colours once from the held colour and redraws them on each paint event,
// covering the whole client area itself.
CGradient::CGradient(wxWindow* parent, int id, uint32_t held, const wxSize& size)
    : wxWindow(parent, id, wxDefaultPosition, size), strip_(HueStripOf(held)) {
    SetMinSize(size);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CGradient::OnPaint, this);
}

void CGradient::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    for (int x = 0; x < size.x; ++x) {
        // Scales the column to an entry: at 720 pixels two columns share one, at 180 every second
        // is skipped. Zero width never reaches the division.
        const uint32_t c = strip_[size_t(std::min(kHueStripColours - 1, x * kHueStripColours / size.x))];
        dc.SetPen(wxPen(wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)));
        dc.DrawLine(x, 0, x, size.y);
    }
}
