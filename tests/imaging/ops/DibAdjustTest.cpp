// DibAdjustTest.cpp - brightness, contrast, colour offsets, highlights and gamma, and the colour
// model conversions beneath them.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "DibTestImages.h"
#include "imaging/ops/ColorSpace.h"
#include "imaging/ops/DibAdjust.h"

namespace {

// The value one 8-bit grey level becomes under an adjustment of a 24-bit pixel.
template <class F>
int AdjustedLevel(int level, F&& adjust) {
    // One grey pixel is enough for a level adjustment, and only its first byte is read back. The
    // adjustment's own return value is not looked at.
    TestDib dib(1, 1, 24);
    dib.Fill(level, level, level);
    adjust(dib.Get());
    return dib.Pixel(0, 0)[0];
}

}  // namespace

TEST(DibAdjustTest, BrightnessContrastAndGammaTables) {
    // Brightness is no plain addition: 100 goes to 242 rather than 250, and to 42 rather than 0.
    // Contrast spreads levels away from 128, so 100 falls to 79 and 200 reaches the limit. Gamma 2
    // squares the fraction: 255 * (128 / 255)^2 is about 64.
    struct Case {
        const char* what;
        int level;
        int expected;
        std::function<void(uint8_t*)> adjust;
    } cases[] = {
        {"brightness +150", 100, 242, [](uint8_t* d) { DibAdjustBrightness(d, 150); }},
        {"brightness -150", 100, 42, [](uint8_t* d) { DibAdjustBrightness(d, -150); }},
        {"contrast +200 at 100", 100, 79, [](uint8_t* d) { DibAdjustContrast(d, 200); }},
        {"contrast +200 at 128", 128, 128, [](uint8_t* d) { DibAdjustContrast(d, 200); }},
        {"contrast +200 at 200", 200, 255, [](uint8_t* d) { DibAdjustContrast(d, 200); }},
        {"gamma 2 at 128", 128, 64, [](uint8_t* d) { DibGamma(d, 2.0); }},
        {"gamma 2 at 255", 255, 255, [](uint8_t* d) { DibGamma(d, 2.0); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdjustedLevel(c.level, c.adjust), c.expected) << c.what;

    TestDib deep(2, 1, 48);
    // The middle of the 16-bit range is the fixed point here, as 128 is for 8 bits.
    deep.Samples(0, 0)[0] = 32768;
    DibAdjustContrast(deep.Get(), 100);
    EXPECT_EQ(deep.Samples(0, 0)[0], 32768);
    EXPECT_EQ(deep.Samples(1, 0)[0], 0);
    TestDib flat(1, 1, 24);
    // A gamma of 1 would change nothing, and the call reports that with false.
    EXPECT_FALSE(DibGamma(flat.Get(), 1.0));
}

TEST(DibAdjustTest, ColourOffsetsClampInsteadOfWrapping) {
    TestDib dib(1, 1, 24);
    dib.SetBgr(0, 0, 50, 50, 200);
    // The offsets come in red, green, blue order, while pixels are stored blue first. Red 200 +
    // 100 stops at 255 and blue 50 - 100 at 0.
    ASSERT_TRUE(DibAdjustColor(dib.Get(), 0, 100, 0, -100));
    EXPECT_EQ(dib.Pixel(0, 0)[2], 255);
    EXPECT_EQ(dib.Pixel(0, 0)[1], 50);
    EXPECT_EQ(dib.Pixel(0, 0)[0], 0);
    dib.SetBgr(0, 0, 0, 0, 30);
    // With 1 as the second argument the same offset lowers red: 30 - 100 stops at 0.
    ASSERT_TRUE(DibAdjustColor(dib.Get(), 1, 100, 0, 0));
    EXPECT_EQ(dib.Pixel(0, 0)[2], 0);
}

TEST(DibAdjustTest, HighlightsOnlyTouchBrightPixels) {
    TestDib dib(2, 1, 24);
    dib.SetBgr(0, 0, 20, 250, 250);
    dib.SetBgr(1, 0, 100, 200, 200);
    // The shift of 20 lifts the whole first pixel: blue 20 to 40, red 250 to the limit of 255.
    EXPECT_TRUE(DibAdjustHms(dib.Get(), 20, 0, 0));
    EXPECT_EQ(dib.Pixel(0, 0)[0], 40);
    EXPECT_EQ(dib.Pixel(0, 0)[2], 255);
    EXPECT_EQ(dib.Pixel(1, 0)[0], 100);
    // With all three shifts at zero there is nothing to do, and the result is false.
    EXPECT_FALSE(DibAdjustHms(dib.Get(), 0, 0, 0));
}

TEST(ColorSpaceTest, ConversionsOfPrimariesAndGreys) {
    double h, l, s;
    // Hue is in degrees, lightness and saturation run from 0 to 1. Pure red has lightness (255 +
    // 0) / 2 / 255 = 0.5.
    RgbToHls(255, 0, 0, h, l, s);
    EXPECT_DOUBLE_EQ(h, 0);
    EXPECT_DOUBLE_EQ(l, 0.5);
    EXPECT_DOUBLE_EQ(s, 1);
    int r, g, b;
    HlsToRgb(h, l, s, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{255, 0, 0}));
    RgbToHls(0, 0, 255, h, l, s);
    EXPECT_DOUBLE_EQ(h, 240);
    RgbToHls(0, 255, 255, h, l, s);
    EXPECT_DOUBLE_EQ(h, 180);

    double i;
    RgbToHsi(90, 90, 90, h, s, i);
    // A grey has no hue, and -1 marks that.
    EXPECT_EQ(h, -1);
    EXPECT_EQ(s, 0);
    // With no saturation the hue of 123 has no effect, and 0.5 * 255 = 127.5 rounds up to 128.
    HsiToRgb(123, 0, 0.5, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{128, 128, 128}));
    // Intensity is the mean of the three channels, so full red alone has one third.
    HsiToRgb(0, 1, 1.0 / 3.0, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{255, 0, 0}));

    r = 250, g = 240, b = 30;
    // The colour is changed in place: 250 + 20 and 240 + 20 stop at 255, 30 becomes 50.
    ShiftHighlightColour(20, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{255, 255, 50}));
    r = 200, g = 200, b = 100;
    ShiftHighlightColour(20, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{200, 200, 100}));
}
