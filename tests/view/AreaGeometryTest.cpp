// AreaGeometryTest.cpp - handle hit tests, flipping and minimum-size resizes, moves at the image border,
// the calibration line and the zoom steps.
#include "view/geometry/AreaGeometry.h"

#include <gtest/gtest.h>

#include "view/geometry/ZoomSteps.h"

namespace {

// Checks the geometry behind dragging an area: which handle a point hits, how a drag changes the
// rectangle, and where moves stop. Handles run clockwise from 1 at the top-left corner to 8 at the
// left edge; 0 is the inside and -1 is no hit. The functions change the rectangle, line and handle
// in place, so later steps of a test start from the result of earlier ones. The last test covers
// the zoom steps.
TEST(AreaGeometry, HitTestPrefersHandlesAndRefusesFullSizeInsides) {
    const ViewRect display{0, 0, 400, 300};
    const ViewRect area{100, 100, 200, 180};
    EXPECT_EQ(HitTestAreaHandle({100, 100}, area, display, 5, false), 1);
    EXPECT_EQ(HitTestAreaHandle({104, 104}, area, display, 5, false), 1);  // corner square inside the area
    EXPECT_EQ(HitTestAreaHandle({150, 180}, area, display, 5, false), 6);
    EXPECT_EQ(HitTestAreaHandle({200, 140}, area, display, 5, false), 4);
    EXPECT_EQ(HitTestAreaHandle({150, 140}, area, display, 5, false), 0);
    EXPECT_EQ(HitTestAreaHandle({150, 140}, area, display, 5, true), -1);
    EXPECT_EQ(HitTestAreaHandle({300, 250}, area, display, 5, false), -1);
    // As large as the display: only its handles can be grabbed.
    EXPECT_EQ(HitTestAreaHandle({200, 150}, display, display, 5, false), -1);
    EXPECT_EQ(HitTestAreaHandle({399, 299}, display, display, 5, false), 5);
}

TEST(AreaGeometry, FlipResizeMirrorsTheHandle) {
    struct Case {
        int handle;
        double dx, dy;
        int expected;
        AreaRect rect;
    };
    // The first drag puts the top-left corner at (160, 110), past the fixed corner (60, 50), so
    // the two trade places and handle 1 becomes 5. In the third, the right edge would land at 60 -
    // 150 = -90 and stops at 0.
    const Case cases[] = {
        {1, 150, 100, 5, {60, 50, 160, 110}},  // top-left past bottom-right
        {1, 150, 0, 3, {60, 10, 160, 50}},
        {5, -150, -100, 1, {0, 0, 10, 10}},  // clamped at the image corner
        {2, 0, 60, 6, {10, 50, 60, 70}},
        {8, 20, 0, 8, {30, 10, 60, 50}},  // no cross
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        AreaRect r{10, 10, 60, 50};
        int handle = c.handle;
        EXPECT_TRUE(ResizeAreaRectFlip(c.dx, c.dy, handle, r, 640, 480));
        EXPECT_EQ(handle, c.expected);
        EXPECT_DOUBLE_EQ(r.left, c.rect.left);
        EXPECT_DOUBLE_EQ(r.top, c.rect.top);
        EXPECT_DOUBLE_EQ(r.right, c.rect.right);
        EXPECT_DOUBLE_EQ(r.bottom, c.rect.bottom);
    }
    int handle = 1;
    AreaRect r{10, 10, 60, 50};
    EXPECT_FALSE(ResizeAreaRectFlip(1, 1, handle, r, 0, 480));
}

TEST(AreaGeometry, ResizeKeepsMinimumSizes) {
    AreaRect r{10, 100, 200, 300};
    EXPECT_TRUE(ResizeAreaRect(0, 190, 2, r, 16, 640, 480));  // top dragged to 10 pixels of height
    // The smallest height is twice the 16 passed in, so the top stops at 300 - 32 = 268. The width
    // uses 16 itself: 10 + 16 = 26.
    EXPECT_DOUBLE_EQ(r.top, 268);
    EXPECT_DOUBLE_EQ(r.bottom, 300);
    EXPECT_TRUE(ResizeAreaRect(-185, 0, 4, r, 16, 640, 480));
    EXPECT_DOUBLE_EQ(r.right, 26);
    EXPECT_FALSE(ResizeAreaRect(1, 1, 4, r, 16, 640, 0));
}

TEST(AreaGeometry, MovesStopAtTheBorder) {
    AreaRect r{10, 10, 60, 50};
    EXPECT_TRUE(OffsetAreaRect(-100, 1000, r, 640, 480));
    EXPECT_DOUBLE_EQ(r.left, 0);
    EXPECT_DOUBLE_EQ(r.bottom, 480);
    // The rectangle already touches the left and bottom borders, so neither axis can move and the
    // call reports false.
    EXPECT_FALSE(OffsetAreaRect(-5, 5, r, 640, 480));

    double line[4] = {20, 30, 120, 40};
    // Mode 2 moves the whole line: 50 to the left is cut to 20, where the first end reaches 0, and
    // the second end goes from 120 to 100 to keep the length.
    MoveCalibrationLine(2, -50, 0, line, 640, 480);
    EXPECT_DOUBLE_EQ(line[0], 0);
    EXPECT_DOUBLE_EQ(line[2], 100);
    MoveCalibrationLine(1, 1000, -1000, line, 640, 480);
    EXPECT_DOUBLE_EQ(line[2], 640);
    EXPECT_DOUBLE_EQ(line[3], 0);
}

TEST(ZoomStepping, StepsThroughTheTableAndStopsAtItsEnds) {
    EXPECT_EQ(ZoomStepIn({1, 3}), (ZoomRatio{4, 10}));
    EXPECT_EQ(ZoomStepOut({1, 1}), (ZoomRatio{9, 10}));
    EXPECT_EQ(ZoomStepIn({11, 10}), (ZoomRatio{3, 2}));
    EXPECT_EQ(ZoomStepOut({11, 10}), (ZoomRatio{1, 1}));
    // Past either end of the table the result is empty rather than the end ratio again.
    EXPECT_FALSE(ZoomStepIn({16, 1}));
    EXPECT_FALSE(ZoomStepOut({1, 20}));
}

}  // namespace
