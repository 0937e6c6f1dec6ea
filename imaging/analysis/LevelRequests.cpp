// LevelRequests.cpp - histograms of the level dialogs and the range stretch.
#include "imaging/analysis/LevelRequests.h"

#include <algorithm>
#include <cstring>

#include "imaging/ops/DibAccess.h"
#include "imaging/ops/DibPixelWalk.h"
#include "imaging/ops/DibTone.h"

namespace {

constexpr double kAutoLowFraction = 0.005;
constexpr double kAutoHighFraction = 0.995;
constexpr int kLuminanceChannel = 4;

}  // namespace

bool IsGreyLevelImage(const uint8_t* image) {
    if (!image) return true;
    const int bits = DibHeader(image)->biBitCount;
    if (!IsPaletteDepth(bits)) return false;
    const DibRgbQuad* table = DibColorTable(image);
    for (uint32_t i = 0; i < DibPaletteEntries(image); ++i)
        if (table[i].red != table[i].green || table[i].green != table[i].blue) return false;
    return true;
}

void FillLevelHistograms(const uint8_t* image, bool colour, LevelHistogramTable& histograms) {
    std::memset(histograms, 0, sizeof histograms);
    if (!image) return;
    uint32_t counts[kLevelBins];
    const int channels[kLevelHistograms] = {kLuminanceChannel, 1, 2, 3};
    for (int k = 0; k < (colour ? kLevelHistograms : 1); ++k) {
        if (!DibHistogram(image, counts, channels[k])) continue;
        for (int i = 0; i < kLevelBins; ++i)
            histograms[k][i] = int(counts[i]);
    }
}

bool DibApplyRange(uint8_t* image, int low, int high) {
    if (!image) return false;
    low = std::clamp(low, 0, kTopLevel);
    high = std::clamp(high, 0, kTopLevel);
    if (low > high) std::swap(low, high);
    if (high == low) ++high;
    uint8_t map[kLevelBins];
    for (int v = 0; v < kLevelBins; ++v)
        map[v] = uint8_t(std::clamp((v - low) * kTopLevel / (high - low), 0, kTopLevel));
    const BitmapInfoHeader& h = *DibHeader(image);
    if (IsPaletteDepth(h.biBitCount)) {
        DibRgbQuad* table = DibColorTable(image);
        for (uint32_t i = 0; i < DibPaletteEntries(image); ++i)
            table[i] = {map[table[i].blue], map[table[i].green], map[table[i].red], table[i].reserved};
        return true;
    }
    if (h.biBitCount != 24 && h.biBitCount != 32) return false;
    const size_t bytes = size_t(h.biBitCount / 8);
    for (uint32_t y = 0; y < DibHeight(h); ++y) {
        uint8_t* row = DibBits(image) + y * DibStride(h);
        for (int x = 0; x < h.biWidth; ++x)
            for (int c = 0; c < 3; ++c)
                row[size_t(x) * bytes + size_t(c)] = map[row[size_t(x) * bytes + size_t(c)]];
    }
    return true;
}

bool DibAutoRange(uint8_t* image, int* low, int* high) {
    if (!image) return false;
    uint32_t counts[kLevelBins];
    if (!DibHistogram(image, counts, kLuminanceChannel)) return false;
    uint64_t total = 0;
    for (uint32_t c : counts)
        total += c;
    uint64_t sum = 0;
    int lo = 0, hi = kTopLevel;
    bool lowFound = false;
    for (int i = 0; i < kLevelBins; ++i) {
        sum += counts[i];
        if (!lowFound && double(sum) > double(total) * kAutoLowFraction) {
            lo = i;
            lowFound = true;
        }
        if (double(sum) >= double(total) * kAutoHighFraction) {
            hi = i;
            break;
        }
    }
    if (low) *low = lo;
    if (high) *high = hi;
    return DibAutoLevel(image, kAutoLowFraction, kAutoHighFraction);
}
