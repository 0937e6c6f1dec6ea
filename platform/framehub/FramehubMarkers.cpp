// FramehubMarkers.cpp - the marker and overlay texts the engine draws into a live video.
#include "platform/framehub/FramehubMarkers.h"

#include <wx/datetime.h>
#include <wx/font.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/framehub/LiveSession.h"
#include "platform/registry/Utf16Text.h"

namespace {

// What framehub_set_scale stores for one handle. A video length of 0, the default, means that no
// bar is drawn.
struct ScaleBar {
    int videoLength = 0, stillLength = 0;
    wxString videoText, stillText, magnification;
};

// Everything pushed for one handle. The flags are needed because setting only a scale or a tick
// also creates an entry, whose geometry and text are then still blank and must not replace the
// engine's.
struct HandleMarkers {
    bool hasGeometry = false, hasText = false;
    MarkerGeometry geometry{};
    MarkerText text{};
    ScaleBar scale;
    int tick = 0;
};

// The scale bar's thickness in pixels for each size of the overlay page.
constexpr int kScaleBarThickness[] = {2, 3, 4, 5, 6, 8, 10};

// The marker's centre moves at most to the picture's edge: 100 percent of the half width or height.
constexpr int32_t kMarkerOffsetLimit = 100;
constexpr int32_t kMarkerTypeFirst = 1, kMarkerTypeLast = 5;

// Guards the engine's geometry and text and the map of pushed markers. The capture flag is atomic
// and needs no lock.
std::mutex markerLock;
MarkerGeometry engineGeometry{0, 0x0000FF, 0, 50, 50, 30, 30, 0, 0, 0};
MarkerText engineText{1, 3, 0, 0, 3, 0, 0, 0x00FFFF, 0, 0x00FF00, 0, 0xFF0000};
std::atomic<bool> captureAfterMarker{true};

// Callers hold markerLock while they use the map or a reference into it.
std::map<FramehubHandle, HandleMarkers>& PushedMarkers() {
    static std::map<FramehubHandle, HandleMarkers> pushed;
    return pushed;
}

// The geometry the handle draws: the one pushed to it, else the engine's; under the marker lock.
MarkerGeometry& DrawnGeometry(FramehubHandle handle) {
    // Uses find, so asking never creates an entry. The result is a live reference: without a
    // pushed geometry, a write through it changes the engine's geometry, which other handles
    // without their own also draw.
    const auto it = PushedMarkers().find(handle);
    return it != PushedMarkers().end() && it->second.hasGeometry ? it->second.geometry : engineGeometry;
}

// Red is in the lowest byte: 0x0000FF is red and 0x00FFFF is yellow.
wxColour MarkerColour(uint32_t bgr) {
    return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Turns an offset from the marker's centre into a device point. With y growing downwards a
// positive angle turns clockwise: at 90 degrees the offset (10, 0) lands at (cx, cy + 10).
// Rounding comes last, so the rotation works on exact values.
struct MarkerFrame {
    double cx, cy, cosA, sinA;
    wxPoint Turn(double dx, double dy) const {
        return wxPoint(int(std::lround(cx + dx * cosA - dy * sinA)),
                       int(std::lround(cy + dx * sinA + dy * cosA)));
    }
};

// step: drawn pixels between graduation ticks; 0 gives ten ticks along each half arm.
void DrawMarkerCross(wxDC& dc, const MarkerFrame& f, double halfWidth, double halfHeight, bool graduated,
                     double step) {
    dc.DrawLine(f.Turn(-halfWidth, 0), f.Turn(halfWidth, 0));
    dc.DrawLine(f.Turn(0, -halfHeight), f.Turn(0, halfHeight));
    if (!graduated) return;
    // Ticks along each half arm, every fifth one longer.
    constexpr int kMaxTicks = 1000;
    // The cap bounds the work for a tiny step, and also ends the loop when step is 0 and an arm
    // has no length, because that arm's position never passes its end.
    for (int i = 1; i <= kMaxTicks; ++i) {
        const double tick = i % 5 == 0 ? 6 : 3;
        // With step 0 and a half width of 200 the ticks fall at 20, 40 and so on to 200. With a
        // step of 15 they fall at 15, 30, 45 up to the arm's end.
        const double alongX = step > 0 ? step * i : halfWidth * i / 10;
        const double alongY = step > 0 ? step * i : halfHeight * i / 10;
        // Stops only when both arms are passed, since the longer one still needs its ticks. The
        // half pixel keeps a tick that falls on the very end.
        if (alongX > halfWidth + 0.5 && alongY > halfHeight + 0.5) break;
        for (int side : {-1, 1}) {
            if (alongX <= halfWidth + 0.5)
                dc.DrawLine(f.Turn(side * alongX, -tick), f.Turn(side * alongX, tick));
            if (alongY <= halfHeight + 0.5)
                dc.DrawLine(f.Turn(-tick, side * alongY), f.Turn(tick, side * alongY));
        }
    }
}

// Drawn as four lines because the corners may be rotated; the modulo joins the last corner to the
// first.
void DrawMarkerRect(wxDC& dc, const MarkerFrame& f, double halfWidth, double halfHeight) {
    const wxPoint corners[] = {f.Turn(-halfWidth, -halfHeight), f.Turn(halfWidth, -halfHeight),
                               f.Turn(halfWidth, halfHeight), f.Turn(-halfWidth, halfHeight)};
    for (int i = 0; i < 4; ++i)
        dc.DrawLine(corners[i], corners[(i + 1) % 4]);
}

void DrawMarkerGeometry(wxDC& dc, const MarkerGeometry& g, int x, int y, int width, int height, double step) {
    if (g.type < kMarkerTypeFirst || g.type > kMarkerTypeLast) return;
    // The rotation is in thousandths of a degree: 90000 is a right angle.
    const double angle = g.rotation / 1000.0 * M_PI / 180.0;
    // Offsets are percentages of the half size: in a picture 800 wide, offsetX 50 puts the centre
    // at x + 400 + 200, and 100 puts it on the right edge.
    const MarkerFrame f{x + width / 2.0 + g.offsetX * width / 200.0,
                        y + height / 2.0 + g.offsetY * height / 200.0, std::cos(angle), std::sin(angle)};
    // Gives half the shape's extent: 50 percent of a width of 800 is 200 on either side of the
    // centre. Sizes above 100 count as 100.
    auto halfW = [width](uint32_t percent) { return std::min(percent, 100u) * width / 200.0; };
    auto halfH = [height](uint32_t percent) { return std::min(percent, 100u) * height / 200.0; };
    // Measured on the shorter side, so a centred circle stays within the picture: 50 percent in
    // 800 by 600 gives a radius of 150.
    auto radius = [width, height](uint32_t percent) {
        return std::min(percent, 100u) * std::min(width, height) / 200.0;
    };
    dc.SetPen(wxPen(MarkerColour(g.colour), 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const bool graduated = g.flags & 1;
    // Types 4 and 5 combine the cross with a second shape. The cross takes size1 and size2, so the
    // rectangle of type 4 uses size3 and size4 and the circle of type 5 uses size3.
    if (g.type == 1 || g.type == 4 || g.type == 5)
        DrawMarkerCross(dc, f, halfW(g.size1), halfH(g.size2), graduated, step);
    if (g.type == 2) DrawMarkerRect(dc, f, halfW(g.size1), halfH(g.size2));
    if (g.type == 4) DrawMarkerRect(dc, f, halfW(g.size3), halfH(g.size4));
    if (g.type == 3 || g.type == 5) {
        const double r = radius(g.type == 3 ? g.size1 : g.size3);
        dc.DrawCircle(int(std::lround(f.cx)), int(std::lround(f.cy)), int(std::lround(r)));
    }
}

// scale: drawn pixels per video pixel.
void DrawMarkerTexts(wxDC& dc, const MarkerText& t, const ScaleBar& bar, double scale, int x, int y,
                     int width, int height, const unsigned char* rgb) {
    // The order of adding is the order on screen, top to bottom. The scale text goes in last so
    // that it stands directly above its bar.
    std::vector<std::pair<wxString, uint32_t>> lines;
    const wxString date = FormatMarkerDate(t.dateType, wxDateTime::Now());
    if (!date.empty()) lines.emplace_back(date, t.dateColour);
    // Clarity is measured with the drawn width and height, so rgb must hold that many pixels,
    // three bytes each without row padding. Without pixels the line is left out.
    if (t.showClarity && rgb)
        lines.emplace_back(wxString::Format("%.2f", MarkerClarity(rgb, width, height)), t.clarityColour);
    if (t.showMagnification && !bar.magnification.empty())
        lines.emplace_back(bar.magnification, t.scaleColour);
    const bool showBar = t.showScale && bar.videoLength > 0;
    if (showBar) lines.emplace_back(bar.videoText, t.scaleColour);
    if (lines.empty()) return;
    static const int kPointSizes[] = {7, 8, 10, 12, 14, 18, 24};
    const wxFontWeight weight = t.fontWeight == 2   ? wxFONTWEIGHT_HEAVY
                                : t.fontWeight == 1 ? wxFONTWEIGHT_BOLD
                                                    : wxFONTWEIGHT_NORMAL;
    dc.SetFont(wxFont(
        wxFontInfo(kPointSizes[std::clamp(t.fontSize, 0, 6)]).Family(wxFONTFAMILY_SWISS).Weight(weight)));
    int blockWidth = 0, blockHeight = 0;
    std::vector<wxSize> sizes;
    // The text is measured after the font is set and before anything is drawn, as the right and
    // bottom positions and the background need the size of the whole block.
    for (const auto& line : lines) {
        sizes.push_back(dc.GetTextExtent(line.first));
        blockWidth = std::max(blockWidth, sizes.back().x);
        blockHeight += sizes.back().y;
    }
    // A bar of 100 video pixels is 50 pixels long when the picture is drawn at half size.
    const int barLength = showBar ? static_cast<int>(std::lround(bar.videoLength * scale)) : 0;
    const int barThickness = showBar ? kScaleBarThickness[std::clamp(t.scaleSize, 0, 6)] : 0;
    constexpr int kBarGap = 2;
    if (showBar) {
        blockWidth = std::max(blockWidth, barLength);
        blockHeight += kBarGap + barThickness;
    }
    constexpr int kMargin = 4;
    // 2 and 4 are on the right, 3 and 4 at the bottom; any other value falls to the top left.
    const bool right = t.position == 2 || t.position == 4, bottom = t.position == 3 || t.position == 4;
    const int left = right ? x + width - kMargin - blockWidth : x + kMargin;
    int top = bottom ? y + height - kMargin - blockHeight : y + kMargin;
    // 1 is black and 2 is white; other values draw no background. It is painted before the texts,
    // which would otherwise be covered.
    if (t.background == 1 || t.background == 2) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(t.background == 1 ? *wxBLACK_BRUSH : *wxWHITE_BRUSH);
        dc.DrawRectangle(left - 2, top - 1, blockWidth + 4, blockHeight + 2);
    }
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (size_t i = 0; i < lines.size(); ++i) {
        dc.SetTextForeground(MarkerColour(lines[i].second));
        // On the right side each line ends at the block's right edge. After the loop, top is just
        // below the last line, where the bar follows.
        dc.DrawText(lines[i].first, right ? left + blockWidth - sizes[i].x : left, top);
        top += sizes[i].y;
    }
    if (!showBar) return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(MarkerColour(t.scaleColour)));
    dc.DrawRectangle(right ? left + blockWidth - barLength : left, top + kBarGap, barLength, barThickness);
}

}  // namespace

void marker_get_geo(MarkerGeometry* geometry) {
    std::lock_guard lock(markerLock);
    if (geometry) *geometry = engineGeometry;
}

void marker_set_geo(const MarkerGeometry* geometry) {
    std::lock_guard lock(markerLock);
    if (geometry) engineGeometry = *geometry;
}

void marker_get_txt(MarkerText* text) {
    std::lock_guard lock(markerLock);
    if (text) *text = engineText;
}

void marker_set_txt(const MarkerText* text) {
    std::lock_guard lock(markerLock);
    if (text) engineText = *text;
}

void framehub_put_markergeo(FramehubHandle handle, const MarkerGeometry* geometry) {
    if (!handle || !geometry) return;
    std::lock_guard lock(markerLock);
    // Creates the handle's entry when there is none. Only the geometry is marked as pushed, so the
    // text keeps coming from the engine until it is pushed too.
    HandleMarkers& m = PushedMarkers()[handle];
    m.geometry = *geometry;
    m.hasGeometry = true;
}

bool framehub_markergeo_can(FramehubHandle handle) {
    if (!handle) return false;
    std::lock_guard lock(markerLock);
    // Asks about the geometry that would be drawn, so a handle without its own answers for the
    // engine's.
    const MarkerGeometry& g = DrawnGeometry(handle);
    return g.type >= kMarkerTypeFirst && g.type <= kMarkerTypeLast;
}

int64_t framehub_markergeo_move(FramehubHandle handle, int32_t dx, int32_t dy) {
    if (!handle) return 0;
    std::lock_guard lock(markerLock);
    MarkerGeometry& g = DrawnGeometry(handle);
    auto moved = [](int32_t offset, int32_t delta) {
        // Adding in 64 bits keeps a large delta from overflowing before the clamp: 90 moved by 20
        // gives 100.
        return int32_t(std::clamp<int64_t>(int64_t{offset} + delta, -kMarkerOffsetLimit, kMarkerOffsetLimit));
    };
    g.offsetX = moved(g.offsetX, dx);
    g.offsetY = moved(g.offsetY, dy);
    // Packs the new offsets, y in the high half and x in the low one. The casts to uint32_t keep a
    // negative x from spreading its sign over y: x -5 and y 10 give 0x0000000AFFFFFFFB.
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(g.offsetY)) << 32 |
                                static_cast<uint32_t>(g.offsetX));
}

int marker_get_captureafter() {
    return captureAfterMarker.load() ? 1 : 0;
}

void marker_set_captureafter(int on) {
    captureAfterMarker.store(on != 0);
}

void framehub_put_markertxt(FramehubHandle handle, const MarkerText* text) {
    if (!handle || !text) return;
    std::lock_guard lock(markerLock);
    HandleMarkers& m = PushedMarkers()[handle];
    m.text = *text;
    m.hasText = true;
}

void framehub_set_scale(FramehubHandle handle, int videoLength, const char16_t* videoText, int stillLength,
                        const char16_t* stillText, const char16_t* magnification) {
    if (!handle) return;
    // A null text becomes an empty one, and an empty magnification is not drawn.
    auto text = [](const char16_t* s) {
        return wxString::FromUTF8(registry::Utf16ToUtf8(s ? std::u16string_view(s) : std::u16string_view()));
    };
    std::lock_guard lock(markerLock);
    ScaleBar& bar = PushedMarkers()[handle].scale;
    bar.videoLength = std::max(0, videoLength);
    bar.stillLength = std::max(0, stillLength);
    bar.videoText = text(videoText);
    bar.stillText = text(stillText);
    bar.magnification = text(magnification);
}

void framehub_set_tick(FramehubHandle handle, int tick) {
    if (!handle) return;
    std::lock_guard lock(markerLock);
    // A negative tick counts as 0, which gives ten ticks along each half arm.
    PushedMarkers()[handle].tick = std::max(0, tick);
}

void framehub_forget_markers(FramehubHandle handle) {
    std::lock_guard lock(markerLock);
    // The map knows a handle only by its value, so an entry left behind would apply to a later
    // handle with the same value. Erasing a handle without an entry does nothing.
    PushedMarkers().erase(handle);
}

// An unlisted type gives an empty text, which DrawMarkerTexts takes as no date line. The %x form
// and the day and month names follow the current locale.
wxString FormatMarkerDate(int dateType, const wxDateTime& when) {
    const wxString time = when.Format("%H:%M:%S");
    switch (dateType) {
        case 1:
            return when.Format("%x") + " " + time;
        case 2:
            return when.Format("%A, %B %d, %Y") + " " + time;
        case 3:
            // GetMonth counts from 0, so January needs the added 1 to print as 01.
            return wxString::Format("%04d-%02d-%02d ", when.GetYear(), int(when.GetMonth()) + 1,
                                    when.GetDay()) +
                   time;
        case 4:
            return when.Format("%x");
        case 5:
            return when.Format("%A, %B %d, %Y");
        default:
            return wxString();
    }
}

// The mean absolute difference between horizontal neighbours in the green channel; more fine
// detail gives a higher value. A single row with greens 10, 30 and 25 gives (20 + 5) / 2 = 12.5. A
// picture without a neighbouring pair gives 0.
double MarkerClarity(const unsigned char* rgb, int width, int height) {
    if (!rgb || width < 2 || height < 1) return 0;
    double sum = 0;
    for (int row = 0; row < height; ++row) {
        // The added 1 moves to the green byte of the row's first pixel; size_t keeps the offset
        // from overflowing int in large pictures.
        const unsigned char* p = rgb + size_t(row) * width * 3 + 1;
        for (int column = 1; column < width; ++column)
            sum += std::abs(int(p[size_t(column) * 3]) - int(p[size_t(column - 1) * 3]));
    }
    return sum / (double(width - 1) * height);
}

void framehub_draw_markers(FramehubHandle handle, wxDC& dc, int x, int y, int width, int height,
                           const unsigned char* rgb) {
    if (!handle || width <= 0 || height <= 0) return;
    MarkerGeometry geometry;
    MarkerText text;
    ScaleBar bar;
    int tick = 0;
    {
        // Copies everything under the lock and draws after releasing it, so slow drawing does not
        // hold up the setters and a change during drawing cannot mix with the old values.
        std::lock_guard lock(markerLock);
        const auto it = PushedMarkers().find(handle);
        const bool pushed = it != PushedMarkers().end();
        geometry = pushed && it->second.hasGeometry ? it->second.geometry : engineGeometry;
        text = pushed && it->second.hasText ? it->second.text : engineText;
        // Scale and tick have no engine-wide value: without an entry there is no bar, and the tick
        // stays 0.
        if (pushed) bar = it->second.scale, tick = it->second.tick;
    }
    // Lengths in video pixels are drawn at the scale of the picture to the displayed video.
    int shownWidth = 0, shownHeight = 0;
    handle->DisplaySize(&shownWidth, &shownHeight);
    // Video 1600 wide drawn 800 wide gives 0.5, so a tick of 40 video pixels is drawn every 20. An
    // unknown size counts as unscaled.
    const double scale = shownWidth > 0 ? double(width) / shownWidth : 1.0;
    // A marker moved towards the edge reaches past the picture; the clip cuts it there and ends
    // when this object goes out of scope.
    wxDCClipper clip(dc, x, y, width, height);
    // The geometry goes first so that the texts and their background lie on top of it.
    DrawMarkerGeometry(dc, geometry, x, y, width, height, tick * scale);
    DrawMarkerTexts(dc, text, bar, scale, x, y, width, height, rgb);
}
