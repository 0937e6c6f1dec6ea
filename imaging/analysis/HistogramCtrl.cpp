// HistogramCtrl.cpp - drawing the histogram pane's curves, axis and statistics line, zoom and pan.
#include "imaging/analysis/HistogramCtrl.h"
#include "imaging/analysis/HistogramDrawing.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/analysis/HistogramDrawing.h"
#include "imaging/analysis/HistogramStatistics.h"

using namespace histogram_drawing;

namespace {

// Keeps incoming histograms in a pool and draws the pool's current one on each paint. Camera
// histograms go into the pool directly and reach the window as queued events, which either repaint
// it or first give the pool another shape. Zoom and offsets are shared state: painting, the hover
// readout, zooming and panning all convert between bins and pixels with them. Whatever changes the
// zoom, the offsets or the window size must therefore clamp the offsets again before the next
// paint, or set them to zero.
constexpr int kScreenDpiBase = 96;
constexpr int kBinsPerTickMeasure = 100;
constexpr uint32_t kMonoFlag = 0x8000;
constexpr uint32_t kDepthMask = 0xFF;
// The thread event's id of a histogram that needs another shape; a plain repaint has none.
constexpr int kReshapeEvent = 1;

// Multiplies before dividing, in 64 bits, and rounds halves away from zero for a positive divisor:
// 7 * 1 / 2 gives 4 and -7 * 1 / 2 gives -4. A zero divisor gives 0, so an empty plot needs no
// check of its own at the calls.
int MulDiv(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return 0;
    const int64_t product = a * b;
    return int((product + (product >= 0 ? c / 2 : -c / 2)) / c);
}

// Bins per tick from the width in 96-DPI pixels that 100 bins take.
int TickStep(double f) {
    // The limits must stay in rising order because the first match wins. At f = 64 the entry for
    // 80 applies, which makes a tick every 200 bins.
    static const struct {
        double upTo;
        int step;
    } kSteps[] = {{2, 5000}, {4, 2000}, {10, 1000}, {50, 500},  {80, 200}, {200, 100},
                  {400, 50}, {800, 20}, {1000, 10}, {10000, 5}, {20000, 2}};
    for (const auto& s : kSteps)
        if (f <= s.upTo) return s.step;
    return 1;
}

const wxColour kChannelColours[] = {wxColour(255, 0, 0), wxColour(0, 255, 0), wxColour(0, 0, 255)};

}  // namespace

CHistogramCtrl::CHistogramCtrl(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    font_ = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font_.SetPointSize(kAxisFontPoints);
    wxClientDC dc(this);
    dc.SetFont(font_);
    // The same height serves the statistics line above the plot and the axis labels below it, so
    // it is measured once with the font both use.
    bandHeight_ = dc.GetCharHeight() + FromDIP(kBandPadding);
    Bind(wxEVT_PAINT, &CHistogramCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CHistogramCtrl::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CHistogramCtrl::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CHistogramCtrl::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { panning_ = false; });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) {
        // A position no plot can contain, so the next paint shows no hover values.
        mouse_ = wxPoint(INT_MIN, INT_MIN);
        Refresh();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        // The largest valid offset depends on the plot's size; growing the window could otherwise
        // leave empty space beyond the curve.
        ClampOffsets();
        Refresh();
        e.Skip();
    });
    Bind(wxEVT_SET_CURSOR, [this](wxSetCursorEvent& e) {
        if (zoomX_ > kNoZoom || zoomY_ > kNoZoom)
            e.SetCursor(wxCursor(wxCURSOR_HAND));
        else
            e.Skip();
    });
    // Runs on the GUI thread, which makes it the place to reset the view for a histogram queued
    // from elsewhere.
    Bind(wxEVT_THREAD, [this](wxThreadEvent& e) {
        if (e.GetId() == kReshapeEvent)
            Reset(e.GetInt(), e.GetExtraLong() != 0, true);
        else
            Refresh();
    });
}

// The old zoom and offsets refer to the previous number of bins, so they go back to the start
// together with the pool.
void CHistogramCtrl::Reset(int bits, bool mono, bool live) {
    pool_.Reset(bits, mono, live);
    zoomX_ = zoomY_ = kNoZoom;
    offsetX_ = offsetY_ = 0;
    Refresh();
}

void CHistogramCtrl::PushHistogram(const uint32_t* counts) {
    if (pool_.Push(counts, pool_.Bits(), pool_.Mono())) Refresh();
}

// Leaves the window alone and only queues an event, since wxQueueEvent may be called from any
// thread. Counts that don't fit the pool's shape are not stored; the event carries just the new
// depth and mono flag, and histograms arriving after the reset can fit. Flags of 0x800C, for
// example, mean 12 bits and mono.
void CHistogramCtrl::OnCameraHistogram(const uint32_t* counts, uint32_t flags) {
    const int bits = int(flags & kDepthMask);
    const bool mono = (flags & kMonoFlag) != 0;
    auto* event = new wxThreadEvent(wxEVT_THREAD, wxID_ANY);
    if (!pool_.Fits(bits, mono)) {
        event->SetId(kReshapeEvent);
        event->SetInt(bits);
        event->SetExtraLong(mono ? 1 : 0);
    } else if (!pool_.Push(counts, bits, mono)) {
        // wxQueueEvent takes ownership of the event, so it has to be deleted here where it isn't
        // queued.
        delete event;
        return;
    }
    wxQueueEvent(GetEventHandler(), event);
}

// With a client of 300 by 200 and a band of 20, the plot starts at y = 20 and is 160 high while
// the statistics show, else it starts at 0 and is 180 high.
wxRect CHistogramCtrl::PlotRect() const {
    wxRect plot(GetClientSize());
    if (statisticsShown) {
        plot.y += bandHeight_;
        plot.height -= bandHeight_;
    }
    plot.height = std::max(0, plot.height - bandHeight_);
    return plot;
}

void CHistogramCtrl::ClampOffsets() {
    const wxRect plot = PlotRect();
    // The range is what the zoomed plot has beyond the visible one: a width of 400 at double zoom
    // allows offsets of 0 to 800 - 400 = 400, and no zoom allows only 0.
    offsetX_ = std::clamp(offsetX_, 0, std::max(0, MulDiv(plot.width, zoomX_, kNoZoom) - plot.width));
    offsetY_ = std::clamp(offsetY_, 0, std::max(0, MulDiv(plot.height, zoomY_, kNoZoom) - plot.height));
}

void CHistogramCtrl::Zoom(bool xAxis, int next) {
    int& zoom = xAxis ? zoomX_ : zoomY_;
    int& offset = xAxis ? offsetX_ : offsetY_;
    if (!HasHistogram() || next == zoom) return;
    const wxRect plot = PlotRect();
    const int half = (xAxis ? plot.width : plot.height) / 2;
    // Keeps the middle of the view in place. The centre is converted to unzoomed pixels with the
    // old zoom, so this must come before the new one is stored. For a width of 400 going from no
    // zoom to double, the centre is 200 and the offset becomes 400 - 200 = 200.
    const int centre = MulDiv(half + offset, kNoZoom, zoom);
    offset = MulDiv(centre, next, kNoZoom) - half;
    zoom = next;
    // Reads the zoom members, so it has to follow the assignment through the reference.
    ClampOffsets();
    Refresh();
}

void CHistogramCtrl::ZoomIn(bool xAxis) {
    const int zoom = xAxis ? zoomX_ : zoomY_;
    if (zoom < kMaxZoom) Zoom(xAxis, ZoomInStep(zoom));
}

void CHistogramCtrl::ZoomOut(bool xAxis) {
    const int zoom = xAxis ? zoomX_ : zoomY_;
    if (zoom > kNoZoom) Zoom(xAxis, ZoomOutStep(zoom));
}

void CHistogramCtrl::ResetZoom() {
    zoomX_ = zoomY_ = kNoZoom;
    offsetX_ = offsetY_ = 0;
    Refresh();
}

void CHistogramCtrl::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxColour foreground = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    const wxRect plot = PlotRect();
    // Taken once per paint, so the curves and the statistics describe the same histogram.
    const uint32_t* counts = pool_.TakeCurrent();
    shownStatistics_.clear();
    if (counts && plot.width >= FromDIP(kMinCurveWidth)) {
        bool drawn = false;
        DrawCurves(dc, plot, counts, drawn);
        if (plot.width > FromDIP(kMinAxisWidth)) {
            dc.SetFont(font_);
            dc.SetTextForeground(foreground);
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            DrawAxis(dc, plot);
            if (drawn && statisticsShown) {
                HistogramHover hover;
                if (mouse_.x > plot.x && mouse_.x < plot.GetRight() && mouse_.y > plot.y &&
                    mouse_.y < plot.GetBottom() && mouse_.x > 0 && mouse_.y > 0) {
                    hover.shown = true;
                    // The inverse of the x mapping in DrawCurves. On a plot 512 wide starting at 0
                    // with 256 bins, x = 100 is bin 50 without zoom and bin 25 at double zoom with
                    // no offset.
                    hover.bin = unsigned(MulDiv(mouse_.x + offsetX_ - plot.x, int64_t(pool_.Bins()) * kNoZoom,
                                                int64_t(plot.width) * zoomX_));
                    hover.linear = linear;
                }
                shownStatistics_ = FormatHistogramStatistics(counts, pool_.Bins(), pool_.Channels(), hover);
                dc.DrawLabel(wxString::FromUTF8(shownStatistics_),
                             wxRect(0, 0, GetClientSize().x, bandHeight_), wxALIGN_CENTER);
            }
        }
    }
    dc.SetPen(wxPen(foreground));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(plot);
}

// The counts lie channel after channel, n values each, so k % n is the bin. `drawn` stays false
// when all counts are zero, which also suppresses the statistics line.
void CHistogramCtrl::DrawCurves(wxDC& dc, const wxRect& plot, const uint32_t* counts, bool& drawn) {
    const size_t n = pool_.Bins();
    const int channels = pool_.Channels();
    const size_t values = n * size_t(channels);
    const int bottom = plot.GetBottom() + 1;
    std::vector<wxPoint> points(values);
    if (linear) {
        // One maximum over all channels keeps their heights comparable; separate scales would hide
        // that one channel is weaker.
        const uint32_t top = *std::max_element(counts, counts + values);
        if (top == 0) return;
        for (size_t k = 0; k < values; ++k) {
            const size_t i = k % n;
            // A positive vertical offset moves the curve down, bringing the upper part of a zoomed
            // curve into view.
            points[k] =
                wxPoint(plot.x + MulDiv(int64_t(i) * zoomX_, plot.width, int64_t(n) * kNoZoom) - offsetX_,
                        offsetY_ + bottom - 1 -
                            MulDiv(plot.height, int64_t(counts[k]) * zoomY_, int64_t(top) * kNoZoom));
        }
    } else {
        double top = 0.0;
        for (size_t k = 0; k < values; ++k)
            top = std::max(top, HistogramLogValue(counts[k]));
        if (top == 0.0) return;
        for (size_t k = 0; k < values; ++k) {
            const size_t i = k % n;
            const double y = bottom - plot.height * HistogramLogValue(counts[k]) * zoomY_ / (top * kNoZoom) +
                             offsetY_ - 1.0;
            points[k] = wxPoint(
                plot.x + MulDiv(int64_t(i) * zoomX_, plot.width, int64_t(n) * kNoZoom) - offsetX_, int(y));
        }
    }
    // Zoomed or shifted points lie outside the plot and would otherwise run across the label
    // bands.
    wxDCClipper clip(dc, plot);
    for (int c = 0; c < channels; ++c) {
        dc.SetPen(
            wxPen(channels == 1 ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT) : kChannelColours[c]));
        dc.DrawLines(int(n), points.data() + size_t(c) * n);
    }
    drawn = true;
}

void CHistogramCtrl::DrawAxis(wxDC& dc, const wxRect& plot) const {
    const int n = int(pool_.Bins());
    const int width = plot.width;
    const int right = plot.x + plot.width;
    const int bottom = plot.GetBottom() + 1;
    const wxRect band(plot.x, bottom, plot.width, bandHeight_);
    // The width of 100 bins, scaled to 96 DPI so that tick density doesn't depend on the screen.
    // With 256 bins over 512 pixels at 96 DPI and no zoom it is 200, giving a step of 100 and
    // ticks at 100 and 200.
    const double f = double(MulDiv(kBinsPerTickMeasure, kScreenDpiBase, dc.GetPPI().x)) * width * zoomX_ /
                     (double(n) * kNoZoom);
    const int step = TickStep(f);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)));
    if (offsetX_ == 0)
        dc.DrawLabel("0", wxRect(band).Deflate(kEndLabelInset, 0), wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    // True when the right end of the zoomed plot is in view; the last bin's label belongs to that
    // edge.
    const bool lastShown = width + offsetX_ >= width * zoomX_ / kNoZoom;
    const wxString lastLabel = wxString::Format("%u", unsigned(n - 1));
    if (lastShown)
        dc.DrawLabel(lastLabel, wxRect(band).Deflate(kEndLabelInset, 0),
                     wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    for (int u = step; u < n; u += step) {
        const int x = MulDiv(width, int64_t(u) * zoomX_, int64_t(n) * kNoZoom) + plot.x - offsetX_;
        if (x < plot.x || x > right) continue;
        dc.DrawLine(x, bottom, x, bottom + FromDIP(kTickLength));
        // The tick is already drawn; only its label is dropped where it would run into the last
        // bin's.
        if (u + step >= n && lastShown && x + dc.GetTextExtent(lastLabel).x + kLabelHalfBox >= right) break;
        dc.DrawLabel(wxString::Format("%u", unsigned(u)),
                     wxRect(x - kLabelHalfBox, bottom, 2 * kLabelHalfBox, bandHeight_), wxALIGN_CENTER);
    }
}

void CHistogramCtrl::OnLeftDown(wxMouseEvent& event) {
    // Without zoom there is nothing to pan.
    if (zoomX_ <= kNoZoom && zoomY_ <= kNoZoom) return;
    if (!PlotRect().Contains(event.GetPosition())) return;
    dragStart_ = event.GetPosition();
    dragOffsetX_ = offsetX_;
    dragOffsetY_ = offsetY_;
    panning_ = true;
    mouse_ = wxPoint(INT_MIN, INT_MIN);
    if (!HasCapture()) CaptureMouse();
}

// Offsets are computed from where the drag began, not from the previous motion, so clamping at an
// edge doesn't add up and returning to the start restores the view. Moving 30 pixels right lowers
// the x offset by 30, moving 30 down raises the y offset by 30.
void CHistogramCtrl::PanTo(wxPoint point) {
    offsetX_ = dragOffsetX_ + dragStart_.x - point.x;
    offsetY_ = dragOffsetY_ + point.y - dragStart_.y;
    ClampOffsets();
}

void CHistogramCtrl::OnMotion(wxMouseEvent& event) {
    if (panning_ && HasCapture()) PanTo(event.GetPosition());
    mouse_ = event.GetPosition();
    Refresh();
}

void CHistogramCtrl::OnLeftUp(wxMouseEvent& event) {
    // A release without a pan, such as after a click outside the plot or a lost capture, must not
    // move the view from an old drag start.
    if (!panning_) return;
    PanTo(event.GetPosition());
    panning_ = false;
    if (HasCapture()) ReleaseMouse();
    Refresh();
}
