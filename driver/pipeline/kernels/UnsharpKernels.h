// UnsharpKernels.h - the unsharp mask of finished frames.
#pragma once

#include <cstdint>

// Unsharp mask of finished frames (1, 3 or 4 samples per pixel, rows padded as in FrameLayout.h): a
// separable Gaussian blur of the unsharpened copy, then every sample pushed away from its blurred value.
namespace zv {

// Gaussian blur of the first `channels` samples of each pixel (1 or 3) with a kernel of `size` taps: a
// horizontal pass into `inter`, a vertical one into `dst`, the kernel cut at the frame edges and
// renormalised, each result rounded half up.
void GaussianBlur8(const uint8_t* src, uint8_t* dst, uint8_t* inter, int comp, int channels, int width,
                   int height, int size);
void GaussianBlur16(const uint16_t* src, uint16_t* dst, uint16_t* inter, int comp, int channels, int width,
                    int height, int size);

// out = o + ((amount x (o - b)) >> 7) for the first `channels` samples, where o - b is not 0 and, with a
// threshold, |o - b| exceeds it; else o. Clamped to 0..maxValue (2^bits - 1). With `simd`, frames whose
// every sample is masked (channels = comp) take the vector run kernel where the processor has one; it
// gives the same bits.
void UsmMask8(const uint8_t* copy, const uint8_t* blurred, uint8_t* frame, int comp, int channels, int width,
              int height, int amount, int threshold, uint32_t maxValue, bool simd);
void UsmMask16(const uint16_t* copy, const uint16_t* blurred, uint16_t* frame, int comp, int channels,
               int width, int height, int amount, int threshold, uint32_t maxValue, bool simd);

}  // namespace zv
