// FramehubMarkers.cpp - the marker and overlay texts the engine draws into a live video.
#include "platform/framehub/FramehubMarkers.h"

#include <wx/datetime.h>
#include <wx/font.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct HandleMarkers {
    bool hasGeometry = false, hasText = false;
    MarkerGeometry geometry{};
    MarkerText text{};
};

std::mutex markerLock;
MarkerGeometry engineGeometry{0, 0x0000FF, 0, 50, 50, 30, 30, 0, 0, 0};
MarkerText engineText{1, 3, 0, 0, 3, 0, 0, 0x00FFFF, 0, 0x00FF00, 0, 0xFF0000};

std::map<FramehubHandle, HandleMarkers>& PushedMarkers() {
    static std::map<FramehubHandle, HandleMarkers> pushed;
    return pushed;
}

wxColour MarkerColour(uint32_t bgr) {
    return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

struct MarkerFrame {
    double cx, cy, cosA, sinA;
    wxPoint Turn(double dx, double dy) const {
        return wxPoint(int(std::lround(cx + dx * cosA - dy * sinA)),
                       int(std::lround(cy + dx * sinA + dy * cosA)));
    }
};

void DrawMarkerCross(wxDC& dc, const MarkerFrame& f, double halfWidth, double halfHeight, bool graduated) {
    dc.DrawLine(f.Turn(-halfWidth, 0), f.Turn(halfWidth, 0));
    dc.DrawLine(f.Turn(0, -halfHeight), f.Turn(0, halfHeight));
    if (!graduated) return;
    // Ten ticks along each half arm, every fifth one longer.
    for (int i = 1; i <= 10; ++i) {
        const double tick = i % 5 == 0 ? 6 : 3;
        for (int side : {-1, 1}) {
            const double along = side * halfWidth * i / 10, up = side * halfHeight * i / 10;
            dc.DrawLine(f.Turn(along, -tick), f.Turn(along, tick));
            dc.DrawLine(f.Turn(-tick, up), f.Turn(tick, up));
        }
    }
}

void DrawMarkerRect(wxDC& dc, const MarkerFrame& f, double halfWidth, double halfHeight) {
    const wxPoint corners[] = {f.Turn(-halfWidth, -halfHeight), f.Turn(halfWidth, -halfHeight),
                               f.Turn(halfWidth, halfHeight), f.Turn(-halfWidth, halfHeight)};
    for (int i = 0; i < 4; ++i)
        dc.DrawLine(corners[i], corners[(i + 1) % 4]);
}

void DrawMarkerGeometry(wxDC& dc, const MarkerGeometry& g, int x, int y, int width, int height) {
    if (g.type < 1 || g.type > 5) return;
    const double angle = g.rotation / 1000.0 * M_PI / 180.0;
    const MarkerFrame f{x + width / 2.0 + g.offsetX * width / 200.0,
                        y + height / 2.0 + g.offsetY * height / 200.0, std::cos(angle), std::sin(angle)};
    auto halfW = [width](uint32_t percent) { return std::min(percent, 100u) * width / 200.0; };
    auto halfH = [height](uint32_t percent) { return std::min(percent, 100u) * height / 200.0; };
    auto radius = [width, height](uint32_t percent) {
        return std::min(percent, 100u) * std::min(width, height) / 200.0;
    };
    dc.SetPen(wxPen(MarkerColour(g.colour), 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const bool graduated = g.flags & 1;
    if (g.type == 1 || g.type == 4 || g.type == 5)
        DrawMarkerCross(dc, f, halfW(g.size1), halfH(g.size2), graduated);
    if (g.type == 2) DrawMarkerRect(dc, f, halfW(g.size1), halfH(g.size2));
    if (g.type == 4) DrawMarkerRect(dc, f, halfW(g.size3), halfH(g.size4));
    if (g.type == 3 || g.type == 5) {
        const double r = radius(g.type == 3 ? g.size1 : g.size3);
        dc.DrawCircle(int(std::lround(f.cx)), int(std::lround(f.cy)), int(std::lround(r)));
    }
}

void DrawMarkerTexts(wxDC& dc, const MarkerText& t, int x, int y, int width, int height,
                     const unsigned char* rgb) {
    std::vector<std::pair<wxString, uint32_t>> lines;
    const wxString date = FormatMarkerDate(t.dateType, wxDateTime::Now());
    if (!date.empty()) lines.emplace_back(date, t.dateColour);
    if (t.showClarity && rgb)
        lines.emplace_back(wxString::Format("%.2f", MarkerClarity(rgb, width, height)), t.clarityColour);
    if (lines.empty()) return;
    static const int kPointSizes[] = {7, 8, 10, 12, 14, 18, 24};
    const wxFontWeight weight = t.fontWeight == 2   ? wxFONTWEIGHT_HEAVY
                                : t.fontWeight == 1 ? wxFONTWEIGHT_BOLD
                                                    : wxFONTWEIGHT_NORMAL;
    dc.SetFont(wxFont(
        wxFontInfo(kPointSizes[std::clamp(t.fontSize, 0, 6)]).Family(wxFONTFAMILY_SWISS).Weight(weight)));
    int blockWidth = 0, blockHeight = 0;
    std::vector<wxSize> sizes;
    for (const auto& line : lines) {
        sizes.push_back(dc.GetTextExtent(line.first));
        blockWidth = std::max(blockWidth, sizes.back().x);
        blockHeight += sizes.back().y;
    }
    constexpr int kMargin = 4;
    const bool right = t.position == 2 || t.position == 4, bottom = t.position == 3 || t.position == 4;
    const int left = right ? x + width - kMargin - blockWidth : x + kMargin;
    int top = bottom ? y + height - kMargin - blockHeight : y + kMargin;
    if (t.background == 1 || t.background == 2) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(t.background == 1 ? *wxBLACK_BRUSH : *wxWHITE_BRUSH);
        dc.DrawRectangle(left - 2, top - 1, blockWidth + 4, blockHeight + 2);
    }
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (size_t i = 0; i < lines.size(); ++i) {
        dc.SetTextForeground(MarkerColour(lines[i].second));
        dc.DrawText(lines[i].first, right ? left + blockWidth - sizes[i].x : left, top);
        top += sizes[i].y;
    }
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
    HandleMarkers& m = PushedMarkers()[handle];
    m.geometry = *geometry;
    m.hasGeometry = true;
}

void framehub_put_markertxt(FramehubHandle handle, const MarkerText* text) {
    if (!handle || !text) return;
    std::lock_guard lock(markerLock);
    HandleMarkers& m = PushedMarkers()[handle];
    m.text = *text;
    m.hasText = true;
}

void framehub_forget_markers(FramehubHandle handle) {
    std::lock_guard lock(markerLock);
    PushedMarkers().erase(handle);
}

wxString FormatMarkerDate(int dateType, const wxDateTime& when) {
    const wxString time = when.Format("%H:%M:%S");
    switch (dateType) {
        case 1:
            return when.Format("%x") + " " + time;
        case 2:
            return when.Format("%A, %B %d, %Y") + " " + time;
        case 3:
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

double MarkerClarity(const unsigned char* rgb, int width, int height) {
    if (!rgb || width < 2 || height < 1) return 0;
    double sum = 0;
    for (int row = 0; row < height; ++row) {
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
    {
        std::lock_guard lock(markerLock);
        const auto it = PushedMarkers().find(handle);
        geometry =
            it != PushedMarkers().end() && it->second.hasGeometry ? it->second.geometry : engineGeometry;
        text = it != PushedMarkers().end() && it->second.hasText ? it->second.text : engineText;
    }
    wxDCClipper clip(dc, x, y, width, height);
    DrawMarkerGeometry(dc, geometry, x, y, width, height);
    DrawMarkerTexts(dc, text, x, y, width, height, rgb);
}
