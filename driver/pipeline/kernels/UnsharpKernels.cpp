// Own Gaussian blur and the per-sample unsharp mask.
#include "driver/pipeline/kernels/UnsharpKernels.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/PipelineHelpers.h"
#include "driver/pipeline/kernels/SimdKernels.h"

namespace {

// One 1-D pass: along rows (step = comp samples) or along columns (step = one padded row).
template <typename T>
void BlurPassUsm(const T* src, T* dst, int comp, int channels, int width, int height, const double* kernel,
                 int half, bool alongRows) {
    // Neighbours are read from src after earlier results are written, so dst must be a different
    // buffer.
    const size_t pitch = zv::RowPitch<T>(width, comp);
    const int length = alongRows ? width : height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int pos = alongRows ? x : y;
            const int from = std::max(pos - half, 0);
            const int to = std::min(pos + half, length - 1);
            for (int c = 0; c < channels; ++c) {
                double sum = 0;
                double weight = 0;
                for (int k = from; k <= to; ++k) {
                    const size_t at = alongRows ? y * pitch + static_cast<size_t>(k) * comp + c
                                                : k * pitch + static_cast<size_t>(x) * comp + c;
                    // The kernel's centre sits at index half. At pos 0 with half 2, k runs from 0
                    // to 2 and takes weights 2 to 4.
                    const double w = kernel[k - pos + half];
                    sum += w * src[at];
                    weight += w;
                }
                // Dividing by the weights actually used keeps edges from darkening. With weights
                // 1, 2, 1 and samples 10, 40 at the left edge, (20 + 40) / 3 + 0.5 is cut to 20.
                dst[y * pitch + static_cast<size_t>(x) * comp + c] = static_cast<T>(sum / weight + 0.5);
            }
        }
    }
}

// The size must be odd, because the passes read up to kernel index 2 x half, which is the last tap
// only then. Samples beyond the first `channels` of a pixel are not written in either buffer.
template <typename T>
void GaussianBlurT(const T* src, T* dst, T* inter, int comp, int channels, int width, int height, int size) {
    std::vector<double> kernel(static_cast<size_t>(size));
    zv::GetGaussianKernel(kernel.data(), size);
    const int half = size / 2;
    // The first pass has finished with src before the second writes dst, so only inter needs
    // storage of its own.
    BlurPassUsm(src, inter, comp, channels, width, height, kernel.data(), half, true);
    BlurPassUsm(inter, dst, comp, channels, width, height, kernel.data(), half, false);
}

template <typename T>
void UsmMaskT(const T* copy, const T* blurred, T* frame, int comp, int channels, int width, int height,
              int amount, int threshold, uint32_t maxValue, bool simd) {
    const size_t pitch = zv::RowPitch<T>(width, comp);
    // When comp exceeds channels, a run would also mask the extra sample, so those frames take the
    // per-pixel loop below.
    if (comp == channels) {
        // Every sample of a row is masked: the row is one run for the run kernels, vector ones included.
        const size_t run = static_cast<size_t>(width) * comp;
        for (int y = 0; y < height; ++y) {
            const size_t at = y * pitch;
            if constexpr (sizeof(T) == 1) {
                zv::UnsharpMask8(copy + at, blurred + at, frame + at, run, amount, threshold, simd);
            } else {
                // The run kernel wants the depth in bits: a maxValue of 4095 gives 12.
                zv::UnsharpMask16(copy + at, blurred + at, frame + at, run, amount, threshold,
                                  std::bit_width(maxValue), simd);
            }
        }
        return;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = y * pitch + static_cast<size_t>(x) * comp;
            for (int c = 0; c < channels; ++c) {
                const int o = copy[at + c];
                const int d = o - blurred[at + c];
                int v = o;
                // With amount 64, a sample of 100 over a blur of 80 gives 100 + (1280 >> 7) = 110.
                // Negative products round down: a difference of -3 gives -192 >> 7 = -2. Samples
                // within the threshold are still written, with their value from copy.
                if (d != 0 && (threshold == 0 || std::abs(d) > threshold)) v = o + ((amount * d) >> 7);
                // Clamping has to come before the cast, which would wrap a negative or too large
                // result.
                frame[at + c] = static_cast<T>(std::clamp(v, 0, static_cast<int>(maxValue)));
            }
        }
    }
}

}  // namespace

namespace zv {

void GaussianBlur8(const uint8_t* src, uint8_t* dst, uint8_t* inter, int comp, int channels, int width,
                   int height, int size) {
    GaussianBlurT(src, dst, inter, comp, channels, width, height, size);
}

void GaussianBlur16(const uint16_t* src, uint16_t* dst, uint16_t* inter, int comp, int channels, int width,
                    int height, int size) {
    GaussianBlurT(src, dst, inter, comp, channels, width, height, size);
}

// The limit maxValue acts only in the per-pixel loop here, since the 8-bit run kernel is not given
// it.
void UsmMask8(const uint8_t* copy, const uint8_t* blurred, uint8_t* frame, int comp, int channels, int width,
              int height, int amount, int threshold, uint32_t maxValue, bool simd) {
    UsmMaskT(copy, blurred, frame, comp, channels, width, height, amount, threshold, maxValue, simd);
}

void UsmMask16(const uint16_t* copy, const uint16_t* blurred, uint16_t* frame, int comp, int channels,
               int width, int height, int amount, int threshold, uint32_t maxValue, bool simd) {
    UsmMaskT(copy, blurred, frame, comp, channels, width, height, amount, threshold, maxValue, simd);
}

}  // namespace zv
