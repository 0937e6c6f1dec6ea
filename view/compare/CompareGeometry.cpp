// CompareGeometry.cpp - the arithmetic of the image comparison, in integer pixels.
#include "view/compare/CompareGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

// Computes cell rectangles, visible image parts, fit percentages and scroll limits from plain
// values, without touching a window. Scaling goes through one helper that multiplies in 64 bits
// before dividing, truncates toward zero and gives 0 for a zero denominator. Zoomed pixels are
// image pixels times num / den, and the way back swaps the two.
int CompareMulDiv(int value, int num, int den) {
    return den == 0 ? 0 : int(int64_t(value) * num / den);
}

}  // namespace

ViewSize CompareZoomedSize(ViewSize image, ZoomRatio zoom) {
    return {CompareMulDiv(image.cx, zoom.num, zoom.den), CompareMulDiv(image.cy, zoom.num, zoom.den)};
}

CompareCell GetCompareCell(const CompareLayout& layout, int index, ViewSize zoomed) {
    const ViewRect& c = layout.client;
    // Integer halving leaves an odd pixel to the right or bottom cell: a client width of 805 with
    // a splitter of 4 gives a left cell 0..400, a bar 400..404 and a right cell 404..805.
    const int half = layout.CellWidth();
    const bool right = index % 2 == 1;
    const bool bottom = layout.count == 4 && index >= 2;
    ViewRect cell;
    cell.left = right ? c.left + half + layout.splitter : c.left;
    cell.right = right ? c.right : c.left + half;
    if (layout.count == 4) {
        const int halfHeight = layout.CellHeight();
        cell.top = bottom ? c.top + halfHeight + layout.splitter : c.top;
        cell.bottom = bottom ? c.bottom : c.top + halfHeight;
    } else {
        cell.top = c.top;
        cell.bottom = c.bottom;
    }
    ViewRect image = cell;
    if (zoomed.cx < cell.Width()) {
        // A zoomed width of 301 in a cell 0..400 gives left 49 and right 350.
        image.left = cell.left + (cell.Width() - zoomed.cx) / 2;
        image.right = image.left + zoomed.cx;
    }
    if (zoomed.cy < cell.Height()) {
        image.top = cell.top + (cell.Height() - zoomed.cy) / 2;
        image.bottom = image.top + zoomed.cy;
    }
    return {cell, image};
}

ViewRect GetCompareSourceRect(ViewSize shown, ViewPoint scroll, ZoomRatio zoom, ViewSize image) {
    const bool unscaled = zoom.num == zoom.den;
    const int x0 = unscaled ? scroll.x : CompareMulDiv(scroll.x, zoom.den, zoom.num);
    const int y0 = unscaled ? scroll.y : CompareMulDiv(scroll.y, zoom.den, zoom.num);
    const int width = unscaled ? shown.cx : CompareMulDiv(shown.cx, zoom.den, zoom.num);
    const int height = unscaled ? shown.cy : CompareMulDiv(shown.cy, zoom.den, zoom.num);
    // At 200 percent, scroll 101 and 400 shown pixels give x0 = 50 and a width of 200, so the part
    // is 50..250 unless the image ends earlier.
    return {x0, y0, std::min(x0 + width, image.cx), std::min(y0 + height, image.cy)};
}

std::optional<int> CompareFitPercent(const CompareLayout& layout, ViewSize image, int mode) {
    if (image.cx <= 0 || image.cy <= 0) return std::nullopt;
    const float horizontal = float(layout.CellWidth()) / float(image.cx);
    const float vertical = float(layout.CellHeight()) / float(image.cy);
    float ratio = std::min(horizontal, vertical);
    if (mode == -1) ratio = horizontal;
    if (mode == -2) ratio = vertical;
    // Truncation keeps the result within the cell: 400 / 1200 becomes 33 percent, which is 396
    // pixels.
    const int percent = int(ratio * 100);
    if (mode == -4 && percent > 100) return std::nullopt;
    // An image over a hundred times larger than the cell truncates to 0, which is no usable zoom.
    if (percent <= 0) return std::nullopt;
    return percent;
}

ViewPoint CompareScrollKeepingCentre(const CompareLayout& before, const CompareLayout& after, ViewSize image,
                                     ViewPoint scroll, ZoomRatio from, ZoomRatio to) {
    const ViewSize oldZoomed = CompareZoomedSize(image, from);
    // The centre is first found in image pixels, then scaled to the new zoom. With a cell of 400,
    // an image of 1000 and scroll 100 at 100 percent it is 300; at 200 percent the new scroll is
    // 600 - 200 = 400.
    const int cx =
        CompareMulDiv(std::min(oldZoomed.cx, before.CellWidth()) / 2 + scroll.x, from.den, from.num);
    const int cy =
        CompareMulDiv(std::min(oldZoomed.cy, before.CellHeight()) / 2 + scroll.y, from.den, from.num);
    const ViewSize newZoomed = CompareZoomedSize(image, to);
    const int x = CompareMulDiv(cx, to.num, to.den) - std::min(newZoomed.cx, after.CellWidth()) / 2;
    const int y = CompareMulDiv(cy, to.num, to.den) - std::min(newZoomed.cy, after.CellHeight()) / 2;
    // The upper limit is not applied here, so the caller has to clamp against CompareMaxScroll.
    return {std::max(x, 0), std::max(y, 0)};
}

ViewPoint CompareMaxScroll(const CompareLayout& layout, ViewSize image, ZoomRatio zoom) {
    const ViewSize zoomed = CompareZoomedSize(image, zoom);
    return {std::max(zoomed.cx - layout.CellWidth(), 0), std::max(zoomed.cy - layout.CellHeight(), 0)};
}

std::vector<ViewRect> CompareSplitterBars(const CompareLayout& layout) {
    const ViewRect& c = layout.client;
    std::vector<ViewRect> bars{
        {c.left + layout.CellWidth(), c.top, c.left + layout.CellWidth() + layout.splitter, c.bottom}};
    if (layout.count == 4)
        bars.push_back(
            {c.left, c.top + layout.CellHeight(), c.right, c.top + layout.CellHeight() + layout.splitter});
    return bars;
}
