// HistogramGraph.cpp - drawing the histogram graph and dragging its level lines.
#include "imaging/analysis/HistogramGraph.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "imaging/analysis/HistogramDrawing.h"

using namespace histogram_drawing;

namespace {

// Draws per-channel histogram curves over a value axis and lets the user drag a low and a high
// level line. SetHistogram copies values in and asks for a repaint, and OnPaint then draws axis,
// curves, level lines and frame in that order. The levels live with the owner: they are read again
// for each draw and hit test, and a drop hands them back through SetLevels. During a drag the line
// follows dragX_, so the owner hears of the new level only on release. Mouse capture spans the
// drag from OnLeftDown to OnLeftUp.
constexpr int kHitHalfWidth = 2;
constexpr int kLevelChannels = 3;
const wxColour kLevelColour(255, 0, 255);

// Four tick values of the axis by bit depth.
std::array<int, 4> TicksFor(int bitDepth) {
    switch (bitDepth) {
        case 10:
            return {200, 400, 600, 800};
        case 12:
            return {800, 1600, 2400, 3200};
        case 14:
            return {3000, 6000, 9000, 12000};
        case 16:
            return {12000, 24000, 36000, 48000};
        default:
            return {50, 100, 150, 200};
    }
}

wxColour Background() {
    return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
}

wxColour Foreground() {
    return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
}

}  // namespace

// The value vectors take their size from binCount_, which works because the class declares it
// before them. With 8 bits, maxValue_ is 255 and each channel has 256 bins.
CHistogramGraph::CHistogramGraph(wxWindow* parent, wxWindowID id, int bitDepth, IHistogramGraph* owner)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE),
      bitDepth_(bitDepth),
      maxValue_((1 << bitDepth) - 1),
      binCount_(1 << bitDepth),
      owner_(owner),
      luminance_(size_t(binCount_)),
      red_(size_t(binCount_)),
      green_(size_t(binCount_)),
      blue_(size_t(binCount_)) {
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    font_ = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font_.SetPointSize(kAxisFontPoints);
    wxClientDC dc(this);
    dc.SetFont(font_);
    // Measured with the axis font, since PlotRect takes this height off the client area to leave
    // room for the labels.
    bandHeight_ = dc.GetCharHeight() + FromDIP(kBandPadding);
    Bind(wxEVT_PAINT, &CHistogramGraph::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CHistogramGraph::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CHistogramGraph::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CHistogramGraph::OnLeftUp, this);
    Bind(wxEVT_SET_CURSOR, &CHistogramGraph::OnSetCursor, this);
    // wxWidgets expects a window that captures the mouse to handle losing it. The drag ends
    // without SetLevels, so the line goes back to the owner's level.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        draggingLow_ = draggingHigh_ = false;
        Refresh(false);
    });
}

// The array is read as four consecutive blocks of binCount_ floats, so with 8 bits it must hold at
// least 1024.
void CHistogramGraph::SetHistogram(const float* data) {
    const size_t n = size_t(binCount_);
    for (std::vector<float>* block : {&luminance_, &red_, &green_, &blue_}) {
        std::memcpy(block->data(), data, n * sizeof(float));
        data += n;
    }
    Refresh(false);
}

wxRect CHistogramGraph::PlotRect() const {
    wxRect plot(GetClientSize());
    plot.height = std::max(0, plot.height - bandHeight_);
    return plot;
}

// A grey-only graph lets its lines be dragged on the luminance channel only, a colour graph on a
// single colour or all colours but not on luminance.
bool CHistogramGraph::MayDrag() const {
    return greyLevelsOnly ? channel == kGraphLuminance : channel != kGraphLuminance;
}

// The full range is filled in first, so a graph without an owner, or a slot the owner leaves
// alone, still yields valid levels from 0 to maxValue_.
void CHistogramGraph::ReadLevels(uint16_t low[kGraphLevelSlots], uint16_t high[kGraphLevelSlots]) const {
    std::fill(low, low + kGraphLevelSlots, uint16_t(0));
    std::fill(high, high + kGraphLevelSlots, uint16_t(maxValue_));
    if (owner_) owner_->GetLevels(low, high);
}

LevelLine CHistogramGraph::LineAt(wxPoint point) const {
    if (!levelsEditable || GetClientSize().x < FromDIP(kMinCurveWidth)) return LevelLine::None;
    uint16_t low[kGraphLevelSlots], high[kGraphLevelSlots];
    ReadLevels(low, high);
    const LevelPair levels = HitLevels(low, high, channel);
    const wxRect plot = PlotRect();
    const int half = FromDIP(kHitHalfWidth);
    const auto hits = [&](int level) {
        const int x = LevelX(level, plot.x, plot.width, maxValue_);
        return point.x >= x - half && point.x <= x + half && point.y >= 0 && point.y < plot.GetBottom() + 1;
    };
    // The low line is tested first and wins where both lines lie within reach of the pointer.
    if (hits(levels.low)) return LevelLine::Low;
    if (hits(levels.high)) return LevelLine::High;
    return LevelLine::None;
}

void CHistogramGraph::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxRect plot = PlotRect();
    dc.SetBackground(wxBrush(Background()));
    dc.Clear();
    if (plot.width > FromDIP(kMinAxisWidth)) DrawAxis(dc, plot);
    if (curveVisible && plot.width >= FromDIP(kMinCurveWidth)) {
        if (allChannels || channel == kGraphAllColours) {
            bool drawn = DrawCurve(dc, plot, red_, wxColour(255, 0, 0));
            // DrawCurve stands left of the || so that it runs even when an earlier channel was
            // drawn; the other way round, short-circuiting would skip the green and blue curves.
            drawn = DrawCurve(dc, plot, green_, wxColour(0, 255, 0)) || drawn;
            drawn = DrawCurve(dc, plot, blue_, wxColour(0, 0, 255)) || drawn;
            if (drawn) DrawLevelLines(dc, plot, kGraphAllColours, true);
        } else {
            // Ordered by channel number, 0 blue to 3 luminance, so that channel indexes both
            // arrays. Channel 4 has already gone to the branch above.
            const std::vector<float>* values[] = {&blue_, &green_, &red_, &luminance_};
            const wxColour colours[] = {wxColour(0, 0, 255), wxColour(0, 255, 0), wxColour(255, 0, 0),
                                        Foreground()};
            if (DrawCurve(dc, plot, *values[channel], colours[channel]))
                DrawLevelLines(dc, plot, channel, false);
        }
    }
    // The frame comes last, over the ends of the curves and level lines.
    dc.SetPen(wxPen(Foreground()));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(plot);
}

void CHistogramGraph::DrawAxis(wxDC& dc, const wxRect& plot) const {
    dc.SetFont(font_);
    dc.SetTextForeground(Foreground());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetPen(wxPen(Foreground()));
    const int bottom = plot.GetBottom() + 1;
    const wxRect band(plot.x, bottom + FromDIP(kBandPadding), plot.width,
                      bandHeight_ - FromDIP(kBandPadding));
    for (int tick : TicksFor(bitDepth_)) {
        // Same scaling as LevelX, so ticks and level lines agree: at 10 bits and a width of 500,
        // tick 200 lies 97 pixels from the left edge.
        const int x = plot.x + plot.width * tick / maxValue_;
        dc.DrawLine(x, bottom, x, bottom + FromDIP(kTickLength));
        const wxRect box(x - kLabelHalfBox, band.y, 2 * kLabelHalfBox, band.height);
        dc.DrawLabel(wxString::Format("%u", unsigned(tick)), box, wxALIGN_CENTER);
    }
    dc.DrawLabel("0", wxRect(band).Deflate(kEndLabelInset, 0), wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    dc.DrawLabel(wxString::Format("%u", unsigned(maxValue_)), wxRect(band).Deflate(kEndLabelInset, 0),
                 wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
}

bool CHistogramGraph::DrawCurve(wxDC& dc, const wxRect& plot, const std::vector<float>& values,
                                const wxColour& colour) const {
    std::vector<float> shown(values);
    // Values up to 1 become 0, which keeps the logarithm from going negative or being taken of
    // zero.
    if (!linear)
        for (float& v : shown)
            v = v > 1.0f ? std::log10(v) : 0.0f;
    const float top = *std::max_element(shown.begin(), shown.end());
    // An empty histogram has no peak to scale by. Returning false avoids the division by zero
    // below and tells OnPaint to leave out the level lines too.
    if (!(top > 0.0f)) return false;
    std::vector<wxPoint> points(shown.size());
    const float step = float(plot.width) / float(maxValue_);
    const int bottom = plot.GetBottom() + 1;
    for (size_t j = 0; j < shown.size(); ++j)
        points[j] =
            wxPoint(plot.x + int(float(j) * step), bottom - int(float(plot.height) * (shown[j] / top)) - 1);
    wxDCClipper clip(dc, plot);
    dc.SetPen(wxPen(colour));
    dc.DrawLines(int(points.size()), points.data());
    return true;
}

void CHistogramGraph::DrawLevelLines(wxDC& dc, const wxRect& plot, int curveChannel, bool inverted) const {
    uint16_t low[kGraphLevelSlots], high[kGraphLevelSlots];
    ReadLevels(low, high);
    const int right = plot.x + plot.width;
    const int bottom = plot.GetBottom() + 1;
    const auto line = [&](int level, bool lowLine, bool dragging) {
        int x = dragging ? dragX_ : LevelX(level, plot.x, plot.width, maxValue_);
        // The frame covers the first and last pixel columns, so a resting line is moved just
        // inside them. At maxValue_, LevelX gives the right edge itself, which becomes right - 2.
        if (!dragging && lowLine && x == plot.x) x = plot.x + 1;
        if (!dragging && !lowLine && x >= right - 1) x = right - 2;
        dc.DrawLine(x, bottom, x, plot.y);
    };
    if (!inverted) {
        const LevelPair levels = ShownLevels(low[curveChannel], high[curveChannel], maxValue_);
        dc.SetPen(wxPen(kLevelColour));
        line(levels.low, true, draggingLow_);
        line(levels.high, false, draggingHigh_);
        return;
    }
    const wxRasterOperationMode previous = dc.GetLogicalFunction();
    // Inverting keeps the lines visible over curves of any colour. When all channels are dragged
    // together, three lines fall on the same x, and an odd number of inversions still shows.
    dc.SetLogicalFunction(wxINVERT);
    dc.SetPen(*wxBLACK_PEN);
    for (int i = 0; i < kLevelChannels; ++i) {
        if (channel != kGraphAllColours && channel != i) continue;
        line(low[i], true, draggingLow_);
        line(high[i], false, draggingHigh_);
    }
    dc.SetLogicalFunction(previous);
}

void CHistogramGraph::OnLeftDown(wxMouseEvent& event) {
    const LevelLine hit = LineAt(event.GetPosition());
    if (hit == LevelLine::None || !MayDrag()) return;
    draggingLow_ = hit == LevelLine::Low;
    draggingHigh_ = hit == LevelLine::High;
    dragX_ = event.GetX();
    // Capture keeps motion and release events coming when the pointer leaves the window.
    if (!HasCapture()) CaptureMouse();
}

void CHistogramGraph::OnMotion(wxMouseEvent& event) {
    const wxRect plot = PlotRect();
    // Beyond the plot's sides the line stays at its last x, while a release there is still limited
    // to the value range by LevelAtX.
    if (!levelsEditable || !HasCapture() || event.GetX() < plot.x || event.GetX() > plot.x + plot.width)
        return;
    if (!draggingLow_ && !draggingHigh_) return;
    dragX_ = event.GetX();
    Refresh(false);
}

void CHistogramGraph::OnLeftUp(wxMouseEvent& event) {
    if (!HasCapture()) return;
    ReleaseMouse();
    if (!levelsEditable) return;
    const wxRect plot = PlotRect();
    const int level = LevelAtX(event.GetX(), plot.x, plot.width, maxValue_);
    for (const LevelLine line : {LevelLine::Low, LevelLine::High}) {
        bool& dragging = line == LevelLine::Low ? draggingLow_ : draggingHigh_;
        if (!dragging) continue;
        uint16_t low[kGraphLevelSlots], high[kGraphLevelSlots];
        // Both arrays are read afresh because SetLevels passes back all slots, including those
        // this drag doesn't touch.
        ReadLevels(low, high);
        DropLevel(low, high, channel, line, level, maxValue_);
        // Cleared before the owner is called, so a repaint from within SetLevels draws the stored
        // level instead of dragX_.
        dragging = false;
        if (owner_) owner_->SetLevels(low, high);
    }
    Refresh(false);
}

void CHistogramGraph::OnSetCursor(wxSetCursorEvent& event) {
    const LevelLine hit = LineAt(wxPoint(event.GetX(), event.GetY()));
    // A line that can't be dragged gets no resize cursor; skipping leaves the choice to the
    // default handling.
    if (hit != LevelLine::None && !MayDrag()) return event.Skip();
    event.SetCursor(wxCursor(hit != LevelLine::None ? wxCURSOR_SIZEWE : wxCURSOR_ARROW));
}
