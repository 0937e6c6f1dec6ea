// DibConvolve.h - the one convolution engine of the bitmap filters.
#pragma once

#include <cstdint>

#include "imaging/ops/filters/KernelEntry.h"

// Filters an 8- or 24-bit image in place with the kernel, `passes` times: each output sample is the
// weighted sum over the taps divided by the weight sum (when not 0), blended with the input by
// `strength` tenths, plus the kernel's bias, clamped to 0..255. Pixels within the kernel's reach of
// the border keep their values. Passes of 0 or less change nothing. False for a null image, another
// depth, or a failed allocation.
bool DibConvolve(uint8_t* image, const KernelEntry& kernel, int passes, int strength);
