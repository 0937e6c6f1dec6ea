// ScaleRows.h - the row passes of resizing a grey picture of 16-bit samples on vector registers.
#pragma once

#include <cstddef>
#include <cstdint>

// Four taps of a cubic resampler per output, read from four neighbouring samples.
constexpr int kCubicTaps = 4;

// The taps of a run of outputs: output x sums samples[first[x] + i] * weight[i][x] for i = 0..3, in that
// order, starting from 0.
struct CubicRowTaps {
    const int32_t* first;
    const float* weight[kCubicTaps];
};

// out[x] for x < n, each summed as CubicRowTaps says; every first[x] + 3 lies inside `samples`.
void WeighCubicRow(const float* samples, const CubicRowTaps& taps, float* out, size_t n);
// value[v] += row[v] * weight for v < n.
void AddWeighedRow(float* value, const float* row, float weight, size_t n);
// out[x] = the value rounded (half up) and limited to 0..maxValue, for x < n.
void StoreGrey16Row(const float* value, uint16_t* out, size_t n, float maxValue);
// out[x] = float(in[x]) for x < n.
void WidenGrey16Row(const uint16_t* in, float* out, size_t n);
