// CountCategory.h - a category of automatic counting: its method with the method's colour bounds,
// its name, fill colour and counting options, and the blocks the segmentation takes from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "count/CountOptions.h"
#include "platform/pixwork/PixworkSegm.h"

// Lower and upper bound per channel: rmin, rmax, gmin, gmax, bmin, bmax.
using ColorRange = std::array<int32_t, 6>;

struct SegmentParams {
    int32_t enable = 1;
    int32_t method = kSegmOtsuBright;
    ColorRange range{};
    std::vector<ColorRangeEntry> ranges;
};

struct CountAutoCategory {
    std::u16string name;
    uint32_t colour = 0x0000FF;
    SegmentParams params;
    CountOptions options;
};

// The sample range of an image for counting: deep colour has a third of its bit count per sample,
// everything else 8 bits.
struct CountDepth {
    int32_t channelMax = 255;
    int32_t defaultTolerance = 10;
    int32_t scale = 1;
};
CountDepth CountDepthOf(int bitCount);

// The box a colour pick adds: each channel's value plus and minus its tolerance, clamped to the
// samples' range.
ColorRangeEntry PickedColorRange(const std::array<int32_t, 3>& rgb, const std::array<int32_t, 3>& tolerances,
                                 int32_t channelMax, bool excluding);

// A bound of one channel typed or spun: clamped to the samples' range; bounds that cross are swapped.
// Whether either bound changed.
bool EditChannelBound(bool lower, int64_t value, int32_t channelMax, uint16_t& low, uint16_t& high);

// The sample scale of counting colours: 2^(bits per sample - 8) for deep colour, else 1.
int32_t CountSampleScale(int bitCount);
// The segmentation's blocks of a category; the method points into `params.ranges`.
SegmClassMethod BuildSegmClassMethod(const SegmentParams& params);
// Colour times the scale; limits ordered when on, 0 and unlimited when off.
SegmClassFilter BuildSegmClassFilter(uint32_t colour, const CountOptions& options, int32_t scale);
