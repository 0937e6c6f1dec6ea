// LevelRangeTest.cpp - tests of level-range tables, white-balance tables and the automatic range.
#include "driver/pipeline/LevelRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace zv {
namespace {

// Returns a table with one entry for each sample value of the given depth, 4096 for 12 bits. The
// limits stay on the 8-bit scale at every depth, and T must be wide enough for the largest sample.
template <typename T>
std::vector<T> Table(uint8_t low, uint8_t high, uint8_t depth) {
    std::vector<T> t(size_t{1} << depth);
    BuildLevelRangeTable(low, high, depth, t.data());
    return t;
}

TEST(LevelRange, EightBitExample) {
    const auto t = Table<uint8_t>(16, 235, 8);
    EXPECT_EQ(t[16], 0);
    EXPECT_EQ(t[235], 255);
    // (100 - 16) x 255 / (235 - 16) = 97.8, cut to 97. Values under the lower limit, such as 0,
    // stay at 0 instead of going negative.
    EXPECT_EQ(t[100], 97);
    EXPECT_EQ(t[0], 0);
}

TEST(LevelRange, TwelveBitExample) {
    const auto t = Table<uint16_t>(16, 235, 12);
    // The limits are scaled by 16 for twelve bits, so 16 becomes 256 and 235 becomes 3760. The
    // upper limit maps to 255 x 16 = 4080, and the top sample still reaches 4095.
    EXPECT_EQ(t[256], 0);
    EXPECT_EQ(t[3760], 4080);
    EXPECT_EQ(t[4095], 4095);
}

TEST(LevelRange, FullLimitsGiveIdentityAndDegenerateLimitsAStep) {
    // The loop runs over whole tables, so it also covers samples above the scaled upper limit,
    // such as 4081 to 4095 at twelve bits. They must keep their values too.
    for (uint8_t depth : {8, 10, 12, 16}) {
        const auto t = Table<uint16_t>(0, 255, depth);
        for (size_t i = 0; i < t.size(); ++i)
            ASSERT_EQ(t[i], i) << int(depth);
    }
    // Equal limits leave a range of zero width, which cannot be used as a divisor. The limit
    // itself still gives 0, and the next value jumps to 255.
    const auto step = Table<uint8_t>(100, 100, 8);
    EXPECT_EQ(step[99], 0);
    EXPECT_EQ(step[100], 0);
    EXPECT_EQ(step[101], 255);
    // A lower limit above the upper one turns the whole table to 0.
    const auto reversed = Table<uint8_t>(200, 100, 8);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(reversed[i], 0) << i;
}

TEST(LevelRange, ByteOrderSwapsRedAndBlueOnly) {
    const LevelLimits limits{{10, 20, 30, 40}, {200, 210, 220, 230}};
    std::vector<uint8_t> bgr(4 * 256), rgb(4 * 256);
    // One buffer holds four tables of 256 entries: three colour tables in sample order, then the
    // grey one. With the flag true the first table takes the limits at index 2, 30 and 220; with
    // false it takes those at index 0, 10 and 200.
    BuildLevelRangeLuts<uint8_t>(limits, true, 8, {{&bgr[0], &bgr[256], &bgr[512]}, &bgr[768]});
    BuildLevelRangeLuts<uint8_t>(limits, false, 8, {{&rgb[0], &rgb[256], &rgb[512]}, &rgb[768]});
    EXPECT_EQ(std::vector<uint8_t>(&bgr[0], &bgr[256]), Table<uint8_t>(30, 220, 8));
    EXPECT_EQ(std::vector<uint8_t>(&rgb[0], &rgb[256]), Table<uint8_t>(10, 200, 8));
    EXPECT_EQ(std::vector<uint8_t>(&bgr[0], &bgr[256]), std::vector<uint8_t>(&rgb[512], &rgb[768]));
    EXPECT_EQ(std::vector<uint8_t>(&bgr[256], &bgr[512]), std::vector<uint8_t>(&rgb[256], &rgb[512]));
    EXPECT_EQ(std::vector<uint8_t>(&bgr[768], &bgr[1024]), Table<uint8_t>(40, 230, 8));
    EXPECT_EQ(std::vector<uint8_t>(&bgr[768], &bgr[1024]), std::vector<uint8_t>(&rgb[768], &rgb[1024]));
}

TEST(WbTables, GainsRelativeToTheSmallest) {
    std::vector<uint8_t> t0(256), t1(256), t2(256);
    // The smallest gain serves as 1.0, so 256, 256 and 512 act as factors 1, 1 and 2. Doubled
    // values are limited to 255.
    BuildWbTables<uint8_t>(256, 256, 512, t0.data(), t1.data(), t2.data(), 8);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(t0[i], i);
        ASSERT_EQ(t1[i], i);
        ASSERT_EQ(t2[i], std::min(255, 2 * i));
    }
    // Here the second gain is the smallest: 300 / 200 = 1.5 takes 100 to 150, and 250 / 200 = 1.25
    // takes it to 125.
    BuildWbTables<uint8_t>(300, 200, 250, t0.data(), t1.data(), t2.data(), 8);
    EXPECT_EQ(t1[100], 100);
    EXPECT_EQ(t0[100], 150);
    EXPECT_EQ(t2[100], 125);
    EXPECT_EQ(t0[255], 255);
}

TEST(WbTables, NonPositiveGainGivesIdentity) {
    std::vector<uint16_t> t0(4096), t1(4096), t2(4096);
    // A single zero gain is enough to make all three tables the identity, not only its own.
    BuildWbTables<uint16_t>(0, 256, 256, t0.data(), t1.data(), t2.data(), 12);
    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE(t0[i] == i && t1[i] == i && t2[i] == i) << i;
}

// The automatic range on hand-made histograms: a flat one, one with all its weight in bin 0, an empty one,
// and two channels whose points differ (the widest range wins in every channel).
TEST(LevelRangeAuto, CommonLimitsFromNormalisedHistograms) {
    struct Case {
        const char* name;
        // Taking the array by reference keeps its bounds, which the range loops in the lambdas
        // need.
        void (*fill)(float (&h)[4][256]);
        uint8_t low, high;
    };
    const Case cases[] = {
        {"flat",
         [](float(&h)[4][256]) {
             // With 1/256 in each bin, limits of 2 and 253 leave two bins outside at either end,
             // about 0.8 % of the weight each.
             for (auto& c : h)
                 std::fill(std::begin(c), std::end(c), 1.0f / 256);
         },
         2, 253},
        {"all in bin 0",
         [](float(&h)[4][256]) {
             for (auto& c : h)
                 c[0] = 1;
         },
         0, 0},
        {"empty", [](float(&)[4][256]) {}, 0, 255},
        {"two channels",
         [](float(&h)[4][256]) {
             for (int c = 0; c < 4; ++c) {
                 // Channel 1 alone would give 20 and 200. Every channel is expected to get 10 and
                 // 240, the lowest lower and highest upper point found.
                 const int lo = c == 1 ? 20 : 10, hi = c == 1 ? 200 : 240;
                 h[c][lo] = 0.5f;
                 h[c][hi] = 0.5f;
             }
         },
         10, 240},
    };
    for (const Case& k : cases) {
        float h[4][256] = {};
        k.fill(h);
        // The starting limits equal the result expected for the empty histogram.
        uint8_t low[4] = {0, 0, 0, 0}, high[4] = {255, 255, 255, 255};
        CalcLevelRangeAuto(h, low, high);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(low[c], k.low) << k.name << " channel " << c;
            EXPECT_EQ(high[c], k.high) << k.name << " channel " << c;
        }
    }
}

}  // namespace
}  // namespace zv
