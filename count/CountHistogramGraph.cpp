// CountHistogramGraph.cpp - drawing the channel curves and the bound handles, and dragging a handle to
// a new bound.
#include "count/CountHistogramGraph.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

namespace {

// Draws each channel's counts as vertical columns with two bound lines on top, and turns a mouse
// drag of one line into a new bound. The bounds are not kept here: painting, hit testing and
// button release each fetch them from the owner through GetRange. While a drag runs, only
// dragging_ and dragX_ change, so the owner hears of it once, through OnRangeChanged on release.
constexpr int kGraphChannels = 3;
constexpr int kHandleSlack = 2;
constexpr int kNarrowest = 16;
// Channel 0 blue, 1 green, 2 red; their blocks lie in the opposite order.
const wxColour kCurveColours[kGraphChannels] = {wxColour(0, 0, 255), wxColour(0, 160, 0),
                                                wxColour(255, 0, 0)};
const wxColour kHandleColour(255, 0, 255);

}  // namespace

// At least two levels are kept, so Maximum() is never below 1 and can serve as a divisor in
// HandleX.
CCountHistogramGraph::CCountHistogramGraph(wxWindow* parent, int id, int32_t levels,
                                           ICountHistogramOwner* owner)
    : wxPanel(parent, id, wxDefaultPosition, parent->FromDIP(wxSize(256, 120)), wxBORDER_SIMPLE),
      levels_(std::max(levels, 2)),
      owner_(owner),
      counts_(size_t(levels_) * kGraphChannels, 0) {
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CCountHistogramGraph::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CCountHistogramGraph::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CCountHistogramGraph::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CCountHistogramGraph::OnLeftUp, this);
}

void CCountHistogramGraph::SetHistogram(const std::vector<uint32_t>& counts) {
    counts_ = counts;
    // Pads or cuts the data to three full blocks, so the block pointers in OnPaint stay inside the
    // buffer whatever size was passed.
    counts_.resize(size_t(levels_) * kGraphChannels, 0);
    Refresh();
}

int CCountHistogramGraph::HandleX(int32_t bound, bool lower) const {
    const int width = GetClientSize().x;
    // With a client width of 256 and a maximum of 255, bound 128 lands on x 128. Bound 255 gives
    // 256, which the upper limit pulls back to 254 so that the line stays visible.
    const int x = int(int64_t(width) * bound / Maximum());
    return lower ? std::max(x, 1) : std::min(x, width - 2);
}

void CCountHistogramGraph::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    if (size.x < FromDIP(kNarrowest)) return;
    for (int channel = 0; channel < kGraphChannels; ++channel) {
        if (!showAll_ && channel != channel_) continue;
        const uint32_t* block = counts_.data() + size_t(kGraphChannels - 1 - channel) * size_t(levels_);
        // On the logarithmic scale counts of 0 and 1 both give 0, which keeps log10 away from
        // zero.
        const auto value = [&](int32_t i) {
            const double count = block[i];
            return linear_ ? count : (count > 1 ? std::log10(count) : 0.0);
        };
        double largest = 0;
        for (int32_t i = 0; i < levels_; ++i)
            largest = std::max(largest, value(i));
        // Each channel is scaled to its own peak; a channel without one is skipped, as the height
        // below divides by it.
        if (largest <= 0) continue;
        dc.SetPen(wxPen(kCurveColours[channel]));
        for (int x = 0; x < size.x; ++x) {
            // The tallest count among the samples that fall on this column.
            const int32_t first = int32_t(int64_t(x) * levels_ / size.x);
            // When there are fewer levels than columns, the range can come out empty: 256 levels
            // on 512 columns give column 0 an end of -1, raised here to 0.
            const int32_t last = std::max(first, int32_t(int64_t(x + 1) * levels_ / size.x) - 1);
            double tallest = 0;
            for (int32_t i = first; i <= last && i < levels_; ++i)
                tallest = std::max(tallest, value(i));
            const int height = int(tallest / largest * (size.y - 1));
            if (height > 0) dc.DrawLine(x, size.y - 1, x, size.y - 1 - height);
        }
    }
    if (!owner_) return;
    std::array<uint16_t, 3> low{}, high{};
    owner_->GetRange(low, high);
    dc.SetPen(wxPen(kHandleColour, FromDIP(1)));
    // The dragged line follows the mouse while the other stays at the owner's bound.
    const int lowX = dragging_ == 0 ? dragX_ : HandleX(low[size_t(channel_)], true);
    const int highX = dragging_ == 1 ? dragX_ : HandleX(high[size_t(channel_)], false);
    dc.DrawLine(lowX, 0, lowX, size.y);
    dc.DrawLine(highX, 0, highX, size.y);
}

int CCountHistogramGraph::HandleAt(int x) const {
    if (!owner_) return -1;
    std::array<uint16_t, 3> low{}, high{};
    owner_->GetRange(low, high);
    const int slack = FromDIP(kHandleSlack);
    // The lower handle is tested first, so it wins where the two overlap.
    if (std::abs(x - HandleX(low[size_t(channel_)], true)) <= slack) return 0;
    if (std::abs(x - HandleX(high[size_t(channel_)], false)) <= slack) return 1;
    return -1;
}

void CCountHistogramGraph::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    if (!interactive_) return;
    // HandleAt gives -1 without an owner, so a running drag implies one; OnLeftUp relies on that.
    dragging_ = HandleAt(event.GetX());
    if (dragging_ < 0) return;
    dragX_ = event.GetX();
    CaptureMouse();
}

void CCountHistogramGraph::OnMotion(wxMouseEvent& event) {
    event.Skip();
    if (dragging_ < 0) {
        SetCursor(interactive_ && HandleAt(event.GetX()) >= 0 ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
        return;
    }
    dragX_ = std::clamp(event.GetX(), 0, GetClientSize().x);
    Refresh();
}

void CCountHistogramGraph::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    if (dragging_ < 0) return;
    const bool lower = dragging_ == 0;
    // Ended before the owner is told, so a repaint from here on takes both lines from the owner's
    // bounds.
    dragging_ = -1;
    if (HasCapture()) ReleaseMouse();
    const int width = std::max(1, GetClientSize().x);
    // The captured mouse may be released outside the window, hence the clamp. At width 256 and
    // maximum 255, x 64 gives 63.
    const int32_t v = int32_t(std::clamp<int64_t>(int64_t(Maximum()) * event.GetX() / width, 0, Maximum()));
    std::array<uint16_t, 3> low{}, high{};
    owner_->GetRange(low, high);
    uint16_t& moved = lower ? low[size_t(channel_)] : high[size_t(channel_)];
    moved = uint16_t(v);
    uint16_t& a = low[size_t(channel_)];
    uint16_t& b = high[size_t(channel_)];
    // A handle dragged past the other swaps roles with it: bounds 50 and 100 with the lower moved
    // to 150 become 100 and 150.
    if (a > b) std::swap(a, b);
    // Equal bounds are spread by one on both sides, within the range: 100 becomes 99 to 101, and 0
    // becomes 0 to 1.
    if (a == b) {
        a = uint16_t(std::max(0, v - 1));
        b = uint16_t(std::min(Maximum(), v + 1));
    }
    owner_->OnRangeChanged(low, high, Maximum());
    Refresh();
}
