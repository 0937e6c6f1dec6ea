// DibAutoStretch.cpp - automatic contrast and automatic levels: clip limits found from the
// cumulative channel histograms, then a linear stretch to the full range.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imaging/ops/DibAccess.h"
#include "imaging/ops/DibPixelWalk.h"
#include "imaging/ops/DibTone.h"
#include "imaging/ops/ImageBands.h"

namespace {

struct StretchLimits {
    int low[3] = {0, 0, 0};  // blue, green, red
    int high[3] = {255, 255, 255};
};

// Cumulative counts per channel (blue, green, red) of the values given by the walk.
struct ChannelCumulative {
    uint64_t c[3][256] = {};
    void Add(int b, int g, int r) {
        ++c[0][b];
        ++c[1][g];
        ++c[2][r];
    }
    void Accumulate() {
        for (auto& channel : c)
            for (int v = 1; v < 256; ++v)
                channel[v] += channel[v - 1];
    }
};

// low: first level whose cumulative count exceeds lowCount; high: last level whose cumulative count
// stays within (strictHigh: below) highCount.
StretchLimits FindLimits(const ChannelCumulative& cum, uint64_t lowCount, uint64_t highCount,
                         bool strictHigh) {
    StretchLimits limits;
    for (int k = 0; k < 3; ++k) {
        for (int v = 0; v < 256; ++v)
            if (cum.c[k][v] > lowCount) {
                limits.low[k] = v;
                break;
            }
        for (int v = 255; v >= 0; --v)
            if (strictHigh ? cum.c[k][v] < highCount : cum.c[k][v] <= highCount) {
                limits.high[k] = v;
                break;
            }
    }
    return limits;
}

inline uint8_t StretchValue(int v, int low, int high) {
    if (v < low) return 0;
    if (v > high) return 255;
    return uint8_t((v - low) * 255 / (high - low));
}

// The channel counts of every pixel of a palette or 24-bit image (not yet cumulative); each band counts
// into its own tables, added up after.
ChannelCumulative CountChannels(const uint8_t* image) {
    const BitmapInfoHeader& h = *DibHeader(image);
    const int rows = int(DibHeight(h));
    std::vector<ChannelCumulative> bandCounts(static_cast<size_t>(ImageBandCount()));
    const int bands = ForImageBands(rows, int64_t(h.biWidth) * rows, [&](int band, int first, int last) {
        ChannelCumulative& mine = bandCounts[size_t(band)];
        ForEachPixelColourInRows(image, uint32_t(first), uint32_t(last),
                                 [&mine](int b, int g, int r) { mine.Add(b, g, r); });
    });
    ChannelCumulative cum;
    for (int band = 0; band < bands; ++band)
        for (int k = 0; k < 3; ++k)
            for (int v = 0; v < 256; ++v)
                cum.c[k][v] += bandCounts[size_t(band)].c[k][v];
    return cum;
}

bool IsStretchDepth(int bits) {
    return IsPaletteDepth(bits) || bits == 24;
}

}  // namespace

bool DibAutoContrast(uint8_t* image, double lowFraction, double highFraction) {
    if (!image || !IsStretchDepth(DibHeader(image)->biBitCount)) return false;
    const BitmapInfoHeader& h = *DibHeader(image);
    const int bits = h.biBitCount;
    ChannelCumulative cum = CountChannels(image);
    cum.Accumulate();
    const double pixels = double(h.biWidth) * double(DibHeight(h));
    const StretchLimits limits =
        FindLimits(cum, uint64_t(pixels * lowFraction), uint64_t(pixels * highFraction), bits != 24);
    int low = limits.low[0], high = limits.high[0];
    for (int k = 1; k < 3; ++k) {
        low = std::min(low, limits.low[k]);
        high = std::max(high, limits.high[k]);
    }
    if (low >= high) return false;
    const size_t stride = DibStride(h);
    if (bits == 24) {
        ForEachImageRow(h.biWidth, DibHeight(h), [&](uint32_t y) {
            uint8_t* row = DibBits(image) + y * stride;
            for (int i = 0; i < h.biWidth * 3; ++i)
                row[i] = StretchValue(row[i], low, high);
        });
        return true;
    }
    // A pixel's new index follows from its old one alone: one search for the nearest colour per entry.
    const std::vector<DibRgbQuad> palette = CreateDibPalette(image);
    std::vector<int> stretched(palette.size());
    for (size_t i = 0; i < palette.size(); ++i) {
        const DibRgbQuad& q = palette[i];
        stretched[i] = NearestPaletteIndex(palette, StretchValue(q.red, low, high),
                                           StretchValue(q.green, low, high), StretchValue(q.blue, low, high));
    }
    ForEachImageRow(h.biWidth, DibHeight(h), [&](uint32_t y) {
        uint8_t* row = DibBits(image) + y * stride;
        for (int x = 0; x < h.biWidth; ++x)
            DibSetIndex(row, x, bits, stretched[size_t(DibGetIndex(row, x, bits))]);
    });
    return true;
}

bool DibAutoLevel(uint8_t* image, double lowFraction, double highFraction) {
    if (!image || !IsStretchDepth(DibHeader(image)->biBitCount)) return false;
    const BitmapInfoHeader& h = *DibHeader(image);
    ChannelCumulative cum;
    double count = 0;
    DibRgbQuad* table = nullptr;
    const int rows = int(DibHeight(h));
    const int64_t pixels = int64_t(h.biWidth) * rows;
    if (h.biBitCount == 24) {
        cum = CountChannels(image);
        count = double(h.biWidth) * double(DibHeight(h));
    } else {
        table = DibColorTable(image);
        for (uint32_t i = 0; i < DibPaletteEntries(image); ++i)
            cum.Add(table[i].blue, table[i].green, table[i].red);
        count = double(DibPaletteEntries(image));
    }
    cum.Accumulate();
    const StretchLimits limits =
        FindLimits(cum, uint64_t(count * lowFraction), uint64_t(count * highFraction), false);
    // A channel whose limits coincide (or cross) has nothing to stretch and keeps its values.
    uint8_t map[3][256];
    for (int k = 0; k < 3; ++k)
        for (int v = 0; v < 256; ++v)
            map[k][v] =
                limits.low[k] < limits.high[k] ? StretchValue(v, limits.low[k], limits.high[k]) : uint8_t(v);
    if (table) {
        for (uint32_t i = 0; i < DibPaletteEntries(image); ++i) {
            table[i].blue = map[0][table[i].blue];
            table[i].green = map[1][table[i].green];
            table[i].red = map[2][table[i].red];
        }
        return true;
    }
    ForImageBands(rows, pixels, [&](int, int first, int last) {
        for (int y = first; y < last; ++y) {
            uint8_t* row = DibBits(image) + size_t(y) * DibStride(h);
            for (int x = 0; x < h.biWidth; ++x)
                for (int k = 0; k < 3; ++k)
                    row[3 * x + k] = map[k][row[3 * x + k]];
        }
    });
    return true;
}
