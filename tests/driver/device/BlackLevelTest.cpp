// BlackLevelTest.cpp - tests of the black-level range and the precise frame-rate range.
#include <gtest/gtest.h>

#include "driver/core/ModelInfo.h"
#include "driver/device/BlackLevel.h"
#include "driver/device/PreciseRange.h"

namespace {

// The maximum is 31 at 8 bits and doubles with each further bit: 31 x 16 = 496 at 12 bits, 31 x
// 256 = 7936 at 16. With several formats the deepest decides. Conversion shifts by the difference
// in depth, so 496 from 12 to 8 bits is 496 / 16 = 31.
TEST(BlackLevel, MaximumByDeepestFormatAndScaling) {
    EXPECT_EQ(BlackLevelMax(ModelFlag::kRaw16 | ModelFlag::kRaw12), 7936u);
    EXPECT_EQ(BlackLevelMax(ModelFlag::kRaw14), 1984u);
    EXPECT_EQ(BlackLevelMax(ModelFlag::kRaw12), 496u);
    EXPECT_EQ(BlackLevelMax(ModelFlag::kRaw12Alt2), 496u);
    EXPECT_EQ(BlackLevelMax(ModelFlag::kRaw11), 248u);
    EXPECT_EQ(BlackLevelMax(ModelFlag::kRaw10Alt), 124u);
    EXPECT_EQ(BlackLevelMax(0), 31u);
    EXPECT_EQ(BlackLevelInFormat(496, 12, 8), 31u);
    EXPECT_EQ(BlackLevelInFormat(496, 12, 12), 496u);
    EXPECT_EQ(BlackLevelInFormat(7936, 16, 12), 496u);
}

TEST(PreciseRange, DeviceLimitsAndBandwidth) {
    // Zero limits from the device still give a usable range, 1 to 2, instead of an empty one.
    PreciseRange r = PreciseRange::FromDevice(0, 0);
    EXPECT_EQ(r.min, 1u);
    EXPECT_EQ(r.max, 2u);
    r = PreciseRange::FromDevice(50, 1000);
    EXPECT_EQ(r.Clamp(10), 50u);
    EXPECT_EQ(r.Clamp(5000), 1000u);
    EXPECT_EQ(r.Clamp(300), 300u);
    // The result is (speed + 1) x 100 / (top speed + 1): 2 x 100 / 5 = 40, and 3 x 100 / 3 = 100
    // at the top speed.
    EXPECT_EQ(BandwidthOfSpeed(1, 4), 40u);
    EXPECT_EQ(BandwidthOfSpeed(2, 2), 100u);
}

}  // namespace
