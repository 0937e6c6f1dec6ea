// The engine's grey, negative and flips of DIB pixels: padded rows, odd widths and the alpha byte.
#include "platform/framehub/MarkerPixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 3 x 2 picture of 3-byte pixels: rows of 9 bytes padded to 12, each sample its own index, padding 0xEE.
std::vector<uint8_t> Numbered() {
    std::vector<uint8_t> pixels(24, 0xEE);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 9; ++i)
            pixels[size_t(row * 12 + i)] = uint8_t(row * 9 + i);
    return pixels;
}

}  // namespace

TEST(MarkerPixels, FlipsMoveWholePixelsAndLeaveThePadding) {
    std::vector<uint8_t> mirrored = Numbered();
    marker_flip(mirrored.data(), 3, 2, 3, 1);
    EXPECT_EQ(mirrored, (std::vector<uint8_t>{6,  7,  8,  3,  4,  5,  0, 1,  2,  0xEE, 0xEE, 0xEE,
                                              15, 16, 17, 12, 13, 14, 9, 10, 11, 0xEE, 0xEE, 0xEE}));
    const std::vector<uint8_t> numbered = Numbered();
    std::vector<uint8_t> upended = numbered;
    marker_flip(upended.data(), 3, 2, 3, 2);
    EXPECT_EQ(std::vector<uint8_t>(upended.begin(), upended.begin() + 12),
              std::vector<uint8_t>(numbered.begin() + 12, numbered.end()));
    EXPECT_EQ(std::vector<uint8_t>(upended.begin() + 12, upended.end()),
              std::vector<uint8_t>(numbered.begin(), numbered.begin() + 12));
    std::vector<uint8_t> untouched = Numbered();
    marker_flip(untouched.data(), 3, 2, 3, 3);
    marker_flip(untouched.data(), 3, 2, 5, 1);
    EXPECT_EQ(untouched, Numbered());
}

TEST(MarkerPixels, GreyAndNegativeChangeColourSamplesOnly) {
    // Blue, green, red, alpha: pure red and pure green, one row padded by nothing.
    std::vector<uint8_t> pixels = {0, 0, 255, 77, 0, 255, 0, 88};
    marker_grey(pixels.data(), 2, 1, 4);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{76, 76, 76, 77, 150, 150, 150, 88}));
    marker_negative(pixels.data(), 2, 1, 4);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{179, 179, 179, 77, 105, 105, 105, 88}));
    // One-byte pixels are grey already; their negative is still taken.
    std::vector<uint8_t> mono = {10, 200, 0xEE, 0xEE};
    marker_grey(mono.data(), 2, 1, 1);
    EXPECT_EQ(mono, (std::vector<uint8_t>{10, 200, 0xEE, 0xEE}));
    marker_negative(mono.data(), 2, 1, 1);
    EXPECT_EQ(mono, (std::vector<uint8_t>{245, 55, 0xEE, 0xEE}));
}
