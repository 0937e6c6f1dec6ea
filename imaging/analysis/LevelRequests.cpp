// LevelRequests.cpp - histograms of the level dialogs and the range stretch.
#include "imaging/analysis/LevelRequests.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "imaging/ops/DibAccess.h"
#include "imaging/ops/DibPixelWalk.h"
#include "imaging/ops/DibTone.h"
#include "imaging/ops/ImageBands.h"

namespace {

// Shares of the total count that DibAutoRange cuts off at the dark and the bright end.
constexpr double kAutoLowFraction = 0.005;
constexpr double kAutoHighFraction = 0.995;
constexpr int kLuminanceChannel = 4;
constexpr int kRgbBits = 24;
constexpr size_t kRgbBytes = 3;

}  // namespace

bool IsGreyLevelImage(const uint8_t* image) {
    // No image counts as grey. Any depth without a palette counts as colour, even when its pixels
    // happen to be grey.
    if (!image) return true;
    const int bits = DibHeader(image)->biBitCount;
    if (!IsPaletteDepth(bits)) return false;
    const DibRgbQuad* table = DibColorTable(image);
    for (uint32_t i = 0; i < DibPaletteEntries(image); ++i)
        if (table[i].red != table[i].green || table[i].green != table[i].blue) return false;
    return true;
}

void FillLevelHistograms(const uint8_t* image, bool colour, LevelHistogramTable& histograms) {
    // The parameter is a reference to the whole table, so sizeof covers all four rows. Rows that
    // are not filled below stay zero.
    std::memset(histograms, 0, sizeof histograms);
    if (!image) return;
    uint32_t counts[kLevelBins];
    // Channel numbers for DibHistogram, in the row order of the table: luminance first, then red,
    // green and blue.
    const int channels[kLevelHistograms] = {kLuminanceChannel, 1, 2, 3};
    for (int k = 0; k < (colour ? kLevelHistograms : 1); ++k) {
        if (!DibHistogram(image, counts, channels[k])) continue;
        for (int i = 0; i < kLevelBins; ++i)
            histograms[k][i] = int(counts[i]);
    }
}

namespace {

// Each byte's place on the stretch of (low, high).
void StretchMap(int low, int high, uint8_t map[kLevelBins]) {
    // Needs high above low, which DibApplyRange ensures before the call, as the difference is the
    // divisor. For 50 to 150, level 100 becomes 50 * 255 / 100 = 127, while levels below 50 clamp
    // to 0 and those above 150 to 255.
    for (int v = 0; v < kLevelBins; ++v)
        map[v] = uint8_t(std::clamp((v - low) * kTopLevel / (high - low), 0, kTopLevel));
}

// The colour table (palette images) or every pixel's blue, green and red (24 bits) through the map.
void MapLevels(uint8_t* image, const uint8_t map[kLevelBins]) {
    const BitmapInfoHeader& h = *DibHeader(image);
    if (IsPaletteDepth(h.biBitCount)) {
        // Only the table changes, and the pixel indices keep their values. The reserved byte is
        // carried over.
        DibRgbQuad* table = DibColorTable(image);
        for (uint32_t i = 0; i < DibPaletteEntries(image); ++i)
            table[i] = {map[table[i].blue], map[table[i].green], map[table[i].red], table[i].reserved};
        return;
    }
    ForEachImageRow(h.biWidth, DibHeight(h), [&](uint32_t y) {
        uint8_t* row = DibBits(image) + y * DibStride(h);
        // The loop ends with the last pixel's bytes, so the padding at the end of a row is left
        // alone.
        for (size_t i = 0; i < size_t(h.biWidth) * kRgbBytes; ++i)
            row[i] = map[row[i]];
    });
}

bool IsRangeDepth(const uint8_t* image) {
    const int bits = DibHeader(image)->biBitCount;
    return IsPaletteDepth(bits) || bits == kRgbBits;
}

}  // namespace

// Clamping, swapping and widening reach the caller through high but not through low. A refused
// image leaves high untouched.
bool DibApplyRange(uint8_t* image, int low, int& high) {
    if (!image || !IsRangeDepth(image)) return false;
    low = std::clamp(low, 0, kTopLevel);
    high = std::clamp(high, 0, kTopLevel);
    if (low > high) std::swap(low, high);
    // Keeps the divisor in StretchMap above zero. Equal levels of 100 become 100 to 101, which
    // sends everything up to 100 to 0 and the rest to 255.
    if (high == low) ++high;
    uint8_t map[kLevelBins];
    StretchMap(low, high, map);
    MapLevels(image, map);
    return true;
}

bool DibAutoRange(uint8_t* image, int* low, int* high) {
    if (!image || !IsRangeDepth(image)) return false;
    // Blue, green and red counts: of the colour-table entries, each once, or of the pixels.
    uint64_t counts[kRgbBytes][kLevelBins] = {};
    uint64_t total = 0;
    const BitmapInfoHeader& h = *DibHeader(image);
    if (IsPaletteDepth(h.biBitCount)) {
        const DibRgbQuad* table = DibColorTable(image);
        for (uint32_t i = 0; i < DibPaletteEntries(image); ++i, ++total) {
            ++counts[0][table[i].blue];
            ++counts[1][table[i].green];
            ++counts[2][table[i].red];
        }
    } else {
        // Each band counts into its own tables, added up after.
        using Counts = std::array<std::array<uint64_t, kLevelBins>, kRgbBytes>;
        // Separate tables let the bands count without locking; they must not share one.
        std::vector<Counts> bandCounts(static_cast<size_t>(ImageBandCount()));
        const int rows = int(DibHeight(h));
        const int bands = ForImageBands(rows, int64_t(h.biWidth) * rows, [&](int band, int first, int last) {
            Counts& mine = bandCounts[size_t(band)];
            mine = {};
            for (int y = first; y < last; ++y) {
                const uint8_t* row = DibBits(image) + size_t(y) * DibStride(h);
                for (size_t x = 0; x < size_t(h.biWidth); ++x)
                    for (size_t c = 0; c < kRgbBytes; ++c)
                        ++mine[c][row[x * kRgbBytes + c]];
            }
        });
        for (int band = 0; band < bands; ++band)
            for (size_t c = 0; c < kRgbBytes; ++c)
                for (int k = 0; k < kLevelBins; ++k)
                    counts[c][k] += bandCounts[size_t(band)][c][size_t(k)];
        total = uint64_t(h.biWidth) * uint64_t(rows);
    }
    // For a palette of 256 entries the limits are floor(1.28) = 1 and floor(254.72) = 254.
    const auto below = uint64_t(std::floor(double(total) * kAutoLowFraction));
    const auto above = uint64_t(std::floor(double(total) * kAutoHighFraction));
    int lo = kTopLevel, hi = kTopLevel;
    // Walks the running sum of each channel. The low is the first level whose sum exceeds the
    // lower limit, the high the last one whose sum is still within the upper limit. A grey ramp of
    // 256 entries has the sum k + 1 at level k, so it gives 1 and 253.
    for (const uint64_t* channel : counts) {
        int channelLow = 0, channelHigh = kTopLevel;
        bool lowFound = false, highFound = false;
        uint64_t sum = 0;
        for (int k = 0; k < kLevelBins; ++k) {
            sum += channel[k];
            if (!lowFound && sum > below) {
                channelLow = k;
                lowFound = true;
            }
            if (sum <= above) {
                channelHigh = k;
                highFound = true;
            }
        }
        // Both ends take the minimum over the channels, so one common stretch serves all three and
        // no channel gets its own.
        lo = std::min(lo, channelLow);
        // A channel with no level under the upper share keeps the full top.
        hi = std::min(hi, highFound ? channelHigh : kTopLevel);
    }
    // Levels that meet stretch as a range one level wide.
    if (!DibApplyRange(image, lo, hi)) return false;
    // Either pointer may be null, and nothing is written through them when the stretch was
    // refused.
    if (low) *low = lo;
    if (high) *high = hi;
    return true;
}
