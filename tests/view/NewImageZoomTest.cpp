// NewImageZoomTest.cpp - the zoom a new image opens at, per axis and for the whole area.
#include "view/geometry/NewImageZoom.h"

#include <gtest/gtest.h>

namespace {

// Checks the opening zoom first for one axis, as an image extent against the available pixels, and
// then for a whole area, where the smaller of the two axis ratios decides.
TEST(NewImageZoom, LargestListedRatioThatFitsEachAxis) {
    struct Case {
        int extent, available;
        bool allowSmall;
        ZoomRatio expected;
    };
    // For 900 in 500 the limit is 0.556, so 55/100 is expected (495 pixels). At the low end the
    // ratio stops shrinking: 10000 in 950 still gives 1/10, which needs 1000 pixels.
    const Case cases[] = {
        {800, 1000, false, {1, 1}},    {1000, 1000, false, {1, 1}},  {1000, 950, false, {9, 10}},
        {900, 500, false, {55, 100}},  {2000, 1000, false, {1, 2}},  {4000, 972, false, {1, 5}},
        {6000, 950, false, {15, 100}}, {10000, 950, false, {1, 10}}, {10000, 950, true, {1, 10}},
        {30000, 950, true, {1, 20}},   {6000, 950, true, {15, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseZoomRatio(c.extent, c.available, c.allowSmall), c.expected)
            << c.extent << " in " << c.available << (c.allowSmall ? " small" : "");
}

TEST(NewImageZoom, TheTighterAxisWinsAndAnEmptyAreaGivesOneToOne) {
    // The area comes first, then the image: 800 fits 1000 at 1/1, but 900 in 500 needs 55/100.
    EXPECT_EQ(CalcFitZoom({1000, 500}, {800, 900}, false), (ZoomRatio{55, 100}));
    EXPECT_EQ(CalcFitZoom({500, 1000}, {900, 800}, false), (ZoomRatio{55, 100}));
    EXPECT_EQ(CalcFitZoom({972, 700}, {4000, 3000}, false), (ZoomRatio{1, 5}));
    EXPECT_EQ(CalcFitZoom({0, 700}, {4000, 3000}, false), (ZoomRatio{1, 1}));
    EXPECT_EQ(CalcFitZoom({972, -5}, {4000, 3000}, false), (ZoomRatio{1, 1}));
}

}  // namespace
