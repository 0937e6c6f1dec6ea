// DibPixelWalk.h - visiting the colour of every pixel of a palette or 24-bit image.
#pragma once

#include "imaging/ops/DibAccess.h"

// Calls f(blue, green, red) for every pixel of rows [first, last) of a 1-, 4-, 8- or 24-bit image (palette
// pixels through their table colour); false for other depths.
template <class F>
bool ForEachPixelColourInRows(const uint8_t* image, uint32_t first, uint32_t last, F&& f) {
    const BitmapInfoHeader& h = *DibHeader(image);
    const int bits = h.biBitCount;
    if (!IsPaletteDepth(bits) && bits != 24) return false;
    const DibRgbQuad* table = IsPaletteDepth(bits) ? DibColorTable(image) : nullptr;
    const size_t stride = DibStride(h);
    for (uint32_t y = first; y < last; ++y) {
        const uint8_t* row = DibBits(image) + y * stride;
        if (!table) {
            for (int x = 0; x < h.biWidth; ++x)
                f(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
            continue;
        }
        for (int x = 0; x < h.biWidth; ++x) {
            const DibRgbQuad& q = table[DibGetIndex(row, x, bits)];
            f(q.blue, q.green, q.red);
        }
    }
    return true;
}

// The same for every pixel of the image.
template <class F>
bool ForEachPixelColour(const uint8_t* image, F&& f) {
    return ForEachPixelColourInRows(image, 0, DibHeight(*DibHeader(image)), f);
}

inline int IntegerLuminance(int red, int green, int blue) {
    return (30 * red + 59 * green + 11 * blue) / 100;
}

inline float FloatLuminance(int red, int green, int blue) {
    return 0.3f * float(red) + 0.59f * float(green) + 0.11f * float(blue);
}
