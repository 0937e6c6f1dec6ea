// White and black balance results from channel sums.
#include "driver/pipeline/BalanceStages.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/pipeline/ImageSetters.h"
#include "tests/driver/pipeline/PipelineFixture.h"

namespace {

TEST(BalanceStages, RgbGainsKeepTheLargestAtUnity) {
    const ModelInfo model = TestModel();
    auto p = PL_New<uint8_t>(TestParams(model, 64, 48));
    ASSERT_NE(p, nullptr);
    struct Case {
        double red, green, blue;
        int32_t expected[3];  // gains - 128 as the caller reads them
    };
    for (const Case& c :
         {Case{100, 100, 100, {0, 0, 0}}, Case{200, 100, 100, {-64, 0, 0}}, Case{100, 100, 0, {0, 0, 0}}}) {
        const double sums[3] = {c.red, c.green, c.blue};
        const uint32_t counts[3] = {1, 1, 1};
        PL_WhiteBalanceFromSums(*p, sums, counts);
        int32_t gains[3];
        PL_WhiteBalanceGains(*p, gains);
        EXPECT_EQ(gains[0], c.expected[0]) << c.red;
        EXPECT_EQ(gains[1], c.expected[1]) << c.red;
        EXPECT_EQ(gains[2], c.expected[2]) << c.red;
    }
}

TEST(BalanceStages, BlackOffsetsAreTheMeansUpToTheLargestOffset) {
    const double sums[3] = {40000.0 * 4, 0, 300};
    const uint32_t counts[3] = {4, 0, 3};
    int16_t levels[3] = {};
    PL_BlackBalanceFromSums(sums, counts, levels);
    EXPECT_EQ(levels[0], 32767);
    EXPECT_EQ(levels[1], 0);
    EXPECT_EQ(levels[2], 100);
}

// Continuous white balance by frame count: -3 measures on two frames of every three, -1 on none; off never;
// a one-shot request is due at once and restarts the count.
TEST(BalanceStages, ContinuousWhiteBalanceIsDueByFrameCount) {
    const ModelInfo model = TestModel();
    auto p = PL_New<uint8_t>(TestParams(model, 64, 48));
    ASSERT_NE(p, nullptr);
    const auto dueOnFrames = [&](int32_t every, int frames) {
        p->settings.awbContinuous = every;
        std::string due;
        for (int i = 0; i < frames; ++i)
            due += PL_IsAwbDue(*p) ? '1' : '0';
        return due;
    };
    EXPECT_EQ(dueOnFrames(0, 4), "0000");
    EXPECT_EQ(dueOnFrames(-1, 4), "0000");
    p->awbStamp = 0;
    EXPECT_EQ(dueOnFrames(-3, 6), "110110");
    p->awbOncePending = true;
    EXPECT_EQ(dueOnFrames(-3, 4), "1110");
    EXPECT_FALSE(p->awbOncePending);
    // By time: due on the first frame after a long pause, not again within the period.
    EXPECT_EQ(dueOnFrames(60000, 3), "100");
}

}  // namespace
