// DibMirror.cpp - mirroring a packed image left to right and top to bottom.
#include <cstring>
#include <vector>

#include "imaging/ops/DibAccess.h"
#include "imaging/ops/DibGeometry.h"
#include "imaging/ops/ImageBands.h"

// Both mirrors rewrite the pixel rows in place and leave the header and colour table alone. The
// rows are split into bands, each with its own one-row scratch buffer, and no two bands write the
// same row.
bool DibMirrorLeftRight(uint8_t* image) {
    if (!image) return false;
    const BitmapInfoHeader& h = *DibHeader(image);
    const int bits = h.biBitCount;
    // Stays 0 for palette depths, whose pixels may share a byte and so are moved by index; 0 at
    // any other depth means refusal before a row is touched.
    int bytesPerPixel = 0;
    if (bits == 24) bytesPerPixel = 3;
    if (bits == 32) bytesPerPixel = 4;
    if (IsDeepColorDepth(bits)) bytesPerPixel = 6;
    if (!IsPaletteDepth(bits) && bytesPerPixel == 0) return false;
    const size_t stride = DibStride(h);
    uint8_t* bitsStart = DibBits(image);
    const int w = h.biWidth;
    ForImageBands(int(DibHeight(h)), int64_t(w) * DibHeight(h), [&](int, int first, int last) {
        std::vector<uint8_t> scratch(stride);
        for (int y = first; y < last; ++y) {
            uint8_t* row = bitsStart + size_t(y) * stride;
            // The copy is needed because column x is read from w - 1 - x: with w = 5, column 4
            // takes column 0, which the first step has already overwritten.
            std::memcpy(scratch.data(), row, stride);
            for (int x = 0; x < w; ++x) {
                if (bytesPerPixel)
                    std::memcpy(row + size_t(x) * bytesPerPixel,
                                scratch.data() + size_t(w - 1 - x) * bytesPerPixel, bytesPerPixel);
                else
                    DibSetIndex(row, x, bits, DibGetIndex(scratch.data(), w - 1 - x, bits));
            }
        }
    });
    return true;
}

// Whole rows are swapped, padding included, so the pixel depth does not matter.
bool DibMirrorTopBottom(uint8_t* image) {
    if (!image) return false;
    const BitmapInfoHeader& h = *DibHeader(image);
    const size_t stride = DibStride(h);
    uint8_t* bits = DibBits(image);
    const uint32_t height = DibHeight(h);
    // Each band swaps its rows of the lower half with their mirrors in the upper half.
    ForImageBands(int(height / 2), int64_t(h.biWidth) * height, [&](int, int first, int last) {
        std::vector<uint8_t> scratch(stride);
        for (int y = first; y < last; ++y) {
            uint8_t* a = bits + size_t(y) * stride;
            // With height 5, y takes 0 and 1, paired with rows 4 and 3; middle row 2 stays put.
            uint8_t* b = bits + (height - 1 - uint32_t(y)) * stride;
            std::memcpy(scratch.data(), a, stride);
            std::memcpy(a, b, stride);
            std::memcpy(b, scratch.data(), stride);
        }
    });
    return true;
}
