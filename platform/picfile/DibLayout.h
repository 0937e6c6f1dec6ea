// DibLayout.h - the in-memory image block every part of the program shares: header, palette, rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

// The in-memory image block shared by every part of the program: a 40-byte header, an optional
// colour table and the pixel rows (bottom-up, padded to four bytes unless the image is a raw frame).
struct BitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

constexpr uint32_t MakeFourCC(std::string_view code) {
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

// A compression value is a raw-frame code when it is one of the five four-letter codes.
bool IsRawFrameCode(uint32_t compression);

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using DibBuffer = std::unique_ptr<uint8_t, FreeDeleter>;

inline BitmapInfoHeader* DibHeader(uint8_t* dib) {
    return reinterpret_cast<BitmapInfoHeader*>(dib);
}
inline const BitmapInfoHeader* DibHeader(const uint8_t* dib) {
    return reinterpret_cast<const BitmapInfoHeader*>(dib);
}

bool IsRawFrameDib(const BitmapInfoHeader& h);
bool IsDeepRgbBitCount(int bitCount);
bool IsDeepGreyBitCount(int bitCount);

// Colour-table entries the pixel data is preceded by (0 for true-colour, deep and raw images).
uint32_t DibColorEntries(const BitmapInfoHeader& h);
// Bytes of one stored row.
size_t DibStride(const BitmapInfoHeader& h);
uint32_t DibHeight(const BitmapInfoHeader& h);
size_t DibPixelOffset(const BitmapInfoHeader& h);
size_t DibBlockSize(const BitmapInfoHeader& h);

inline uint8_t* DibPixels(uint8_t* dib) {
    return dib + DibPixelOffset(*DibHeader(dib));
}
inline const uint8_t* DibPixels(const uint8_t* dib) {
    return dib + DibPixelOffset(*DibHeader(dib));
}

// Checks an image that came from outside (file, clipboard, memory) before any field is trusted:
// header size, planes, bit count with its compression, and the block size against `length`.
bool CheckDib(const uint8_t* data, size_t length);

// A zeroed block for an image of this shape with biSizeImage set and, for 8-bit images,
// the 256-entry grey table. Null when the shape is invalid or the allocation fails.
DibBuffer AllocateDib(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression = kBiRgb);

// A zeroed block of `size` bytes for a packed image; a large one is backed by huge pages where the system
// gives them, so that its first writes do not stop at every small page. Null when memory runs out.
DibBuffer AllocateDibBlock(size_t size);

// True when an 8-bit image's table is the identity grey ramp.
bool IsGray8Dib(const uint8_t* dib);
