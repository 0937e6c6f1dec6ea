// SourceAlignTest.cpp - aligned source spans and the visible part of the picture to draw.
#include <gtest/gtest.h>

#include "measure/objects/Geometry.h"
#include "view/geometry/SourceAlign.h"

namespace {

// The display coordinate whose image coordinate is `v` at this zoom.
int Display(ZoomRatio zoom, int v) {
    // MulDiv rounds to the nearest integer, so 1001 at 137/100, which is 1371.37, becomes 1371.
    return MulDiv(v, zoom.num, zoom.den);
}

}  // namespace

TEST(SourceAlignTest, StartAndEndLandOnStepsWithMargin) {
    const ZoomRatio two{2, 1};
    EXPECT_EQ(AlignSourceStart(two, Display(two, 1001)), 996);
    EXPECT_EQ(AlignSourceEnd(two, Display(two, 1001), 4000), 1006);
    EXPECT_EQ(AlignSourceEnd(two, Display(two, 1001), 1003), 1003);
    const ZoomRatio odd{137, 100};
    // The start falls on a multiple of 137: 1000 lies 41 past 959, too little margin, so one more
    // step back gives 822. For 100 that step would go below zero, and the start stops at 0.
    EXPECT_EQ(AlignSourceStart(odd, Display(odd, 1000)), 822);
    EXPECT_EQ(AlignSourceStart(odd, Display(odd, 100)), 0);
    EXPECT_EQ(AlignSourceStart(two, Display(two, 2)), 0);
    // A remainder of 128 or more is margin enough on its own.
    const ZoomRatio big{300, 1};
    EXPECT_EQ(AlignSourceStart(big, Display(big, 1150)), 900);
    EXPECT_EQ(AlignSourceEnd(big, Display(big, 1150), 5000), 1500);
}

TEST(SourceAlignTest, ScrollingLessThanAStepKeepsTheSource) {
    const ZoomRatio two{2, 1};
    // At 2/1 the display positions 2000 and 2001 both belong to image pixel 1000, so the span need
    // not change between them.
    EXPECT_EQ(AlignSourceStart(two, 2000), AlignSourceStart(two, 2001));
    EXPECT_EQ(AlignSourceEnd(two, 3000, 9000), AlignSourceEnd(two, 3001, 9000));
}

TEST(VisibleSourceTest, WholePictureWhenTheClientIsLarger) {
    VisibleSource v = GetVisibleSourceRect({100, 50, 300, 150}, {0, 0, 400, 200}, {200, 100}, {0, 0}, {1, 1});
    EXPECT_EQ(v.dest, (ViewRect{0, 0, 200, 100}));
    EXPECT_EQ(v.src, (ViewRect{0, 0, 200, 100}));
}

TEST(VisibleSourceTest, UnzoomedScrolledPartIsFlippedToStoredRows) {
    VisibleSource v =
        GetVisibleSourceRect({0, 0, 4000, 3000}, {0, 0, 1000, 800}, {4000, 3000}, {1000, 500}, {1, 1});
    EXPECT_EQ(v.dest, (ViewRect{1000, 500, 2000, 1300}));
    // Image rows 500 to 1300 are counted from the top; in bottom-up storage they become 3000 -
    // 1300 = 1700 to 3000 - 500 = 2500.
    EXPECT_EQ(v.src, (ViewRect{1000, 1700, 2000, 2500}));
}

TEST(VisibleSourceTest, ScrollOverhangIsPulledBack) {
    VisibleSource v =
        GetVisibleSourceRect({0, 0, 4000, 3000}, {0, 0, 1000, 800}, {4000, 3000}, {3500, 2500}, {1, 1});
    // The furthest useful scroll is 4000 - 1000 = 3000 across and 3000 - 800 = 2200 down.
    EXPECT_EQ(v.dest, (ViewRect{3000, 2200, 4000, 3000}));
}

TEST(VisibleSourceTest, ZoomedSourceIsAlignedAndDestinationFollowsIt) {
    VisibleSource v =
        GetVisibleSourceRect({0, 0, 8000, 6000}, {0, 0, 1000, 800}, {4000, 3000}, {2502, 1402}, {2, 1});
    // Image span 1251..1751 x 701..1101, widened to whole steps with margin.
    EXPECT_EQ(v.dest, (ViewRect{2492, 1392, 3512, 2212}));
    EXPECT_EQ(v.src, (ViewRect{1246, 3000 - 1106, 1756, 3000 - 696}));
}
