// ImageHistogram.cpp - counting the levels of a still image for the histogram pane.
#include "imaging/analysis/ImageHistogram.h"

#include <algorithm>
#include <cstddef>

#include "imaging/ops/DibAccess.h"
#include "imaging/ops/DibPixelWalk.h"

namespace {

constexpr int kByteBits = 8;
constexpr int kChannels = 3;

// A picture whose every pixel was grey keeps its red block alone.
void FoldGrey(ImageHistogram& h) {
    if (h.mono) h.counts.resize(size_t(1) << h.bits);
}

}  // namespace

ImageHistogram ComputeImageHistogram(const uint8_t* image) {
    ImageHistogram h;
    if (!image) return h;
    const BitmapInfoHeader& header = *DibHeader(image);
    const int bits = header.biBitCount;
    if (bits == 24 || bits == kByteBits) {
        h.bits = kByteBits;
        const size_t n = size_t(1) << kByteBits;
        h.counts.assign(kChannels * n, 0);
        h.mono = true;
        ForEachPixelColour(image, [&](int b, int g, int r) {
            if (r != g || g != b) h.mono = false;
            ++h.counts[size_t(r)];
            ++h.counts[n + size_t(g)];
            ++h.counts[2 * n + size_t(b)];
        });
        FoldGrey(h);
        return h;
    }
    if (!IsDeepColorDepth(bits)) return h;
    h.bits = bits / kChannels;
    const size_t n = size_t(1) << h.bits;
    const uint16_t top = uint16_t(n - 1);
    h.counts.assign(kChannels * n, 0);
    h.mono = true;
    const size_t stride = DibStride(header);
    for (uint32_t y = 0; y < DibHeight(header); ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(DibBits(image) + y * stride);
        for (int x = 0; x < header.biWidth; ++x) {
            const uint16_t* p = row + size_t(x) * kChannels;
            const uint16_t b = std::min(p[0], top), g = std::min(p[1], top), r = std::min(p[2], top);
            if (r != g || g != b) h.mono = false;
            ++h.counts[r];
            ++h.counts[n + g];
            ++h.counts[2 * n + b];
        }
    }
    FoldGrey(h);
    return h;
}
