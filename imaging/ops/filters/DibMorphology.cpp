// DibMorphology.cpp - flat erosion and dilation with skipped border taps, and the morphology dispatcher.
#include "imaging/ops/filters/DibMorphology.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "imaging/ops/ImageBands.h"
#include "imaging/ops/filters/BuiltinKernels.h"
#include "imaging/ops/filters/DibConvolve.h"
#include "imaging/ops/filters/DibMorphGrey.h"
#include "imaging/ops/filters/FilterFrame.h"
#include "imaging/ops/filters/RowExtremes.h"

namespace {

// A horizontal run of taps in one row of the element: dx from `first` to `first + length - 1`.
struct TapRun {
    int dy, first, length;
};

// The element's taps as horizontal runs, each tap once.
std::vector<TapRun> RunsOf(const KernelEntry& element) {
    std::vector<KernelTap> taps = element.taps;
    std::sort(taps.begin(), taps.end(),
              [](KernelTap a, KernelTap b) { return a.dy != b.dy ? a.dy < b.dy : a.dx < b.dx; });
    taps.erase(std::unique(taps.begin(), taps.end()), taps.end());
    std::vector<TapRun> runs;
    for (const KernelTap tap : taps) {
        if (!runs.empty() && runs.back().dy == tap.dy && runs.back().first + runs.back().length == tap.dx)
            ++runs.back().length;
        else
            runs.push_back({tap.dy, tap.dx, 1});
    }
    return runs;
}

// One extreme over the taps (minimum for erosion); the pixel keeps its value when the extreme is
// the neutral level (255 for erosion, 0 for dilation). Rows are padded with the neutral level, which
// never wins, so taps outside the picture count as skipped; each run's extreme comes from a sliding
// extreme of its length over whole rows, on vector registers.
template <bool kErode>
bool Flat(uint8_t* image, const KernelEntry& element, int passes) {
    const auto frame = FilterFrameOf(image);
    if (!frame) return false;
    if (passes <= 0) return true;
    constexpr uint8_t kNeutral = kErode ? 255 : 0;
    const auto pick = kErode ? MinInto : MaxInto;
    const auto pickOf = kErode ? MinOf : MaxOf;
    const std::vector<TapRun> runs = RunsOf(element);
    int reach = 0;
    std::vector<int> lengths;
    for (const TapRun& run : runs) {
        reach = std::max({reach, std::abs(run.first), std::abs(run.first + run.length - 1)});
        if (std::find(lengths.begin(), lengths.end(), run.length) == lengths.end())
            lengths.push_back(run.length);
    }
    // Shorter lengths first, so that a longer one can come from two overlapping shorter ones.
    std::sort(lengths.begin(), lengths.end());
    int lowDy = 0;
    int highDy = 0;
    for (const TapRun& run : runs) {
        lowDy = std::min(lowDy, run.dy);
        highDy = std::max(highDy, run.dy);
    }
    const size_t ring = size_t(highDy - lowDy + 1);
    const size_t ch = size_t(frame->channels);
    const size_t rowBytes = size_t(frame->width) * ch;
    const size_t pad = size_t(reach) * ch;
    const size_t padded = rowBytes + 2 * pad;
    // Makes rows [first, last) of a pass upwards, reading row sy at before(sy) as it was before the pass:
    // each row's sliding extremes are made once and kept in a ring as long as a later row reads them.
    const auto makeRows = [&](int first, int last, const auto& before) {
        std::vector<uint8_t> source;
        std::vector<uint8_t> sliding;
        std::vector<uint8_t> result;
        try {
            source.assign(padded, kNeutral);
            sliding.assign(lengths.size() * ring * padded, kNeutral);
            result.resize(rowBytes);
        } catch (const std::bad_alloc&) {
            return false;
        }
        // Row sy's sliding extreme over lengths[k] pixels: at byte i, the extreme of i, i + ch, ...
        const auto plane = [&](size_t k, int sy) {
            return sliding.data() + (k * ring + size_t(sy) % ring) * padded;
        };
        int ready = std::max(0, first + lowDy);
        for (int y = first; y < last; ++y) {
            for (; ready < frame->height && ready <= y + highDy; ++ready) {
                std::memcpy(source.data() + pad, before(ready), rowBytes);
                for (size_t k = 0; k < lengths.size(); ++k) {
                    const size_t length = size_t(lengths[k]);
                    uint8_t* out = plane(k, ready);
                    // From two overlapping extremes of the next shorter length, when it is at least half as
                    // long.
                    if (k > 0 && 2 * size_t(lengths[k - 1]) >= length) {
                        const size_t shorter = size_t(lengths[k - 1]);
                        const uint8_t* made = plane(k - 1, ready);
                        pickOf(out, made, made + (length - shorter) * ch, padded - (length - 1) * ch);
                        continue;
                    }
                    if (length == 1) {
                        std::memcpy(out, source.data(), padded);
                        continue;
                    }
                    // Else over 2, 4, ... pixels, each from two of the one before, the first from the row
                    // itself; the length from two overlapping ones of the largest such width.
                    pickOf(out, source.data(), source.data() + ch, padded - ch);
                    size_t width = 2;
                    for (; 2 * width <= length; width *= 2)
                        pick(out, out + width * ch, padded - (2 * width - 1) * ch);
                    if (width < length) pick(out, out + (length - width) * ch, padded - (length - 1) * ch);
                }
            }
            // The runs' extremes, the first two combined straight into the result.
            const uint8_t* first = nullptr;
            int taken = 0;
            for (const TapRun& run : runs) {
                const int sy = y + run.dy;
                if (sy < 0 || sy >= frame->height) continue;
                const size_t k =
                    size_t(std::find(lengths.begin(), lengths.end(), run.length) - lengths.begin());
                const uint8_t* in = plane(k, sy) + ptrdiff_t(pad) + ptrdiff_t(run.first) * ptrdiff_t(ch);
                if (taken == 0)
                    first = in;
                else if (taken == 1)
                    pickOf(result.data(), first, in, rowBytes);
                else
                    pick(result.data(), in, rowBytes);
                ++taken;
            }
            if (taken == 1) std::memcpy(result.data(), first, rowBytes);
            if (taken > 0) CopyUnless(frame->Row(y), result.data(), kNeutral, rowBytes);
        }
        return true;
    };
    // A large image is worked in bands, each pass from a copy of its input; otherwise in place, every row
    // read before it is overwritten.
    const int64_t pixels = int64_t(frame->width) * frame->height;
    std::unique_ptr<uint8_t[]> copy;
    if (pixels >= kImageBandMinPixels && ImageBandCount() > 1) copy = NewFrameCopy(*frame);
    const auto inPlace = [&](int sy) { return frame->Row(sy); };
    const auto copied = [&](int sy) { return copy.get() + frame->stride * size_t(sy); };
    for (int pass = 0; pass < passes; ++pass) {
        if (!copy) {
            if (!makeRows(0, frame->height, inPlace)) return false;
            continue;
        }
        CopyFrameInBands(*frame, copy.get());
        std::atomic<bool> made{true};
        ForImageBands(frame->height, pixels, [&](int, int first, int last) {
            if (!makeRows(first, last, copied)) made = false;
        });
        if (!made) return false;
    }
    return true;
}

}  // namespace

bool DibErode(uint8_t* image, const KernelEntry& element, int passes) {
    return Flat<true>(image, element, passes);
}

bool DibDilate(uint8_t* image, const KernelEntry& element, int passes) {
    return Flat<false>(image, element, passes);
}

bool DibOpen(uint8_t* image, const KernelEntry& element, int passes) {
    return DibErode(image, element, passes) && DibDilate(image, element, passes);
}

bool DibClose(uint8_t* image, const KernelEntry& element, int passes) {
    return DibDilate(image, element, passes) && DibErode(image, element, passes);
}

bool DibMorphology(uint8_t* image, int bitCount, int passes, int strength, int shape, int size, int operation,
                   int threshold) {
    if (bitCount != 8 && bitCount != 24) return false;
    const KernelEntry* element = FlatElement(shape);
    if (!element || size < 0 || size >= kKernelSizeCodes) return false;
    if (bitCount == 24 && operation >= kFirstGreyOnlyOperation) return false;
    switch (operation) {
        case kMorphErode:
            return DibErode(image, *element, passes);
        case kMorphDilate:
            return DibDilate(image, *element, passes);
        case kMorphOpen:
            return DibOpen(image, *element, passes);
        case kMorphClose:
            return DibClose(image, *element, passes);
        case kMorphTophat:
            return DibConvolve(image, *BuiltinKernel(KernelFamily::Tophat, size), passes, strength);
        case kMorphWell:
            return DibConvolve(image, *BuiltinKernel(KernelFamily::Well, size), passes, strength);
        case kMorphGradient:
            return DibMorphGradient(image, *GradientSquare(size));
        case kMorphDistance:
            return DibDistanceMap(image, threshold);
        case kMorphThinning:
            return DibThin(image, threshold);
        case kMorphNothing:
            return true;
        default:
            return false;
    }
}
