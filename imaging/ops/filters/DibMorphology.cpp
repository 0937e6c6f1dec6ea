// DibMorphology.cpp - flat erosion and dilation with skipped border taps, and the morphology dispatcher.
#include "imaging/ops/filters/DibMorphology.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "imaging/ops/filters/BuiltinKernels.h"
#include "imaging/ops/filters/DibConvolve.h"
#include "imaging/ops/filters/DibMorphGrey.h"
#include "imaging/ops/filters/FilterFrame.h"

namespace {

// One extreme over the taps (minimum for erosion); the pixel keeps its value when the extreme is
// the neutral level (255 for erosion, 0 for dilation).
template <bool kErode>
bool Flat(uint8_t* image, const KernelEntry& element, int passes) {
    const auto frame = FilterFrameOf(image);
    if (!frame) return false;
    if (passes <= 0) return true;
    std::vector<uint8_t> copy;
    try {
        copy.resize(frame->Bytes());
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int ch = frame->channels;
    constexpr uint8_t kNeutral = kErode ? 255 : 0;
    for (int pass = 0; pass < passes; ++pass) {
        std::memcpy(copy.data(), frame->rows, copy.size());
        for (int y = 0; y < frame->height; ++y) {
            uint8_t* out = frame->Row(y);
            for (int x = 0; x < frame->width; ++x)
                for (int c = 0; c < ch; ++c) {
                    uint8_t best = kNeutral;
                    for (const KernelTap tap : element.taps) {
                        const int sx = x + tap.dx;
                        const int sy = y + tap.dy;
                        if (sx < 0 || sy < 0 || sx >= frame->width || sy >= frame->height) continue;
                        const uint8_t v =
                            copy[frame->stride * size_t(sy) + size_t(sx) * size_t(ch) + size_t(c)];
                        best = kErode ? std::min(best, v) : std::max(best, v);
                    }
                    if (best != kNeutral) out[x * ch + c] = best;
                }
        }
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
