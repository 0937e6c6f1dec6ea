// PseudoColourKernels.cpp - paints every pixel from the pseudo-colour tables.
#include "driver/pipeline/kernels/PseudoColourKernels.h"

#include <algorithm>

#include "driver/pipeline/kernels/PixelLoop.h"

namespace zv {
namespace {

// Recolours a frame in place by turning each pixel into a table index and writing the three table
// entries found there. The exported functions fix sample type, sample order and index limit, then
// call one of two templates: one takes the index from the blue sample, the other from a weighted
// sum. Both walk the frame with ForEachPixel and finish in this function, which does no range
// check of its own. The index must therefore be limited before the call, and a fourth sample is
// left as it was.
template <typename T, bool Bgr>
void Paint(T* px, uint32_t index, const T* red, const T* green, const T* blue) {
    px[Order<Bgr>::red] = red[index];
    px[1] = green[index];
    px[Order<Bgr>::blue] = blue[index];
}

// Red and green of the input play no part in the index. The limit guards the tables against
// samples above the bit depth: with maxIndex 1023, a sample of 1500 paints entry 1023.
template <typename T, bool Bgr>
void PseudoMonoT(int width, int height, T* frame, int comp, const T* red, const T* green, const T* blue,
                 uint32_t maxIndex) {
    ForEachPixel(frame, width, height, comp, [&](T* px) {
        // The index is passed by value and so is fixed before Paint overwrites the blue sample it
        // came from.
        Paint<T, Bgr>(px, std::min<uint32_t>(px[Order<Bgr>::blue], maxIndex), red, green, blue);
    });
}

template <typename T, bool Bgr>
void PseudoLumaT(int width, int height, T* frame, int comp, const T* red, const T* green, const T* blue,
                 const double* wR, const double* wG, const double* wB, uint32_t maxIndex) {
    ForEachPixel(frame, width, height, comp, [&](T* px) {
        // The raw samples index the weight tables before any limit applies, so those tables need
        // an entry for every sample value that occurs. The sum is truncated: 76.2 + 149.6 + 29.0 =
        // 254.8 gives 254.
        const uint32_t y = Luma(wR, wG, wB, px[Order<Bgr>::red], px[1], px[Order<Bgr>::blue]);
        Paint<T, Bgr>(px, std::min(y, maxIndex), red, green, blue);
    });
}

}  // namespace

void PseudoMono8Bgr(int width, int height, uint8_t* frame, int comp, const uint8_t* red, const uint8_t* green,
                    const uint8_t* blue) {
    // An 8-bit sample cannot pass 255, so the limit changes nothing here, but each table needs 256
    // entries.
    PseudoMonoT<uint8_t, true>(width, height, frame, comp, red, green, blue, 255);
}

void PseudoMono8Rgb(int width, int height, uint8_t* frame, int comp, const uint8_t* red, const uint8_t* green,
                    const uint8_t* blue) {
    PseudoMonoT<uint8_t, false>(width, height, frame, comp, red, green, blue, 255);
}

void PseudoMono16Bgr(int width, int height, uint16_t* frame, int comp, const uint16_t* red,
                     const uint16_t* green, const uint16_t* blue, uint32_t maxIndex) {
    // Each colour table must hold maxIndex + 1 entries.
    PseudoMonoT<uint16_t, true>(width, height, frame, comp, red, green, blue, maxIndex);
}

void PseudoMono16Rgb(int width, int height, uint16_t* frame, int comp, const uint16_t* red,
                     const uint16_t* green, const uint16_t* blue, uint32_t maxIndex) {
    PseudoMonoT<uint16_t, false>(width, height, frame, comp, red, green, blue, maxIndex);
}

void PseudoLuma8Bgr(int width, int height, uint8_t* frame, int comp, const uint8_t* red, const uint8_t* green,
                    const uint8_t* blue, const double* wR, const double* wG, const double* wB) {
    // Here the limit can matter, since a sum of three weights may exceed 255 even though each
    // sample cannot.
    PseudoLumaT<uint8_t, true>(width, height, frame, comp, red, green, blue, wR, wG, wB, 255);
}

void PseudoLuma8Rgb(int width, int height, uint8_t* frame, int comp, const uint8_t* red, const uint8_t* green,
                    const uint8_t* blue, const double* wR, const double* wG, const double* wB) {
    PseudoLumaT<uint8_t, false>(width, height, frame, comp, red, green, blue, wR, wG, wB, 255);
}

void PseudoLuma16Bgr(int width, int height, uint16_t* frame, int comp, const uint16_t* red,
                     const uint16_t* green, const uint16_t* blue, const double* wR, const double* wG,
                     const double* wB, uint32_t maxIndex) {
    // maxIndex limits the finished sum and not the three samples that look up the weights.
    PseudoLumaT<uint16_t, true>(width, height, frame, comp, red, green, blue, wR, wG, wB, maxIndex);
}

void PseudoLuma16Rgb(int width, int height, uint16_t* frame, int comp, const uint16_t* red,
                     const uint16_t* green, const uint16_t* blue, const double* wR, const double* wG,
                     const double* wB, uint32_t maxIndex) {
    PseudoLumaT<uint16_t, false>(width, height, frame, comp, red, green, blue, wR, wG, wB, maxIndex);
}

}  // namespace zv
