// DibTone.cpp - grey conversion, inversion, black and white, automatic threshold and histogram.
#include "imaging/ops/DibTone.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imaging/ops/DibAccess.h"
#include "imaging/ops/DibPixelWalk.h"
#include "imaging/ops/ImageBands.h"
#include "imaging/ops/LuminanceRow.h"

namespace {

// A new 8-bit block of the image's size whose table entry i is the given colour of level i.
DibBuffer NewEightBitLike(const uint8_t* image, int redOn, int greenOn, int blueOn) {
    const BitmapInfoHeader& h = *DibHeader(image);
    DibBuffer out = NewDibLike(image, h.biWidth, h.biHeight, 8);
    if (!out) return nullptr;
    BitmapInfoHeader& oh = *DibHeader(out.get());
    oh.biClrUsed = 0;
    oh.biClrImportant = 0;
    DibRgbQuad* table = DibColorTable(out.get());
    for (int i = 0; i < 256; ++i)
        table[i] = {uint8_t(blueOn ? i : 0), uint8_t(greenOn ? i : 0), uint8_t(redOn ? i : 0), 0};
    return out;
}

template <class F>
void ForEachTrueColourPixel(uint8_t* image, int bytesPerPixel, F&& f) {
    const BitmapInfoHeader& h = *DibHeader(image);
    ForEachImageRow(h.biWidth, DibHeight(h), [&](uint32_t y) {
        uint8_t* row = DibBits(image) + y * DibStride(h);
        for (int x = 0; x < h.biWidth; ++x)
            f(row + size_t(x) * bytesPerPixel);
    });
}

template <class F>
void ForEachDeepTriple(uint8_t* image, F&& f) {
    const BitmapInfoHeader& h = *DibHeader(image);
    ForEachImageRow(h.biWidth, DibHeight(h), [&](uint32_t y) {
        auto* row = reinterpret_cast<uint16_t*>(DibBits(image) + y * DibStride(h));
        for (int x = 0; x < h.biWidth; ++x)
            f(row + size_t(x) * 3);
    });
}

}  // namespace

bool DibToGray(uint8_t** image) {
    if (!image || !*image) return false;
    const int bits = DibHeader(*image)->biBitCount;
    if (IsPaletteDepth(bits)) {
        DibRgbQuad* table = DibColorTable(*image);
        for (uint32_t i = 0; i < DibPaletteEntries(*image); ++i) {
            const uint8_t grey = uint8_t(IntegerLuminance(table[i].red, table[i].green, table[i].blue));
            table[i].red = table[i].green = table[i].blue = grey;
        }
        return true;
    }
    if (IsDeepColorDepth(bits)) {
        ForEachDeepTriple(*image, [](uint16_t* p) {
            const uint32_t grey = (30u * p[2] + 59u * p[1] + 11u * p[0]) / 100u;
            p[0] = p[1] = p[2] = uint16_t(grey);
        });
        return true;
    }
    if (bits != 24 && bits != 32) return false;
    DibBuffer out = NewEightBitLike(*image, 1, 1, 1);
    if (!out) return false;
    const BitmapInfoHeader& h = *DibHeader(*image);
    const size_t bytesPerPixel = size_t(bits / 8);
    ForEachImageRow(h.biWidth, DibHeight(h), [&](uint32_t y) {
        const uint8_t* src = DibBits(*image) + y * DibStride(h);
        uint8_t* dst = DibBits(out.get()) + y * DibStride(*DibHeader(out.get()));
        for (int x = 0; x < h.biWidth; ++x) {
            const uint8_t* p = src + x * bytesPerPixel;
            dst[x] = uint8_t(IntegerLuminance(p[2], p[1], p[0]));
        }
    });
    ReplaceDib(image, std::move(out));
    return true;
}

bool DibInvert(uint8_t* image) {
    if (!image) return false;
    const int bits = DibHeader(image)->biBitCount;
    if (IsPaletteDepth(bits)) {
        DibRgbQuad* table = DibColorTable(image);
        for (uint32_t i = 0; i < DibPaletteEntries(image); ++i) {
            table[i].red = uint8_t(~table[i].red);
            table[i].green = uint8_t(~table[i].green);
            table[i].blue = uint8_t(~table[i].blue);
        }
    } else if (bits == 24 || bits == 32) {
        ForEachTrueColourPixel(image, bits / 8, [](uint8_t* p) {
            p[0] = uint8_t(~p[0]);
            p[1] = uint8_t(~p[1]);
            p[2] = uint8_t(~p[2]);
        });
    } else if (IsDeepColorDepth(bits)) {
        const uint16_t top = uint16_t((1u << (bits / 3)) - 1);
        ForEachDeepTriple(image, [top](uint16_t* p) {
            for (int c = 0; c < 3; ++c)
                p[c] = p[c] > top ? 0 : uint16_t(top - p[c]);
        });
    } else {
        return false;
    }
    return true;
}

bool DibToBinary(uint8_t** image, int threshold) {
    if (!image || !*image) return false;
    const BitmapInfoHeader& h = *DibHeader(*image);
    const int bits = h.biBitCount;
    if (!IsPaletteDepth(bits) && bits != 24) return false;
    DibBuffer out = NewDibLike(*image, h.biWidth, h.biHeight, 1);
    if (!out) return false;
    BitmapInfoHeader& oh = *DibHeader(out.get());
    oh.biClrUsed = 2;
    oh.biClrImportant = 0;
    DibRgbQuad* table = DibColorTable(out.get());
    table[0] = {0, 0, 0, 0};
    table[1] = {255, 255, 255, 0};
    const float t = float(threshold);
    if (bits == 1) {
        // The pixels keep their bits; the two colours become black or white.
        const DibRgbQuad* src = DibColorTable(*image);
        for (int i = 0; i < 2; ++i) {
            const float l = FloatLuminance(src[i].red, src[i].green, src[i].blue);
            const bool white = threshold >= 128 ? l >= t : l > t;
            table[i] = white ? DibRgbQuad{255, 255, 255, 0} : DibRgbQuad{0, 0, 0, 0};
        }
        std::memcpy(DibBits(out.get()), DibBits(*image), DibStride(h) * DibHeight(h));
    } else {
        const size_t outStride = DibStride(oh);
        ForEachImageRow(h.biWidth, DibHeight(h), [&](uint32_t y) {
            uint8_t* row = DibBits(out.get()) + y * outStride;
            int x = 0;
            ForEachPixelColourInRows(*image, y, y + 1, [&](int b, int g, int r) {
                const float l = FloatLuminance(r, g, b);
                const bool white = l > t || (l == t && threshold > 128);
                DibSetIndex(row, x++, 1, white ? 1 : 0);
            });
        });
    }
    ReplaceDib(image, std::move(out));
    return true;
}

int DibAutoThreshold(const uint8_t* image) {
    if (!image) return 0;
    const BitmapInfoHeader& h = *DibHeader(image);
    if (!IsPaletteDepth(h.biBitCount) && h.biBitCount != 24) return 0;
    // Each band counts into its own table; the tables are added up after.
    std::vector<std::array<uint64_t, 256>> bandCounts(static_cast<size_t>(ImageBandCount()));
    const int bands = ForImageBands(
        int(DibHeight(h)), int64_t(h.biWidth) * DibHeight(h), [&](int band, int first, int last) {
            std::array<uint64_t, 256>& mine = bandCounts[size_t(band)];
            mine.fill(0);
            ForEachPixelColourInRows(image, uint32_t(first), uint32_t(last),
                                     [&](int b, int g, int r) { ++mine[size_t(FloatLuminance(r, g, b))]; });
        });
    uint64_t histogram[256] = {};
    for (int band = 0; band < bands; ++band)
        for (int v = 0; v < 256; ++v)
            histogram[v] += bandCounts[size_t(band)][size_t(v)];
    const int64_t half = int64_t(h.biWidth) * int64_t(DibHeight(h)) / 2;
    int64_t previous = int64_t(histogram[0]);
    for (int j = 1; j < 256; ++j) {
        const int64_t current = previous + int64_t(histogram[j]);
        if (current > half) return std::llabs(previous - half) < std::llabs(half - current) ? j - 1 : j;
        previous = current;
    }
    return 255;
}

namespace {

// Adds the value of `channel` (1 red, 2 green, 3 blue, 4 luminance) of every pixel of rows [first, last) of
// a 24-bit image to `counts`. Neighbouring pixels count into four tables in turn, so that a run of one
// colour does not wait on one count after another; luminance is worked out a row at a time first.
void CountTrueColourRows(const uint8_t* image, uint32_t first, uint32_t last, int channel,
                         std::array<uint32_t, 256>& counts) {
    constexpr int kTables = 4;
    const BitmapInfoHeader& h = *DibHeader(image);
    const size_t stride = DibStride(h);
    std::array<std::array<uint32_t, 256>, kTables> tables{};
    // Counts the values at p, p + step, ... of `width` pixels.
    const auto count = [&](const uint8_t* p, size_t step) {
        int x = 0;
        for (; x + kTables <= h.biWidth; x += kTables, p += step * kTables)
            for (int t = 0; t < kTables; ++t)
                ++tables[size_t(t)][p[step * size_t(t)]];
        for (; x < h.biWidth; ++x, p += step)
            ++tables[0][*p];
    };
    std::vector<uint8_t> levels(channel == 4 ? size_t(h.biWidth) : 0);
    for (uint32_t y = first; y < last; ++y) {
        const uint8_t* row = DibBits(image) + y * stride;
        if (channel == 4) {
            LuminanceRow24(row, h.biWidth, levels.data());
            count(levels.data(), 1);
        } else {
            count(row + 3 - channel, 3);
        }
    }
    for (size_t v = 0; v < 256; ++v)
        counts[v] = tables[0][v] + tables[1][v] + tables[2][v] + tables[3][v];
}

}  // namespace

bool DibHistogram(const uint8_t* image, uint32_t counts[256], int channel) {
    if (!image || !counts) return false;
    std::memset(counts, 0, 256 * sizeof(uint32_t));
    const int bits = DibHeader(image)->biBitCount;
    if (channel < 1 || channel > 4) return bits != 1 && (IsPaletteDepth(bits) || bits == 24);
    if (bits != 24 && !IsPaletteDepth(bits)) return false;
    // Each band counts into its own table; the tables are added up after.
    const BitmapInfoHeader& h = *DibHeader(image);
    std::vector<std::array<uint32_t, 256>> bandCounts(static_cast<size_t>(ImageBandCount()));
    const int bands = ForImageBands(
        int(DibHeight(h)), int64_t(h.biWidth) * DibHeight(h), [&](int band, int first, int last) {
            std::array<uint32_t, 256>& mine = bandCounts[size_t(band)];
            mine.fill(0);
            if (bits == 24) {
                CountTrueColourRows(image, uint32_t(first), uint32_t(last), channel, mine);
                return;
            }
            ForEachPixelColourInRows(image, uint32_t(first), uint32_t(last), [&](int b, int g, int r) {
                const int value = channel == 1   ? r
                                  : channel == 2 ? g
                                  : channel == 3 ? b
                                                 : IntegerLuminance(r, g, b);
                ++mine[size_t(value)];
            });
        });
    for (int band = 0; band < bands; ++band)
        for (int v = 0; v < 256; ++v)
            counts[v] += bandCounts[size_t(band)][size_t(v)];
    return true;
}

bool DibFilterColor(uint8_t* image, int channel) {
    if (!image || channel < 1 || channel > 3) return false;
    const int bits = DibHeader(image)->biBitCount;
    const int offset = 3 - channel;  // byte or sample 2 red, 1 green, 0 blue
    if (IsPaletteDepth(bits)) {
        DibRgbQuad* table = DibColorTable(image);
        for (uint32_t i = 0; i < DibPaletteEntries(image); ++i)
            reinterpret_cast<uint8_t*>(&table[i])[offset] = 0;
    } else if (bits == 24 || bits == 32) {
        ForEachTrueColourPixel(image, bits / 8, [offset](uint8_t* p) { p[offset] = 0; });
    } else if (IsDeepColorDepth(bits)) {
        ForEachDeepTriple(image, [offset](uint16_t* p) { p[offset] = 0; });
    } else {
        return false;
    }
    return true;
}

bool DibExtractColor(uint8_t** image, int channel) {
    if (!image || !*image || channel < 1 || channel > 3) return false;
    const int bits = DibHeader(*image)->biBitCount;
    const int offset = 3 - channel;
    if (IsPaletteDepth(bits)) {
        DibRgbQuad* table = DibColorTable(*image);
        for (uint32_t i = 0; i < DibPaletteEntries(*image); ++i) {
            uint8_t* entry = reinterpret_cast<uint8_t*>(&table[i]);
            for (int c = 0; c < 3; ++c)
                if (c != offset) entry[c] = 0;
        }
        return true;
    }
    if (bits != 24) return false;
    DibBuffer out = NewEightBitLike(*image, channel == 1, channel == 2, channel == 3);
    if (!out) return false;
    const BitmapInfoHeader& h = *DibHeader(*image);
    ForEachImageRow(h.biWidth, DibHeight(h), [&](uint32_t y) {
        const uint8_t* src = DibBits(*image) + y * DibStride(h);
        uint8_t* dst = DibBits(out.get()) + y * DibStride(*DibHeader(out.get()));
        for (int x = 0; x < h.biWidth; ++x)
            dst[x] = src[3 * x + offset];
    });
    ReplaceDib(image, std::move(out));
    return true;
}
