// PipelineHelpersTest.cpp - tests of the Bayer shift, Gaussian kernel, identity test and histogram copy.
#include "driver/pipeline/PipelineHelpers.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace zv {
namespace {

TEST(ShiftBayerPattern, OriginParityPicksTheCell) {
    EXPECT_EQ(ShiftBayerPattern(1, 1, 1), 2);
    EXPECT_EQ(ShiftBayerPattern(0, 3, 5), 3);
    for (uint8_t code = 0; code < 4; ++code)
        EXPECT_EQ(ShiftBayerPattern(code, 2, 4), code);
    // One odd axis: green red / blue green seen one column on is red green / green blue, one row down
    // blue green / green red.
    EXPECT_EQ(ShiftBayerPattern(0, 1, 0), 1);
    EXPECT_EQ(ShiftBayerPattern(0, 0, 1), 2);
    EXPECT_EQ(ShiftBayerPattern(1, 0, 1), 3);
    EXPECT_EQ(ShiftBayerPattern(3, 1, 2), 2);
}

TEST(GetGaussianKernel, BinomialRowsAndLargerSizes) {
    double k[9];
    GetGaussianKernel(k, 3);
    EXPECT_DOUBLE_EQ(k[0], 0.25);
    EXPECT_DOUBLE_EQ(k[1], 0.5);
    EXPECT_DOUBLE_EQ(k[2], 0.25);
    GetGaussianKernel(k, 2);
    EXPECT_DOUBLE_EQ(k[0], 1.0 / 3);
    EXPECT_DOUBLE_EQ(k[1], 2.0 / 3);
    GetGaussianKernel(k, 9);
    EXPECT_NEAR(std::accumulate(k, k + 9, 0.0), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(k[0], k[8]);
    EXPECT_GT(k[4], k[3]);
    k[0] = 42;
    GetGaussianKernel(k, 0);
    EXPECT_EQ(k[0], 42);
}

TEST(IsIdentityMatrix, ToleranceOfTwoToTheMinus23) {
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_TRUE(IsIdentityMatrix(m));
    m[4] = 1 + 0x1p-23;
    EXPECT_TRUE(IsIdentityMatrix(m));
    m[5] = 0x1p-22;
    EXPECT_FALSE(IsIdentityMatrix(m));
}

TEST(LutToFloat4, CopiesOnlyAValidBlock) {
    std::vector<uint64_t> counts(256);
    std::iota(counts.begin(), counts.end(), 1000);
    std::vector<float> a(256, -1), b(256, -1), c(256, -1), d(256, -1);
    LutToFloat4(false, counts.data(), a.data(), b.data(), c.data(), d.data());
    EXPECT_EQ(a[0], -1);
    LutToFloat4(true, counts.data(), a.data(), b.data(), c.data(), d.data());
    EXPECT_EQ(a[255], 1255.0f);
    EXPECT_EQ(d[7], 1007.0f);
}

}  // namespace
}  // namespace zv
