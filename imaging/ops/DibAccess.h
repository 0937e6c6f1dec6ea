// DibAccess.h - the small accessors of the packed image layout that every image operation uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/picfile/DibLayout.h"

// Bytes and entries of the colour table of a palette image (1, 4, 8 bits), 0 for other depths.
uint32_t DibPaletteBytes(const uint8_t* image);
uint32_t DibPaletteEntries(const uint8_t* image);
// The first stored row (the bottom row of the picture).
uint8_t* DibBits(uint8_t* image);
const uint8_t* DibBits(const uint8_t* image);

bool IsPaletteDepth(int bits);
bool IsDeepColorDepth(int bits);
bool IsDeepGreyDepth(int bits);

struct DibRgbQuad {
    uint8_t blue, green, red, reserved;
};
DibRgbQuad* DibColorTable(uint8_t* image);
const DibRgbQuad* DibColorTable(const uint8_t* image);

// The colour table of a palette image as the palette that interpolated colours are matched
// against; empty for other depths.
std::vector<DibRgbQuad> CreateDibPalette(const uint8_t* image);
// The entry of least squared RGB distance; the lowest index on ties.
int NearestPaletteIndex(const std::vector<DibRgbQuad>& palette, int red, int green, int blue);

// Palette index of pixel x of a stored row, and its writer (1, 4 and 8 bits).
inline int DibGetIndex(const uint8_t* row, int x, int bits) {
    if (bits == 8) return row[x];
    if (bits == 4) return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}
inline void DibSetIndex(uint8_t* row, int x, int bits, int index) {
    if (bits == 8) {
        row[x] = uint8_t(index);
    } else if (bits == 4) {
        const int shift = (x & 1) ? 0 : 4;
        row[x >> 1] = uint8_t((row[x >> 1] & ~(0x0F << shift)) | ((index & 0x0F) << shift));
    } else {
        const int shift = 7 - (x & 7);
        row[x >> 3] = uint8_t((row[x >> 3] & ~(1 << shift)) | ((index & 1) << shift));
    }
}

// A new zeroed block with the source's header and colour table and the given size and depth;
// null for sizes <= 0, pixel data past 2^31 bytes or a failed allocation. biSizeImage is left
// as the source had it.
DibBuffer NewDibLike(const uint8_t* source, int32_t width, int32_t height, int bits);
// Frees the caller's image and stores the new one.
void ReplaceDib(uint8_t** image, DibBuffer replacement);
// The image's size; false for a null image, an empty or top-down one.
bool DibSize(const uint8_t* image, int* width, int* height);

// True for 24, 32 and deep colour, and for palette images with an entry that is not grey; false
// for null images, deep grey and all-grey palettes.
bool IsColorDib(const uint8_t* image);
