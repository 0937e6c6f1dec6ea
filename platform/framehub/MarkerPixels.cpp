// MarkerPixels - the engine's grey, negative and flips of a picture's pixels.
#include "platform/framehub/MarkerPixels.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int kMostBytesPerPixel = 4;
constexpr int kColourSamples = 3;
constexpr int kFlipLeftRight = 1, kFlipTopBottom = 2;
// Grey level of blue, green and red in thousandths (the luma weights).
constexpr int kBlueWeight = 114, kGreenWeight = 587, kRedWeight = 299, kWeightSum = 1000;
constexpr uint8_t kWhite = 255;

bool Usable(const uint8_t* pixels, int width, int height, int bytesPerPixel) {
    return pixels && width > 0 && height > 0 && bytesPerPixel >= 1 && bytesPerPixel <= kMostBytesPerPixel;
}

size_t Stride(int width, int bytesPerPixel) {
    return (size_t(width) * size_t(bytesPerPixel) + 3) & ~size_t(3);
}

}  // namespace

void marker_grey(uint8_t* pixels, int width, int height, int bytesPerPixel) {
    if (!Usable(pixels, width, height, bytesPerPixel) || bytesPerPixel < kColourSamples) return;
    const size_t stride = Stride(width, bytesPerPixel);
    for (int y = 0; y < height; ++y) {
        uint8_t* p = pixels + stride * size_t(y);
        for (int x = 0; x < width; ++x, p += bytesPerPixel) {
            const int sum = p[0] * kBlueWeight + p[1] * kGreenWeight + p[2] * kRedWeight;
            const auto grey = uint8_t((sum + kWeightSum / 2) / kWeightSum);
            p[0] = p[1] = p[2] = grey;
        }
    }
}

void marker_negative(uint8_t* pixels, int width, int height, int bytesPerPixel) {
    if (!Usable(pixels, width, height, bytesPerPixel)) return;
    const size_t stride = Stride(width, bytesPerPixel);
    const int samples = std::min(bytesPerPixel, kColourSamples);
    for (int y = 0; y < height; ++y) {
        uint8_t* p = pixels + stride * size_t(y);
        for (int x = 0; x < width; ++x, p += bytesPerPixel)
            for (int s = 0; s < samples; ++s)
                p[s] = uint8_t(kWhite - p[s]);
    }
}

void marker_flip(uint8_t* pixels, int width, int height, int bytesPerPixel, int mode) {
    if (!Usable(pixels, width, height, bytesPerPixel)) return;
    const size_t stride = Stride(width, bytesPerPixel);
    const size_t bpp = size_t(bytesPerPixel);
    if (mode == kFlipLeftRight) {
        for (int y = 0; y < height; ++y) {
            uint8_t* row = pixels + stride * size_t(y);
            for (int left = 0, right = width - 1; left < right; ++left, --right)
                std::swap_ranges(row + bpp * size_t(left), row + bpp * size_t(left + 1),
                                 row + bpp * size_t(right));
        }
    } else if (mode == kFlipTopBottom) {
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(pixels + stride * size_t(top), pixels + stride * size_t(top) + stride,
                             pixels + stride * size_t(bottom));
    }
}
