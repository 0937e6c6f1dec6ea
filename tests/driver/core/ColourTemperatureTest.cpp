// ColourTemperatureTest.cpp - tests of temperature and tint against white-balance gains.
#include "driver/core/ColourTemperature.h"

#include <gtest/gtest.h>

#include <array>

namespace zv {
namespace {

// Tests the conversion from temperature and tint to three integer gains, and the way back. The
// gains are ordered red, green, blue, and 256 stands for unit gain. Inputs outside 2000 to 15000
// and 200 to 2500 act like the nearest limit. The way back writes both outputs even when it
// returns false.
TEST(ColourTemperature, NeutralPointGivesUnitGains) {
    int32_t gains[3];
    TempTint2Gain(6503, 1000, gains);
    EXPECT_EQ(gains[0], 256);
    EXPECT_EQ(gains[1], 256);
    EXPECT_EQ(gains[2], 256);
    int32_t t = 0, tint = 0;
    // Equal gains of 300 are as neutral as 256: the ratios count, not the level.
    const int32_t equal[3] = {300, 300, 300};
    EXPECT_TRUE(Gain2TempTint(equal, &t, &tint));
    EXPECT_EQ(t, 6503);
    EXPECT_EQ(tint, 1000);
}

TEST(ColourTemperature, OutOfRangeValuesAreLimited) {
    int32_t low[3], lowLimited[3], high[3], highLimited[3];
    TempTint2Gain(1000, 100, low);
    TempTint2Gain(2000, 200, lowLimited);
    TempTint2Gain(20000, 3000, high);
    TempTint2Gain(15000, 2500, highLimited);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(low[k], lowLimited[k]);
        EXPECT_EQ(high[k], highLimited[k]);
    }
    // Warm light needs more blue gain than red; the tint scales green alone.
    EXPECT_GT(lowLimited[2], lowLimited[0]);
    int32_t tinted[3], plain[3];
    TempTint2Gain(6503, 2000, tinted);
    TempTint2Gain(6503, 1001, plain);
    EXPECT_EQ(tinted[0], plain[0]);
    // 2000 / 1001 is just under 2, so the tolerance covers that gap and the rounding to whole
    // gains.
    EXPECT_NEAR(tinted[1], 2 * plain[1], 2);
}

TEST(ColourTemperature, GainsConvertBackToTheirTemperatureAndTint) {
    for (int32_t temperature : {2500, 4000, 5200, 8000, 12000}) {
        for (int32_t tint : {700, 1000, 1500}) {
            int32_t gains[3], t = 0, back = 0;
            TempTint2Gain(temperature, tint, gains);
            EXPECT_TRUE(Gain2TempTint(gains, &t, &back)) << temperature << " " << tint;
            // Two percent of the temperature is allowed, 50 at 2500 and 240 at 12000.
            EXPECT_NEAR(t, temperature, temperature / 50) << tint;
            EXPECT_NEAR(back, tint, 30) << temperature;
        }
    }
}

TEST(ColourTemperature, ImplausibleGainsAreFlaggedButWritten) {
    const int32_t gains[3] = {256, 5000, 256};  // far too much green for any light
    int32_t t = -1, tint = -1;
    EXPECT_FALSE(Gain2TempTint(gains, &t, &tint));
    EXPECT_GE(t, 2000);
    // The tint found lies above 2500, so the way back does not apply the limit of the forward
    // conversion.
    EXPECT_GT(tint, 2500);
}

TEST(ColourTemperature, GainsOfZeroOrBelowGiveTheNeutralPointAndFalse) {
    // Each row spoils a different channel, because a single gain of zero or below is enough for
    // the fallback.
    for (const auto& gains : {std::array<int32_t, 3>{0, 256, 256}, std::array<int32_t, 3>{256, -3, 256},
                              std::array<int32_t, 3>{256, 256, 0}}) {
        int32_t t = -1, tint = -1;
        EXPECT_FALSE(Gain2TempTint(gains.data(), &t, &tint));
        EXPECT_EQ(t, kNeutralTemperature);
        EXPECT_EQ(tint, kNeutralTint);
    }
}

}  // namespace
}  // namespace zv
