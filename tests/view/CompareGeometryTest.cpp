// CompareGeometryTest.cpp - cells, visible parts, fitting and the centred zoom of the comparison.
#include <gtest/gtest.h>

#include "view/compare/CompareGeometry.h"

// Checks how the comparison view divides its area into cells and maps each cell to a part of an
// image. A layout holds the area, the gap between cells and the number of images, so 1004 pixels
// with a gap of 4 give two cells of 500. Scroll positions are in zoomed screen pixels, while
// source rectangles are in image pixels; the zoom ratio converts between them.
TEST(CompareGeometry, TwoImagesSideBySideFourInAGrid) {
    const CompareLayout two{{0, 0, 1004, 600}, 4, 2};
    // Small images are centred in their full-height cells; large ones fill them.
    EXPECT_EQ(GetCompareCell(two, 0, {300, 200}).cell, (ViewRect{0, 0, 500, 600}));
    EXPECT_EQ(GetCompareCell(two, 0, {300, 200}).image, (ViewRect{100, 200, 400, 400}));
    EXPECT_EQ(GetCompareCell(two, 1, {300, 200}).cell, (ViewRect{504, 0, 1004, 600}));
    EXPECT_EQ(GetCompareCell(two, 1, {3000, 2000}).image, (ViewRect{504, 0, 1004, 600}));

    const CompareLayout four{{0, 0, 1004, 604}, 4, 4};
    EXPECT_EQ(GetCompareCell(four, 0, {10, 10}).cell, (ViewRect{0, 0, 500, 300}));
    EXPECT_EQ(GetCompareCell(four, 1, {10, 10}).cell, (ViewRect{504, 0, 1004, 300}));
    EXPECT_EQ(GetCompareCell(four, 2, {10, 10}).cell, (ViewRect{0, 304, 500, 604}));
    EXPECT_EQ(GetCompareCell(four, 3, {10, 10}).cell, (ViewRect{504, 304, 1004, 604}));
}

TEST(CompareGeometry, SourcePartFollowsScrollAndZoomAndStopsAtTheImage) {
    EXPECT_EQ(GetCompareSourceRect({500, 600}, {100, 50}, {1, 1}, {640, 480}), (ViewRect{100, 50, 600, 480}));
    // At 200 % scroll and cell size are both halved: 100 / 2 = 50 on the left and 50 + 500 / 2 =
    // 300 on the right.
    EXPECT_EQ(GetCompareSourceRect({500, 600}, {100, 50}, {2, 1}, {640, 480}), (ViewRect{50, 25, 300, 325}));
    EXPECT_EQ(GetCompareSourceRect({320, 240}, {0, 0}, {1, 2}, {640, 480}), (ViewRect{0, 0, 640, 480}));
}

TEST(CompareGeometry, FitNeverEnlargesInModeFourAndPicksTheAxis) {
    const CompareLayout two{{0, 0, 1004, 600}, 4, 2};
    EXPECT_FALSE(CompareFitPercent(two, {320, 240}, -4).has_value());
    // The tighter axis decides: 500 / 320 gives 156 %, while the height alone would allow 250 %.
    // Mode -4 refuses the same image because that would enlarge it.
    EXPECT_EQ(CompareFitPercent(two, {320, 240}, -3), 156);
    EXPECT_EQ(CompareFitPercent(two, {1000, 1200}, -4), 50);
    EXPECT_EQ(CompareFitPercent(two, {1000, 1200}, -1), 50);
    EXPECT_EQ(CompareFitPercent(two, {1000, 1200}, -2), 50);
    // Mode -2 looks at the height alone: 600 / 600 is 100 %, although the width of 2000 overflows
    // the cell.
    EXPECT_EQ(CompareFitPercent(two, {2000, 600}, -2), 100);
    EXPECT_FALSE(CompareFitPercent(two, {0, 0}, -3).has_value());
}

TEST(CompareGeometry, ZoomKeepsTheFirstCellsCentrePixel) {
    const CompareLayout two{{0, 0, 1004, 600}, 4, 2};
    const ViewSize image{640, 480};
    // At 100 % the 640 x 480 image overflows the 500-pixel cell: its centre shows pixel (250 + 70, 240).
    const ViewPoint before{70, 0};
    const ViewPoint after = CompareScrollKeepingCentre(two, two, image, before, {1, 1}, {2, 1});
    // Pixel (320, 240) lies at (640, 480) in the doubled image; taking off half a cell, (250,
    // 300), leaves (390, 180).
    EXPECT_EQ(after, (ViewPoint{390, 180}));
    EXPECT_EQ((after.x + two.CellWidth() / 2) / 2, 250 / 1 + 70);
    EXPECT_EQ((after.y + two.CellHeight() / 2) / 2, 240);
    EXPECT_EQ(CompareMaxScroll(two, image, {2, 1}), (ViewPoint{780, 360}));
    // Zooming out near the origin never scrolls to negative positions.
    EXPECT_EQ(CompareScrollKeepingCentre(two, two, image, {0, 0}, {2, 1}, {1, 2}), (ViewPoint{0, 0}));
}
