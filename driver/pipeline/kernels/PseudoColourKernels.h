// PseudoColourKernels.h - the pseudo-colour kernels of the output stage.
#pragma once

#include <cstdint>

// Pseudo-colour kernels of the output stage: every pixel of a 3- or 4-sample frame (rows padded as in
// FrameLayout.h) becomes the red, green and blue table entries at its index; a fourth sample stays.
namespace zv {

// Monochrome mode: the index is the blue sample (first in BGR order, third in RGB order). The 16-bit
// members take their largest index, since the tables hold one entry per value of the bit depth.
void PseudoMono8Bgr(int width, int height, uint8_t* frame, int comp, const uint8_t* red, const uint8_t* green,
                    const uint8_t* blue);
void PseudoMono8Rgb(int width, int height, uint8_t* frame, int comp, const uint8_t* red, const uint8_t* green,
                    const uint8_t* blue);
void PseudoMono16Bgr(int width, int height, uint16_t* frame, int comp, const uint16_t* red,
                     const uint16_t* green, const uint16_t* blue, uint32_t maxIndex);
void PseudoMono16Rgb(int width, int height, uint16_t* frame, int comp, const uint16_t* red,
                     const uint16_t* green, const uint16_t* blue, uint32_t maxIndex);

// Colour frames: the index is the luma through the weight tables, limited to 255 or to maxIndex.
void PseudoLuma8Bgr(int width, int height, uint8_t* frame, int comp, const uint8_t* red, const uint8_t* green,
                    const uint8_t* blue, const double* wR, const double* wG, const double* wB);
void PseudoLuma8Rgb(int width, int height, uint8_t* frame, int comp, const uint8_t* red, const uint8_t* green,
                    const uint8_t* blue, const double* wR, const double* wG, const double* wB);
void PseudoLuma16Bgr(int width, int height, uint16_t* frame, int comp, const uint16_t* red,
                     const uint16_t* green, const uint16_t* blue, const double* wR, const double* wG,
                     const double* wB, uint32_t maxIndex);
void PseudoLuma16Rgb(int width, int height, uint16_t* frame, int comp, const uint16_t* red,
                     const uint16_t* green, const uint16_t* blue, const double* wR, const double* wG,
                     const double* wB, uint32_t maxIndex);

}  // namespace zv
