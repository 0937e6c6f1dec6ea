// LightFrequencyTest.cpp - tests of exposure rounding to half-periods of mains light.
#include <gtest/gtest.h>

#include "driver/pipeline/LightFrequency.h"

namespace {

TEST(LightFrequency, RoundsToWholeHalfPeriods) {
    struct Case {
        uint8_t code;
        uint32_t t, expoMax, expected;
    };
    const Case cases[] = {
        {kLight50Hz, 25000, 1000000, 30000},                                   // 2.5 half-periods round up
        {kLight50Hz, 24999, 1000000, 20000}, {kLight50Hz, 1, 1000000, 10000},  // never below one half-period
        {kLight50Hz, 38000, 35000, 30000},                                     // never beyond the maximum
        {kLight60Hz, 25000, 1000000, 25000},  // exactly 3 half-periods of 8333.3 us
        {kLight60Hz, 12500, 1000000, 16666},  // 1.5 rounds up to 2
        {kLight60Hz, 12499, 1000000, 8333},  {kLightDc, 25000, 1000000, 25000}, {7, 12345, 1000000, 12345},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundExpoToLight(c.code, c.t, c.expoMax), c.expected) << int(c.code) << ", " << c.t;
}

}  // namespace
