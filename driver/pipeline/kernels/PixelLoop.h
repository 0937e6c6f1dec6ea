// PixelLoop.h - pixel walks shared by the colour, pseudo-colour and orientation kernels.
#pragma once

#include <cstdint>

#include "driver/pipeline/FrameLayout.h"

// Pixel walks shared by the colour, pseudo-colour and orientation kernels.
namespace zv {

// Calls f(pixel) for every pixel of a frame with padded rows, row 0 first.
template <typename T, typename F>
void ForEachPixel(T* frame, int width, int height, int comp, F&& f) {
    const size_t pitch = RowPitch<T>(width, comp);
    for (int r = 0; r < height; ++r) {
        T* px = frame + r * pitch;
        for (int c = 0; c < width; ++c, px += comp)
            f(px);
    }
}

// Luma of a pixel through the weight tables: summed in the order red, green, blue, truncated.
inline uint32_t Luma(const double* wR, const double* wG, const double* wB, uint32_t r, uint32_t g,
                     uint32_t b) {
    return static_cast<uint32_t>(wR[r] + wG[g] + wB[b]);
}

// Sample positions of red and blue in a pixel of the given order.
template <bool Bgr>
struct Order {
    static constexpr int red = Bgr ? 2 : 0;
    static constexpr int blue = Bgr ? 0 : 2;
};

}  // namespace zv
