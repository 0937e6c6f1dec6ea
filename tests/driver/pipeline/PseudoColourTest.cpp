// PseudoColourTest.cpp - tests of the pseudo-colour gradients and built-in colour maps.
#include "driver/pipeline/PseudoColour.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Checks the lookup tables BuildPseudoTables makes from a two-colour gradient or a numbered colour
// map, and the inputs for which it reports them inactive. Map number -1 selects the gradient, and
// positive numbers select built-in maps. A table holds three planes in a row, red, green and blue,
// each with one entry per index.
constexpr int32_t kSet = static_cast<int32_t>(0x80000000u);
// Red sits in the lowest byte and blue in the third; the top bit marks the colour as set.
constexpr int32_t kRed = kSet | 0x0000FF;
constexpr int32_t kBlue = kSet | 0xFF0000;

TEST(PseudoColour, GradientFromRedToBlue) {
    const PseudoTables t = BuildPseudoTables(-1, kRed, kBlue, 3, false, 8);
    ASSERT_TRUE(t.active);
    auto rgb = [&](int i) { return std::array<int, 3>{t.lut8[i], t.lut8[256 + i], t.lut8[512 + i]}; };
    EXPECT_EQ(rgb(0), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(rgb(255), (std::array<int, 3>{0, 0, 255}));
    // Halfway along, red has fallen to 255 - 128 = 127 while blue has risen to 128.
    EXPECT_EQ(rgb(128), (std::array<int, 3>{127, 0, 128}));
}

TEST(PseudoColour, SixteenBitGradientSpansTheDepth) {
    const PseudoTables t = BuildPseudoTables(-1, kRed, kBlue, 4, true, 12);
    ASSERT_TRUE(t.active);
    // At 12 bits each plane has 4096 entries, so blue starts at 2 * 4096 and its last entry is
    // 4095.
    ASSERT_EQ(t.lut16.size(), 3u * 4096);
    EXPECT_EQ(t.lut16[0], 4095);
    EXPECT_EQ(t.lut16[4095], 0);
    EXPECT_EQ(t.lut16[2 * 4096 + 4095], 4095);
    EXPECT_EQ(t.lut16[4096 + 2000], 0);
}

TEST(PseudoColour, SwitchedOffCases) {
    EXPECT_FALSE(BuildPseudoTables(-1, kRed, 0xFF0000, 3, false, 8).active);  // end colour not set
    // One past the 26 maps whose lengths are listed in EveryBuiltInMapIsWellFormed.
    EXPECT_FALSE(BuildPseudoTables(27, 0, 0, 3, false, 8).active);
    EXPECT_FALSE(BuildPseudoTables(0, kRed, kBlue, 3, false, 8).active);
    EXPECT_FALSE(BuildPseudoTables(-2, kRed, kBlue, 3, false, 8).active);
    // A single sample per pixel cannot carry a colour, so neither the gradient nor a map becomes
    // active.
    EXPECT_FALSE(BuildPseudoTables(-1, kRed, kBlue, 1, false, 8).active);
    EXPECT_FALSE(BuildPseudoTables(7, 0, 0, 1, true, 12).active);
}

TEST(PseudoColour, RedMapIsABlackToRedRamp) {
    // Map 24 has just two points, so the entries between them are interpolated. Asking for 16-bit
    // tables still fills lut8, and at 10 bits the planes of lut16 are 1024 entries long.
    const PseudoTables t = BuildPseudoTables(24, 0, 0, 3, true, 10);
    ASSERT_TRUE(t.active);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(t.lut8[i], i);
        ASSERT_EQ(t.lut8[256 + i], 0);
        ASSERT_EQ(t.lut8[512 + i], 0);
    }
    EXPECT_EQ(t.lut16[1023], 1023);
    EXPECT_EQ(t.lut16[1024 + 1023], 0);
}

TEST(PseudoColour, EveryBuiltInMapIsWellFormed) {
    const int lengths[] = {256, 64, 64,  64,  11,  64,  256, 64,  64,  64,  64, 64, 64,
                           64,  9,  256, 256, 256, 256, 256, 510, 510, 256, 2,  2,  2};
    // Map numbers start at 1 but the array at 0, so number 7 is kColourMaps[6]. The lengths here
    // must be kept in step with the maps, in the same order.
    for (int n = 1; n <= kColourMapCount; ++n) {
        const ColourMap& map = kColourMaps[n - 1];
        EXPECT_EQ(map.length, lengths[n - 1]) << map.name;
        for (int i = 0; i < map.length; ++i) {
            for (const float* c : {map.red, map.green, map.blue})
                ASSERT_TRUE(c[i] >= 0 && c[i] <= 1) << map.name;
        }
        EXPECT_TRUE(BuildPseudoTables(static_cast<int8_t>(n), 0, 0, 3, true, 16).active) << map.name;
    }
    EXPECT_STREQ(kColourMaps[6].name, "Jet");
    EXPECT_STREQ(kColourMaps[18].name, "Viridis");
}

TEST(PseudoColour, ColourMapTableRejectsTooFewPoints) {
    // Interpolation needs two points, so a single one gives an empty table, which callers must
    // check before indexing.
    const float one[] = {0.5f};
    EXPECT_TRUE(PL_ColormapTable(one, one, one, 1).empty());
    EXPECT_TRUE(PL_ColormapTable16(one, one, one, 1, 256, 255).empty());
}

}  // namespace
}  // namespace zv
