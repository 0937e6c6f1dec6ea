// DibLayout.cpp - sizes, strides and checks of the in-memory image block, and its allocation.
#include "platform/picfile/DibLayout.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Images above this many bytes are refused: no camera or file this program handles comes near it,
// and it keeps a corrupt header from asking for absurd allocations.
constexpr size_t kMaxDibBytes = 0xFFFF0000u;
constexpr uintptr_t kHugePageBytes = uintptr_t(2) << 20;
// Blocks from this size on (a 1920 x 1080 colour picture and larger) get huge pages.
constexpr size_t kHugePageBlockBytes = size_t(4) << 20;

bool IsPaletteBitCount(int bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8;
}

}  // namespace

bool IsRawFrameCode(uint32_t compression) {
    return compression == MakeFourCC("YYYY") || compression == MakeFourCC("RGGB") ||
           compression == MakeFourCC("BGGR") || compression == MakeFourCC("GRBG") ||
           compression == MakeFourCC("GBRG");
}

bool IsRawFrameDib(const BitmapInfoHeader& h) {
    return IsRawFrameCode(h.biCompression);
}

// Three samples of 10, 11, 12, 14 or 16 bits: the count is their sum, while DibStride gives each
// such pixel 48 bits.
bool IsDeepRgbBitCount(int bitCount) {
    return bitCount == 30 || bitCount == 33 || bitCount == 36 || bitCount == 42 || bitCount == 48;
}

bool IsDeepGreyBitCount(int bitCount) {
    return bitCount >= 9 && bitCount <= 16;
}

// A biClrUsed of 0 stands for the full table, so 4 bits give 16 entries. The count is not limited
// here; CheckDib refuses one above the full table.
uint32_t DibColorEntries(const BitmapInfoHeader& h) {
    if (IsRawFrameDib(h) || !IsPaletteBitCount(h.biBitCount)) return 0;
    uint32_t full = 1u << h.biBitCount;
    return h.biClrUsed == 0 ? full : h.biClrUsed;
}

// Rows are padded to 32-bit units except in raw frames: at width 5, 24-bit pixels make 120 bits,
// hence 4 units or 16 bytes, while an 8-bit raw row takes 5 bytes. A negative width counts as 0.
size_t DibStride(const BitmapInfoHeader& h) {
    size_t width = size_t(h.biWidth > 0 ? h.biWidth : 0);
    if (IsRawFrameDib(h)) return h.biBitCount > 8 ? 2 * width : width;
    size_t bitsPerRow;
    if (IsDeepRgbBitCount(h.biBitCount))
        bitsPerRow = 48 * width;
    else if (IsDeepGreyBitCount(h.biBitCount))
        bitsPerRow = 16 * width;
    else
        bitsPerRow = size_t(h.biBitCount) * width;
    return (bitsPerRow + 31) / 32 * 4;
}

uint32_t DibHeight(const BitmapInfoHeader& h) {
    // Widened first because the lowest int32_t has no positive counterpart in 32 bits.
    int64_t height = h.biHeight;
    return uint32_t(height < 0 ? -height : height);
}

size_t DibPixelOffset(const BitmapInfoHeader& h) {
    return sizeof(BitmapInfoHeader) + 4 * DibColorEntries(h);
}

size_t DibBlockSize(const BitmapInfoHeader& h) {
    return DibPixelOffset(h) + DibStride(h) * DibHeight(h);
}

// The shape is checked first, since the stride and table size computed later depend on bit count
// and compression. biSizeImage is not consulted, and extra bytes after the block are allowed.
bool CheckDib(const uint8_t* data, size_t length) {
    if (!data || length < sizeof(BitmapInfoHeader)) return false;
    BitmapInfoHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.biSize != sizeof(BitmapInfoHeader) || h.biPlanes != 1) return false;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<int32_t>::min()) return false;
    int bits = h.biBitCount;
    if (IsRawFrameDib(h)) {
        if (bits != 8 && !IsDeepGreyBitCount(bits)) return false;
    } else if (h.biCompression != kBiRgb) {
        return false;
    } else if (!IsPaletteBitCount(bits) && bits != 24 && bits != 32 && !IsDeepRgbBitCount(bits) &&
               !IsDeepGreyBitCount(bits)) {
        return false;
    }
    if (IsPaletteBitCount(bits) && !IsRawFrameDib(h) && h.biClrUsed > (1u << bits)) return false;
    // Multiply in 128 bits' worth of headroom: width and height are at most 2^31 each.
    unsigned __int128 pixels = static_cast<unsigned __int128>(DibStride(h)) * DibHeight(h);
    if (pixels > kMaxDibBytes) return false;
    return DibBlockSize(h) <= length;
}

// The huge-page advice is only a hint: the result of madvise is ignored, and the block is usable
// either way.
DibBuffer AllocateDibBlock(size_t size) {
    DibBuffer block(static_cast<uint8_t*>(std::calloc(1, size)));
    if (!block || size < kHugePageBlockBytes) return block;
    // Only whole huge pages inside the block are advised; the block's own edges stay as they are.
    const auto start = reinterpret_cast<uintptr_t>(block.get());
    // The start rounds up and the end rounds down: for a 5 MiB block at 0x100010 the advised range
    // is 0x200000 to 0x600000, two huge pages.
    const uintptr_t first = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const uintptr_t end = (start + size) & ~(kHugePageBytes - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    return block;
}

// The header keeps the sign of height, so a negative one makes a top-down block of the same size.
// The bit count itself is not checked here; the caller has to pass one that DibStride handles.
DibBuffer AllocateDib(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression) {
    BitmapInfoHeader h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bitCount;
    h.biCompression = compression;
    if (width <= 0 || height == 0) return nullptr;
    unsigned __int128 pixels = static_cast<unsigned __int128>(DibStride(h)) * DibHeight(h);
    if (pixels > kMaxDibBytes) return nullptr;
    if (IsPaletteBitCount(bitCount) && !IsRawFrameCode(compression)) h.biClrUsed = 1u << bitCount;
    // The limit tested above is below 2^32, so this cast loses nothing.
    h.biSizeImage = uint32_t(DibStride(h) * DibHeight(h));
    DibBuffer block = AllocateDibBlock(DibBlockSize(h));
    if (!block) return nullptr;
    std::memcpy(block.get(), &h, sizeof h);
    // Only 8-bit images get a ramp; 1-bit and 4-bit tables stay zero until the caller fills them.
    // The fourth byte of each entry keeps its 0 from calloc.
    if (bitCount == 8 && !IsRawFrameCode(compression)) {
        uint8_t* table = block.get() + sizeof h;
        for (int i = 0; i < 256; ++i) {
            table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = uint8_t(i);
        }
    }
    return block;
}

// Grey here means that each index i maps to (i, i, i), so the pixel bytes can serve directly as
// grey samples, as the JPEG writer uses them. The fourth byte of an entry is ignored.
bool IsGray8Dib(const uint8_t* dib) {
    if (!dib) return false;
    const BitmapInfoHeader& h = *DibHeader(dib);
    if (h.biBitCount != 8 || IsRawFrameDib(h) || DibColorEntries(h) != 256) return false;
    const uint8_t* table = dib + sizeof(BitmapInfoHeader);
    for (int i = 0; i < 256; ++i) {
        if (table[4 * i] != i || table[4 * i + 1] != i || table[4 * i + 2] != i) return false;
    }
    return true;
}
