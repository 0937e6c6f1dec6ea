// Software binning of one frame in place by a factor of 2 to 8 in both directions. The output is
// floor(W / f) and floor(H / f), each rounded down to an even number, written from the start of the
// buffer in packed rows; the right and bottom remainders are dropped and the bytes behind the output
// keep their contents.
#pragma once

#include <cstdint>

#include "driver/pipeline/RowSplit.h"

// Method bits of the software binning setting (its high four bits, unshifted); any other value averages.
enum SoftBinMethod : uint8_t {
    SOFTBIN_ADD = 0x00,          // sum clamped at the format's maximum
    SOFTBIN_ADD_NOCLAMP = 0x40,  // sum kept in the sample width
    SOFTBIN_AVERAGE = 0x80,      // sum / f^2, fraction dropped
};

// Binned size of one dimension: floor(size / factor) rounded down to even.
uint32_t SoftBinSize(uint32_t size, uint32_t factor);

// Raw mosaic formats (8- or 16-bit containers by the format's bits) and RGB888 are binned; other formats
// and factors outside 2 to 8 leave the buffer alone. A colour model keeps its Bayer phase: each output
// sample combines f x f input samples of its own colour. With a split, the output rows go out in waves whose
// writes all lie before the first input byte they read, so the result is the same as on one thread. With
// `simd` the 2 x 2 bins of RGB888 take vector rows where the processor has them, with the plain loop's bits.
void SoftwareBin(void* buffer, uint32_t width, uint32_t height, uint8_t factor, uint8_t method,
                 uint8_t pixelFormat, bool colour, const zv::RowSplit& split = {}, bool simd = false);

// The kernel families on their own. `bits` is read by SOFTBIN_ADD only.
void SoftwareBinRaw8(uint8_t* buffer, uint32_t width, uint32_t height, uint8_t factor, uint8_t method,
                     uint32_t bits, bool colour, const zv::RowSplit& split = {});
void SoftwareBinRaw16(uint16_t* buffer, uint32_t width, uint32_t height, uint8_t factor, uint8_t method,
                      uint32_t bits, bool colour, const zv::RowSplit& split = {});
void SoftwareBinRgb888(uint8_t* buffer, uint32_t width, uint32_t height, uint8_t factor, uint8_t method,
                       const zv::RowSplit& split = {}, bool simd = false);
