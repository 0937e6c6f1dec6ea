// BinRows.h - vector rows of the 2 x 2 software binning of RGB24 frames.
#pragma once

#include <cstdint>

namespace zv {

// How a bin's four samples become one: the sum clamped at 255, the sum's low byte, or the sum / 4.
enum class BinCombine : uint8_t { Clamp, Wrap, Average };

// One output row of 2 x 2 RGB24 binning from the input rows `top` and `bottom`: output pixel k combines
// input pixels 2k and 2k + 1 of both rows, channel by channel. Works from the left in blocks of 8 output
// pixels and returns how many it wrote (a multiple of 8, at most `outWidth`); the caller finishes the row.
// Each block reads its input before it writes, so `out` may be `top` itself or lie before it (in place).
uint32_t Bin2Rgb24RowSsse3(const uint8_t* top, const uint8_t* bottom, uint8_t* out, uint32_t outWidth,
                           BinCombine combine);

// The same row in steps of 16 output pixels (a multiple of 16 written); needs AVX2.
uint32_t Bin2Rgb24RowAvx2(const uint8_t* top, const uint8_t* bottom, uint8_t* out, uint32_t outWidth,
                          BinCombine combine);

}  // namespace zv
