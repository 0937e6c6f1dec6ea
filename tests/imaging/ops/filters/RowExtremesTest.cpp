// RowExtremesTest.cpp - the vector row loops of the flat morphology against plain byte loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "imaging/ops/filters/RowExtremes.h"

TEST(RowExtremes, MinimumMaximumAndKeepUnlessEqualPlainLoopsOverEveryTailLength) {
    constexpr uint8_t kNeutral = 255;
    std::mt19937 rng(3);
    // Lengths that end in whole 32- and 16-byte steps and in every kind of remainder.
    for (size_t n : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(31), size_t(32), size_t(47),
                     size_t(63), size_t(64), size_t(101)}) {
        std::vector<uint8_t> acc(n + 1), in(n + 1);
        for (size_t i = 0; i <= n; ++i) {
            acc[i] = uint8_t(rng());
            // Every third byte neutral, so that the keep-unless rule keeps some.
            in[i] = i % 3 == 0 ? kNeutral : uint8_t(rng());
        }
        std::vector<uint8_t> low = acc, high = acc, kept = acc;
        MinInto(low.data(), in.data(), n);
        MaxInto(high.data(), in.data(), n);
        CopyUnless(kept.data(), in.data(), kNeutral, n);
        for (size_t i = 0; i < n; ++i) {
            ASSERT_EQ(low[i], std::min(acc[i], in[i])) << n << " " << i;
            ASSERT_EQ(high[i], std::max(acc[i], in[i])) << n << " " << i;
            ASSERT_EQ(kept[i], in[i] != kNeutral ? in[i] : acc[i]) << n << " " << i;
        }
        // The byte past the row is left alone.
        EXPECT_EQ(low[n], acc[n]);
        EXPECT_EQ(high[n], acc[n]);
        EXPECT_EQ(kept[n], acc[n]);
    }
}
