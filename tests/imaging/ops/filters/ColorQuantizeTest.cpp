// ColorQuantizeTest.cpp - colour quantisation: learnt palettes close to the picture's colours, packed
// 4- and 1-bit targets, palette expansion and the depths it refuses.
#include <gtest/gtest.h>

#include "FilterImages.h"
#include "imaging/ops/filters/DibColorQuantize.h"

namespace {

// The colour a quantised pixel shows, y from the top.
DibRgbQuad ShownColour(const TestDib& dib, int x, int y) {
    const uint8_t* row = DibBits(dib.Get()) + DibStride(dib.Header()) * size_t(dib.Height() - 1 - y);
    return DibColorTable(dib.Get())[DibGetIndex(row, x, dib.Bits())];
}

}  // namespace

TEST(ColorQuantize, FewColoursAreLearntCloselyAndEveryPixelFindsItsOwn) {
    // Six colours in bands: the learnt table holds colours near each, not copies of them.
    const std::vector<cv::Vec3b> colours = {{20, 30, 200},   {200, 40, 30}, {30, 220, 40},
                                            {240, 240, 240}, {10, 10, 10},  {120, 60, 180}};
    cv::Mat picture(90, 123, CV_8UC3);
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.cols; ++x)
            picture.at<cv::Vec3b>(y, x) = colours[size_t((x / 21 + y / 30) % 6)];
    MatDib dib(picture);
    ASSERT_TRUE(DibColorQuantize(dib.Slot(), 8));
    ASSERT_EQ(dib.Bits(), 8);
    EXPECT_EQ(dib.Header().biClrUsed, 256u);
    for (int y = 0; y < picture.rows; y += 7)
        for (int x = 0; x < picture.cols; x += 5) {
            const cv::Vec3b want = picture.at<cv::Vec3b>(y, x);
            const DibRgbQuad got = ShownColour(dib, x, y);
            EXPECT_LE(
                std::abs(got.blue - want[0]) + std::abs(got.green - want[1]) + std::abs(got.red - want[2]),
                12)
                << x << "," << y;
        }
}

TEST(ColorQuantize, PackedTargetsKeepTheFirstPixelInTheHighBits) {
    cv::Mat picture(20, 33, CV_8UC3, cv::Scalar(0, 0, 0));
    picture(cv::Rect(0, 0, 1, 20)).setTo(cv::Scalar(255, 255, 255));
    for (int bits : {4, 1}) {
        MatDib dib(picture);
        ASSERT_TRUE(DibColorQuantize(dib.Slot(), bits)) << bits;
        ASSERT_EQ(dib.Bits(), bits);
        const uint8_t first = DibBits(dib.Get())[0];
        const int index = bits == 4 ? first >> 4 : first >> 7;
        const DibRgbQuad white = DibColorTable(dib.Get())[index];
        EXPECT_GT(white.green, 200) << bits;
        EXPECT_LT(ShownColour(dib, 1, 0).green, 50) << bits;
    }
}

TEST(ColorQuantize, PalettesExpandAndSameDepthsAreRefused) {
    TestDib grey(7, 3, 8);
    grey.Pixel(2, 1)[0] = 77;
    EXPECT_FALSE(DibColorQuantize(grey.Slot(), 8));
    ASSERT_TRUE(DibColorQuantize(grey.Slot(), 24));
    ASSERT_EQ(grey.Bits(), 24);
    EXPECT_EQ(grey.Pixel(2, 1)[1], 77);
    EXPECT_FALSE(DibColorQuantize(grey.Slot(), 24));
    TestDib deep(4, 4, 48);
    EXPECT_FALSE(DibColorQuantize(deep.Slot(), 8));
    EXPECT_FALSE(DibColorQuantize(nullptr, 8));
    // A picture too small for a hundred learning cycles still learns.
    MatDib tiny(BenchScene(5, 3));
    EXPECT_TRUE(DibColorQuantize(tiny.Slot(), 8));
}
