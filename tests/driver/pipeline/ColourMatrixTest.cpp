// ColourMatrixTest.cpp - tests of the hue-saturation matrix, its combination and its tables.
#include "driver/pipeline/tone/ColourMatrix.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace zv {
namespace {

// Changes nothing when combined, so the first three tests see the hue-saturation matrix alone.
const Matrix3 kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};

// Coefficients are fixed point, with 16384 standing for 1.0; saturation 128 is the neutral
// setting.
TEST(ColourMatrix, NeutralHueAndSaturationGiveIdentity) {
    EXPECT_EQ(CombineColourMatrix(HueSatMatrix(0, 128), kIdentity),
              (MatrixCoef{16384, 0, 0, 0, 16384, 0, 0, 0, 16384}));
}

// The conversion truncates: 0.299 * 16384 = 4898.8 becomes 4898, so each row sums to 16382, not
// 16384.
TEST(ColourMatrix, ZeroSaturationGivesLumaRows) {
    EXPECT_EQ(CombineColourMatrix(HueSatMatrix(0, 0), kIdentity),
              (MatrixCoef{4898, 9617, 1867, 4898, 9617, 1867, 4898, 9617, 1867}));
}

// Each row is twice the luma weights minus identity. Truncation goes toward zero: -0.402 * 16384 =
// -6586.4 becomes -6586.
TEST(ColourMatrix, HalfTurnOfHue) {
    EXPECT_EQ(CombineColourMatrix(HueSatMatrix(180, 128), kIdentity),
              (MatrixCoef{-6586, 19234, 3735, 9797, 2850, 3735, 9797, 19234, -12648}));
}

TEST(ColourMatrix, ZeroRowOfTheColourMatrixRemovesThatInput) {
    const Matrix3 c{0.5, 0.3, 0.2, 0, 0, 0, 0.1, 0.2, 0.7};
    const MatrixCoef k = CombineColourMatrix(HueSatMatrix(30, 150), c);
    // With row 1 of C zero, the middle channel between the two matrices adds nothing to any coefficient.
    const Matrix3 h = HueSatMatrix(30, 150);
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < 3; ++i) {
            const double expected = (c[i] * h[r * 3] + h[r * 3 + 2] * c[6 + i]) * 16384;
            EXPECT_EQ(k[r * 3 + i], static_cast<int32_t>(expected));
        }
    }
}

TEST(ColourMatrix, TablesHoldMultiplesAndSaturate) {
    const MatrixCoef k{16384, -3, 0, 7, 1, 2, 3, 4, 5};
    std::vector<int32_t> tables(9 * 256);
    FillMatrixTables(k, 8, tables.data(), 256);
    // Table n starts at n times the stride, and its entry v holds k[n] * v.
    EXPECT_EQ(tables[0 * 256 + 255], 255 * 16384);
    EXPECT_EQ(tables[1 * 256 + 200], -600);
    EXPECT_EQ(tables[3 * 256 + 10], 70);

    const MatrixCoef big{3 * 16384, 0, 0, 0, 0, 0, 0, 0, -3 * 16384};
    std::vector<int32_t> wide(9 * 65536);
    FillMatrixTables(big, 16, wide.data(), 65536);
    // 65535 * 49152 = 3221176320 exceeds int32_t, so the entry is clamped, not wrapped; here that
    // begins at sample 43691.
    EXPECT_EQ(wide[65535], std::numeric_limits<int32_t>::max());
    EXPECT_EQ(wide[8 * 65536 + 65535], std::numeric_limits<int32_t>::min());
    EXPECT_EQ(wide[1000], 1000 * 3 * 16384);
}

}  // namespace
}  // namespace zv
