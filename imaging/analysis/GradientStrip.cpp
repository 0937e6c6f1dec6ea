// GradientStrip.cpp - painting the colour ramp strip.
#include "imaging/analysis/GradientStrip.h"

#include <wx/dcclient.h>

namespace {

// Samples the ramp once per pixel column and paints each sample as a vertical line, so the ramp is
// rebuilt at the current width on every paint and nothing is cached between paints.
constexpr int kRampTop = 255;
// A strip this narrow or narrower shows no ramp.
constexpr int kNarrowestRamp = 3;

}  // namespace

CPddllGradient::CPddllGradient(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
    // The paint handler covers the whole area itself, so a separate background erase would only
    // flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPddllGradient::OnPaint, this);
}

ColorRamp CPddllGradient::BuildRamp(int n) const {
    return BuildColorRamp(colorMap, n, kRampTop, leftColor, rightColor);
}

void CPddllGradient::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxRect area = GetClientRect();
    const ColorRamp ramp = area.width > kNarrowestRamp ? BuildRamp(area.width) : ColorRamp{};
    // An empty ramp stands for both a narrow strip and a map with nothing to draw; the parent's
    // colour then makes the strip blend in.
    if (ramp.empty()) {
        dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
        dc.Clear();
        return;
    }
    for (int i = 0; i < area.width; ++i) {
        dc.SetPen(wxPen(
            wxColour(uint8_t(ramp.r[size_t(i)]), uint8_t(ramp.g[size_t(i)]), uint8_t(ramp.b[size_t(i)]))));
        // DrawLine leaves out its end point, hence the extra pixel.
        dc.DrawLine(area.x + i, area.y, area.x + i, area.GetBottom() + 1);
    }
}
