// The grey statistics of an area of a frame: the area is clipped to the picture, and nothing is measured
// when none of it lies inside.
#include <gtest/gtest.h>

#include <vector>

#include "platform/framehub/FramehubSamples.h"

namespace {

// A 4 x 3 top-down BGR picture with a 2-byte row gap: each pixel's grey is 10 × (x + y), the pixel at
// (3, 2) pure red (grey 0.299 × 255 = 76).
std::vector<uint8_t> GreyFixture(int* stride) {
    *stride = 4 * 3 + 2;
    std::vector<uint8_t> pixels(size_t(*stride) * 3, 0xEE);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = pixels.data() + size_t(*stride) * y + size_t(x) * 3;
            p[0] = p[1] = p[2] = uint8_t(10 * (x + y));
        }
    uint8_t* red = pixels.data() + size_t(*stride) * 2 + 9;
    red[0] = red[1] = 0;
    red[2] = 255;
    return pixels;
}

}  // namespace

TEST(FramehubGreyCalibration, MeasuresTheAreaClippedToThePicture) {
    int stride = 0;
    const std::vector<uint8_t> pixels = GreyFixture(&stride);
    FramehubGreyCalibration r;
    // Two pixels of the first row: 10 and 20.
    const int32_t pair[4] = {1, 0, 3, 1};
    ASSERT_EQ(FramehubGreyOfBgr(pixels.data(), 4, 3, stride, pair, &r), 0);
    EXPECT_EQ(r.sum, 30u);
    EXPECT_DOUBLE_EQ(r.mean, 15);
    EXPECT_DOUBLE_EQ(r.deviation, 5);
    // An area reaching far past the bottom right measures only the red corner pixel.
    const int32_t corner[4] = {3, 2, 100000, 100000};
    ASSERT_EQ(FramehubGreyOfBgr(pixels.data(), 4, 3, stride, corner, &r), 0);
    EXPECT_EQ(r.sum, 76u);
    EXPECT_DOUBLE_EQ(r.deviation, 0);
    // The whole picture from a negative corner: 11 pixels of 10 × (x + y) plus the red one.
    const int32_t all[4] = {-50, -50, 4, 3};
    ASSERT_EQ(FramehubGreyOfBgr(pixels.data(), 4, 3, stride, all, &r), 0);
    EXPECT_EQ(r.sum, 0u + 10 + 20 + 30 + 10 + 20 + 30 + 40 + 20 + 30 + 40 + 76);
}

TEST(FramehubGreyCalibration, NothingInsideOrNothingToReadIsRefused) {
    int stride = 0;
    const std::vector<uint8_t> pixels = GreyFixture(&stride);
    FramehubGreyCalibration r;
    for (const auto& area : {std::vector<int32_t>{4, 0, 10, 3}, std::vector<int32_t>{0, -9, 4, 0},
                             std::vector<int32_t>{2, 1, 2, 3}, std::vector<int32_t>{3, 2, 1, 1}})
        EXPECT_LT(FramehubGreyOfBgr(pixels.data(), 4, 3, stride, area.data(), &r), 0)
            << area[0] << "," << area[1];
    const int32_t all[4] = {0, 0, 4, 3};
    EXPECT_LT(FramehubGreyOfBgr(nullptr, 4, 3, stride, all, &r), 0);
    EXPECT_LT(FramehubGreyOfBgr(pixels.data(), 4, 3, 5, all, &r), 0);
    EXPECT_LT(framehub_get_greycalibration(nullptr, &r, all), 0);
}

// A still image's rows are stored bottom-up and padded to four bytes: the area's top row is the last
// stored row, whatever the bit count; an 8-bit image reads its colours from the palette.
TEST(FramehubGreyCalibration, StillImagesOfEachBitCountMeasureFromTheTopRow) {
    // 3 x 2 pixels: the top row grey 60 in each pixel, the bottom row 0.
    struct Case {
        int bitCount;
        int bytesPerPixel;
        int sampleBytes;  // 1 or 2 (deep colours)
    };
    std::vector<uint8_t> palette(1024, 0);
    palette[4 * 7 + 0] = palette[4 * 7 + 1] = palette[4 * 7 + 2] = 60;  // index 7 is grey 60
    for (const Case c : {Case{8, 1, 1}, Case{24, 3, 1}, Case{32, 4, 1}, Case{48, 6, 2}, Case{36, 6, 2}}) {
        SCOPED_TRACE(c.bitCount);
        const size_t stride = (size_t(c.bytesPerPixel) * 8 * 3 + 31) / 32 * 4;
        std::vector<uint8_t> pixels(stride * 2, 0);
        uint8_t* top = pixels.data() + stride;  // stored last
        for (int x = 0; x < 3; ++x) {
            uint8_t* p = top + size_t(x) * c.bytesPerPixel;
            if (c.bitCount == 8)
                p[0] = 7;
            else
                for (int s = 0; s < 3; ++s)
                    p[s * c.sampleBytes] = 60;
        }
        FramehubGreyCalibration r;
        const int32_t topRow[4] = {0, 0, 3, 1}, whole[4] = {-5, -5, 9, 9};
        ASSERT_EQ(framehub_greycalibration(&r, pixels.data(), c.bitCount, 3, 2, topRow,
                                           c.bitCount == 8 ? palette.data() : nullptr),
                  0);
        EXPECT_EQ(r.sum, 3u * 60);
        ASSERT_EQ(framehub_greycalibration(&r, pixels.data(), c.bitCount, 3, 2, whole,
                                           c.bitCount == 8 ? palette.data() : nullptr),
                  0);
        EXPECT_DOUBLE_EQ(r.mean, 30);
    }
    const int32_t all[4] = {0, 0, 3, 2};
    FramehubGreyCalibration r;
    std::vector<uint8_t> pixels(64, 0);
    // A bit count it cannot read, an 8-bit image without its palette and an area beside the picture.
    EXPECT_LT(framehub_greycalibration(&r, pixels.data(), 16, 3, 2, all, nullptr), 0);
    EXPECT_LT(framehub_greycalibration(&r, pixels.data(), 8, 3, 2, all, nullptr), 0);
    const int32_t beside[4] = {3, 0, 6, 2};
    EXPECT_LT(framehub_greycalibration(&r, pixels.data(), 24, 3, 2, beside, nullptr), 0);
}

namespace {

// A width x height top-down BGR picture of grey columns: `edge` (as often as it fits) alternating with 0,
// each column `width` pixels wide.
std::vector<uint8_t> StripedFixture(int width, int height, int stripe, uint8_t level) {
    std::vector<uint8_t> pixels(size_t(width) * 3 * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                pixels[size_t(y) * width * 3 + size_t(x) * 3 + c] = (x / stripe) % 2 ? level : 0;
    return pixels;
}

}  // namespace

TEST(FramehubFocusStats, SharperEdgesRaiseTheFocusValueAndBrightnessDoesNot) {
    constexpr int kWidth = 16, kHeight = 4;
    const int32_t whole[4] = {0, 0, kWidth, kHeight};
    auto stats = [&](int stripe, uint8_t level) {
        const std::vector<uint8_t> pixels = StripedFixture(kWidth, kHeight, stripe, level);
        FramehubFocusStats s;
        EXPECT_EQ(FramehubFocusOfBgr(pixels.data(), kWidth, kHeight, kWidth * 3, whole, &s), 0);
        return s;
    };
    // Stripes of 2 pixels: 7 edges a row, each 100 high; the mean is 50.
    const FramehubFocusStats fine = stats(2, 100);
    EXPECT_EQ(fine.luminance, 50u);
    EXPECT_EQ(fine.focusSum, 7u * 100u * kHeight);
    // Wider stripes have fewer edges; twice the light leaves sum / luminance as it was.
    EXPECT_LT(stats(8, 100).focusSum / stats(8, 100).luminance, fine.focusSum / fine.luminance);
    const FramehubFocusStats bright = stats(2, 200);
    EXPECT_EQ(bright.focusSum / bright.luminance, fine.focusSum / fine.luminance);
    // An even picture has no edges; an area outside the picture is refused.
    EXPECT_EQ(stats(kWidth * 2, 0).focusSum, 0u);
    const std::vector<uint8_t> pixels = StripedFixture(kWidth, kHeight, 2, 100);
    FramehubFocusStats s;
    const int32_t outside[4] = {kWidth, 0, kWidth + 4, kHeight};
    EXPECT_LT(FramehubFocusOfBgr(pixels.data(), kWidth, kHeight, kWidth * 3, outside, &s), 0);
    // Only neighbours inside the area count: one column pair across an edge.
    const int32_t pair[4] = {1, 0, 3, 1};
    ASSERT_EQ(FramehubFocusOfBgr(pixels.data(), kWidth, kHeight, kWidth * 3, pair, &s), 0);
    EXPECT_EQ(s.focusSum, 100u);
    EXPECT_EQ(s.luminance, 50u);
}
