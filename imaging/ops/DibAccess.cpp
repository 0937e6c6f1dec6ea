// DibAccess.cpp - colour tables, palette matching and new blocks of the packed image layout.
#include "imaging/ops/DibAccess.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Reads and creates images held in one block: header, colour table, then pixel rows. The accessors
// compute places inside that block from its header, so their pointers last only as long as the
// block. NewDibLike makes a fresh block in the shape of an existing one, and ReplaceDib puts such
// a block in the caller's pointer and frees the old one.
constexpr uint64_t kDibAccessMaxPixelBytes = uint64_t(1) << 31;

}  // namespace

bool IsPaletteDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8;
}

bool IsDeepColorDepth(int bits) {
    return IsDeepRgbBitCount(bits);
}

bool IsDeepGreyDepth(int bits) {
    return IsDeepGreyBitCount(bits);
}

uint32_t DibPaletteEntries(const uint8_t* image) {
    return image ? DibColorEntries(*DibHeader(image)) : 0;
}

uint32_t DibPaletteBytes(const uint8_t* image) {
    // Each entry takes 4 bytes, the size of DibRgbQuad.
    return 4 * DibPaletteEntries(image);
}

uint8_t* DibBits(uint8_t* image) {
    return DibPixels(image);
}

const uint8_t* DibBits(const uint8_t* image) {
    return DibPixels(image);
}

DibRgbQuad* DibColorTable(uint8_t* image) {
    // The table starts where the header's own size field says it ends. Unlike the entry count,
    // this does not accept a null image.
    return reinterpret_cast<DibRgbQuad*>(image + DibHeader(image)->biSize);
}

const DibRgbQuad* DibColorTable(const uint8_t* image) {
    return reinterpret_cast<const DibRgbQuad*>(image + DibHeader(image)->biSize);
}

std::vector<DibRgbQuad> CreateDibPalette(const uint8_t* image) {
    if (!image || !IsPaletteDepth(DibHeader(image)->biBitCount)) return {};
    const DibRgbQuad* table = DibColorTable(image);
    return {table, table + DibPaletteEntries(image)};
}

int NearestPaletteIndex(const std::vector<DibRgbQuad>& palette, int red, int green, int blue) {
    int best = 0;
    // Negative means no entry seen yet, so the first one is always accepted. An empty palette
    // returns 0, which is then no valid index.
    long bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        const long dr = palette[i].red - red, dg = palette[i].green - green, db = palette[i].blue - blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return best;
}

DibBuffer NewDibLike(const uint8_t* source, int32_t width, int32_t height, int bits) {
    if (!source || width <= 0 || height <= 0) return nullptr;
    BitmapInfoHeader h = *DibHeader(source);
    // The header is copied as a fixed struct and the table is looked for right behind it, so a
    // header of another size cannot be handled.
    if (h.biSize != sizeof(BitmapInfoHeader)) return nullptr;
    h.biWidth = width;
    h.biHeight = height;
    const bool sameDepth = h.biBitCount == bits;
    h.biBitCount = uint16_t(bits);
    // The source's colour count belongs to its own depth; 0 stands for the default count of the
    // new one.
    if (!sameDepth) h.biClrUsed = 0;
    // Worked out after h has the new width and depth, and in 64 bits, so that a large size is
    // caught by the limit instead of wrapping round.
    const uint64_t pixelBytes = uint64_t(DibStride(h)) * uint64_t(height);
    if (pixelBytes > kDibAccessMaxPixelBytes) return nullptr;
    const size_t size = DibPixelOffset(h) + size_t(pixelBytes);
    DibBuffer block = AllocateDibBlock(size);
    if (!block) return nullptr;
    std::memcpy(block.get(), &h, sizeof h);
    const size_t table = DibPixelOffset(h) - sizeof h;
    // A changed depth copies no table, so the caller must fill in the colours. The smaller of the
    // two table sizes bounds the copy on both sides.
    if (table && sameDepth)
        std::memcpy(block.get() + sizeof h, source + sizeof h,
                    std::min<size_t>(table, DibPixelOffset(*DibHeader(source)) - sizeof h));
    return block;
}

void ReplaceDib(uint8_t** image, DibBuffer replacement) {
    // The old block must come from malloc or be null, and other pointers into it are dead
    // afterwards. A null replacement leaves the caller with null.
    std::free(*image);
    *image = replacement.release();
}

bool DibSize(const uint8_t* image, int* width, int* height) {
    if (!image) return false;
    const BitmapInfoHeader& h = *DibHeader(image);
    // On false, width and height are not written.
    if (h.biWidth <= 0 || h.biHeight <= 0) return false;
    *width = h.biWidth;
    *height = h.biHeight;
    return true;
}

bool IsColorDib(const uint8_t* image) {
    if (!image) return false;
    const int bits = DibHeader(image)->biBitCount;
    // Deep colour has to be recognised before the next line, whose test for more than 8 bits would
    // report it as grey.
    if (bits == 24 || bits == 32 || IsDeepColorDepth(bits)) return true;
    if (IsDeepGreyDepth(bits) || bits > 8) return false;
    if (!IsPaletteDepth(bits)) return true;
    // The whole table is checked, whether or not pixels use the entry, so a single coloured entry
    // is enough.
    const DibRgbQuad* table = DibColorTable(image);
    for (uint32_t i = 0; i < DibPaletteEntries(image); ++i)
        if (table[i].red != table[i].green || table[i].green != table[i].blue) return true;
    return false;
}
