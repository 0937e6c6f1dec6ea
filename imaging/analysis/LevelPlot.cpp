// LevelPlot.cpp - drawing the level plot and dragging its markers.
#include "imaging/analysis/LevelPlot.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Plot insets in 96-DPI units: room for the value labels at the left and the level labels below.
constexpr int kInsetLeft = 72;
constexpr int kInsetTop = 6;
constexpr int kInsetRight = 16;
constexpr int kInsetBottom = 20;
constexpr int kTick = 6;
constexpr int kMarkerBelow = 16;
// The shift and the gap are used as plain device pixels, without FromDIP. The green line of a
// marker therefore stands 2 pixels left of its level and the blue one 1 pixel right of it at every
// DPI.
constexpr int kMarkerShift = 2;
constexpr int kMarkerGap = 3;
constexpr int kZoneHalf = 4;
constexpr int kFontPoints = 8;
constexpr int kLevelTickStep = 50;
constexpr int kLevelLabelStep = 100;
constexpr int kQuarters = 4;

}  // namespace

CLevelPlot::CLevelPlot(wxWindow* parent, wxWindowID id, bool twoMarkers,
                       const LevelHistogramTable* histograms)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxBORDER_SIMPLE),
      twoMarkers_(twoMarkers),
      histograms_(histograms) {
    // wxAutoBufferedPaintDC needs this style, and OnPaint clears the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    font_ = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font_.SetPointSize(kFontPoints);
    Bind(wxEVT_PAINT, &CLevelPlot::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CLevelPlot::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CLevelPlot::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CLevelPlot::OnLeftUp, this);
    Bind(wxEVT_SET_CURSOR, &CLevelPlot::OnSetCursor, this);
    // wxWidgets demands a handler for lost capture from a window that captures the mouse. Capture
    // is already gone here, so the drag just ends and ReleaseMouse must not be called.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { drag_ = kNone; });
}

void CLevelPlot::SetDisplay(Display display) {
    display_ = display;
    Refresh();
}

// Takes the levels as given, neither clamped nor ordered, and does not call changed. A dialog can
// therefore set the markers without getting its own change back.
void CLevelPlot::SetValues(int low, int high) {
    low_ = low;
    high_ = high;
    Refresh();
}

wxRect CLevelPlot::PlotArea() const {
    const wxSize client = GetClientSize();
    const int left = FromDIP(kInsetLeft), top = FromDIP(kInsetTop);
    // At least one pixel either way keeps Scale above zero, which LevelAt and the band drag divide
    // by.
    return wxRect(left, top, std::max(1, client.x - left - FromDIP(kInsetRight)),
                  std::max(1, client.y - top - FromDIP(kInsetBottom)));
}

// Pixels per level: a plot 510 pixels wide gives 2.0, so level 100 lies 200 pixels from the left
// edge.
double CLevelPlot::Scale() const {
    return double(PlotArea().width) / kTopLevel;
}

int CLevelPlot::LevelX(int level) const {
    return PlotArea().x + int(level * Scale());
}

// Inverse of LevelX. The clamp lets a drag run outside the plot and still give a level from 0 to
// 255.
int CLevelPlot::LevelAt(int x) const {
    return std::clamp(int((x - PlotArea().x) / Scale()), 0, kTopLevel);
}

bool CLevelPlot::InZone(int x, int level) const {
    const int p = LevelX(level);
    return x >= p - FromDIP(kZoneHalf) && x <= p + FromDIP(kZoneHalf);
}

// Scales the counts so that top reaches the plot's full height: with a height of 200 and a top of
// 1000, a count of 500 lies 100 pixels above the bottom. The product is formed in double because a
// large count times the height could overflow an int. A top of zero gives a flat line along the
// bottom.
void CLevelPlot::DrawCurve(wxDC& dc, const wxRect& plot, const int* counts, int top) const {
    const int bottom = plot.GetBottom();
    std::vector<wxPoint> points(kLevelBins);
    for (int i = 0; i < kLevelBins; ++i)
        points[size_t(i)] = wxPoint(plot.x + int(i * Scale()),
                                    top ? bottom - int(double(counts[i]) * plot.height / top) : bottom);
    dc.DrawLines(kLevelBins, points.data());
}

void CLevelPlot::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    if (display_ == kNothing || !histograms_) return;
    const LevelHistogramTable& h = *histograms_;
    // One display scales by the luminance row alone. Four share the largest count of all rows, so
    // their curves can be compared by height.
    const int used = display_ == kOne ? 1 : kLevelHistograms;
    int top = 0;
    for (int k = 0; k < used; ++k)
        top = std::max(top, *std::max_element(h[k], h[k] + kLevelBins));
    if (display_ == kFour && top == 0) return;
    const wxRect plot = PlotArea();
    dc.SetFont(font_);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetPen(*wxBLACK_PEN);
    const int bottom = plot.GetBottom();
    const int quarter = plot.height / kQuarters;
    for (int q = 0; q <= kQuarters; ++q) {
        // The last tick is pinned to the bottom because the integer quarter drops a remainder: a
        // height of 202 gives steps of 50, and four of them would end at 200 instead of 201.
        const int y = q == kQuarters ? bottom : plot.y + q * quarter;
        dc.DrawLine(plot.x - FromDIP(kTick), y, plot.x, y);
    }
    const int labelRight = plot.x - FromDIP(kTick);
    const auto yLabel = [&](int value, int y) {
        dc.DrawLabel(wxString::Format("%d", value),
                     wxRect(0, y - FromDIP(kTick), labelRight, 2 * FromDIP(kTick)),
                     wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    };
    yLabel(top, plot.y);
    yLabel(top / 2, plot.y + 2 * quarter);
    yLabel(0, bottom);
    for (int v = 0; v <= kTopLevel; v += kLevelTickStep) {
        const int x = LevelX(v);
        dc.DrawLine(x, bottom, x, bottom + FromDIP(kTick));
        if (v % kLevelLabelStep == 0)
            dc.DrawLabel(wxString::Format("%d", v),
                         wxRect(x - FromDIP(kInsetLeft) / 2, bottom + FromDIP(kTick), FromDIP(kInsetLeft),
                                FromDIP(kInsetBottom - kTick)),
                         wxALIGN_CENTER);
    }
    if (display_ == kOne) {
        dc.SetPen(*wxRED_PEN);
        DrawCurve(dc, plot, h[0], top);
    } else {
        // Same order as the histogram rows: luminance, red, green, blue.
        const wxColour colours[] = {*wxBLACK, wxColour(255, 0, 0), wxColour(0, 255, 0), wxColour(0, 0, 255)};
        for (int k = 0; k < kLevelHistograms; ++k) {
            dc.SetPen(wxPen(colours[k]));
            DrawCurve(dc, plot, h[k], top);
        }
    }
    const auto marker = [&](int value) {
        const int x = LevelX(value) - kMarkerShift;
        dc.SetPen(wxPen(wxColour(0, 255, 0)));
        dc.DrawLine(x, plot.y, x, bottom + FromDIP(kMarkerBelow));
        dc.SetPen(wxPen(wxColour(0, 0, 255)));
        dc.DrawLine(x + kMarkerGap, plot.y, x + kMarkerGap, bottom + FromDIP(kMarkerBelow));
    };
    marker(low_);
    // Equal levels still show two markers.
    if (twoMarkers_) marker(high_ == low_ ? high_ + 1 : high_);
}

void CLevelPlot::OnLeftDown(wxMouseEvent& event) {
    // A press is ignored while any window of the program holds the mouse, so a second capture is
    // never stacked on a running drag.
    if (display_ == kNothing || wxWindow::GetCapture()) return;
    drag_ = kNone;
    const int x = event.GetX();
    const wxRect plot = PlotArea();
    if (event.GetY() < plot.y || event.GetY() > plot.GetBottom()) return;
    if (!twoMarkers_) {
        if (InZone(x, low_)) drag_ = kLow;
    } else {
        // The hit tests and the exchange in OnMotion rely on low not being above high, which
        // SetValues does not ensure.
        if (high_ < low_) std::swap(low_, high_);
        // The low marker wins where the zones overlap. With both at 100, a drag to 110 still
        // works, as OnMotion then leaves low at 100 and goes on with high at 110.
        if (InZone(x, low_))
            drag_ = kLow;
        else if (InZone(x, high_))
            drag_ = kHigh;
        else if (x >= LevelX(low_) && x <= LevelX(high_)) {
            drag_ = kBand;
            startX_ = x;
            startLow_ = low_;
            startHigh_ = high_;
        }
    }
    if (drag_ != kNone) CaptureMouse();
}

void CLevelPlot::OnMotion(wxMouseEvent& event) {
    if (drag_ == kNone || !HasCapture()) return;
    const int oldLow = low_, oldHigh = high_;
    const int level = LevelAt(event.GetX());
    if (drag_ == kLow) {
        low_ = level;
        // Past the other marker the two exchange roles and the drag goes on with the high one.
        if (twoMarkers_ && low_ > high_) {
            low_ = high_;
            high_ = level;
            drag_ = kHigh;
        }
    } else if (drag_ == kHigh) {
        high_ = level;
        if (high_ < low_) {
            high_ = low_;
            low_ = level;
            drag_ = kLow;
        }
    } else {
        // The shift is measured from the press, not from the last move, so truncation does not add
        // up. Each end is clamped by itself: a band of 10 to 60 moved by -30 becomes 0 to 30, and
        // moving back within the same drag restores its width.
        const int d = int((event.GetX() - startX_) / Scale());
        low_ = std::clamp(startLow_ + d, 0, kTopLevel);
        high_ = std::clamp(startHigh_ + d, 0, kTopLevel);
    }
    // Mouse moves that stay within one level cause neither a repaint nor another call of changed.
    if (low_ == oldLow && high_ == oldHigh) return;
    Refresh();
    if (changed) changed(low_, high_);
}

void CLevelPlot::OnLeftUp(wxMouseEvent&) {
    drag_ = kNone;
    if (HasCapture()) ReleaseMouse();
}

void CLevelPlot::OnSetCursor(wxSetCursorEvent& event) {
    if (display_ == kNothing) return event.SetCursor(wxCursor(wxCURSOR_ARROW));
    const int x = event.GetX();
    // The order of tests follows OnLeftDown, so the cursor tells what a press would grab. The band
    // test below uses min and max since the levels may still be unordered before a press.
    if (InZone(x, low_) || (twoMarkers_ && InZone(x, high_)))
        event.SetCursor(wxCursor(wxCURSOR_SIZEWE));
    else if (twoMarkers_ && x >= LevelX(std::min(low_, high_)) && x <= LevelX(std::max(low_, high_)))
        event.SetCursor(wxCursor(wxCURSOR_SIZING));
    else
        event.SetCursor(wxCursor(wxCURSOR_ARROW));
}
