// CurveTones.cpp - tone tables from control points through the spline rasteriser, the point and stroke
// edits of the Curves dialog, and the tables applied to palette and 24-bit images.
#include "imaging/analysis/CurveTones.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "imaging/analysis/SplineRasterizer.h"
#include "imaging/ops/DibAccess.h"
#include "imaging/ops/DibPixelWalk.h"
#include "imaging/ops/ImageBands.h"

namespace {

// A click this close in x to a point hits it; added points therefore keep at least this far apart.
constexpr int kHitReach = 5;
// A point dragged this close in x to another one is deleted.
constexpr int kMergeReach = 8;
// A curve needs both ends, so deletion stops at two points; front() and back() in the click edit
// rely on the list not being empty.
constexpr int kLeastPoints = 2;

std::array<int, kLevelBins> IdentityTable() {
    std::array<int, kLevelBins> table;
    for (int v = 0; v < kLevelBins; ++v)
        table[size_t(v)] = v;
    return table;
}

// The cast wraps instead of saturating: an entry of 256 would come out as 0. ComputeChannelTable
// and DrawFreehandStroke therefore clamp what they store to the level range.
uint8_t Through(const std::array<int, kLevelBins>& table, uint8_t v) {
    // Only the low byte of an entry counts.
    return uint8_t(table[v] & 0xFF);
}

}  // namespace

// Both resets are needed: the tables have no initialisers of their own, so their entries would be
// indeterminate until computed. Afterwards the straight diagonal of the points and the identity
// tables agree, and Tables() can be applied in either mode at once.
CurveState::CurveState() {
    ResetCurvePoints(*this);
    ResetCurveTables(*this);
}

void ResetCurvePoints(CurveState& state) {
    for (auto& points : state.points)
        points = {{0, 0}, {kTopLevel, kTopLevel}};
}

void ResetCurveTables(CurveState& state) {
    for (int c = 0; c < kCurveChannels; ++c)
        state.freehand[size_t(c)] = state.curves[size_t(c)] = IdentityTable();
}

// The pixel chain can hold several pixels per column or none, while the table needs exactly one
// value for each input level. Columns with several pixels get their average, gaps are filled from
// the left, and the columns outside the chain continue flat from its ends.
bool ComputeChannelTable(const std::vector<CurvePoint>& points, std::array<int, kLevelBins>& table) {
    // The rasteriser works on the screen's orientation, where y grows downwards.
    std::vector<SplinePoint> display;
    for (const CurvePoint& p : points)
        display.push_back({double(p.x), double(kTopLevel - p.y)});
    SplineRasterizer rasterizer;
    if (!rasterizer.Rasterize(std::move(display)) || rasterizer.Pixels().empty()) return false;
    std::array<long, kLevelBins> sums{};
    std::array<int, kLevelBins> counts{};
    // Clamping keeps pixels beyond the level range from indexing outside the arrays; they are
    // counted in the nearest edge column.
    for (const SplinePixel& pixel : rasterizer.Pixels()) {
        const int x = std::clamp(pixel.x, 0, kTopLevel);
        sums[size_t(x)] += std::clamp(pixel.y, 0, kTopLevel);
        ++counts[size_t(x)];
    }
    const SplinePixel first = rasterizer.Pixels().front();
    const SplinePixel last = rasterizer.Pixels().back();
    // Left of the chain the first pixel's height holds. If the chain starts at pixel (50, 225),
    // columns 0 to 49 get 225, which is output level 30 once flipped back.
    const int x0 = std::clamp(first.x, 0, kTopLevel);
    const int x1 = std::clamp(last.x, 0, kTopLevel);
    const int firstY = std::clamp(first.y, 0, kTopLevel);
    const int lastY = std::clamp(last.y, 0, kTopLevel);
    std::array<int, kLevelBins> result;
    // Starting from the first pixel's height gives a gap at the very start of the range a defined
    // value.
    int carried = firstY;
    for (int c = 0; c < kLevelBins; ++c) {
        if (c < std::min(x0, x1)) {
            result[size_t(c)] = firstY;
        } else if (c > std::max(x0, x1)) {
            result[size_t(c)] = lastY;
        } else {
            // A column the chain skipped takes the column to its left.
            if (counts[size_t(c)] != 0) carried = int(sums[size_t(c)] / counts[size_t(c)]);
            result[size_t(c)] = carried;
        }
    }
    // Turns screen heights back into output levels. A column with pixels at 200 and 203 averages
    // to 403 / 2 = 201 and so stores 255 - 201 = 54.
    for (int c = 0; c < kLevelBins; ++c)
        table[size_t(c)] = kTopLevel - result[size_t(c)];
    return true;
}

// On a failure the channels before the failing one already hold their new tables, while the
// failing one and those after it keep their old ones.
bool ComputeAllTables(CurveState& state) {
    if (state.mode == CurveState::kFreehandMode) return true;
    for (int c = 0; c < kCurveChannels; ++c)
        if (!ComputeChannelTable(state.points[size_t(c)], state.curves[size_t(c)])) return false;
    return true;
}

bool HitTestCurvePoint(const CurveState& state, CurvePoint at, int& selected) {
    const auto& points = state.points[size_t(state.channel)];
    // The first point within reach in x decides. With a point at (100, 50), a click at (103, 80)
    // is 3 away in x but 30 in y, so it clears the selection and still returns true, which stops
    // the caller from adding a point there.
    for (size_t i = 0; i < points.size(); ++i) {
        if (std::abs(at.x - points[i].x) >= kHitReach) continue;
        selected = std::abs(at.y - points[i].y) < kHitReach ? int(i) : -1;
        return true;
    }
    return false;
}

void AddOrSelectCurvePoint(CurveState& state, CurvePoint at, int& selected) {
    if (HitTestCurvePoint(state, at, selected)) return;
    auto& points = state.points[size_t(state.channel)];
    // Past the hit test, the click shares its column with no point. Moving an end point leaves
    // `selected` as the caller passed it.
    if (at.x < points.front().x) {
        points.front() = at;
    } else if (at.x > points.back().x) {
        points.back() = at;
    } else {
        // Inserting before the first point with a larger x keeps the list in x order, which the
        // neighbour lookup of a move depends on. With points at x 0, 100 and 255, a click at 60
        // becomes index 1.
        const auto after =
            std::find_if(points.begin(), points.end(), [&at](const CurvePoint& p) { return p.x > at.x; });
        // Inserting may reallocate, so the index is taken only once the insert has finished.
        const auto inserted = points.insert(after, at);
        selected = int(inserted - points.begin());
    }
}

bool MoveSelectedCurvePoint(CurveState& state, CurvePoint to, int& selected) {
    auto& points = state.points[size_t(state.channel)];
    if (selected < 0 || size_t(selected) >= points.size()) return false;
    const size_t i = size_t(selected);
    CurvePoint p{std::clamp(to.x, 0, kTopLevel), std::clamp(to.y, 0, kTopLevel)};
    // An end point has a neighbour on one side only, so the level range bounds its other side.
    const int left = i > 0 ? points[i - 1].x : 0;
    const int right = i + 1 < points.size() ? points[i + 1].x : kTopLevel;
    p.x = std::clamp(p.x, left, right);
    // The distance is taken after clamping, so dragging past a neighbour lands on its column and
    // counts as a merge. With a neighbour at 255, a drag to 250 is 5 away and deletes the point.
    // If the deletion is refused because only two points remain, the dragged point stays where it
    // was.
    for (size_t k = 0; k < points.size(); ++k)
        if (k != i && std::abs(p.x - points[k].x) <= kMergeReach)
            return DeleteSelectedCurvePoint(state, selected);
    points[i] = p;
    return false;
}

bool DeleteSelectedCurvePoint(CurveState& state, int& selected) {
    auto& points = state.points[size_t(state.channel)];
    if (state.mode != CurveState::kCurveMode || selected < 0 || size_t(selected) >= points.size() ||
        points.size() <= size_t(kLeastPoints))
        return false;
    points.erase(points.begin() + selected);
    // The old index would now name the following point or lie past the end.
    selected = -1;
    return true;
}

void DrawFreehandStroke(std::array<int, kLevelBins>& table, CurvePoint from, CurvePoint to) {
    // A vertical stroke has no slope; handling it here avoids a division by zero.
    if (to.x == from.x) {
        if (to.x >= 0 && to.x <= kTopLevel) table[size_t(to.x)] = std::clamp(kTopLevel - to.y, 0, kTopLevel);
        return;
    }
    const double slope = double(to.y - from.y) / double(to.x - from.x);
    // Columns run left to right whichever way the mouse went, with heights measured from `from`.
    // From (10, 200) to (14, 190) the slope is -2.5, so column 11 has y = trunc(197.5) = 197 and
    // stores 58. Columns off the range are skipped, so that a stroke leaving the chart doesn't
    // pile up on the edge columns.
    for (int i = std::min(from.x, to.x); i < std::max(from.x, to.x); ++i) {
        if (i < 0 || i > kTopLevel) continue;
        const int y = int(std::trunc(from.y + slope * (i - from.x)));
        table[size_t(i)] = std::clamp(kTopLevel - y, 0, kTopLevel);
    }
}

bool DibApplyCurve(uint8_t* image, const CurveTables& tables) {
    if (!image) return false;
    const BitmapInfoHeader& h = *DibHeader(image);
    const auto& master = tables[0];
    if (IsPaletteDepth(h.biBitCount)) {
        DibRgbQuad* table = DibColorTable(image);
        const uint32_t entries = DibPaletteEntries(image);
        bool grey = true;
        // One coloured entry is enough to make the whole palette count as coloured.
        for (uint32_t i = 0; i < entries; ++i)
            grey = grey && table[i].red == table[i].green && table[i].green == table[i].blue;
        for (uint32_t i = 0; i < entries; ++i) {
            DibRgbQuad& e = table[i];
            if (h.biBitCount == 8 && grey) {
                // A grey palette's index is its level, whatever the entry held.
                const uint8_t level = Through(master, uint8_t(i));
                e = {level, level, level, 0};
            } else if (h.biBitCount == 8) {
                e = {Through(tables[3], Through(master, e.blue)),
                     Through(tables[2], Through(master, e.green)), Through(tables[1], Through(master, e.red)),
                     0};
            } else {
                // Palettes of fewer than 8 bits go through the master table only and keep their
                // reserved byte; the colour tables have no effect on them.
                e = {Through(master, e.blue), Through(master, e.green), Through(master, e.red), e.reserved};
            }
        }
        return true;
    }
    // Other depths are left unchanged and still report success.
    if (h.biBitCount != 24) return true;
    ForEachImageRow(h.biWidth, DibHeight(h), [&](uint32_t y) {
        uint8_t* row = DibBits(image) + y * DibStride(h);
        for (int x = 0; x < h.biWidth; ++x) {
            uint8_t* bgr = row + size_t(x) * 3;
            // Pixels are stored blue, green, red while the tables run red, green, blue from index
            // 1, so byte 0 uses table 3 and byte 2 uses table 1.
            for (int c = 0; c < 3; ++c)
                bgr[c] = Through(tables[size_t(3 - c)], Through(master, bgr[c]));
        }
    });
    return true;
}
