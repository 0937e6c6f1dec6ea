// PipelineHelpers.h - small helpers of the pipeline and the camera object.
#pragma once

#include <cstdint>

// Small helpers of the pipeline and the camera object.
namespace zv {

// Bayer pattern code (0..3) of the cell at an origin moved by x columns and y rows: an odd x exchanges the
// cell's two columns, an odd y its two rows.
uint8_t ShiftBayerPattern(uint8_t code, int x, int y);

// Normalised 1-D Gaussian of n taps: binomial rows up to 7 taps, sigma from the size above.
void GetGaussianKernel(double* kernel, int n);

// Every element within 2^-23 of the identity's.
bool IsIdentityMatrix(const double matrix[9]);

// The histogram block a device appends after a frame: 256 counts copied into four float tables when the
// block is marked valid; nothing is written otherwise.
void LutToFloat4(bool valid, const uint64_t counts[256], float* out0, float* out1, float* out2, float* out3);

}  // namespace zv
