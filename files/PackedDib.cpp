// PackedDib.cpp - depth, palette, crop and flip conversions of the in-memory image into new blocks.
#include "files/PackedDib.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/picfile/Codec.h"

namespace {

// Converts images into new blocks: other pixel depths, palette lookup, cropping and flipping. For
// most conversions NewLike allocates a block of the same width and height and carries over the
// source header, except for the fields that depend on the new layout; the caller then fills the
// pixels row by row. Rows are taken in stored order unless a function reverses them, while the
// crop reads by picture row. A failed allocation ends the conversion with null.
DibBuffer NewLike(const uint8_t* dib, uint16_t bitCount) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    DibBuffer out = AllocateDib(h.biWidth, int32_t(DibHeight(h)), bitCount);
    if (!out) return nullptr;
    BitmapInfoHeader& o = *DibHeader(out.get());
    BitmapInfoHeader copy = h;
    copy.biHeight = o.biHeight;
    copy.biBitCount = bitCount;
    copy.biCompression = kBiRgb;
    copy.biSizeImage = o.biSizeImage;
    copy.biClrUsed = o.biClrUsed;
    o = copy;
    return out;
}

// Counts rows from the first pixel byte in memory, whichever way up the picture is stored.
const uint8_t* StoredRow(const uint8_t* dib, uint32_t row) {
    return DibPixels(dib) + DibStride(*DibHeader(dib)) * row;
}
uint8_t* StoredRow(uint8_t* dib, uint32_t row) {
    return DibPixels(dib) + DibStride(*DibHeader(dib)) * row;
}

// Copies the bytes because a cast pointer could break the alignment and aliasing rules.
uint16_t Sample16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// The leftmost pixel sits in the highest bits. At 4 bits, x = 3 takes the low half of byte 1; at 1
// bit, x = 10 takes byte 1 shifted right by 5. Any depth other than 8 or 4 is read as 1 bit.
uint32_t PaletteIndex(const uint8_t* row, int bits, int32_t x) {
    if (bits == 8) return row[x];
    if (bits == 4) return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

void ClearHeaderForOutput(BitmapInfoHeader& h) {
    h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
    h.biClrUsed = h.biClrImportant = 0;
}

}  // namespace

bool IsDeepRgbDib(const uint8_t* dib) {
    return dib && IsDeepRgbBitCount(DibHeader(dib)->biBitCount);
}

// Keeps the three colour bytes of each pixel in their order and drops the fourth.
DibBuffer DibRgb32ToRgb24(const uint8_t* dib) {
    if (!dib) return nullptr;
    DibBuffer out = NewLike(dib, 24);
    if (!out) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(dib);
    for (uint32_t r = 0; r < DibHeight(h); ++r) {
        for (int32_t x = 0; x < h.biWidth; ++x)
            std::memcpy(StoredRow(out.get(), r) + 3 * x, StoredRow(dib, r) + 4 * x, 3);
    }
    return out;
}

DibBuffer DibRgb24ToRgb32Flipped(const uint8_t* dib) {
    if (!dib) return nullptr;
    DibBuffer out = NewLike(dib, 32);
    if (!out) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(dib);
    uint32_t height = DibHeight(h);
    for (uint32_t r = 0; r < height; ++r) {
        // Reads from the far end: with three rows, output row 0 comes from source row 2.
        const uint8_t* src = StoredRow(dib, height - 1 - r);
        for (int32_t x = 0; x < h.biWidth; ++x)
            std::memcpy(StoredRow(out.get(), r) + 4 * x, src + 3 * x, 3);
    }
    return out;
}

DibBuffer DibRgb32FlipCopy(const uint8_t* dib) {
    DibBuffer out = CopyDib(dib);
    if (out) DibFlipVertical(out.get());
    return out;
}

// The depth must be at least 8 for the shift to be valid. At depth 12, 4095 becomes 255; 5000
// shifts to 312 and is held at 255, where the plain cast would give 56.
uint8_t DeepSampleToByte(uint16_t sample, int depth) {
    constexpr int kByteBits = 8;
    constexpr unsigned kByteTop = 255;
    return uint8_t(std::min(unsigned(sample) >> (depth - kByteBits), kByteTop));
}

DibBuffer DibRgb48ToRgb24(const uint8_t* dib) {
    if (!dib || !IsDeepRgbDib(dib)) return nullptr;
    DibBuffer out = NewLike(dib, 24);
    if (!out) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(dib);
    // The bit count covers three samples, so 48 means a depth of 16. Each sample takes two bytes
    // whatever its depth, hence the step of 2 below.
    const int depth = h.biBitCount / 3;
    for (uint32_t r = 0; r < DibHeight(h); ++r) {
        const uint8_t* src = StoredRow(dib, r);
        uint8_t* dst = StoredRow(out.get(), r);
        for (int32_t i = 0; i < 3 * h.biWidth; ++i)
            dst[i] = DeepSampleToByte(Sample16(src + 2 * i), depth);
    }
    return out;
}

// With one sample per pixel the bit count is itself the depth. Other formats give null.
DibBuffer DibGray16ToGray8(const uint8_t* dib) {
    if (!dib || !IsDeepGreyBitCount(DibHeader(dib)->biBitCount)) return nullptr;
    DibBuffer out = NewLike(dib, 8);
    if (!out) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(dib);
    for (uint32_t r = 0; r < DibHeight(h); ++r) {
        const uint8_t* src = StoredRow(dib, r);
        uint8_t* dst = StoredRow(out.get(), r);
        for (int32_t x = 0; x < h.biWidth; ++x)
            dst[x] = DeepSampleToByte(Sample16(src + 2 * x), h.biBitCount);
    }
    return out;
}

// The palette is read directly behind the header as four-byte entries, of which three bytes are
// copied. With reverseRows set, the first stored row is written last.
DibBuffer DibPaletteToRgb32(const uint8_t* dib, bool reverseRows) {
    if (!dib) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(dib);
    DibBuffer out = NewLike(dib, 32);
    if (!out) return nullptr;
    const uint8_t* table = dib + sizeof(BitmapInfoHeader);
    uint32_t height = DibHeight(h);
    for (uint32_t r = 0; r < height; ++r) {
        const uint8_t* src = StoredRow(dib, r);
        uint8_t* dst = StoredRow(out.get(), reverseRows ? height - 1 - r : r);
        for (int32_t x = 0; x < h.biWidth; ++x) {
            std::memcpy(dst + 4 * x, table + 4 * PaletteIndex(src, h.biBitCount, x), 3);
            dst[4 * x + 3] = 0;
        }
    }
    return out;
}

DibBuffer DibCropToRgb32(const uint8_t* dib, const DibRect& rect) {
    if (!dib) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(dib);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // Right and bottom are exclusive, so 10, 20, 110, 70 yields 100 by 50. The earlier tests
    // ensure that bottom is positive before it is cast to unsigned.
    if (width <= 0 || height <= 0 || rect.left < 0 || rect.top < 0 || rect.right > h.biWidth ||
        uint32_t(rect.bottom) > DibHeight(h))
        return nullptr;
    DibBuffer palette;
    const uint8_t* source = dib;
    if (h.biBitCount <= 8) {
        // The whole image is expanded first, so the copy loop only meets pixels of whole bytes and
        // needs no bit handling. The local buffer keeps the expanded pixels alive until the loop
        // is done.
        palette = DibPaletteToRgb32(dib, false);
        if (!palette) return nullptr;
        source = palette.get();
    }
    int bytes = DibHeader(source)->biBitCount / 8;
    DibBuffer out = AllocateDib(width, height, 32);
    if (!out) return nullptr;
    BitmapInfoHeader& o = *DibHeader(out.get());
    ClearHeaderForOutput(o);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = PictureRow(source, uint32_t(rect.top + y)) + size_t(rect.left) * bytes;
        uint8_t* dst = StoredRow(out.get(), uint32_t(y));
        for (int x = 0; x < width; ++x)
            std::memcpy(dst + 4 * x, src + size_t(x) * bytes, 3);
    }
    return out;
}

void DibFlipVertical(uint8_t* dib) {
    if (!dib) return;
    const BitmapInfoHeader& h = *DibHeader(dib);
    size_t stride = DibStride(h);
    uint32_t height = DibHeight(h);
    std::vector<uint8_t> temp(stride);
    // Swapping stops at half the height, as going on would restore the old order. With five rows,
    // 0 and 4 then 1 and 3 change places and the middle one stays.
    for (uint32_t i = 0; i < height / 2; ++i) {
        uint8_t* a = StoredRow(dib, i);
        uint8_t* b = StoredRow(dib, height - 1 - i);
        std::memcpy(temp.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, temp.data(), stride);
    }
}

void SetFullColorCount(uint8_t* dib) {
    if (!dib) return;
    BitmapInfoHeader& h = *DibHeader(dib);
    int bits = h.biBitCount;
    // A count that is already set is kept, and raw frames are left out even at 8 bits.
    if (h.biClrUsed == 0 && !IsRawFrameDib(h) && (bits == 1 || bits == 4 || bits == 8))
        h.biClrUsed = 1u << bits;
}

// Copies the block byte for byte, so row order and header stay the same.
DibBuffer CopyDib(const uint8_t* dib) {
    if (!dib) return nullptr;
    size_t size = DibBlockSize(*DibHeader(dib));
    DibBuffer out(static_cast<uint8_t*>(std::malloc(size)));
    if (out) std::memcpy(out.get(), dib, size);
    return out;
}
