// FrameLayout.h - row geometry of the pipeline's pictures: padded row pitches.
#pragma once

#include <cstddef>
#include <cstdint>

// Row geometry of the pipeline's pictures: 8-bit rows are padded to a multiple of 4 bytes,
// 16-bit rows to an even number of samples (which is the same 4-byte alignment).
namespace zv {

inline size_t RowPitch8(int width, int samplesPerPixel) {
    return (static_cast<size_t>(width) * samplesPerPixel + 3) & ~size_t{3};
}

inline size_t RowPitch16(int width, int samplesPerPixel) {
    return (static_cast<size_t>(width) * samplesPerPixel + 1) & ~size_t{1};
}

// Row pitch in samples for either sample width.
template <typename T>
size_t RowPitch(int width, int samplesPerPixel) {
    return sizeof(T) == 1 ? RowPitch8(width, samplesPerPixel) : RowPitch16(width, samplesPerPixel);
}

// Largest sample value of a bit depth: 255 >> (8 - b) for 8-bit samples, 65535 >> (16 - b) for 16-bit.
template <typename T>
uint32_t MaxSample(int bitDepth) {
    if (sizeof(T) == 1) return bitDepth >= 8 ? 255u : 255u >> (8 - bitDepth);
    return bitDepth >= 16 ? 65535u : 65535u >> (16 - bitDepth);
}

}  // namespace zv
