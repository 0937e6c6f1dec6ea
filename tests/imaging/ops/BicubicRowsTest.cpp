// BicubicRowsTest.cpp - the vector bicubic sampler of 24-bit pictures gives each output the plain
// sampler's bytes, and leaves to it the outputs whose taps cross an edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "DibTestImages.h"
#include "imaging/ops/BicubicRows.h"
#include "imaging/ops/DibSampling.h"

TEST(BicubicRowsTest, EachOutputEqualsThePlainSamplerAndEdgeOnesAreLeft) {
    for (const auto& [width, height] : {std::pair{4, 4}, {5, 7}, {31, 9}, {64, 33}}) {
        TestDib dib(width, height, 24);
        uint32_t seed = uint32_t(width * height);
        const size_t bytes = DibStride(dib.Header()) * size_t(height);
        for (size_t i = 0; i < bytes; ++i) {
            seed = seed * 1664525u + 1013904223u;
            DibPixels(dib.Get())[i] = uint8_t(seed >> 24);
        }
        // Places all over the picture and just beyond it, on pixels and between them; every fifth not taken.
        std::vector<float> xs, ys;
        std::vector<uint8_t> take;
        for (int k = 0; k < 301; ++k) {
            seed = seed * 1664525u + 1013904223u;
            xs.push_back(float(seed >> 8 & 0xFFFF) / 65536.0f * float(width + 2) - 1.0f);
            ys.push_back(float(seed >> 24) / 256.0f * float(height + 2) - 1.0f);
            if (k % 7 == 0) xs.back() = float(int(xs.back()));
            take.push_back(k % 5 != 0);
        }
        const int n = int(xs.size());
        std::vector<uint8_t> plain(size_t(n) * 3, 0xA5);
        const dibsampling::DirectPixels<uint8_t, 3, false> px{
            {DibPixels(dib.Get()), DibStride(dib.Header()), width, height}, 255.0f};
        std::vector<int> edge;
        for (int x = 0; x < n; ++x) {
            if (!take[size_t(x)]) continue;
            const int x0 = int(std::floor(xs[size_t(x)])), y0 = int(std::floor(ys[size_t(x)]));
            if (x0 < 1 || y0 < 1 || x0 + 2 >= width || y0 + 2 >= height) {
                edge.push_back(x);
                continue;
            }
            float value[3];
            dibsampling::SampleBicubic(px, xs[size_t(x)], ys[size_t(x)], value);
            px.Put(plain.data(), x, value);
        }
        // One output after the other, and two in one register where the processor has them.
        for (const bool pairs : {false, true}) {
            if (pairs && !BicubicPairsInOneRegister()) continue;
            std::vector<uint8_t> out(plain.size(), 0xA5);
            std::vector<int> rest(xs.size());
            const int left =
                BicubicBgr24Row({DibPixels(dib.Get()), DibStride(dib.Header()), width, height}, xs.data(),
                                ys.data(), take.data(), out.data(), n, rest.data(), pairs);
            EXPECT_EQ(std::vector<int>(rest.begin(), rest.begin() + left), edge) << width << "x" << height;
            EXPECT_EQ(out, plain) << width << "x" << height << (pairs ? ", pairs" : "");
        }
    }
}
