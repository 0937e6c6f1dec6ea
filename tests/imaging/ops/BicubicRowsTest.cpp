// BicubicRowsTest.cpp - the vector bicubic samplers of colour and 16-bit grey pictures and the vector
// bilinear sampler of 24-bit ones give each output the plain sampler's samples, and leave to it the outputs
// at an edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "DibTestImages.h"
#include "imaging/ops/BicubicRows.h"
#include "imaging/ops/BilinearRows.h"
#include "imaging/ops/DibSampling.h"

namespace {

// Pseudo-random places all over a picture and just beyond it, on pixels and between them; every fifth not
// taken.
struct Places {
    // Source coordinates of output k, in pixels. The three vectors run in parallel, and a zero in
    // take means that output k must not be written.
    std::vector<float> xs, ys;
    std::vector<uint8_t> take;
};

// The same seed gives the same places, so a failure repeats. Both coordinates of a place come from
// one step of the generator but from separate bits of it: 16 for x, the top 8 for y.
Places PlacesOver(int width, int height, uint32_t seed) {
    // Odd on purpose of coverage: 301 is no multiple of two or four, so a sampler working in
    // groups also meets a remainder.
    constexpr int kPlaces = 301;
    Places p;
    for (int k = 0; k < kPlaces; ++k) {
        seed = seed * 1664525u + 1013904223u;
        // Scales a fraction in [0, 1) to [-1, width + 1). For width 4 a fraction of 0.5 gives 0.5
        // * 6 - 1 = 2.
        p.xs.push_back(float(seed >> 8 & 0xFFFF) / 65536.0f * float(width + 2) - 1.0f);
        p.ys.push_back(float(seed >> 24) / 256.0f * float(height + 2) - 1.0f);
        // The cast cuts towards zero, so these places have no fraction in x, while y keeps its
        // own.
        if (k % 7 == 0) p.xs.back() = float(int(p.xs.back()));
        p.take.push_back(k % 5 != 0);
    }
    return p;
}

// The vector rows of samples of type T against the plain sampler, one output after the other and two in
// one register where the processor has them.
template <typename T>
void CompareWithPlainSampler(int bits, float top) {
    // 4 by 4 is the smallest picture with an inside for bicubic sampling: only pixel (1, 1) has
    // one neighbour before it and two after it in both directions.
    for (const auto& [width, height] : {std::pair{4, 4}, {5, 7}, {31, 9}, {64, 33}}) {
        TestDib dib(width, height, bits);
        uint32_t seed = uint32_t(width * height + bits);
        const size_t bytes = DibStride(dib.Header()) * size_t(height);
        // Fills raw bytes, row padding included, so 16-bit samples take any value, even above a
        // 12-bit top.
        for (size_t i = 0; i < bytes; ++i) {
            seed = seed * 1664525u + 1013904223u;
            DibPixels(dib.Get())[i] = uint8_t(seed >> 24);
        }
        const Places p = PlacesOver(width, height, seed);
        const int n = int(p.xs.size());
        const size_t pixelBytes = 3 * sizeof(T);
        // Skipped and edge outputs keep this filler in both buffers, so a vector row that writes
        // to one of them fails the final comparison.
        std::vector<uint8_t> plain(size_t(n) * pixelBytes, 0xA5);
        const dibsampling::DirectPixels<T, 3, sizeof(T) == 2> px{
            {DibPixels(dib.Get()), DibStride(dib.Header()), width, height}, top};
        std::vector<int> edge;
        for (int x = 0; x < n; ++x) {
            if (!p.take[size_t(x)]) continue;
            const int x0 = int(std::floor(p.xs[size_t(x)])), y0 = int(std::floor(p.ys[size_t(x)]));
            // The sampler reads columns x0 - 1 to x0 + 2 and the same span of rows. In a width of
            // 5, x0 may be 1 or 2; at 3 it would need column 5.
            if (x0 < 1 || y0 < 1 || x0 + 2 >= width || y0 + 2 >= height) {
                // Indices are gathered in rising order, and the vector row has to report its
                // leftovers in that same order.
                edge.push_back(x);
                continue;
            }
            float value[3];
            dibsampling::SampleBicubic(px, p.xs[size_t(x)], p.ys[size_t(x)], value);
            px.Put(plain.data(), x, value);
        }
        for (const bool pairs : {false, true}) {
            // The two-at-once form runs only where the processor supports it; the single form is
            // checked everywhere.
            if (pairs && !BicubicPairsInOneRegister()) continue;
            std::vector<uint8_t> out(plain.size(), 0xA5);
            // Room for every output, since a small picture may leave nearly all of them to the
            // plain sampler. Only the first entries, as many as the call returns, count.
            std::vector<int> rest(p.xs.size());
            const BicubicSource source{DibPixels(dib.Get()), DibStride(dib.Header()), width, height};
            const int left = sizeof(T) == 1 ? BicubicBgr24Row(source, p.xs.data(), p.ys.data(), p.take.data(),
                                                              out.data(), n, rest.data(), pairs)
                                            : BicubicBgr48Row(source, p.xs.data(), p.ys.data(), p.take.data(),
                                                              out.data(), n, rest.data(), pairs, top);
            EXPECT_EQ(std::vector<int>(rest.begin(), rest.begin() + left), edge)
                << bits << " bits, " << width << "x" << height;
            // Exact equality, with no tolerance: the vector arithmetic must round just as the
            // plain sampler does.
            EXPECT_EQ(out, plain) << bits << " bits, " << width << "x" << height << (pairs ? ", pairs" : "");
        }
    }
}

}  // namespace

TEST(BicubicRowsTest, EachOutputEqualsThePlainSamplerAndEdgeOnesAreLeft) {
    CompareWithPlainSampler<uint8_t>(24, 255.0f);
    // Full 16-bit samples, and 12-bit ones with stray data above their top.
    CompareWithPlainSampler<uint16_t>(48, 65535.0f);
    CompareWithPlainSampler<uint16_t>(36, 4095.0f);
}

// Unlike the colour test, this one does not fix which outputs are left over. It lets the plain
// sampler finish whatever the vector row returns and then compares the whole row.
TEST(BicubicRowsTest, GreyOutputsFourAtATimeEqualThePlainSamplerWhichTakesTheRest) {
    constexpr int kMostlyInside = 1000;
    for (const auto& [width, height] : {std::pair{4, 4}, {5, 7}, {31, 9}, {64, 33}}) {
        for (const auto& [bits, top] : {std::pair{16, 65535.0f}, {12, 4095.0f}}) {
            TestDib dib(width, height, bits);
            uint32_t seed = uint32_t(width * height + bits);
            const size_t bytes = DibStride(dib.Header()) * size_t(height);
            for (size_t i = 0; i < bytes; ++i) {
                seed = seed * 1664525u + 1013904223u;
                DibPixels(dib.Get())[i] = uint8_t(seed >> 24);
            }
            const Places p = PlacesOver(width, height, seed);
            const int n = int(p.xs.size());
            const dibsampling::DirectPixels<uint16_t, 1, true> px{
                {DibPixels(dib.Get()), DibStride(dib.Header()), width, height}, top};
            // Both rows start from the same filler, so outputs that are not taken must come
            // through untouched.
            std::vector<uint16_t> plain(size_t(n), 0xA5A5), out = plain;
            float value[1];
            // The expected row covers each taken place, edges included, because the plain sampler
            // handles those too.
            for (int x = 0; x < n; ++x)
                if (p.take[size_t(x)]) {
                    dibsampling::SampleBicubic(px, p.xs[size_t(x)], p.ys[size_t(x)], value);
                    px.Put(reinterpret_cast<uint8_t*>(plain.data()), x, value);
                }
            std::vector<int> rest(p.xs.size());
            const int left = BicubicGrey16Row({DibPixels(dib.Get()), DibStride(dib.Header()), width, height},
                                              p.xs.data(), p.ys.data(), p.take.data(),
                                              reinterpret_cast<uint8_t*>(out.data()), n, rest.data(), top);
            // On the largest picture most places lie inside, and the vector sampler takes them.
            if (width * height > kMostlyInside) {
                // Only 64 by 33 gets here. Without this check a vector row that left everything to
                // the plain sampler would still pass.
                EXPECT_LT(left, n / 2) << width << "x" << height;
            }
            for (int i = 0; i < left; ++i) {
                const auto x = size_t(rest[size_t(i)]);
                // A skipped output listed as left over would be filled in below and spoil the
                // filler.
                EXPECT_TRUE(p.take[x]);
                dibsampling::SampleBicubic(px, p.xs[x], p.ys[x], value);
                px.Put(reinterpret_cast<uint8_t*>(out.data()), int(x), value);
            }
            EXPECT_EQ(out, plain) << bits << " bits, " << width << "x" << height;
        }
    }
}

TEST(BilinearRows, Bgr24RowsEqualThePlainSamplerAndLeaveItTheEdges) {
    for (const auto& [width, height] : {std::pair{2, 2}, {5, 7}, {31, 9}, {64, 33}}) {
        TestDib dib(width, height, 24);
        uint32_t seed = uint32_t(width * height);
        const size_t bytes = DibStride(dib.Header()) * size_t(height);
        for (size_t i = 0; i < bytes; ++i) {
            seed = seed * 1664525u + 1013904223u;
            DibPixels(dib.Get())[i] = uint8_t(seed >> 24);
        }
        const Places p = PlacesOver(width, height, seed);
        const int n = int(p.xs.size());
        std::vector<uint8_t> plain(size_t(n) * 3, 0xA5);
        const dibsampling::DirectPixels<uint8_t, 3, false> px{
            {DibPixels(dib.Get()), DibStride(dib.Header()), width, height}, 255.0f};
        std::vector<int> edge;
        for (int x = 0; x < n; ++x) {
            if (!p.take[size_t(x)]) continue;
            const float sx = p.xs[size_t(x)], sy = p.ys[size_t(x)];
            // Bilinear sampling needs the pixel and its next neighbour. The sign is tested before
            // the cast because int(-0.5) is 0 and would pass as inside. A place exactly on the
            // last column also counts as an edge: in a width of 5, 4 + 1 >= 5.
            if (sx < 0 || sy < 0 || int(sx) + 1 >= width || int(sy) + 1 >= height) {
                edge.push_back(x);
                continue;
            }
            float value[3];
            dibsampling::SampleBilinear(px, sx, sy, value);
            px.Put(plain.data(), x, value);
        }
        std::vector<uint8_t> out(plain.size(), 0xA5);
        std::vector<int> rest(p.xs.size());
        const BicubicSource source{DibPixels(dib.Get()), DibStride(dib.Header()), width, height};
        const int left =
            BilinearBgr24Row(source, p.xs.data(), p.ys.data(), p.take.data(), out.data(), n, rest.data());
        // Checks the order and number of the leftovers as well as which they are.
        EXPECT_EQ(std::vector<int>(rest.begin(), rest.begin() + left), edge) << width << "x" << height;
        EXPECT_EQ(out, plain) << width << "x" << height;
    }
}
