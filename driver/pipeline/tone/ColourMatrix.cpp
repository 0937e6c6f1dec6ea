// ColourMatrix.cpp - the hue-saturation matrix, its product with the colour matrix, its tables.
#include "driver/pipeline/tone/ColourMatrix.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {

// Turns hue and saturation into a 3x3 matrix, multiplies it by the colour matrix into integer
// coefficients, and expands those into nine lookup tables that replace the multiplications per
// pixel. Hue 0 with saturation 128 gives s = 1, c = 1, n = 0 and so the identity; saturation 0
// leaves three equal rows of luminance weights.
Matrix3 HueSatMatrix(int32_t hue, int32_t saturation) {
    const double theta = hue * 3.141592653589793 / 180;
    const double s = saturation * 0.0078125;
    const double c = std::cos(theta);
    const double n = std::sin(theta);
    return {0.299 + s * 0.701 * c + s * 0.16774 * n,  0.587 - s * 0.587 * c + s * 0.329309 * n,
            0.114 - s * 0.114 * c - s * 0.497049 * n, 0.299 - s * 0.299 * c - s * 0.328113 * n,
            0.587 + s * 0.413 * c + s * 0.035467 * n, 0.114 - s * 0.114 * c + s * 0.292646 * n,
            0.299 - s * 0.299 * c + s * 1.249547 * n, 0.587 - s * 0.587 * c - s * 1.046339 * n,
            0.114 + s * 0.886 * c - s * 0.203207 * n};
}

MatrixCoef CombineColourMatrix(const Matrix3& h, const Matrix3& c) {
    MatrixCoef k{};
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < 3; ++i) {
            // Summed in this order so the truncated coefficients match the reference tables.
            const double sum = h[r * 3 + 1] * c[3 + i] + c[i] * h[r * 3] + h[r * 3 + 2] * c[6 + i];
            // The cast drops the fraction toward zero: 0.5 becomes 8192, and -0.00001 gives -0.16,
            // stored as 0.
            k[r * 3 + i] = static_cast<int32_t>(sum * 16384);
        }
    }
    return k;
}

void FillMatrixTables(const MatrixCoef& k, uint8_t bitDepth, int32_t* tables, size_t stride) {
    const int64_t entries = int64_t{1} << bitDepth;
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    for (int t = 0; t < 9; ++t) {
        int32_t* table = tables + t * stride;
        // The product is formed in 64 bits, so the clamp sees its true value: 65535 x 40000 =
        // 2621400000 is stored as 2147483647.
        for (int64_t v = 0; v < entries; ++v)
            table[v] = static_cast<int32_t>(std::clamp(v * k[t], lo, hi));
    }
}

}  // namespace zv
