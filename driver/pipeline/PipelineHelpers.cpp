// PipelineHelpers.cpp - Bayer pattern shifts, Gaussian kernels and the identity test.
#include "driver/pipeline/PipelineHelpers.h"

#include <cmath>

namespace zv {
namespace {

// Cell of each code at (row & 1, column & 1), with 0 red, 1 green, 2 blue.
constexpr uint8_t kPatternCells[4][2][2] = {
    {{1, 0}, {2, 1}}, {{0, 1}, {1, 2}}, {{2, 1}, {1, 0}}, {{1, 2}, {0, 1}}};

// Row n / 2 serves the odd sizes 1, 3, 5 and 7. Each row sums to 1, and unused places are zero.
constexpr double kBinomial[4][7] = {
    {1},
    {0.25, 0.5, 0.25},
    {0.0625, 0.25, 0.375, 0.25, 0.0625},
    {0.03125, 0.109375, 0.21875, 0.28125, 0.21875, 0.109375, 0.03125},
};

}  // namespace

// Only the parity of x and y matters. Code 0 moved by x = 1 has its columns swapped to {0, 1}, {1,
// 2}, which is code 1.
uint8_t ShiftBayerPattern(uint8_t code, int x, int y) {
    code &= 3;
    const int dr = y & 1, dc = x & 1;
    if (dr == 0 && dc == 0) return code;
    for (uint8_t other = 0; other < 4; ++other) {
        bool same = true;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                same = same && kPatternCells[other][r][c] == kPatternCells[code][r ^ dr][c ^ dc];
        if (same) return other;
    }
    // Not reached with the present table, which holds all four shifts of the pattern.
    return code;
}

void GetGaussianKernel(double* kernel, int n) {
    if (n <= 0) return;
    double sum = 0;
    if (n <= 7) {
        for (int i = 0; i < n; ++i)
            sum += kernel[i] = kBinomial[n / 2][i];
    } else {
        const double c = (n - 1) * 0.5;
        // For n = 9, c is 4 and sigma is 3 * 0.3 + 0.8 = 1.7.
        const double sigma = (c - 1) * 0.3 + 0.8;
        for (int i = 0; i < n; ++i)
            sum += kernel[i] = std::exp(-0.5 / (sigma * sigma) * (i - c) * (i - c));
    }
    // Scales the weights to sum to 1, so filtering keeps the overall brightness.
    for (int i = 0; i < n; ++i)
        kernel[i] /= sum;
}

bool IsIdentityMatrix(const double matrix[9]) {
    for (int i = 0; i < 9; ++i) {
        // Indices 0, 4 and 8 are the diagonal.
        const double identity = i % 4 == 0 ? 1 : 0;
        if (std::fabs(matrix[i] - identity) > 0x1p-23) return false;
    }
    return true;
}

// When `valid` is false the outputs stay untouched.
void LutToFloat4(bool valid, const uint64_t counts[256], float* out0, float* out1, float* out2, float* out3) {
    if (!valid) return;
    for (int i = 0; i < 256; ++i)
        out0[i] = out1[i] = out2[i] = out3[i] = static_cast<float>(counts[i]);
}

}  // namespace zv
