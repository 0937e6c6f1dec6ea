// ScaleRowsTest.cpp - resizing 16-bit grey pictures on vector rows: the rows equal their plain loops on
// every length, and a scaled picture equals the cubic sums worked out pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "DibTestImages.h"
#include "imaging/ops/DibGeometry.h"
#include "imaging/ops/DibSampling.h"
#include "imaging/ops/ScaleRows.h"

namespace {

constexpr float kGreyTop = 65535.0f;

// Pseudo-random samples, the same every run.
std::vector<uint16_t> NoiseSamples(size_t n, uint32_t seed) {
    std::vector<uint16_t> out(n);
    for (auto& s : out) {
        seed = seed * 1664525u + 1013904223u;
        s = uint16_t(seed >> 16);
    }
    return out;
}

// The stored sample at column x of stored row y.
uint16_t& StoredSample(uint8_t* dib, int x, int y) {
    return reinterpret_cast<uint16_t*>(DibPixels(dib) + DibStride(*DibHeader(dib)) * size_t(y))[x];
}

// The cubic taps of an output at `position` over `size` samples, folded inside at the edges.
void PlainTaps(float position, int size, int* index, float* weight) {
    const int first = int(std::floor(position));
    const float f = position - float(first);
    for (int i = 0; i < kCubicTaps; ++i) {
        index[i] = std::clamp(first + i - 1, 0, size - 1);
        weight[i] = CubicWeight(float(i - 1) - f);
    }
}

}  // namespace

TEST(ScaleRowsTest, VectorRowsEqualThePlainLoops) {
    for (const size_t n : {1u, 3u, 4u, 5u, 8u, 9u, 13u, 17u}) {
        const std::vector<uint16_t> grey = NoiseSamples(n + kCubicTaps, uint32_t(n));
        std::vector<float> samples(grey.size());
        WidenGrey16Row(grey.data(), samples.data(), grey.size());
        for (size_t x = 0; x < grey.size(); ++x)
            ASSERT_EQ(samples[x], float(grey[x])) << n;

        // Taps at fractional places of every sign, some of them zero.
        std::vector<int32_t> first(n);
        std::vector<float> weights[kCubicTaps];
        for (size_t x = 0; x < n; ++x) {
            first[x] = int32_t((x * 7) % (grey.size() - kCubicTaps + 1));
            for (int i = 0; i < kCubicTaps; ++i)
                weights[i].push_back(x % 5 == 0 && i != 1 ? 0.0f
                                                          : CubicWeight(float(i - 1) - 0.37f * float(x % 3)));
        }
        std::vector<float> out(n);
        WeighCubicRow(
            samples.data(),
            {first.data(), {weights[0].data(), weights[1].data(), weights[2].data(), weights[3].data()}},
            out.data(), n);
        for (size_t x = 0; x < n; ++x) {
            float sum = 0;
            for (int i = 0; i < kCubicTaps; ++i)
                sum += samples[size_t(first[x] + i)] * weights[i][x];
            ASSERT_EQ(out[x], sum) << n << " at " << x;
        }

        std::vector<float> value = out, plain = out;
        AddWeighedRow(value.data(), samples.data(), -0.0625f, n);
        for (size_t v = 0; v < n; ++v)
            plain[v] += samples[v] * -0.0625f;
        EXPECT_EQ(value, plain) << n;

        // Values below 0, above the top, on and beside halves.
        std::vector<float> stored(n);
        for (size_t x = 0; x < n; ++x)
            stored[x] = float(int(x) - 2) * 8191.75f + (x % 2 ? 0.5f : 0.25f);
        stored[0] = kGreyTop + 3.0f;
        std::vector<uint16_t> grey16(n), plain16(n);
        StoreGrey16Row(stored.data(), grey16.data(), n, kGreyTop);
        for (size_t x = 0; x < n; ++x) {
            float s = stored[x] + 0.5f;
            s = s < 0 ? 0 : (s > kGreyTop ? kGreyTop : s);
            plain16[x] = uint16_t(s);
        }
        EXPECT_EQ(grey16, plain16) << n;
    }
}

TEST(ScaleRowsTest, GreyCubicScalingSumsEachPixelsTapsInOrder) {
    struct Case {
        int fromWidth, fromHeight, toWidth, toHeight;
    };
    // Down and up, by whole factors and between them, from one-column and one-row pictures too.
    for (const Case c : {Case{160, 120, 37, 23}, Case{160, 120, 80, 60}, Case{13, 9, 30, 17},
                         Case{5, 4, 2, 9}, Case{1, 5, 3, 2}, Case{7, 1, 9, 3}, Case{64, 48, 63, 47}}) {
        TestDib dib(c.fromWidth, c.fromHeight, 16);
        const std::vector<uint16_t> noise = NoiseSamples(size_t(c.fromWidth) * c.fromHeight, 99);
        for (int y = 0; y < c.fromHeight; ++y)
            for (int x = 0; x < c.fromWidth; ++x)
                StoredSample(dib.Get(), x, y) = noise[size_t(y) * c.fromWidth + x];
        const std::vector<uint8_t> before = dib.Bytes();
        uint8_t* source = const_cast<uint8_t*>(before.data());
        ASSERT_TRUE(DibScale(dib.Slot(), c.toWidth, c.toHeight, 2));

        const float stepX = float(c.fromWidth) / float(c.toWidth),
                    stepY = float(c.fromHeight) / float(c.toHeight);
        const bool halved = c.fromWidth == 2 * c.toWidth && c.fromHeight == 2 * c.toHeight;
        for (int y = 0; y < c.toHeight; ++y) {
            int rows[kCubicTaps];
            float wy[kCubicTaps];
            PlainTaps(float(y) * stepY, c.fromHeight, rows, wy);
            for (int x = 0; x < c.toWidth; ++x) {
                int columns[kCubicTaps];
                float wx[kCubicTaps];
                PlainTaps(float(x) * stepX, c.fromWidth, columns, wx);
                float value = 0;
                for (int j = 0; j < kCubicTaps; ++j) {
                    float across = 0;
                    for (int i = 0; i < kCubicTaps; ++i)
                        across += float(StoredSample(source, columns[i], rows[j])) * wx[i];
                    value += across * wy[j];
                }
                const float s = std::clamp(value + 0.5f, 0.0f, kGreyTop);
                ASSERT_EQ(StoredSample(dib.Get(), x, y), uint16_t(s))
                    << c.fromWidth << "x" << c.fromHeight << " to " << c.toWidth << "x" << c.toHeight
                    << " at " << x << "," << y;
                // By a whole factor every position lands on a source pixel, which the output takes as it is.
                if (halved) {
                    ASSERT_EQ(StoredSample(dib.Get(), x, y), StoredSample(source, 2 * x, 2 * y));
                }
            }
        }
    }
}
