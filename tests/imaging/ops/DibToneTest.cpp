// DibToneTest.cpp - grey, invert, black and white, threshold, histogram, automatic contrast and
// levels, colour filter and extraction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "DibTestImages.h"
#include "imaging/ops/DibPixelWalk.h"
#include "imaging/ops/DibTone.h"
#include "imaging/ops/LuminanceRow.h"

namespace {

// Top half one grey level, bottom half another.
void FillHalves(TestDib& dib, int top, int bottom) {
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x) {
            // Integer division gives an odd middle row to the bottom half; the ten-row images
            // below split evenly, rows 0 to 4 and 5 to 9.
            const int v = y < dib.Height() / 2 ? top : bottom;
            dib.SetBgr(x, y, v, v, v);
        }
}

}  // namespace

TEST(DibToneTest, GreyOfPureColoursAndDeepSamples) {
    TestDib red(3, 2, 24);
    // Fill takes blue, green, red, so this is pure red. Its grey level is 30 percent of 255, 76.5,
    // cut down to 76 rather than rounded.
    red.Fill(0, 0, 255);
    red.SetBgr(1, 0, 255, 255, 255);
    // Going from 24 to 8 bits replaces the block, so the call takes the slot, and pixel pointers
    // have to be fetched again afterwards.
    ASSERT_TRUE(DibToGray(red.Slot()));
    ASSERT_EQ(red.Bits(), 8);
    EXPECT_TRUE(IsGray8Dib(red.Get()));
    EXPECT_EQ(red.Pixel(0, 0)[0], 76);
    EXPECT_EQ(red.Pixel(1, 0)[0], 255);

    TestDib deep(2, 2, 48);
    // Sample 1 is green: 59 percent of 65535 is 38665.65, cut to 38665. A deep image keeps its
    // depth and carries the grey in all three samples, while 16-bit grey input is refused.
    deep.Samples(0, 0)[1] = 65535;
    ASSERT_TRUE(DibToGray(deep.Slot()));
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(deep.Samples(0, 0)[s], 38665);
    TestDib grey16(2, 2, 16);
    EXPECT_FALSE(DibToGray(grey16.Slot()));
}

TEST(DibToneTest, InvertTwiceRestoresEveryDepth) {
    for (int bits : {1, 4, 8, 24, 32, 30, 36, 48}) {
        TestDib dib(9, 4, bits);
        uint8_t* pixels = DibBits(dib.Get());
        // Whole stored rows are filled, padding included: nine 24-bit pixels take 27 bytes in a
        // 28-byte row.
        const size_t bytes = DibStride(dib.Header()) * 4;
        for (size_t i = 0; i < bytes; ++i)
            pixels[i] = uint8_t(i * 37);
        // The byte pattern would put 10-bit and 12-bit samples above their top value, so deep
        // images are refilled within range. The largest sample is 8 * 97 + 3 * 13 + 2 = 817, below
        // even the 10-bit top of 1023.
        if (IsDeepColorDepth(bits))
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 9; ++x)
                    for (int s = 0; s < 3; ++s)
                        dib.Samples(x, y)[s] = uint16_t((x * 97 + y * 13 + s) % (1 << (bits / 3)));
        // The copy holds the header and colour table as well as the pixels, so a change left in
        // any of them after two inversions fails the test.
        const std::vector<uint8_t> before = dib.Bytes();
        ASSERT_TRUE(DibInvert(dib.Get())) << bits;
        // Without this check an inversion that did nothing would pass the round trip.
        EXPECT_NE(dib.Bytes(), before) << bits;
        ASSERT_TRUE(DibInvert(dib.Get()));
        EXPECT_EQ(dib.Bytes(), before) << bits;
    }
    TestDib twelve(1, 1, 36);
    // Inversion works from the top of the sample's own depth: 4095 becomes 0, where a full 16-bit
    // complement would give 61440.
    twelve.Samples(0, 0)[0] = 4095;
    DibInvert(twelve.Get());
    EXPECT_EQ(twelve.Samples(0, 0)[0], 0);
    TestDib grey(2, 2, 12);
    EXPECT_FALSE(DibInvert(grey.Get()));
}

TEST(DibToneTest, BinaryThresholdRules) {
    // Equality is pinned on both sides of 128: a pixel of 129 at threshold 129 is white, but one
    // of 128 at threshold 128 is black.
    struct Case {
        int value, threshold, white;
    } cases[] = {{128, 128, 0}, {129, 129, 1}, {130, 129, 1}, {100, 129, 0}};
    for (const Case& c : cases) {
        TestDib dib(1, 1, 24);
        dib.Fill(c.value, c.value, c.value);
        ASSERT_TRUE(DibToBinary(dib.Slot(), c.threshold));
        ASSERT_EQ(dib.Bits(), 1);
        EXPECT_EQ(DibGetIndex(DibBits(dib.Get()), 0, 1), c.white) << c.value << " at " << c.threshold;
    }
    // A 1-bit image keeps its bits; an entry of luminance exactly 128 becomes white at 128.
    TestDib one(8, 1, 1);
    DibColorTable(one.Get())[1] = {128, 128, 128, 0};
    // The first four pixels use entry 1 and the last four entry 0; the threshold acts on the
    // colour table and these indices stay as they are.
    DibBits(one.Get())[0] = 0xF0;
    ASSERT_TRUE(DibToBinary(one.Slot(), 128));
    EXPECT_EQ(DibBits(one.Get())[0], 0xF0);
    EXPECT_EQ(DibColorTable(one.Get())[1].red, 255);
}

TEST(DibToneTest, AutoThresholdPicksTheLevelNearestHalfThePixels) {
    TestDib dib(10, 10, 24);
    FillHalves(dib, 10, 200);
    // Half the pixels are 10 and half 200, so every level from 10 to 199 has exactly 50 of the 100
    // pixels at or below it. The expected answer is the highest of these tied levels.
    EXPECT_EQ(DibAutoThreshold(dib.Get()), 199);
    TestDib deep(2, 2, 48);
    // Deep colour has no automatic threshold here, and the result is 0.
    EXPECT_EQ(DibAutoThreshold(deep.Get()), 0);
}

TEST(DibToneTest, LuminanceHistogramCountsAndLeavesTheImage) {
    TestDib dib(4, 2, 24);
    dib.Fill(0, 0, 255);
    const std::vector<uint8_t> before = dib.Bytes();
    // The array starts uninitialised, so the histogram has to clear the bins itself before
    // counting.
    uint32_t counts[256];
    ASSERT_TRUE(DibHistogram(dib.Get(), counts, 4));
    EXPECT_EQ(counts[76], 8u);
    EXPECT_EQ(dib.Bytes(), before);
    // Selector 4 counted luminance, putting pure red at 76; selector 1 counts the red channel, so
    // the same eight pixels move to bin 255.
    ASSERT_TRUE(DibHistogram(dib.Get(), counts, 1));
    EXPECT_EQ(counts[255], 8u);
}

// The vector rows of luminance against the plain formula, on rows of every width around the register
// steps (their ends read past the last pixel only where the row has bytes), and the luminance histogram of
// a picture large enough to be counted in bands against a count of its own.
TEST(DibToneTest, LuminanceRowsAndHistogramMatchThePlainFormula) {
    std::vector<uint8_t> row(3 * 100);
    uint32_t seed = 3;
    for (uint8_t& b : row) {
        seed = seed * 1664525u + 1013904223u;
        // The high byte is used because the low bits of such a generator repeat after short
        // periods.
        b = uint8_t(seed >> 24);
    }
    // The brightest and darkest pixels, where the division by 100 is closest to the next level.
    std::fill(row.begin(), row.begin() + 3, uint8_t{255});
    // Each width below takes its pixels from the end of the row, so every width ends in this black
    // pixel, while only width 100 reaches the white one at the start.
    std::fill(row.end() - 3, row.end(), uint8_t{0});
    for (int width = 1; width <= 100; ++width) {
        // The row as the last of a picture: nothing readable after its pixels.
        std::vector<uint8_t> exact(row.end() - 3 * width, row.end());
        std::vector<uint8_t> levels(static_cast<size_t>(width));
        LuminanceRow24(exact.data(), width, levels.data());
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(levels[size_t(x)], IntegerLuminance(exact[3 * x + 2], exact[3 * x + 1], exact[3 * x]))
                << "width " << width << ", pixel " << x;
    }
    // A row has 3849 pixel bytes and three of padding, which must not be counted, and 1283 is no
    // multiple of a register's width, so each row also has a tail.
    TestDib dib(1283, 819, 24);
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            dib.SetBgr(x, y, int(seed >> 24), int(seed >> 16 & 255), int(seed >> 8 & 255));
        }
    uint32_t counts[256], expected[256] = {};
    ASSERT_TRUE(DibHistogram(dib.Get(), counts, 4));
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x) {
            const uint8_t* p = dib.Pixel(x, y);
            ++expected[IntegerLuminance(p[2], p[1], p[0])];
        }
    // Comparing all 256 bins also catches pixels lost or counted twice where bands join.
    EXPECT_EQ(std::memcmp(counts, expected, sizeof counts), 0);
}

TEST(DibToneTest, AutoContrastStretchesCommonLimitsOrRefusesWhenTheyMeet) {
    TestDib dib(10, 10, 24);
    FillHalves(dib, 20, 220);
    // The fractions cut off half a pixel of 100 at each end, too little to skip either level, so
    // 20 stretches to 0 and 220 to 255.
    ASSERT_TRUE(DibAutoContrast(dib.Get(), 0.005, 0.995));
    EXPECT_EQ(dib.Pixel(0, 0)[0], 0);
    EXPECT_EQ(dib.Pixel(0, 9)[2], 255);

    TestDib flat(10, 10, 24);
    // Levels one apart leave nothing to stretch; the call must refuse before it writes any pixel.
    FillHalves(flat, 100, 101);
    const std::vector<uint8_t> before = flat.Bytes();
    EXPECT_FALSE(DibAutoContrast(flat.Get(), 0.005, 0.995));
    EXPECT_EQ(flat.Bytes(), before);
}

TEST(DibToneTest, AutoLevelStretchesEachChannelAndKeepsAFlatOne) {
    TestDib dib(10, 10, 24);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            dib.SetBgr(x, y, 77, y < 5 ? 50 : 150, y < 5 ? 20 : 220);
    ASSERT_TRUE(DibAutoLevel(dib.Get(), 0.005, 0.995));
    EXPECT_EQ(dib.Pixel(0, 0)[0], 77);  // blue is flat: unchanged, no division by zero
    EXPECT_EQ(dib.Pixel(0, 0)[2], 0);
    EXPECT_EQ(dib.Pixel(0, 9)[2], 255);
    EXPECT_EQ(dib.Pixel(0, 0)[1], 0);
}

TEST(DibToneTest, FilterAndExtractColourChannels) {
    TestDib dib(3, 3, 24);
    dib.Fill(30, 60, 90);
    // Channel 1 is red: the filter clears it in place and leaves green for the extraction that
    // follows. Channel 4, luminance in the histogram, is refused here.
    ASSERT_TRUE(DibFilterColor(dib.Get(), 1));
    EXPECT_EQ(dib.Pixel(1, 1)[2], 0);
    EXPECT_EQ(dib.Pixel(1, 1)[1], 60);
    EXPECT_FALSE(DibFilterColor(dib.Get(), 4));
    // Extraction stores the green level as an 8-bit index and puts the colour in the table, where
    // entry 200 is green 200 with no red or blue.
    ASSERT_TRUE(DibExtractColor(dib.Slot(), 2));
    ASSERT_EQ(dib.Bits(), 8);
    EXPECT_EQ(dib.Pixel(1, 1)[0], 60);
    const DibRgbQuad entry = DibColorTable(dib.Get())[200];
    EXPECT_EQ(entry.green, 200);
    EXPECT_EQ(entry.red, 0);
    EXPECT_EQ(entry.blue, 0);
}
