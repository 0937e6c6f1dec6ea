// DibConvolve.cpp - kernel convolution with normalisation, strength blend and bias.
#include "imaging/ops/filters/DibConvolve.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "imaging/ops/ImageBands.h"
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
    const ConvolveTaps row{kernel.weights, kernel.WeightSum(), kernel.bias};
    const int64_t weightSum = row.weightSum;
    const int xFirst = kernel.anchorX;
    const int xLast = frame->width - kernel.width + kernel.anchorX;
    const int yFirst = kernel.height - kernel.anchorY - 1;
    const int yLast = frame->height - kernel.anchorY - 1;
    const int channels = frame->channels;
    const size_t rowBytes = size_t(frame->width) * size_t(channels);
    const size_t from = size_t(xFirst) * size_t(channels);
    const size_t bytes = xLast >= xFirst ? size_t(xLast - xFirst + 1) * size_t(channels) : 0;
    const bool vector = FitsConvolveRow(row) && bytes >= kConvolveRowBytes;
    // Output row y from the rows as they were before the pass, row sy at before(sy); `at` is scratch.
    const auto makeRow = [&](int y, const auto& before, std::vector<const uint8_t*>& at) {
        // at[t] points at the first sample of the run as tap t sees it.
        for (size_t t = 0; t < taps; ++t)
            at[t] = before(y + kernel.taps[t].dy) + ptrdiff_t(from) +
                    ptrdiff_t(kernel.taps[t].dx) * ptrdiff_t(channels);
        const uint8_t* in = before(y) + from;
        uint8_t* out = frame->Row(y) + from;
        if (vector) {
            ConvolveRow(row, at.data(), in, out, bytes, strength);
            return;
        }
        for (size_t i = 0; i < bytes; ++i) {
            int64_t sum = 0;
            for (size_t t = 0; t < taps; ++t)
                sum += int64_t(kernel.weights[t]) * at[t][i];
            if (weightSum != 0) sum /= weightSum;
            const int64_t input = in[i];
            if (strength != kFullStrength) sum = input + strength * (sum - input) / kFullStrength;
            out[i] = uint8_t(std::clamp<int64_t>(sum + kernel.bias, 0, 255));
        }
    };
    if (yLast < yFirst) return true;
    // A large image is worked in bands from a copy of each pass's input.
    const int64_t pixels = int64_t(frame->width) * frame->height;
    if (pixels >= kImageBandMinPixels && ImageBandCount() > 1) {
        const std::unique_ptr<uint8_t[]> copy = NewFrameCopy(*frame);
        if (copy) {
            const auto copied = [&](int sy) { return copy.get() + frame->stride * size_t(sy); };
            for (int pass = 0; pass < passes; ++pass) {
                CopyFrameInBands(*frame, copy.get());
                ForImageBands(yLast - yFirst + 1, pixels, [&](int, int first, int last) {
                    std::vector<const uint8_t*> at(taps);
                    for (int y = yFirst + first; y < yFirst + last; ++y)
                        makeRow(y, copied, at);
                });
            }
            return true;
        }
    }
    // Otherwise rows are written in place, upwards; a ring keeps each row as it was until the last row
    // reading it through a tap has been made.
    int lowDy = 0;
    int highDy = 0;
    for (const KernelTap tap : kernel.taps) {
        lowDy = std::min(lowDy, tap.dy);
        highDy = std::max(highDy, tap.dy);
    }
    const int ring = highDy - lowDy + 1;
    std::vector<uint8_t> kept;
    std::vector<const uint8_t*> at(taps);
    try {
        kept.resize(size_t(ring) * rowBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto keptRow = [&](int sy) { return kept.data() + size_t(sy % ring) * rowBytes; };
    for (int pass = 0; pass < passes; ++pass) {
        int ready = 0;
        for (int y = yFirst; y <= yLast; ++y) {
            for (; ready <= y + highDy; ++ready)
                std::memcpy(keptRow(ready), frame->Row(ready), rowBytes);
            makeRow(y, keptRow, at);
        }
    }
    return true;
}
