// ColourMatrix.h - hue and saturation as a matrix, combined with the camera's into integer tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zv {

using Matrix3 = std::array<double, 9>;      // row-major, rows = output red, green, blue
using MatrixCoef = std::array<int32_t, 9>;  // row-major, units of 1/16384

// Hue rotation about the luminance axis (hue in degrees) with the chroma scaled by saturation / 128.
Matrix3 HueSatMatrix(int32_t hue, int32_t saturation);

// K = trunc(16384 x H x C), C the camera's colour matrix.
MatrixCoef CombineColourMatrix(const Matrix3& hueSat, const Matrix3& colour);

// Nine multiplication tables, table (r, i) at tables + (3 r + i) x stride, entry v = v x K[r][i] for
// v below 2^bitDepth. Entries that would leave the signed 32-bit range saturate.
void FillMatrixTables(const MatrixCoef& k, uint8_t bitDepth, int32_t* tables, size_t stride);

}  // namespace zv
