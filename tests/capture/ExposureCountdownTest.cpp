// ExposureCountdownTest.cpp - the exposure countdown's time text and percentage.
#include <gtest/gtest.h>

#include "capture/ExposureCountdown.h"

// Runs elapsed and total times in tenths of a second through the countdown formatter, whose
// percentage is cut and not rounded: 653 of 6005 is 10.87 % and gives 10.
TEST(ExposureCountdownText, LayoutFollowsTheTotalAndElapsedStopsAtIt) {
    const struct {
        uint32_t elapsed, total, frames;
        const char* time;
        uint32_t percent;
    } cases[] = {
        {40, 125, 1, "04.0 / 12.5", 32},         {653, 6005, 1, "01:05.3 / 10:00.5", 10},
        {25, 50, 2, "2.5 / (5.0 x 2)", 25},      {10, 30, 1, "1.0 / 3.0", 33},
        {9000, 3000, 1, "5:00.0 / 5:00.0", 100}, {36610, 36610, 1, "1:01:01.0 / 1:01:01.0", 100},
    };
    for (const auto& c : cases) {
        const ExposureCountdownText text = FormatExposureCountdownTime(c.elapsed, c.total, c.frames, "x");
        EXPECT_EQ(text.time, c.time) << c.total;
        EXPECT_EQ(text.percent, c.percent) << c.total;
    }
    EXPECT_EQ(FormatExposureCountdownTime(10, 29, 1, "x").time, "");
    // Two frames of 15 tenths make 30, which is enough for a text, while the single 29 above gives
    // none.
    EXPECT_EQ(FormatExposureCountdownTime(10, 15, 2, "x").time, "1.0 / (1.5 x 2)");
}
