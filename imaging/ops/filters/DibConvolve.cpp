// DibConvolve.cpp - kernel convolution with normalisation, strength blend and bias.
#include "imaging/ops/filters/DibConvolve.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "imaging/ops/filters/ConvolveRow.h"
#include "imaging/ops/filters/FilterFrame.h"

namespace {

constexpr int kFullStrength = 10;  // strength counts tenths of the filtered result

}  // namespace

bool DibConvolve(uint8_t* image, const KernelEntry& kernel, int passes, int strength) {
    const auto frame = FilterFrameOf(image);
    if (!frame) return false;
    if (passes <= 0) return true;
    const size_t taps = kernel.taps.size();
    ConvolveTaps row{{}, kernel.weights, kernel.WeightSum(), kernel.bias};
    row.offsets.resize(taps);
    std::vector<ptrdiff_t>& offsets = row.offsets;
    for (size_t t = 0; t < taps; ++t)
        offsets[t] =
            ptrdiff_t(kernel.taps[t].dy) * ptrdiff_t(frame->stride) + kernel.taps[t].dx * frame->channels;
    const int64_t weightSum = row.weightSum;
    const int xFirst = kernel.anchorX;
    const int xLast = frame->width - kernel.width + kernel.anchorX;
    const int yFirst = kernel.height - kernel.anchorY - 1;
    const int yLast = frame->height - kernel.anchorY - 1;
    // Each pass reads a copy and writes the image's own rows, whose border band it leaves alone.
    std::vector<uint8_t> source;
    try {
        source = frame->Copy();
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int channels = frame->channels;
    const size_t from = size_t(xFirst) * size_t(channels);
    const size_t bytes = xLast >= xFirst ? size_t(xLast - xFirst + 1) * size_t(channels) : 0;
    const bool vector = FitsConvolveRow(row) && bytes >= kConvolveRowBytes;
    for (int pass = 0; pass < passes; ++pass) {
        if (pass > 0) std::memcpy(source.data(), frame->rows, source.size());
        for (int y = yFirst; y <= yLast; ++y) {
            const uint8_t* in = source.data() + frame->stride * size_t(y);
            uint8_t* out = frame->Row(y);
            if (vector) {
                ConvolveRow(row, in + from, out + from, bytes, strength);
                continue;
            }
            for (int x = xFirst; x <= xLast; ++x) {
                for (int c = 0; c < channels; ++c) {
                    const size_t at = size_t(x) * size_t(channels) + size_t(c);
                    int64_t sum = 0;
                    for (size_t t = 0; t < taps; ++t)
                        sum += int64_t(kernel.weights[t]) * in[ptrdiff_t(at) + offsets[t]];
                    if (weightSum != 0) sum /= weightSum;
                    const int64_t input = in[at];
                    if (strength != kFullStrength) sum = input + strength * (sum - input) / kFullStrength;
                    out[at] = uint8_t(std::clamp<int64_t>(sum + kernel.bias, 0, 255));
                }
            }
        }
    }
    return true;
}
