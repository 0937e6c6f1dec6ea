// CompareGeometry.h - cells, visible parts, fitting and centred zoom of the image comparison.
#pragma once

#include <optional>
#include <vector>

#include "view/geometry/ViewGeometry.h"
#include "view/geometry/ZoomSteps.h"

// The comparison's layout: two sources side by side, four in a two-by-two grid, split by bars of
// `splitter` pixels.
struct CompareLayout {
    ViewRect client;
    int splitter = 4;
    int count = 2;

    int CellWidth() const { return (client.Width() - splitter) / 2; }
    int CellHeight() const { return count == 4 ? (client.Height() - splitter) / 2 : client.Height(); }
};

struct CompareCell {
    ViewRect cell;
    // The zoomed image, centred in the cell where it is smaller, else the whole cell extent.
    ViewRect image;
};

// Cell `index`: 0 left (top-left), 1 right (top-right), 2 bottom-left, 3 bottom-right.
CompareCell GetCompareCell(const CompareLayout& layout, int index, ViewSize zoomed);

// The image part an image rectangle of `shown` pixels shows at the scroll position and zoom, in
// top-down image pixels (right and bottom limited to the image).
ViewRect GetCompareSourceRect(ViewSize shown, ViewPoint scroll, ZoomRatio zoom, ViewSize image);

// The zoomed size of the image.
ViewSize CompareZoomedSize(ViewSize image, ZoomRatio zoom);

// The fit percentage: -1 by width, -2 by height, any other mode the smaller; mode -4 gives nothing
// when the images would be enlarged.
std::optional<int> CompareFitPercent(const CompareLayout& layout, ViewSize image, int mode);

// The scroll position that keeps the image point at the centre of the first cell's visible part
// when the zoom changes from `from` (with `before`) to `to` (with `after`); never negative.
ViewPoint CompareScrollKeepingCentre(const CompareLayout& before, const CompareLayout& after, ViewSize image,
                                     ViewPoint scroll, ZoomRatio from, ZoomRatio to);

// The splitter bars: the vertical one, and with four sources the horizontal one.
std::vector<ViewRect> CompareSplitterBars(const CompareLayout& layout);

// The largest scroll position: the zoomed size less the cell, never negative.
ViewPoint CompareMaxScroll(const CompareLayout& layout, ViewSize image, ZoomRatio zoom);
