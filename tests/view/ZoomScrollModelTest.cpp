// ZoomScrollModelTest.cpp - zoom steps, zoom and scroll arithmetic, hit tests, panning and fit zoom.
#include <gtest/gtest.h>

#include "view/geometry/ZoomScrollModel.h"

// Checks the zoom and scroll arithmetic with hand-worked numbers and no window. Model() builds a
// ZoomScrollModel in a known state, and the tests then zoom, hit-test or pan it and compare exact
// integer results. The step-table, selection and fit-zoom tests call free functions and need no
// model. Here 1601/100 exceeds 16/1 because 1601 * 1 > 16 * 100, while 5/100 equals the lower end
// and is expected back unreduced.
TEST(ZoomStepsTest, ClampsToTableEndsByCrossMultiplication) {
    struct Case {
        ZoomRatio in, out;
    } cases[] = {
        {{1, 40}, {1, 20}}, {{32, 1}, {16, 1}},       {{3, 100}, {1, 20}},    {{1, 20}, {1, 20}},
        {{16, 1}, {16, 1}}, {{137, 100}, {137, 100}}, {{1601, 100}, {16, 1}}, {{5, 100}, {5, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampZoom(c.in), c.out) << c.in.num << "/" << c.in.den;
    EXPECT_EQ(kZoomSteps.front(), (ZoomRatio{1, 20}));
    EXPECT_EQ(kZoomSteps.back(), (ZoomRatio{16, 1}));
}

namespace {

// StoreZoom only sets the starting ratio; the tests call ApplyZoom for the change whose scroll
// arithmetic they check.
ZoomScrollModel Model(ViewSize picture, ViewSize client, ViewPoint scroll, ZoomRatio zoom = {1, 1}) {
    ZoomScrollModel m;
    m.SetPicture(picture);
    m.SetClient(client);
    m.SetScrollBars(true, true);
    m.StoreZoom(zoom);
    m.SetScrollPosition(scroll);
    return m;
}

}  // namespace

TEST(ZoomScrollModelTest, ZoomKeepsTheCentrePixel) {
    ZoomScrollModel m = Model({4000, 3000}, {1000, 800}, {1000, 500});
    EXPECT_TRUE(m.ApplyZoom({2, 1}));
    // The centre is 1000 + 500 = 1500 across and 500 + 400 = 900 down. Doubled and less half the
    // window, that gives 3000 - 500 = 2500 and 1800 - 400 = 1400.
    EXPECT_EQ(m.ScrollPosition(), (ViewPoint{2500, 1400}));
    EXPECT_EQ(m.DisplayedSize(), (ViewSize{8000, 6000}));
    // Back again: image pixel (1500, 900) stays in the middle.
    EXPECT_TRUE(m.ApplyZoom({1, 1}));
    EXPECT_EQ(m.ScrollPosition(), (ViewPoint{1000, 500}));
}

TEST(ZoomScrollModelTest, ZoomNearTheEndIsClampedToTheScrollRange) {
    ZoomScrollModel m = Model({4000, 3000}, {1000, 800}, {3000, 2200});
    EXPECT_TRUE(m.ApplyZoom({1, 2}));
    // Keeping the centre would give (1250, 900), but the 2000 x 1500 display leaves a range of
    // only 1000 and 700.
    EXPECT_EQ(m.ScrollPosition(), (ViewPoint{1000, 700}));
}

TEST(ZoomScrollModelTest, SmallPictureIsCentredAtScrollZero) {
    ZoomScrollModel m = Model({200, 100}, {1000, 800}, {0, 0});
    EXPECT_EQ(m.ImageDisplayRect(), (ViewRect{400, 350, 600, 450}));
    EXPECT_TRUE(m.ApplyZoom({3, 1}));
    EXPECT_EQ(m.ScrollPosition(), (ViewPoint{0, 0}));
    EXPECT_EQ(m.ImageDisplayRect(), (ViewRect{200, 250, 800, 550}));
    EXPECT_EQ(m.ImageOrigin(), (ViewPoint{200, 250}));
}

TEST(ZoomScrollModelTest, SameDisplayedSizeLeavesTheScrollAlone) {
    ZoomScrollModel m = Model({10, 10}, {5, 5}, {3, 3}, {1, 1});
    // 10 * 101 / 100 is still 10 pixels, so the answer is false although the new ratio is stored.
    EXPECT_FALSE(m.ApplyZoom({101, 100}));
    EXPECT_EQ(m.ScrollPosition(), (ViewPoint{3, 3}));
    EXPECT_EQ(m.Zoom(), (ZoomRatio{101, 100}));
}

TEST(ZoomScrollModelTest, NoPictureGivesAnEmptyDisplayAndNoHits) {
    ZoomScrollModel m = Model({}, {1000, 800}, {0, 0});
    EXPECT_EQ(m.ImageDisplayRect(), ViewRect{});
    EXPECT_FALSE(m.IsPointInImage({0, 0}));
}

TEST(ZoomScrollModelTest, HitTestsUseTheScrollPositionAndMargin) {
    ZoomScrollModel m = Model({4000, 3000}, {1000, 800}, {3000, 2200});
    EXPECT_TRUE(m.IsPointInImage({999, 799}));
    // The right edge is exclusive: 4000 - 3000 puts it at client x 1000. A margin of 3 then admits
    // 1002.
    EXPECT_FALSE(m.IsPointInImage({1000, 0}));
    EXPECT_TRUE(m.IsPointInImage({1002, 0}, 3));
    ZoomScrollModel small = Model({200, 100}, {1000, 800}, {0, 0});
    EXPECT_FALSE(small.IsPointInImage({399, 400}));
    EXPECT_TRUE(small.IsPointInImage({397, 400}, 3));
}

TEST(ZoomScrollModelTest, PanningMovesOppositeToTheDragAndOnlyAlongPresentBars) {
    ZoomScrollModel m = Model({4000, 3000}, {1000, 800}, {500, 500});
    EXPECT_FALSE(m.PanTarget({0, 0}).has_value());
    EXPECT_EQ(*m.PanTarget({100, -50}), (ViewPoint{400, 550}));
    EXPECT_EQ(*m.PanTarget({1000, 1000}), (ViewPoint{0, 0}));
    EXPECT_EQ(*m.PanTarget({-9000, -9000}), (ViewPoint{3000, 2200}));
    m.SetScrollBars(false, true);
    // An axis without a bar gets target 0, not its old 500. The 600 is 500 + 100, so the earlier
    // PanTarget calls moved nothing.
    EXPECT_EQ(*m.PanTarget({-100, -100}), (ViewPoint{0, 600}));
}

TEST(ZoomScrollModelTest, SelectionEdgesRoundThenScale) {
    ViewRect r = SelectionToClient({10.4, 10.5, 20.49, 30.6}, {2, 1}, {100, 50, 500, 450});
    // Edges round to 10, 11, 20, 31, then double and shift by the origin (100, 50). Scaling first
    // would turn 10.4 into 21 and give 121.
    EXPECT_EQ(r, (ViewRect{120, 72, 140, 112}));
}

TEST(FitZoomTest, FitModes) {
    FitInput in{{1000, 2000}, {500, 800}, false, false, 17, 17};
    // Fit width: the fitted height would need a vertical bar, so its width comes off first.
    EXPECT_EQ(*FitZoomPercent(in, -1), 48);
    // Fit height: 800 / 2000 is 40%, and the 400-pixel width needs no bar.
    EXPECT_EQ(*FitZoomPercent(in, -2), 40);
    EXPECT_EQ(*FitZoomPercent(in, -3), 40);
    // Bars present: the fit is for the window without them.
    in.hasHorizontalBar = in.hasVerticalBar = true;
    // Adding the 17-pixel bars back gives 500 x 800 again; 783 / 2000 would give 39.
    in.client = {483, 783};
    EXPECT_EQ(*FitZoomPercent(in, -3), 40);
    EXPECT_FALSE(FitZoomPercent({{0, 10}, {100, 100}}, -3).has_value());
    // Fit height of a wide picture loses the horizontal bar's height.
    FitInput wide{{2000, 1000}, {800, 500}, false, false, 17, 17};
    // 500 / 1000 would make the picture 1000 wide in an 800 window, so the bar comes off: 483 /
    // 1000 is 48%.
    EXPECT_EQ(*FitZoomPercent(wide, -2), 48);
}
