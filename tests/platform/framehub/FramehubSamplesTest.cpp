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
