// ConvolveRow.h - kernel convolution of a run of bytes on vector registers, for kernels small enough.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/ops/filters/KernelEntry.h"

// A kernel's weights as the vector row takes them, one per tap.
struct ConvolveTaps {
    std::vector<int32_t> weights;
    int64_t weightSum = 0;
    int32_t bias = 0;
};

// Whether ConvolveRow gives the exact result for the kernel: weights of 16 bits, and every sum of
// weighted samples, the weight sum and the bias small enough for single-precision arithmetic.
bool FitsConvolveRow(const ConvolveTaps& taps);
// The smallest run ConvolveRow takes.
constexpr size_t kConvolveRowBytes = 16;
// out[i] for i < n: the weighted sum of at[t][i] over the taps t, divided by the weight sum (towards
// zero, when it is not 0), blended with in[i] by strength tenths (10: the sum alone), plus the bias,
// limited to 0..255. n is at least kConvolveRowBytes.
void ConvolveRow(const ConvolveTaps& taps, const uint8_t* const* at, const uint8_t* in, uint8_t* out,
                 size_t n, int strength);
