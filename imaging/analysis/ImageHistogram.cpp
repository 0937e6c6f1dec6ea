// ImageHistogram.cpp - counting the levels of a still image for the histogram pane.
#include "imaging/analysis/ImageHistogram.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "imaging/ops/DibAccess.h"
#include "imaging/ops/DibPixelWalk.h"
#include "imaging/ops/ImageBands.h"

namespace {

constexpr int kByteBits = 8;
constexpr int kChannels = 3;

// A picture whose every pixel was grey keeps its red block alone.
void FoldGrey(ImageHistogram& h) {
    if (h.mono) h.counts.resize(size_t(1) << h.bits);
}

// Counts every pixel of the image into h.counts (zeroed, kChannels blocks of n) and clears h.mono when one
// is not grey; each band counts into its own blocks, added up after. count(first, last, counts, mono)
// counts rows [first, last).
template <class Count>
void CountInBands(const BitmapInfoHeader& header, size_t n, ImageHistogram& h, Count&& count) {
    struct Part {
        std::vector<uint32_t> counts;
        bool mono = true;
    };
    std::vector<Part> parts(static_cast<size_t>(ImageBandCount()));
    const int rows = int(DibHeight(header));
    const int bands = ForImageBands(rows, int64_t(header.biWidth) * rows, [&](int band, int first, int last) {
        Part& mine = parts[size_t(band)];
        mine.counts.assign(kChannels * n, 0);
        count(first, last, mine.counts.data(), mine.mono);
    });
    h.counts.assign(kChannels * n, 0);
    h.mono = true;
    for (int band = 0; band < bands; ++band) {
        const Part& part = parts[size_t(band)];
        for (size_t i = 0; i < h.counts.size(); ++i)
            h.counts[i] += part.counts[i];
        h.mono = h.mono && part.mono;
    }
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
        CountInBands(header, n, h, [&](int first, int last, uint32_t* counts, bool& mono) {
            ForEachPixelColourInRows(image, uint32_t(first), uint32_t(last), [&](int b, int g, int r) {
                if (r != g || g != b) mono = false;
                ++counts[size_t(r)];
                ++counts[n + size_t(g)];
                ++counts[2 * n + size_t(b)];
            });
        });
        FoldGrey(h);
        return h;
    }
    if (!IsDeepColorDepth(bits)) return h;
    h.bits = bits / kChannels;
    const size_t n = size_t(1) << h.bits;
    const uint16_t top = uint16_t(n - 1);
    const size_t stride = DibStride(header);
    CountInBands(header, n, h, [&](int first, int last, uint32_t* counts, bool& mono) {
        for (int y = first; y < last; ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(DibBits(image) + size_t(y) * stride);
            for (int x = 0; x < header.biWidth; ++x) {
                const uint16_t* p = row + size_t(x) * kChannels;
                const uint16_t b = std::min(p[0], top), g = std::min(p[1], top), r = std::min(p[2], top);
                if (r != g || g != b) mono = false;
                ++counts[r];
                ++counts[n + g];
                ++counts[2 * n + b];
            }
        }
    });
    FoldGrey(h);
    return h;
}
