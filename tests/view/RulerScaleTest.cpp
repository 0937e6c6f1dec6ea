// Ruler scale: grid steps, tick positions and values for pixel and calibrated scales, tick labels.
#include <gtest/gtest.h>

#include <limits>

#include "view/geometry/RulerScale.h"

namespace {

// Checks ruler ticks by building an input with HorizontalRuler, adjusting it where needed and
// passing it to ComputeRulerTicks. Each expected tick holds a screen position, a value, the major
// flag and a power of ten. Majors keeps just the labelled ticks, so their spacing can be checked
// apart from the minor ones. The grid step, label text and marker hit functions are called
// directly.
std::vector<RulerTick> Majors(const std::vector<RulerTick>& ticks) {
    std::vector<RulerTick> majors;
    for (const RulerTick& t : ticks)
        if (t.major) majors.push_back(t);
    return majors;
}

// Leaves the calibration fields at their defaults, which gives the pixel scale; the calibrated
// test sets them on the returned input.
RulerScaleInput HorizontalRuler(ZoomRatio zoom, int origin = 0) {
    RulerScaleInput in;
    in.zoom = zoom;
    in.origin = origin;
    in.extent = 600;
    return in;
}

}  // namespace

TEST(RulerScaleTicks, PixelScaleFollowsTheZoom) {
    // 1/1: a tick every 10 image pixels, labelled every 100; the horizontal ruler starts after T.
    std::vector<RulerTick> ticks = ComputeRulerTicks(HorizontalRuler({1, 1}));
    ASSERT_GE(ticks.size(), 30u);
    // Value 0 sits at 20 with origin 0, so a horizontal position is origin + 20 + value × zoom. At
    // 1/2, value 500 therefore lands at 250 + 20 = 270.
    EXPECT_EQ(ticks[0], (RulerTick{20, 0, true, 0}));
    EXPECT_EQ(ticks[1], (RulerTick{30, 10, false, 0}));
    // The end is inclusive: a tick exactly at the extent is kept.
    EXPECT_EQ(ticks.back().position, 600);
    std::vector<RulerTick> majors = Majors(ticks);
    ASSERT_GE(majors.size(), 3u);
    EXPECT_EQ(majors[1], (RulerTick{120, 100, true, 0}));
    EXPECT_EQ(majors[2], (RulerTick{220, 200, true, 0}));

    // 1/2: every 50 image pixels (25 on screen), labelled every 500.
    ticks = ComputeRulerTicks(HorizontalRuler({1, 2}));
    EXPECT_EQ(ticks[1], (RulerTick{45, 50, false, 0}));
    majors = Majors(ticks);
    ASSERT_GE(majors.size(), 2u);
    EXPECT_EQ(majors[1], (RulerTick{270, 500, true, 0}));
}

TEST(RulerScaleTicks, ScrolledAndVerticalRulersStartAtTheirEdge) {
    // Scrolled by 1234 pixels the first tick is the first one at or after the ruler's start.
    std::vector<RulerTick> ticks = ComputeRulerTicks(HorizontalRuler({1, 1}, -1234));
    ASSERT_FALSE(ticks.empty());
    // 1240 - 1234 + 20 = 26. The tick before it, 1230, would fall at 16, ahead of the ruler's
    // start at 20.
    EXPECT_EQ(ticks[0], (RulerTick{26, 1240, false, 0}));
    RulerScaleInput vertical = HorizontalRuler({1, 1}, 7);
    vertical.vertical = true;
    ticks = ComputeRulerTicks(vertical);
    // A vertical ruler has no 20 pixel lead, so value 0 is drawn right at the origin.
    EXPECT_EQ(ticks[0], (RulerTick{7, 0, true, 0}));
    // No origin reported yet: nothing to draw against.
    EXPECT_TRUE(ComputeRulerTicks(HorizontalRuler({1, 1}, std::numeric_limits<int>::min())).empty());
}

TEST(RulerScaleTicks, CalibratedScaleInMicrometres) {
    RulerScaleInput in = HorizontalRuler({1, 1});
    // With a million pixels and a million units per metre, one image pixel is one unit. The step 1
    // × 10^2 is the labelled distance, and the minor ticks divide it by ten.
    in.resolution = 1e6;
    in.unitsPerMetre = 1e6;
    int exponent = 0;
    EXPECT_EQ(ComputeCalibratedGridStep(&exponent, 1e6, 1e6, 1, 1, 1, 96), 1);
    EXPECT_EQ(exponent, 2);
    std::vector<RulerTick> ticks = ComputeRulerTicks(in);
    ASSERT_GE(ticks.size(), 21u);
    EXPECT_EQ(ticks[1].position - ticks[0].position, 10);
    std::vector<RulerTick> majors = Majors(ticks);
    ASSERT_GE(majors.size(), 3u);
    EXPECT_EQ(FormatRulerLabel(majors[1].value, majors[1].exponent), "100");
    EXPECT_EQ(FormatRulerLabel(majors[2].value, majors[2].exponent), "200");
    EXPECT_EQ(majors[2].position, 220);
}

TEST(RulerScaleSteps, StepsByZoomAndDpi) {
    struct Case {
        ZoomRatio zoom;
        int dpi, step;
    };
    // Steps are in image pixels, so 50 at 1/2 is 25 on screen and 5 at 4/1 is 20. Doubling the dpi
    // at 1/1 raises the step from 10 to 50.
    for (const Case& c :
         {Case{{1, 1}, 96, 10}, Case{{1, 2}, 96, 50}, Case{{1, 20}, 96, 100}, Case{{1, 50}, 96, 500},
          Case{{16, 1}, 96, 1}, Case{{1, 1}, 192, 50}, Case{{4, 1}, 96, 5}, Case{{8, 1}, 96, 2}})
        EXPECT_EQ(ComputePixelGridStep(c.zoom, c.dpi), c.step)
            << c.zoom.num << "/" << c.zoom.den << " " << c.dpi;
    int exponent = 0;
    // 180 screen pixels at 2/1 span 90 image pixels of 0.5 µm: 45 µm, so steps of 2 × 10^1.
    EXPECT_EQ(ComputeCalibratedGridStep(&exponent, 1e6, 2e6, 2, 1, 1, 96), 2);
    EXPECT_EQ(exponent, 1);
}

TEST(RulerScaleLabels, PowersOfTenShapeTheText) {
    struct Case {
        int value, exponent;
        const char* text;
    };
    // Exponents from -3 to 3 are written out, as in 12 × 10^-1 = "1.2". For 5 and -4 the bare
    // value is printed, and zero stays "0" without decimals.
    for (const Case& c :
         {Case{5, -2, "0.05"}, Case{12, -1, "1.2"}, Case{7, -3, "0.007"}, Case{3, 2, "300"},
          Case{1, 3, "1000"}, Case{3, 5, "3"}, Case{4, -4, "4"}, Case{0, -2, "0"}, Case{250, 0, "250"}})
        EXPECT_EQ(FormatRulerLabel(c.value, c.exponent), c.text) << c.value << "e" << c.exponent;
}

TEST(RulerScaleMarkers, HitBoxesAreFourDipsEitherSide) {
    // At 96 dpi a DIP is one pixel, so a marker at 100 is hit from 96 to 104, both included.
    // Across the ruler, 20 still hits, while 4 on the horizontal and 21 on the vertical one miss.
    EXPECT_TRUE(HitHorzRulerMarker(96, 10, 100, 20, 96));
    EXPECT_TRUE(HitHorzRulerMarker(104, 20, 100, 20, 96));
    EXPECT_FALSE(HitHorzRulerMarker(105, 10, 100, 20, 96));
    EXPECT_FALSE(HitHorzRulerMarker(100, 4, 100, 20, 96));
    EXPECT_TRUE(HitVertRulerMarker(10, -4, 0, 20, 96));
    EXPECT_FALSE(HitVertRulerMarker(21, 0, 0, 20, 96));
}
