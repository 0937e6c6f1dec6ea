// ExposureSettersTest.cpp - tests of the exposure setters: clamping, auto-exposure range, anti-flicker.
#include <gtest/gtest.h>

#include "PipelineFixture.h"
#include "driver/pipeline/ExposureSetters.h"
#include "driver/pipeline/LightFrequency.h"

namespace {

TEST(ExposureSetters, ExpoTimeIsClampedAndRestartsAutoExposure) {
    ModelInfo model = TestModel();
    auto p = PL_New<uint8_t>(TestParams(model, 64, 32));
    ASSERT_TRUE(p);
    p->aeState = 3;
    p->aeSkip = 2;
    EXPECT_EQ(PL_SetExpoTime(*p, 50), S_OK);
    EXPECT_EQ(p->settings.expoTime, 100u);
    EXPECT_EQ(p->lastExpo, 100u);
    EXPECT_EQ(p->aeState, 0);
    EXPECT_EQ(p->aeSkip, 0);
    PL_SetExpoTime(*p, 3000000);
    EXPECT_EQ(p->settings.expoTime, 2000000u);
}

TEST(ExposureSetters, AutoExposureRangeKeepsZeroAndOutOfRangeLimits) {
    ModelInfo model = TestModel();  // gain 100 .. 15000
    auto p = PL_New<uint16_t>(TestParams(model, 64, 32, 2, kRgb48));
    ASSERT_TRUE(p);
    PL_SetAutoExpoRange(p.get(), 350000, 1000, 500, 120);
    EXPECT_EQ(p->aeExpoMax, 350000u);
    EXPECT_EQ(p->aeExpoMin, 1000u);
    EXPECT_EQ(p->aeGainMax, 500);
    EXPECT_EQ(p->aeGainMin, 120);
    PL_SetAutoExpoRange(p.get(), 9000000, 0, 20000, 0);  // limited to the exposure and gain maxima
    EXPECT_EQ(p->aeExpoMax, 2000000u);
    EXPECT_EQ(p->aeExpoMin, 1000u);
    EXPECT_EQ(p->aeGainMax, 15000);
    PL_SetAutoExpoRange(p.get(), 50, 3000000, 0, 0);  // below the minimum / above the maximum: kept
    EXPECT_EQ(p->aeExpoMax, 2000000u);
    EXPECT_EQ(p->aeExpoMin, 1000u);
    PL_SetAutoExpoRange<uint8_t>(nullptr, 1, 1, 1, 1);
}

TEST(ExposureSetters, AntiFlickerRoundsThenAsksTheDevice) {
    ModelInfo model = TestModel();
    PipelineParams params = TestParams(model, 64, 32);
    std::vector<uint32_t> asked;
    params.hooks.expoTime = [&](uint32_t t) {
        asked.push_back(t);
        return t + 1;  // a device whose nearest time is one microsecond longer
    };
    auto p = PL_New<uint8_t>(params);
    ASSERT_TRUE(p);
    p->settings.lightFrequency = kLight50Hz;
    EXPECT_EQ(SetExpoTimeAntiFlicker(*p, 25000), 30001u);
    EXPECT_EQ(SetExpoTimeAntiFlicker(*p, 1), 10000u);  // one flicker period, the device not asked
    p->settings.lightFrequency = kLightDc;
    EXPECT_EQ(SetExpoTimeAntiFlicker(*p, 25000), 25001u);
    EXPECT_EQ(asked, (std::vector<uint32_t>{30000, 25000}));
}

}  // namespace
