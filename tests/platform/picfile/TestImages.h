// TestImages.h - the picfile tests' pattern images, pixel comparison and temporary folder.
#pragma once

#include <unistd.h>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/picfile/Codec.h"
#include "platform/picfile/DibLayout.h"

// Images with a recognisable pattern: every sample depends on its position and channel.
inline DibBuffer MakePatternDib(int width, int height, uint16_t bitCount, uint32_t compression = kBiRgb) {
    DibBuffer dib = AllocateDib(width, height, bitCount, compression);
    const BitmapInfoHeader& h = *DibHeader(dib.get());
    // Depths above 8 bits other than 24 and 32 are filled as 16-bit samples. The rest, packed
    // depths below 8 bits included, are filled byte by byte.
    bool wide = bitCount > 8 && bitCount != 24 && bitCount != 32;
    int depth = IsDeepRgbBitCount(bitCount) ? bitCount / 3 : bitCount;
    // The mask keeps a wide sample inside its real depth: a three-channel count of 36 gives depth
    // 12 and mask 0xFFF, so the bits above the depth stay zero.
    uint32_t mask = wide ? (1u << depth) - 1 : 0xFF;
    // The count comes from the stride, not the width, so any padding at the end of a row gets
    // pattern values too. A comparison must therefore stop at the last pixel.
    size_t samples = DibStride(h) / (wide ? 2 : 1);
    for (uint32_t row = 0; row < DibHeight(h); ++row) {
        uint8_t* p = DibPixels(dib.get()) + DibStride(h) * row;
        for (size_t i = 0; i < samples; ++i) {
            // With the byte mask, sample 2 of row 0 is 2 * 131 + 7 = 269, stored as 13.
            uint32_t v = (row * 977u + i * 131u + 7u) & mask;
            if (wide)
                std::memcpy(p + 2 * i, &v, 2);
            else
                p[i] = uint8_t(v);
        }
    }
    return dib;
}

inline bool SamePixels(const uint8_t* a, const uint8_t* b) {
    const BitmapInfoHeader& ha = *DibHeader(a);
    const BitmapInfoHeader& hb = *DibHeader(b);
    if (ha.biWidth != hb.biWidth || DibHeight(ha) != DibHeight(hb) || ha.biBitCount != hb.biBitCount)
        return false;
    // Bytes of a row that hold pixels, rounded up: 37 pixels at 1 bit take (37 + 7) / 8 = 5 bytes.
    size_t used = (size_t(ha.biWidth) * (ha.biBitCount == 32 ? 24 : ha.biBitCount) + 7) / 8;
    // Deep samples take two bytes each whatever their nominal depth, so the rounded bit count
    // would be too small for depths under 16.
    if (IsDeepRgbBitCount(ha.biBitCount)) used = 6 * size_t(ha.biWidth);
    if (IsDeepGreyBitCount(ha.biBitCount)) used = 2 * size_t(ha.biWidth);
    for (uint32_t y = 0; y < DibHeight(ha); ++y) {
        const uint8_t* ra = PictureRow(a, y);
        const uint8_t* rb = PictureRow(b, y);
        // The fourth byte of a 32-bit pixel is no colour and may differ.
        if (ha.biBitCount == 32) {
            for (int32_t x = 0; x < ha.biWidth; ++x)
                if (std::memcmp(ra + 4 * x, rb + 4 * x, 3) != 0) return false;
        } else if (std::memcmp(ra, rb, used - 1) != 0) {
            return false;
        } else {
            // A row of pixels smaller than a byte may end inside its last byte: the bits past the last
            // pixel hold nothing of the picture.
            const unsigned tailBits = unsigned(size_t(ha.biWidth) * ha.biBitCount % 8);
            // For 37 pixels at 1 bit, 5 bits of the last byte count, and the mask is 0xF8.
            const uint8_t mask = tailBits ? uint8_t(0xFF << (8 - tailBits)) : uint8_t(0xFF);
            if ((ra[used - 1] & mask) != (rb[used - 1] & mask)) return false;
        }
    }
    return true;
}

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "picfile-test-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer with
        // a terminator.
        buf.push_back('\0');
        path_ = ::mkdtemp(buf.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};
