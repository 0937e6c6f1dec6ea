// Conversions between the variants of the in-memory image. Each one reads its input, leaves it
// untouched, and returns a new block (null when the input is null or the allocation fails).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/picfile/DibLayout.h"

DibBuffer DibRgb32ToRgb24(const uint8_t* dib);
DibBuffer DibRgb24ToRgb32Flipped(const uint8_t* dib);
DibBuffer DibRgb32FlipCopy(const uint8_t* dib);
// The deep conversions shift each sample right by its depth less 8; a sample beyond its depth, as a file
// may hold, shows as full white instead of wrapping round to a dark value.
DibBuffer DibRgb48ToRgb24(const uint8_t* dib);
DibBuffer DibGray16ToGray8(const uint8_t* dib);
uint8_t DeepSampleToByte(uint16_t sample, int depth);
DibBuffer DibPaletteToRgb32(const uint8_t* dib, bool reverseRows);

struct DibRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// The rectangle is in picture coordinates (origin top-left); the result's rows run from its top row down.
DibBuffer DibCropToRgb32(const uint8_t* dib, const DibRect& rect);

// Any bitmap as the clipboard may carry it (palette, 16-bit and 32-bit bit fields, 24 and 32 bits)
// to a 24-bit image of the same size. `length` bounds every read.
DibBuffer DibToRgb24(const uint8_t* bitmapInfo, size_t length);

// Reverses the stored row order in place.
void DibFlipVertical(uint8_t* dib);
bool IsDeepRgbDib(const uint8_t* dib);

// A palette image with colour count 0 gets its full count (2, 16 or 256) before it goes to a writer
// or a new window.
void SetFullColorCount(uint8_t* dib);

DibBuffer CopyDib(const uint8_t* dib);

// A clipboard bitmap made fit for a new image window: the block is checked against `length`,
// a top-down image turned bottom-up, bit fields and other compressions drawn to 24 bits and 32-bit
// pixels reduced to 24. Null when the data is not a usable bitmap.
DibBuffer DibFromClipboard(const uint8_t* data, size_t length);
