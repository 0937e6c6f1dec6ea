// ProfileGraph.cpp - the line-profile chart: its range arithmetic, drawing, panning and picture.
#include "imaging/analysis/ProfileGraph.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "imaging/analysis/WindowCapture.h"
#include "platform/lingo/Lingo.h"

namespace {

// Sizes in 96-dpi pixels; the margin, arrow and gap values go through FromDIP where they are used.
constexpr int kMargin = 2;
constexpr int kArrow = 5;
constexpr int kLabelGap = 5;
constexpr int kStatisticsGap = 8;
constexpr int kBandPad = 4;
constexpr int kDpiBase = 96;
constexpr int kHundred = 100;
constexpr int kZoomPad = 100;  // the narrowest range is last index / 100
const wxColour kGridColour(0x96, 0x96, 0x96);

// Computes a * b / c rounded to the nearest integer, halves away from zero for a positive c. The
// 64-bit product keeps large inputs from overflowing before the division. For 100, 96, 144: (9600
// + 72) / 144 = 67. A zero c gives 0.
int MulDivRound(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return 0;
    const int64_t p = a * b;
    return int((p + (p >= 0 ? c / 2 : -c / 2)) / c);
}

// Picks the tick step from c, the hundredths of a 96-dpi pixel that one unit of the axis takes.
// With 510 pixels for a span of 255 at 96 dpi, c is 51000 / 255 = 200 and the step 50, so ticks
// stand 100 pixels apart. The span must not be 0, which UpdateTickSteps makes sure of.
int ChooseTickStep(int pixels, int span, int dpi) {
    const int c = pixels * MulDivRound(kHundred, kDpiBase, dpi) / span;
    static const struct {
        int upTo, step;
    } kSteps[] = {{1, 10000}, {2, 5000}, {5, 2000}, {10, 1000}, {20, 500}, {50, 200},
                  {100, 100}, {200, 50}, {500, 20}, {1000, 10}, {2000, 5}, {5000, 2}};
    // The rows must stay in ascending order because the first match wins. In each row upTo * step
    // is 10000, which holds the tick distance to about 100 pixels at 96 dpi.
    for (const auto& s : kSteps)
        if (c <= s.upTo) return s.step;
    return 1;
}

// Text past 511 bytes is cut off. The arguments must match the format exactly, as they go to
// snprintf unchecked.
std::string FormatText(const char* format, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

bool GraphRange::SetShape(int newCount, int maximum) {
    if (newCount > kMaxSamples || newCount < 0) return false;
    // The old shape is kept because the members are overwritten before the comparison that decides
    // on a reset.
    const int previousCount = count, previousMaximum = valueMaximum;
    count = newCount;
    if (maximum != 0) valueMaximum = maximum;
    if (count == previousCount && valueMaximum == previousMaximum) return false;
    first = 0;
    // An empty profile gets -1 here, so first < last fails and neither ticks nor curves are made
    // for it.
    lastIndex = last = count - 1;
    high = valueMaximum;
    // A smaller maximum than before leaves the low end below the high one, so the range still draws.
    low = std::clamp(low, valueMinimum, std::max(valueMinimum, high - 1));
    return true;
}

// Widens a range that is too narrow about its middle, then shifts it back inside the axis limits.
// With a last index of 1000 the least width is 10: 500..504 gets a pad of 3 and becomes 497..507.
// lo and hi are copies, so a caller may pass the same variables as outputs.
void GraphRange::Narrowed(bool xAxis, int lo, int hi, int* outLo, int* outHi) const {
    const int minimum = xAxis ? 0 : valueMinimum;
    const int maximum = xAxis ? lastIndex : valueMaximum;
    const int span = maximum - minimum;
    if (hi - lo < span / kZoomPad) {
        const int pad = (span / kZoomPad - (hi - lo)) / 2;
        lo -= pad;
        hi += pad;
    }
    // Both ends move by the same amount, so the width survives: -3..7 becomes 0..10. A range no
    // wider than the axis therefore ends up within both limits.
    if (lo < minimum) {
        hi += minimum - lo;
        lo = minimum;
    }
    if (hi > maximum) {
        lo -= hi - maximum;
        hi = maximum;
    }
    *outLo = lo;
    *outHi = hi;
}

void GraphRange::Store(bool xAxis, int lo, int hi) {
    if (xAxis) {
        first = lo;
        last = hi;
    } else {
        low = lo;
        high = hi;
    }
}

// Cuts a quarter off each half, leaving about three quarters of the range. For 0..255 the middle
// is 127, so the new range is 31..223.
void GraphRange::ZoomIn(bool xAxis) {
    const int from = xAxis ? first : low, to = xAxis ? last : high;
    const int mid = (from + to) / 2;
    const int a = from + (mid - from) / 4, b = to - (to - mid) / 4;
    int lo = std::min(a, b), hi = std::max(a, b);
    Narrowed(xAxis, lo, hi, &lo, &hi);
    // At the narrowest width the integer steps change nothing, which is how CanZoomIn recognises
    // the end of zooming.
    if (lo == from && hi == to) return;
    Store(xAxis, lo, hi);
}

void GraphRange::ZoomOut(bool xAxis) {
    const int from = xAxis ? first : low, to = xAxis ? last : high;
    const int minimum = xAxis ? 0 : valueMinimum, maximum = xAxis ? lastIndex : valueMaximum;
    // The sample axis grows by a quarter and the value axis by half, but by no more than what is
    // left up to the full axis.
    int e = xAxis ? (to - from) / 4 : (to - from) / 2;
    if ((to - from) + e > maximum - minimum) e = (maximum - minimum) - (to - from);
    // Each side grows by at least 1, or a remainder of 1 would halve to 0 and full view would
    // never be reached. From 31..223 of 255 the growth is 63, so 31 a side gives 0..254; the next
    // step gives 0..255.
    const int f = std::max(e, 2) / 2;
    int hi = std::min(maximum, to + f), lo = std::max(minimum, from - f);
    if (hi < lo) std::swap(lo, hi);
    Narrowed(xAxis, lo, hi, &lo, &hi);
    Store(xAxis, lo, hi);
}

// Steps below 1 mean that the last UpdateTickSteps found no drawable plot, so zooming is refused
// as well.
bool GraphRange::CanZoomIn(bool xAxis) const {
    if (lastIndex <= 0 || xStep < 1 || yStep < 1) return false;
    // The zoom is tried on a copy, so the answer follows the rounding and least width of ZoomIn
    // without repeating its arithmetic.
    GraphRange trial = *this;
    trial.ZoomIn(xAxis);
    return xAxis ? (trial.first != first || trial.last != last) : (trial.low != low || trial.high != high);
}

bool GraphRange::CanZoomOut(bool xAxis) const {
    if (xStep < 1 || yStep < 1) return false;
    return xAxis ? (first > 0 || last < lastIndex) : (low > valueMinimum || high < valueMaximum);
}

void GraphRange::ResetZoom() {
    first = 0;
    last = lastIndex;
    low = valueMinimum;
    high = valueMaximum;
}

// Works from the range at the start of the drag, not the current one, so rounding does not add up
// over many mouse moves. Dragging right shows earlier samples, dragging down higher values. From
// 200..400, 50 pixels over a width of 500 move it by 20 to 180..380.
void GraphRange::Pan(const GraphRange& s, int dxPixels, int dyPixels, int plotWidth, int plotHeight) {
    if (plotWidth <= 0 || plotHeight <= 0) return;
    const int dx = dxPixels * (s.last - s.first) / plotWidth;
    const int dy = dyPixels * (s.high - s.low) / plotHeight;
    if (dx > 0) {
        // The end that meets the limit is clamped first and the other follows by the same
        // distance, so panning never changes the zoom. A start of 10..210 moved by 20 stops at
        // 0..200.
        first = std::max(0, s.first - dx);
        last = s.last + (first - s.first);
    } else if (dx < 0) {
        last = std::min(lastIndex, s.last - dx);
        first = last + s.first - s.last;
    }
    if (dy > 0) {
        high = std::min(valueMaximum, s.high + dy);
        low = high + s.low - s.high;
    } else if (dy < 0) {
        low = std::max(valueMinimum, s.low + dy);
        high = s.high + low - s.low;
    }
}

bool GraphRange::UpdateTickSteps(int plotWidth, int plotHeight, int dpi) {
    // The strict comparisons also protect the divisions by the span in ChooseTickStep and in
    // drawing.
    if (plotWidth > 4 && plotHeight > 4 && first < last && low < high) {
        xStep = ChooseTickStep(plotWidth, last - first, dpi);
        yStep = ChooseTickStep(plotHeight, high - low, dpi);
        return true;
    }
    // -1 tells Draw to leave out the grid and the zoom queries to answer false.
    xStep = yStep = -1;
    return false;
}

// Takes two passes, since the deviation needs the finished mean. It divides by count, not count -
// 1: the values 1 and 3 give mean 2 and deviation 1. Values must not be negative because the
// extremes are compared as unsigned. An empty input returns all zeros.
GraphChannelStatistics ComputeChannelStatistics(const int* values, int count) {
    GraphChannelStatistics s;
    if (count <= 0) return s;
    unsigned minimum = 2147483647u;
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        s.maximum = std::max(s.maximum, unsigned(values[i]));
        minimum = std::min(minimum, unsigned(values[i]));
        sum += values[i];
    }
    s.minimum = minimum;
    s.mean = sum / count;
    double squares = 0;
    for (int i = 0; i < count; ++i)
        squares += (values[i] - s.mean) * (values[i] - s.mean);
    s.deviation = std::sqrt(squares / count);
    return s;
}

CGraphImpl::CGraphImpl(wxWindow* parent, wxWindowID id, bool statisticsShown)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE),
      statisticsShown_(statisticsShown) {
    // wxAutoBufferedPaintDC requires this background style; Draw then has to fill the whole area
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    font_ = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    wxClientDC dc(this);
    dc.SetFont(font_);
    lineHeight_ = dc.GetCharHeight();
    // The band is measured for the widest value label, as SetSamples takes a 16-bit maximum. Font,
    // line height and band are set only here, so a later font change would have to renew all
    // three.
    leftBand_ = std::max(dc.GetTextExtent("65535").x + FromDIP(kStatisticsGap), 3 * dc.GetCharWidth() + 2);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        Draw(dc, GetClientSize());
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        UpdateTicks();
        Refresh();
        e.Skip();
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        SetFocus();
        if (!PlotRect(GetClientSize()).Contains(e.GetPosition())) return;
        // Range and position are saved together, because every later move is computed from this
        // pair.
        dragStart_ = range_;
        dragFrom_ = e.GetPosition();
        dragging_ = true;
        SetCursor(wxCursor(wxCURSOR_HAND));
        // The capture keeps motion and button-up events coming when the pointer leaves the window
        // during a drag.
        if (!HasCapture()) CaptureMouse();
    });
    const auto pan = [this](wxPoint at) {
        const wxRect plot = PlotRect(GetClientSize());
        // Positions outside the plot count as its edge, so a drag cannot pan further than one plot
        // size.
        at.x = std::clamp(at.x, plot.x, plot.GetRight());
        at.y = std::clamp(at.y, plot.y, plot.GetBottom());
        if (at == dragFrom_) return;
        range_.Pan(dragStart_, at.x - dragFrom_.x, at.y - dragFrom_.y, plot.width, plot.height);
        UpdateTicks();
        Refresh(false);
    };
    Bind(wxEVT_MOTION, [this, pan](wxMouseEvent& e) {
        if (HasCapture() && dragging_) pan(e.GetPosition());
    });
    Bind(wxEVT_LEFT_UP, [this, pan](wxMouseEvent& e) {
        if (!HasCapture()) return;
        ReleaseMouse();
        if (!dragging_) return;
        dragging_ = false;
        pan(e.GetPosition());
    });
    // wxWidgets requires this handler in a window that captures the mouse. The capture is already
    // gone here, so it must not be released again.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        dragging_ = false;
        Refresh(false);
    });
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
        const int rotation = e.GetWheelRotation();
        if (rotation == 0) return e.Skip();
        // The wheel moves the visible values by a tenth of their range and keeps its width, even
        // at the limits. Turning down takes 100..200 to 90..190, while 5..105 stops at 0..100.
        const int d = range_.high - range_.low;
        if (rotation < 0) {
            range_.low = std::max(range_.valueMinimum, range_.low - d / 10);
            range_.high = std::min(range_.valueMaximum, d + range_.low);
        } else {
            const int high = std::min(range_.valueMaximum, range_.high + d / 10);
            range_.low = std::max(range_.valueMinimum, range_.low + high - range_.high);
            range_.high = high;
        }
        UpdateTicks();
        Refresh(false);
    });
}

// Lays out the plot for a given client size, leaving room for labels, axis overhang and
// statistics. While the statistics are shown, each call computes them anew over all samples to
// learn how many lines they wrap to.
wxRect CGraphImpl::PlotRect(wxSize client) const {
    // At least one line is reserved, so an empty chart with statistics switched on already has the
    // layout of a one-line text.
    const int statisticsLines = std::max<int>(1, int(StatisticsLines(client.x).size()));
    const int bottomBand = lineHeight_ + kBandPad +
                           (statisticsShown_ ? statisticsLines * lineHeight_ + FromDIP(kStatisticsGap) : 0);
    const int margin = FromDIP(kMargin), arrow = FromDIP(kArrow);
    wxRect plot;
    plot.x = leftBand_ + margin;
    plot.y = margin + 2 * arrow;
    // A window too small for the bands gives a size of 0, on which Draw stops and UpdateTickSteps
    // reports no ticks.
    plot.width = std::max(0, client.x - 2 * arrow - margin - plot.x);
    plot.height = std::max(0, client.y - bottomBand - margin - plot.y);
    return plot;
}

// Has to run after every change to the range, the window size or the statistics band, because Draw
// uses the stored steps without checking them against the plot.
void CGraphImpl::UpdateTicks() {
    const wxRect plot = PlotRect(GetClientSize());
    range_.UpdateTickSteps(plot.width, plot.height, GetDPI().y ? GetDPI().y : kDpiBase);
}

bool CGraphImpl::SetSamples(const int* red, const int* green, const int* blue, const int* luminance,
                            int count, uint16_t maximum, uint64_t tag) {
    if (count > GraphRange::kMaxSamples) return false;
    // False from here means that the zoom was kept; the same result above means that the samples
    // were refused and the old ones stay.
    const bool reset = range_.SetShape(count, maximum);
    if (count > 0) {
        tag_ = tag;
        red_.assign(red, red + count);
        green_.assign(green, green + count);
        blue_.assign(blue, blue + count);
        luminance_.assign(luminance, luminance + count);
    } else {
        red_.clear(), green_.clear(), blue_.clear(), luminance_.clear();
    }
    UpdateTicks();
    Refresh(false);
    return reset;
}

// Rebuilds the samples from the colour arrays, which hold range_.count entries each. Luminance is
// left out, and either output pointer may be null.
std::vector<ProfileSample> CGraphImpl::GetSamples(int* maximum, uint64_t* tag) const {
    std::vector<ProfileSample> samples;
    for (int i = 0; i < range_.count; ++i)
        samples.push_back(
            {uint16_t(red_[size_t(i)]), uint16_t(green_[size_t(i)]), uint16_t(blue_[size_t(i)])});
    if (maximum) *maximum = range_.valueMaximum;
    if (tag) *tag = tag_;
    return samples;
}

// One sample with unequal channels makes the whole profile coloured. An empty profile counts as
// grey.
bool CGraphImpl::IsColoured() const {
    return red_ != green_ || red_ != blue_;
}

// As in the other view changes, the ticks are renewed before the repaint. Refresh(false) skips
// erasing, since Draw clears the background.
void CGraphImpl::ZoomIn(bool xAxis) {
    range_.ZoomIn(xAxis);
    UpdateTicks();
    Refresh(false);
}

void CGraphImpl::ZoomOut(bool xAxis) {
    range_.ZoomOut(xAxis);
    UpdateTicks();
    Refresh(false);
}

void CGraphImpl::ResetZoom() {
    range_.ResetZoom();
    UpdateTicks();
    Refresh(false);
}

void CGraphImpl::ShowStatistics(bool shown) {
    statisticsShown_ = shown;
    // Showing or hiding the text changes the plot height, and with it the value tick step.
    UpdateTicks();
    Refresh(false);
}

void CGraphImpl::SetBackColor(const wxColour& colour) {
    background_ = colour;
    Refresh(false);
}

// Needs first < last, low < high and a value for every visible index; Draw checks the ranges
// before calling. Values outside low..high land beyond the plot and are cut by the clipping set
// there.
void CGraphImpl::DrawCurve(wxDC& dc, const wxRect& plot, const std::vector<int>& v) const {
    const GraphRange& r = range_;
    const int bottom = plot.GetBottom();
    const auto y = [&](int value) {
        return bottom - int(int64_t(value - r.low) * (plot.height - 1) / (r.high - r.low));
    };
    wxPoint previous(plot.x, y(v[size_t(r.first)]));
    for (int i = r.first + 1; i <= r.last; ++i) {
        // The first visible sample falls on the left edge and the last on the right. The product
        // needs 64 bits: 524,287 samples times 5,000 pixels is about 2.6 billion.
        const wxPoint next(plot.x + int(int64_t(plot.width - 1) * (i - r.first) / (r.last - r.first)),
                           y(v[size_t(i)]));
        dc.DrawLine(previous, next);
        previous = next;
    }
}

std::vector<std::string> CGraphImpl::StatisticsParts() const {
    const GraphRange& r = range_;
    // The same conditions guard the curves in Draw, so text and curves appear for the same ranges.
    if (!statisticsShown_ || r.count < 1 || r.first < 0 || r.first >= r.last || r.low >= r.high) return {};
    const char* keys[] = {"ids_smax", "ids_smin", "ids_savg", "ids_sstd"};
    std::string names[4];
    for (int k = 0; k < 4; ++k)
        names[k] = lingo_string_utf8(keys[k]);
    if (IsColoured()) {
        GraphChannelStatistics s[4];
        const std::vector<int>* channels[] = {&red_, &green_, &blue_, &luminance_};
        // The figures cover the whole profile, not just the zoomed part, in the order red, green,
        // blue, luminance.
        for (int c = 0; c < 4; ++c)
            s[c] = ComputeChannelStatistics(channels[c]->data(), r.count);
        return {FormatText("%s: %u, %u, %u, %u", names[0].c_str(), s[0].maximum, s[1].maximum, s[2].maximum,
                           s[3].maximum),
                FormatText("%s: %u, %u, %u, %u", names[1].c_str(), s[0].minimum, s[1].minimum, s[2].minimum,
                           s[3].minimum),
                FormatText("%s: %.2f, %.2f, %.2f, %.2f", names[2].c_str(), s[0].mean, s[1].mean, s[2].mean,
                           s[3].mean),
                FormatText("%s: %.2f, %.2f, %.2f, %.2f", names[3].c_str(), s[0].deviation, s[1].deviation,
                           s[2].deviation, s[3].deviation)};
    }
    const GraphChannelStatistics s = ComputeChannelStatistics(luminance_.data(), r.count);
    return {FormatText("%s: %u", names[0].c_str(), s.maximum),
            FormatText("%s: %u", names[1].c_str(), s.minimum),
            FormatText("%s: %.2f", names[2].c_str(), s.mean),
            FormatText("%s: %.2f", names[3].c_str(), s.deviation)};
}

std::vector<wxString> CGraphImpl::StatisticsLines(int width) const {
    // The statistics stay on one line while it fits; otherwise they wrap between the statistics.
    std::vector<wxString> lines;
    const int room = width - 2 * FromDIP(kMargin);
    for (const std::string& part : StatisticsParts()) {
        const wxString text = wxString::FromUTF8(part);
        if (!lines.empty()) {
            const wxString joined = lines.back() + "; " + text;
            int extent = 0;
            // Measured with font_, the font Draw uses, so that the wrapping matches the drawn
            // text.
            GetTextExtent(joined, &extent, nullptr, nullptr, nullptr, &font_);
            if (extent <= room) {
                lines.back() = joined;
                continue;
            }
        }
        // A part that does not fit opens a new line, and the first part always does, even when it
        // is wider than the room.
        lines.push_back(text);
    }
    return lines;
}

std::vector<wxString> CGraphImpl::StatisticsLines() const {
    return StatisticsLines(GetClientSize().x);
}

void CGraphImpl::Draw(wxDC& dc, wxSize client) {
    dc.SetBackground(wxBrush(background_));
    dc.Clear();
    // Cleared before the early returns, so StatisticsText() never keeps text from an earlier
    // drawing.
    statisticsText_.clear();
    const wxRect plot = PlotRect(client);
    if (plot.width <= 0 || plot.height <= 0) return;
    dc.SetFont(font_);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int x0 = plot.x, y0 = plot.GetBottom();
    const int arrow = FromDIP(kArrow);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(x0, y0, plot.GetRight() + 2 * arrow, y0);
    dc.DrawLine(x0, y0, x0, plot.y - arrow);
    const GraphRange& r = range_;
    if (r.xStep >= 1 && r.yStep >= 1) {
        dc.SetPen(wxPen(kGridColour, 1, wxPENSTYLE_DOT));
        const int gap = FromDIP(kLabelGap);
        // Starts at the multiple of the step at or below the first sample: for first 130 and step
        // 50 that is 100, which lies left of the plot and is skipped, then 150. The loop condition
        // only guards the division; the break at the right edge ends the loop.
        for (int b = r.first - r.first % r.xStep; r.last > r.first; b += r.xStep) {
            const int x = plot.x + int(int64_t(b - r.first) * plot.width / (r.last - r.first));
            if (x > plot.GetRight()) break;
            if (x < plot.x) continue;
            dc.DrawLabel(wxString::Format("%hu", uint16_t(b)), wxRect(x - 40, y0 + gap, 80, lineHeight_),
                         wxALIGN_CENTER);
            dc.DrawLine(x, y0, x, plot.y);
        }
        for (int b = r.low - r.low % r.yStep; r.high > r.low; b += r.yStep) {
            const int y = y0 - int(int64_t(b - r.low) * plot.height / (r.high - r.low));
            // Values grow upwards while y shrinks, so passing the top edge ends this loop and
            // ticks below the axis are skipped.
            if (y < plot.y) break;
            if (y > y0) continue;
            dc.DrawLabel(wxString::Format("%hu", uint16_t(b)),
                         wxRect(0, y - lineHeight_ / 2, plot.x - gap, lineHeight_),
                         wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
            dc.DrawLine(plot.x, y, plot.GetRight(), y);
        }
    }
    if (r.count < 1 || r.first < 0 || r.first >= r.last || r.low >= r.high) return;
    const bool coloured = IsColoured();
    const std::vector<wxString> lines = StatisticsLines(client.x);
    for (size_t i = 0; i < lines.size(); ++i) {
        statisticsText_ += (i == 0 ? "" : "; ") + lines[i].utf8_string();
        // Lines are stacked up from the bottom edge: two lines of 20 pixels in a height of 400
        // with a gap of 8 start at 352 and 372.
        const int top = client.y - FromDIP(kStatisticsGap) - int(lines.size() - i) * lineHeight_;
        dc.DrawLabel(lines[i], wxRect(0, top, client.x, lineHeight_), wxALIGN_CENTER);
    }
    // Set only after the labels and statistics, which lie outside the plot and would be cut away.
    wxDCClipper clip(dc, wxRect(plot.x, plot.y, plot.width + 1, plot.height + 1));
    if (coloured) {
        dc.SetPen(wxPen(wxColour(255, 0, 0)));
        DrawCurve(dc, plot, red_);
        dc.SetPen(wxPen(wxColour(0, 255, 0)));
        DrawCurve(dc, plot, green_);
        dc.SetPen(wxPen(wxColour(0, 0, 255)));
        DrawCurve(dc, plot, blue_);
    }
    // Luminance is drawn last and lies over the colour curves; for a grey profile it is the only
    // curve.
    dc.SetPen(*wxBLACK_PEN);
    DrawCurve(dc, plot, luminance_);
}

DibBuffer CGraphImpl::RenderToDib() {
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return nullptr;
    wxBitmap bitmap(size, 24);
    {
        // The inner block ends the memory DC, which releases the bitmap before it is converted to
        // an image.
        wxMemoryDC dc(bitmap);
        Draw(dc, size);
    }
    return DibFromImage(bitmap.ConvertToImage());
}

bool SetGraphRgbSamples(CGraphImpl& graph, const std::vector<ProfileSample>& samples, unsigned maximum,
                        uint64_t tag) {
    const size_t n = samples.size();
    // Checked on the full size_t, before the arrays are allocated and n is narrowed to int.
    if (n > size_t(GraphRange::kMaxSamples)) return false;
    std::vector<int> red(n), green(n), blue(n), luminance(n);
    for (size_t i = 0; i < n; ++i) {
        red[i] = samples[i].red;
        green[i] = samples[i].green;
        blue[i] = samples[i].blue;
        // The sum is truncated, not rounded: red 100, green 150, blue 200 give 29.9 + 88.05 + 22.8
        // = 140.75, stored as 140.
        luminance[i] =
            int(uint16_t(int(0.299 * samples[i].red + 0.587 * samples[i].green + 0.114 * samples[i].blue)));
    }
    return graph.SetSamples(red.data(), green.data(), blue.data(), luminance.data(), int(n),
                            uint16_t(maximum), tag);
}
