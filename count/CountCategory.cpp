// CountCategory.cpp - the segmentation blocks of a counting category.
#include "count/CountCategory.h"

#include <algorithm>
#include <utility>

#include "platform/picfile/DibLayout.h"

namespace {

// These functions hold no state and turn a category's settings into the numbers the segmentation
// works with. Colours are kept with 8 bits per channel while deep images have wider samples, so
// the depth helpers supply the factor and the limits that bring the two together.
constexpr int kChannels = 3;
constexpr int kByteBits = 8;
constexpr int kRedShift = 0;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;
constexpr uint32_t kByte = 0xFF;

// A limit that is off becomes 0 to kNoUpperLimit, and a pair entered the wrong way round is put in
// order: 50 and 10 give 10 to 50.
void Limits(int32_t enabled, double low, double high, double& minOut, double& maxOut) {
    if (!enabled) {
        minOut = 0;
        maxOut = kNoUpperLimit;
        return;
    }
    minOut = std::min(low, high);
    maxOut = std::max(low, high);
}

}  // namespace

// Other depths keep the 8-bit defaults. For 48-bit deep colour a sample has 16 bits, giving a
// maximum of 65535, a scale of 256 and a default tolerance of 10 * 256 = 2560.
CountDepth CountDepthOf(int bitCount) {
    CountDepth depth;
    if (!IsDeepRgbBitCount(bitCount)) return depth;
    const int bits = bitCount / kChannels;
    depth.channelMax = (int32_t(1) << bits) - 1;
    depth.scale = int32_t(1) << (bits - kByteBits);
    depth.defaultTolerance = CountDepth{}.defaultTolerance * depth.scale;
    return depth;
}

ColorRangeEntry PickedColorRange(const std::array<int32_t, 3>& rgb, const std::array<int32_t, 3>& tolerances,
                                 int32_t channelMax, bool excluding) {
    const auto low = [&](size_t c) {
        // The sum is formed in 64 bits so that large values cannot overflow before the clamp. A
        // value of 250 with tolerance 10 and maximum 255 gives 240 to 255.
        return std::clamp(int64_t(rgb[c]) - tolerances[c], int64_t(0), int64_t(channelMax));
    };
    const auto high = [&](size_t c) {
        return std::clamp(int64_t(rgb[c]) + tolerances[c], int64_t(0), int64_t(channelMax));
    };
    return {int32_t(low(0)), int32_t(high(0)), int32_t(low(1)),  int32_t(high(1)),
            int32_t(low(2)), int32_t(high(2)), excluding ? 1 : 0};
}

bool EditChannelBound(bool lower, int64_t value, int32_t channelMax, uint16_t& low, uint16_t& high) {
    const uint16_t before[2] = {low, high};
    const auto number = uint16_t(std::clamp<int64_t>(value, 0, channelMax));
    (lower ? low : high) = number;
    // Setting the lower bound of 100 to 200 to 250 gives 200 to 250: the typed value becomes the
    // upper bound.
    if (high < low) std::swap(low, high);
    return low != before[0] || high != before[1];
}

// Must agree with the scale in CountDepthOf; 48 bits give 256 here too.
int32_t CountSampleScale(int bitCount) {
    if (!IsDeepRgbBitCount(bitCount)) return 1;
    return int32_t(1) << (bitCount / kChannels - kByteBits);
}

SegmClassMethod BuildSegmClassMethod(const SegmentParams& params) {
    SegmClassMethod m{};
    m.enable = params.enable;
    m.method = params.method;
    m.rmin = params.range[0];
    m.rmax = params.range[1];
    m.gmin = params.range[2];
    m.gmax = params.range[3];
    m.bmin = params.range[4];
    m.bmax = params.range[5];
    m.rangeCount = int32_t(params.ranges.size());
    // The block borrows the vector's storage, so the params must outlive it and their ranges must
    // not change while it is in use.
    m.ranges = params.ranges.empty() ? nullptr : params.ranges.data();
    return m;
}

SegmClassFilter BuildSegmClassFilter(uint32_t colour, const CountOptions& options, int32_t scale) {
    SegmClassFilter f{};
    // Scaling multiplies only, so a full 255 at scale 256 becomes 65280 and not 65535. The label
    // colour below is passed on unscaled.
    f.blue = int32_t((colour >> kBlueShift) & kByte) * scale;
    f.green = int32_t((colour >> kGreenShift) & kByte) * scale;
    f.red = int32_t((colour >> kRedShift) & kByte) * scale;
    Limits(options.bEnableArea, options.minArea, options.maxArea, f.minArea, f.maxArea);
    Limits(options.bEnablePerimeter, options.minPerimeter, options.maxPerimeter, f.minPerimeter,
           f.maxPerimeter);
    f.labelColor = options.labelcolor;
    return f;
}
