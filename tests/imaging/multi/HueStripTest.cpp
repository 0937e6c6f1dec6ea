// HueStripTest.cpp - the hue strip: HSL conversions of the primaries, the strip of held red through every
// hue, and the entry nearest to a colour (the red preset near the end, ties to the first).
#include <gtest/gtest.h>

#include <cstdint>

#include "imaging/multi/composite/HueStrip.h"

namespace {

constexpr uint32_t kStripRed = 0x0000FF, kStripGreen = 0x00FF00, kStripBlue = 0xFF0000;

TEST(HueStripTest, PrimariesConvertBothWays) {
    struct Primary {
        uint32_t colour;
        double hue;
    };
    for (const Primary& p : {Primary{kStripRed, 360}, Primary{kStripGreen, 120}, Primary{kStripBlue, 240},
                             Primary{0x00FFFF, 60}, Primary{0xFF00FF, 300}}) {
        const HslColour hsl = RgbToHsl(p.colour);
        EXPECT_DOUBLE_EQ(hsl.hue, p.hue) << std::hex << p.colour;
        EXPECT_DOUBLE_EQ(hsl.saturation, 1.0);
        EXPECT_DOUBLE_EQ(hsl.lightness, 0.5);
        EXPECT_EQ(HslToRgb(hsl), p.colour) << std::hex << p.colour;
    }
    // Greys have neither hue nor saturation.
    const HslColour black = RgbToHsl(0);
    EXPECT_EQ(black.hue, 0);
    EXPECT_EQ(black.saturation, 0);
    EXPECT_EQ(HslToRgb({0, 0, 1}), 0xFFFFFFu);
}

TEST(HueStripTest, HeldRedRunsThroughEveryHueAndTheNearestEntryIsFound) {
    const HueStripColours strip = HueStripOf(kStripRed);
    EXPECT_EQ(strip[0], kStripRed);
    EXPECT_EQ(strip[120], kStripGreen);
    EXPECT_EQ(strip[240], kStripBlue);
    EXPECT_EQ(FindHueIndex(strip, kStripGreen), 120);
    // The red preset (255, 0, 3) lies at the far end of the strip.
    EXPECT_EQ(FindHueIndex(strip, 0x0300FF), kHueStripColours - 1);
    // White is as near to yellow, cyan and magenta: the first of them.
    EXPECT_EQ(FindHueIndex(strip, 0xFFFFFF), 60);
}

}  // namespace
