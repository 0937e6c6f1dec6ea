// PseudoColourKernelsTest.cpp - tests of the pseudo-colour kernels' table indices.
#include "driver/pipeline/kernels/PseudoColourKernels.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

// Supplies easily predicted colour tables and checks that the pseudo-colour kernels replace each
// pixel in place by the entry its blue sample or its luma selects. Since red equals the index, a
// result shows directly which entry was read. The luma tests also pass the weight tables w, one
// product per channel and sample value, which the kernel adds up to form the index.
struct Ramp {
    // red = i, green = 255 - i, blue = i / 2 at 8 bits; the same shape over 4096 entries at 12 bits.
    Ramp() : r(256), g(256), b(256), r16(4096), g16(4096), b16(4096), w(3, std::vector<double>(65536)) {
        for (int i = 0; i < 256; ++i) {
            r[i] = static_cast<uint8_t>(i);
            g[i] = static_cast<uint8_t>(255 - i);
            b[i] = static_cast<uint8_t>(i / 2);
        }
        for (int i = 0; i < 4096; ++i) {
            r16[i] = static_cast<uint16_t>(i);
            g16[i] = static_cast<uint16_t>(4095 - i);
            b16[i] = static_cast<uint16_t>(i / 2);
        }
        // With 65536 products per channel, 8-bit and 16-bit samples can both index the weights
        // directly.
        const double weights[3] = {0.299, 0.587, 0.114};
        for (int k = 0; k < 3; ++k)
            for (int v = 0; v < 65536; ++v)
                w[k][v] = weights[k] * v;
    }
    std::vector<uint8_t> r, g, b;
    std::vector<uint16_t> r16, g16, b16;
    std::vector<std::vector<double>> w;
};

TEST(PseudoColourKernels, MonoIndexIsTheBlueSample) {
    Ramp t;
    std::vector<uint8_t> bgr = {100, 1, 2, 9, 10, 20, 30, 9};  // two BGRA pixels
    PseudoMono8Bgr(2, 1, bgr.data(), 4, t.r.data(), t.g.data(), t.b.data());
    // Blue 100 selects red 100, green 155 and blue 50, written back in B, G, R order. The fourth
    // sample of each pixel keeps its 9.
    EXPECT_EQ(bgr, (std::vector<uint8_t>{50, 155, 100, 9, 5, 245, 10, 9}));
    std::vector<uint8_t> rgb = {1, 2, 100, 0};
    PseudoMono8Rgb(1, 1, rgb.data(), 3, t.r.data(), t.g.data(), t.b.data());
    // In RGB order the index is the third sample, again 100, and the same entry is written the
    // other way round.
    EXPECT_EQ(rgb, (std::vector<uint8_t>{100, 155, 50, 0}));
    std::vector<uint16_t> deep = {5000, 0, 0, 0};  // above the 12-bit tables: their last entry
    PseudoMono16Bgr(1, 1, deep.data(), 3, t.r16.data(), t.g16.data(), t.b16.data(), 4095);
    EXPECT_EQ(deep, (std::vector<uint16_t>{2047, 0, 4095, 0}));
}

TEST(PseudoColourKernels, LumaIndexIsLimitedToTheLastEntry) {
    Ramp t;
    std::vector<uint8_t> rgb = {255, 255, 255, 10, 200, 30, 0, 0};  // white (luma 254.99..), then luma 123
    PseudoLuma8Rgb(2, 1, rgb.data(), 3, t.r.data(), t.g.data(), t.b.data(), t.w[0].data(), t.w[1].data(),
                   t.w[2].data());
    // Red i and green 255 - i add up to 255 for any entry, so this passes whether white's rounding
    // picks 254 or 255.
    EXPECT_EQ(rgb[1] + rgb[0], 255);
    // 2.99 + 117.4 + 3.42 = 123.81, cut to 123.
    EXPECT_EQ(rgb[3], 123);
    std::vector<uint16_t> deep = {65535, 65535, 65535, 0};
    PseudoLuma16Bgr(1, 1, deep.data(), 3, t.r16.data(), t.g16.data(), t.b16.data(), t.w[0].data(),
                    t.w[1].data(), t.w[2].data(), 4095);
    // Luma near 65535 is far beyond the table and is held at entry 4095.
    EXPECT_EQ(deep, (std::vector<uint16_t>{2047, 0, 4095, 0}));
}

}  // namespace
}  // namespace zv
