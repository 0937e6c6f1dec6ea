// BitmapWhiteBalanceTest.cpp - tests of bitmap white balance: rectangle means, padding, deep samples.
#include "driver/api/camera/BitmapWhiteBalance.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 3 x 2 bitmap of 8-bit samples, rows padded from 9 to 12 bytes; stored row 1 is the top row.
std::vector<uint8_t> Bitmap8(std::initializer_list<uint8_t> top, std::initializer_list<uint8_t> bottom) {
    std::vector<uint8_t> image(24, 0xEE);
    std::copy(bottom.begin(), bottom.end(), image.begin());
    std::copy(top.begin(), top.end(), image.begin() + 12);
    return image;
}

TEST(BitmapWhiteBalance, TopRowMeansScaleEveryPixelAndLeaveThePadding) {
    // Top row: blue 50, green 100, red 200 on average, so gains 2, 1 and 0.5; the bottom row is not measured.
    std::vector<uint8_t> image =
        Bitmap8({40, 100, 180, 60, 100, 220, 50, 100, 200}, {10, 20, 30, 200, 200, 200});
    ASSERT_EQ(WhiteBalanceBitmap(image.data(), 3, 2, {0, 0, 3, 1}, 8), 0);
    const std::vector<uint8_t> expected = {20, 20,  15, 255, 200, 100, 255, 238, 119, 0xEE, 0xEE, 0xEE,
                                           80, 100, 90, 120, 100, 110, 100, 100, 100, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(image, expected);
}

TEST(BitmapWhiteBalance, EmptyOrOutsideRectanglesChangeNothing) {
    std::vector<uint8_t> image = Bitmap8({40, 100, 180, 60, 100, 220, 50, 100, 200}, {});
    const std::vector<uint8_t> before = image;
    EXPECT_EQ(WhiteBalanceBitmap(image.data(), 3, 2, {2, 0, 2, 2}, 8), 1);
    EXPECT_EQ(WhiteBalanceBitmap(image.data(), 3, 2, {5, 5, 9, 9}, 8), 1);
    EXPECT_EQ(WhiteBalanceBitmap(nullptr, 3, 2, {0, 0, 3, 2}, 8), 1);
    EXPECT_EQ(image, before);
}

TEST(BitmapWhiteBalance, DeepSamplesClampToTheirBitDepth) {
    // One pixel of 12-bit samples: blue 1000, green 2000, red 4000; rows of 6 bytes padded to 8.
    std::vector<uint16_t> image = {1000, 2000, 4000, 0};
    ASSERT_EQ(WhiteBalanceBitmap(image.data(), 1, 1, {-5, -5, 10, 10}, 12), 0);
    EXPECT_EQ(image[0], 2000);
    EXPECT_EQ(image[1], 2000);
    EXPECT_EQ(image[2], 2000);
    std::vector<uint16_t> bright = {3000, 2000, 1000, 0};
    ASSERT_EQ(WhiteBalanceBitmap(bright.data(), 1, 1, {0, 0, 1, 1}, 12), 0);
    EXPECT_EQ(bright[0], 2000);
    EXPECT_EQ(bright[2], 2000);
}

}  // namespace
