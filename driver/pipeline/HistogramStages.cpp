// Histograms of the finished picture (display and full-depth) and the blinking AE-rectangle display.
#include <algorithm>
#include <mutex>
#include <vector>

#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/FrameStages.h"

namespace {

template <typename T>
uint32_t DisplayBin(T sample, uint8_t bitDepth) {
    const uint32_t bin = bitDepth <= 8 ? sample : static_cast<uint32_t>(sample) >> (bitDepth - 8);
    return std::min(bin, 255u);
}

}  // namespace

template <typename T>
void HistogramBand(Pipeline<T>& p, bool mono, int width, int rows, const T* band, uint32_t (*hist)[256]) {
    const size_t pitch = zv::RowPitch<T>(width, p.comp);
    const int red = p.bgr ? 2 : 0, blue = p.bgr ? 0 : 2;
    const bool lumaReady = !p.lumaCoef[0].empty();
    for (int y = 0; y < rows; ++y) {
        const T* px = band + pitch * y;
        for (int x = 0; x < width; ++x, px += p.comp) {
            if (mono || p.comp < 3) {
                ++hist[0][DisplayBin(px[0], p.bitDepth)];
                continue;
            }
            const T r = px[red], g = px[1], b = px[blue];
            const double luma = lumaReady ? p.lumaCoef[0][r] + p.lumaCoef[1][g] + p.lumaCoef[2][b]
                                          : 0.299 * r + 0.587 * g + 0.114 * b;
            ++hist[0][DisplayBin(static_cast<uint32_t>(luma), p.bitDepth)];
            ++hist[1][DisplayBin(r, p.bitDepth)];
            ++hist[2][DisplayBin(g, p.bitDepth)];
            ++hist[3][DisplayBin(b, p.bitDepth)];
        }
    }
}

template <typename T>
void HistogramPublish(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    const bool mono = p.comp < 3 || job.shape == FrameShape::Mono || p.settings.mono;
    std::lock_guard lock(p.histLock);
    for (int h = 0; h < 4; ++h) {
        const uint32_t* counts = p.histFrame[mono ? 0 : h];
        for (int i = 0; i < 256; ++i)
            p.histOut[h][i] = static_cast<float>(counts[i]);
    }
}

template <typename T>
void HistogramV2(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    // Read once: the program may remove the callback while a frame is counted.
    const auto callback = p.hist2Callback;
    void* const context = p.hist2Context;
    if (!callback || !job.picture) return;
    const uint32_t levels = 1u << p.bitDepth;
    const bool mono = p.comp < 3;
    std::vector<uint32_t> counts(mono ? levels : 3 * levels, 0);
    const size_t pitch = zv::RowPitch<T>(job.width, p.comp);
    const int red = p.bgr ? 2 : 0, blue = p.bgr ? 0 : 2;
    const uint32_t top = levels - 1;
    for (int y = 0; y < job.height; ++y) {
        const T* px = job.picture + pitch * y;
        for (int x = 0; x < job.width; ++x, px += p.comp) {
            if (mono) {
                ++counts[std::min<uint32_t>(px[0], top)];
                continue;
            }
            ++counts[std::min<uint32_t>(px[red], top)];
            ++counts[levels + std::min<uint32_t>(px[1], top)];
            ++counts[2 * levels + std::min<uint32_t>(px[blue], top)];
        }
    }
    callback(counts.data(), p.bitDepth | (mono ? 0x8000u : 0u), context);
}

template <typename T>
void AeRectDisplay(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    if (++p.aeRectBlink % 4 == 1 || !job.picture) return;
    const int left = std::max(p.aeRectPx[0], 0), top = std::max(p.aeRectPx[1], 0);
    const int right = std::min(p.aeRectPx[2], job.width), bottom = std::min(p.aeRectPx[3], job.height);
    const size_t pitch = zv::RowPitch<T>(job.width, p.comp);
    const int samples = std::min<int>(p.comp, 3);
    // Complements within the bit depth, so a 12-bit picture stays a 12-bit picture.
    const T full = static_cast<T>(zv::MaxSample<T>(sizeof(T) == 1 ? 8 : p.bitDepth));
    for (int y = top; y < bottom; ++y) {
        T* row = job.picture + pitch * (job.height - 1 - y);
        for (int x = left; x < right; ++x)
            for (int c = 0; c < samples; ++c) {
                T& v = row[x * p.comp + c];
                v = static_cast<T>(full - std::min(v, full));
            }
    }
}

#define INSTANTIATE_HISTOGRAM_STAGES(T)                                                       \
    template void HistogramBand<T>(Pipeline<T>&, bool, int, int, const T*, uint32_t(*)[256]); \
    template void HistogramPublish<T>(FrameJob<T>&);                                          \
    template void HistogramV2<T>(FrameJob<T>&);                                               \
    template void AeRectDisplay<T>(FrameJob<T>&);

INSTANTIATE_HISTOGRAM_STAGES(uint8_t)
INSTANTIATE_HISTOGRAM_STAGES(uint16_t)

#undef INSTANTIATE_HISTOGRAM_STAGES
