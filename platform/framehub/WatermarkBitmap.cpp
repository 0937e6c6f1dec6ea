// WatermarkBitmap.cpp - turning a BMP file into the 32-bit watermark bitmap the engine draws.
#include "platform/framehub/WatermarkBitmap.h"

#include <cstring>

namespace {

// Checks a BMP file and builds a memory block from it: a 40-byte info header followed by 32-bit
// pixels, rows still bottom-up. Everything is validated before the block is touched, so a refused
// file leaves it unchanged. 32-bit pixels are copied as they are, and transparency has no effect
// on them; 24-bit pixels gain an alpha byte from either the key colour or the transparency
// percentage.
constexpr size_t kBmpFileHeader = 14, kBmpInfoHeader = 40;

// Assembled byte by byte, so it works at any alignment and on any byte order.
uint32_t BmpU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t BmpU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void PutBmpU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

WatermarkLoad WatermarkFromBmp(const std::vector<uint8_t>& file, int transparency,
                               std::vector<uint8_t>* block) {
    // The length test comes first because the later header reads rely on it.
    if (file.size() < kBmpFileHeader + kBmpInfoHeader || file[0] != 'B' || file[1] != 'M' ||
        BmpU16(&file[6]) != 0 || BmpU16(&file[8]) != 0)
        return WatermarkLoad::Unreadable;
    const uint8_t* info = file.data() + kBmpFileHeader;
    if (BmpU32(info) != kBmpInfoHeader || BmpU32(info + 16) != 0) return WatermarkLoad::Unreadable;
    // Read as signed, so a top-down file with its negative height is refused below.
    const auto width = static_cast<int32_t>(BmpU32(info + 4)),
               height = static_cast<int32_t>(BmpU32(info + 8));
    const uint16_t bits = BmpU16(info + 14);
    if (bits != 24 && bits != 32) return WatermarkLoad::NotTrueColour;
    // Only bottom-up rows right after the header, without a colour table, are drawn: anything else is
    // refused rather than read past its end.
    const uint32_t pixelOffset = BmpU32(&file[10]), coloursUsed = BmpU32(info + 32);
    if (width <= 0 || height <= 0 || coloursUsed != 0 || pixelOffset != kBmpFileHeader + kBmpInfoHeader)
        return WatermarkLoad::Unreadable;
    // Rows of 24-bit files are padded to four bytes: width 5 gives 15 bytes, stored as 16. The
    // 64-bit arithmetic keeps huge sizes from wrapping past the length check.
    const uint64_t stride = bits == 32 ? uint64_t(width) * 4 : (uint64_t(width) * 3 + 3) & ~uint64_t{3};
    const uint64_t needed = stride * uint64_t(height);
    if (needed > file.size() - pixelOffset) return WatermarkLoad::Unreadable;

    const uint8_t* pixels = file.data() + pixelOffset;
    block->assign(kBmpInfoHeader + uint64_t(width) * height * 4, 0);
    std::memcpy(block->data(), info, kBmpInfoHeader);
    if (bits == 32) {
        std::memcpy(block->data() + kBmpInfoHeader, pixels, needed);
        return WatermarkLoad::Ok;
    }
    uint8_t* header = block->data();
    // The copied header still describes 24-bit pixels, so the depth becomes 32 and the image size
    // 0, which the format allows for uncompressed pixels.
    header[14] = 32;
    header[15] = 0;
    PutBmpU32(header + 20, 0);
    uint8_t* out = block->data() + kBmpInfoHeader;
    // The key colour of transparency 0 is the top-left pixel: the first pixel of the last row.
    const uint8_t* key = pixels + stride * (uint64_t(height) - 1);
    // Colours are multiplied by alpha in advance. Transparency 50 gives 255 - 127 = 128, and a
    // channel of 200 becomes 100.
    const int alpha = 255 - 255 * transparency / 100;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + stride * uint64_t(y);
        for (int32_t x = 0; x < width; ++x, out += 4) {
            const uint8_t* bgr = row + 3 * x;
            if (transparency == 0) {
                const bool keyed = bgr[0] == key[0] && bgr[1] == key[1] && bgr[2] == key[2];
                for (int c = 0; c < 3; ++c)
                    out[c] = keyed ? 0 : bgr[c];
                out[3] = keyed ? 0 : 255;
            } else {
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<uint8_t>(bgr[c] * alpha / 255);
                out[3] = static_cast<uint8_t>(alpha);
            }
        }
    }
    return WatermarkLoad::Ok;
}
