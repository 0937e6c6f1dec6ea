// ClarityFactorTest.cpp - tests of the focus measure of image regions.
#include "driver/api/measure/ClarityFactor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ClarityFactor, VarianceOfTheRegionsLuma) {
    // 8 bits, width 6 padded to 8: a 2 x 2 region at (1, 1) holding 10, 20, 30, 40.
    std::vector<uint8_t> grey(8 * 4, 99);
    grey[8 + 1] = 10;
    grey[8 + 2] = 20;
    grey[16 + 1] = 30;
    grey[16 + 2] = 40;
    EXPECT_DOUBLE_EQ(CalcClarityFactor(grey.data(), 8, 6, 4, 1, 1, 2, 2), 125.0);
    EXPECT_DOUBLE_EQ(CalcClarityFactor(grey.data(), 8, 6, 4, 3, 0, 3, 4), 0.0);  // uniform

    // 32 bits: the fourth byte does not count.
    std::vector<uint8_t> colour(4 * 3 * 3);
    for (size_t p = 0; p < 9; ++p) {
        colour[p * 4 + 0] = static_cast<uint8_t>(p * 20);
        colour[p * 4 + 1] = 100;
        colour[p * 4 + 2] = 50;
        colour[p * 4 + 3] = 0;
    }
    const double plain = CalcClarityFactor(colour.data(), 32, 3, 3, 0, 0, 3, 3);
    for (size_t p = 0; p < 9; ++p)
        colour[p * 4 + 3] = static_cast<uint8_t>(p * 29);
    EXPECT_DOUBLE_EQ(CalcClarityFactor(colour.data(), 32, 3, 3, 0, 0, 3, 3), plain);
    EXPECT_GT(plain, 0.0);

    // Three 16-bit samples: luma of blue 1000, green 2000, red 3000 is 2185.
    std::vector<uint16_t> deep = {1000, 2000, 3000, 0, 0, 0, 1000, 2000, 3000, 0, 0, 0};
    EXPECT_DOUBLE_EQ(CalcClarityFactor(deep.data(), 48, 2, 2, 0, 0, 2, 2), 2185.0 * 2185.0 / 4);
}

TEST(ClarityFactor, RefusedArguments) {
    std::vector<uint8_t> image(64 * 64 * 4, 7);
    const struct {
        const void* image;
        uint32_t bits, x, y, w, h;
    } cases[] = {
        {nullptr, 8, 0, 0, 4, 4},
        {image.data(), 8, 0, 0, 1, 4},
        {image.data(), 8, 0, 0, 4, 1},
        {image.data(), 8, 61, 0, 4, 4},
        {image.data(), 8, 0, 62, 4, 4},
        {image.data(), 12, 0, 0, 4, 4},
        {image.data(), 8, 0xFFFFFFFF, 0, 4, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcClarityFactor(c.image, c.bits, 64, 64, c.x, c.y, c.w, c.h), -1.0)
            << c.bits << " " << c.x;
}

TEST(ClarityFactor, CentredRegionIsAFifthOfTheImage) {
    // 1000 x 800 grey bytes, uniform but for the 200 x 160 region at (400, 320), whose columns alternate.
    std::vector<uint8_t> image(1000 * 800, 50);
    for (uint32_t y = 320; y < 480; ++y)
        for (uint32_t x = 400; x < 600; ++x)
            image[y * 1000 + x] = x % 2 == 0 ? 40 : 60;
    EXPECT_DOUBLE_EQ(CalcCentredClarityFactor(image.data(), 8, 1000, 800), 100.0);
    EXPECT_DOUBLE_EQ(CalcClarityFactor(image.data(), 8, 1000, 800, 400, 320, 200, 160), 100.0);
    EXPECT_LT(CalcClarityFactor(image.data(), 8, 1000, 800, 399, 320, 200, 160), 100.0);
}

}  // namespace
