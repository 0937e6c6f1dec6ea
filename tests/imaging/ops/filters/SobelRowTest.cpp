// SobelRowTest.cpp - the vector Sobel row against the plain one and a double-precision magnitude.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "imaging/ops/filters/SobelRow.h"

namespace {

// Fills the outputs beforehand, so that a byte the row functions must leave alone can be told from
// a written one.
constexpr uint8_t kUntouched = 77;

// Rows of random bytes, every other byte pushed to 0 or 255 in the saturated case, so that the largest
// gradients and the clamp at 255 are reached.
std::vector<uint8_t> RandomRow(std::mt19937& rng, size_t bytes, bool saturated) {
    std::vector<uint8_t> row(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        const uint8_t value = uint8_t(rng());
        // In the saturated case the lowest bit of the random byte picks 255 or 0 at odd positions.
        row[i] = saturated && i % 2 ? (value & 1 ? 255 : 0) : value;
    }
    return row;
}

}  // namespace

TEST(SobelRow, VectorAndPlainRowsEqualTheDoubleMagnitudeOverOddWidths) {
    std::mt19937 rng(11);
    for (int channels : {1, 3})
        for (int width : {3, 4, 17, 18, 19, 33, 101})
            for (bool saturated : {false, true}) {
                const size_t bytes = size_t(width) * size_t(channels);
                const auto down = RandomRow(rng, bytes, saturated);
                const auto mid = RandomRow(rng, bytes, saturated);
                const auto up = RandomRow(rng, bytes, saturated);
                std::vector<uint8_t> plain(bytes, kUntouched), vector(bytes, kUntouched);
                SobelRowPlain(down.data(), mid.data(), up.data(), plain.data(), width, channels);
                SobelRow(down.data(), mid.data(), up.data(), vector.data(), width, channels);
                ASSERT_EQ(vector, plain) << channels << " " << width;
                for (size_t m = 0; m < bytes; ++m) {
                    // The first and last pixel lack a neighbour and stay unwritten: with 3
                    // channels and width 4 only bytes 3 to 8 are computed.
                    if (m < size_t(channels) || m >= bytes - size_t(channels)) {
                        EXPECT_EQ(plain[m], kUntouched) << m;
                        continue;
                    }
                    // Neighbours lie one pixel away, which is `channels` bytes, so a sample is
                    // compared with its own colour.
                    const size_t l = m - size_t(channels), r = m + size_t(channels);
                    const int gx = 2 * (mid[r] - mid[l]) + up[r] - up[l] + down[r] - down[l];
                    const int gy = 2 * (up[m] - down[m]) + up[l] + up[r] - down[l] - down[r];
                    // The root is cut, not rounded: gx 2 and gy 2 give 2.83 and so 2. The clamp
                    // comes before the cast because gx alone can reach 1020, which a byte can't
                    // hold.
                    const auto expected =
                        uint8_t(std::min(std::sqrt(double(gx) * gx + double(gy) * gy), 255.0));
                    ASSERT_EQ(plain[m], expected) << channels << " " << width << " " << m;
                }
            }
}
