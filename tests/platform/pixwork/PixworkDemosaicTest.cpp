// The image library's demosaicing on mosaics made from known colours: every pattern, method and depth
// gives the colours back in blue-green-red order, the rows in their order or flipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/pixwork/PixworkDemosaic.h"

namespace {

constexpr uint32_t kWidth = 32, kHeight = 24;
// Pixels this far from an edge are interpolated from whole neighbourhoods.
constexpr uint32_t kBorder = 3;

int Fourcc(const char* letters) {
    return int(uint32_t(uint8_t(letters[0])) | uint32_t(uint8_t(letters[1])) << 8 |
               uint32_t(uint8_t(letters[2])) << 16 | uint32_t(uint8_t(letters[3])) << 24);
}

struct Colour {
    int blue, green, red;
};

// A sensor's samples of a picture whose upper half is `top` and lower half `bottom`, the cell's letters
// read column by column.
std::vector<uint16_t> Mosaic(const char* letters, Colour top, Colour bottom) {
    std::vector<uint16_t> samples(kWidth * kHeight);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            const Colour c = y < kHeight / 2 ? top : bottom;
            const char letter = letters[2 * (x & 1) + (y & 1)];
            samples[y * kWidth + x] = uint16_t(letter == 'R' ? c.red : letter == 'G' ? c.green : c.blue);
        }
    return samples;
}

// Demosaics the mosaic at the depth (bytes at 8 bits) and gives the output samples back as numbers.
std::vector<int> Demosaic(const std::vector<uint16_t>& samples, int depth, const char* letters, int method,
                          int flip) {
    const size_t pixels = samples.size();
    std::vector<int> out(pixels * 3);
    if (depth == 8) {
        std::vector<uint8_t> raw(samples.begin(), samples.end()), rgb(pixels * 3);
        EXPECT_EQ(
            pixwork_demosaic(raw.data(), rgb.data(), kWidth, kHeight, depth, Fourcc(letters), flip, method),
            0);
        out.assign(rgb.begin(), rgb.end());
    } else {
        std::vector<uint16_t> rgb(pixels * 3);
        EXPECT_EQ(pixwork_demosaic(samples.data(), rgb.data(), kWidth, kHeight, depth, Fourcc(letters), flip,
                                   method),
                  0);
        out.assign(rgb.begin(), rgb.end());
    }
    return out;
}

// The largest difference from the colour over the interior rows [from, to).
int Deviation(const std::vector<int>& out, Colour c, uint32_t from, uint32_t to) {
    int worst = 0;
    for (uint32_t y = from; y < to; ++y)
        for (uint32_t x = kBorder; x < kWidth - kBorder; ++x) {
            const int* p = &out[(y * kWidth + x) * 3];
            for (const int d : {p[0] - c.blue, p[1] - c.green, p[2] - c.red})
                worst = std::max(worst, std::abs(d));
        }
    return worst;
}

TEST(PixworkDemosaicTest, EveryPatternMethodAndDepthGivesTheColoursBack) {
    const Colour warm{30, 100, 200}, cold{180, 90, 20};
    for (const char* letters : {"GBRG", "RGGB", "BGGR", "GRBG"})
        for (const int depth : {8, 12})
            for (const int method : {0, 1, 2}) {
                const int scale = depth == 8 ? 1 : 16;
                const Colour top{warm.blue * scale, warm.green * scale, warm.red * scale};
                const Colour bottom{cold.blue * scale, cold.green * scale, cold.red * scale};
                const std::string what = std::string(letters) + " at " + std::to_string(depth) +
                                         " bits, method " + std::to_string(method);
                const auto out = Demosaic(Mosaic(letters, top, bottom), depth, letters, method, 0);
                EXPECT_LE(Deviation(out, top, kBorder, kHeight / 2 - kBorder), 2 * scale) << what;
                EXPECT_LE(Deviation(out, bottom, kHeight / 2 + kBorder, kHeight - kBorder), 2 * scale)
                    << what;
                // Flipped, the lower half comes first.
                const auto flipped = Demosaic(Mosaic(letters, top, bottom), depth, letters, method, 1);
                EXPECT_LE(Deviation(flipped, bottom, kBorder, kHeight / 2 - kBorder), 2 * scale) << what;
            }
}

TEST(PixworkDemosaicTest, GreyIsCopiedAndWrongArgumentsAreRefused) {
    const std::vector<uint8_t> grey(kWidth * kHeight, 77);
    std::vector<uint8_t> rgb(grey.size() * 3, 0);
    ASSERT_EQ(pixwork_demosaic(grey.data(), rgb.data(), kWidth, kHeight, 8, Fourcc("YYYY"), 0, 0), 0);
    EXPECT_EQ(rgb, std::vector<uint8_t>(rgb.size(), 77));
    EXPECT_EQ(pixwork_demosaic(grey.data(), rgb.data(), kWidth, kHeight, 8, Fourcc("RGBG"), 0, 0), -1);
    EXPECT_EQ(pixwork_demosaic(grey.data(), rgb.data(), kWidth, kHeight, 7, Fourcc("RGGB"), 0, 0), -1);
    EXPECT_EQ(pixwork_demosaic(grey.data(), rgb.data(), kWidth, kHeight, 17, Fourcc("RGGB"), 0, 0), -1);
    EXPECT_EQ(pixwork_demosaic(nullptr, rgb.data(), kWidth, kHeight, 8, Fourcc("RGGB"), 0, 0), -1);
    EXPECT_EQ(pixwork_demosaic(grey.data(), rgb.data(), 1, kHeight, 8, Fourcc("RGGB"), 0, 0), -1);
}

}  // namespace
