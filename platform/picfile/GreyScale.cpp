// GreyScale.cpp - finds colour images whose pixels are all grey and converts them to grey.
#include <cstring>

#include "platform/picfile/Codec.h"
#include "platform/picfile/PicFile.h"

namespace {

// Compares the first sample with the second and the third, so the fourth byte of a 32-bit pixel
// has no say.
bool IsGreyPixel(const uint8_t* px, size_t bytesPerSample) {
    return std::memcmp(px, px + bytesPerSample, bytesPerSample) == 0 &&
           std::memcmp(px, px + 2 * bytesPerSample, bytesPerSample) == 0;
}

bool IsColourLayout(const BitmapInfoHeader& h) {
    return !IsRawFrameDib(h) && (h.biBitCount == 24 || h.biBitCount == 32 || IsDeepRgbBitCount(h.biBitCount));
}

}  // namespace

// Answers 1 only when no pixel differed; the first coloured one ends the scan. Null and layouts
// without colour samples answer 0 too, so 0 does not prove that colour was found.
int picfile_checkgreyscale(const uint8_t* image) {
    if (!image) return 0;
    const BitmapInfoHeader& h = *DibHeader(image);
    if (!IsColourLayout(h)) return 0;
    size_t sample = IsDeepRgbBitCount(h.biBitCount) ? 2 : 1;
    // Bytes per pixel: 3 for 24 bits, 4 for 32, and 6 for deep images, whose samples take 2 bytes
    // each.
    size_t step = h.biBitCount == 32 ? 4 : 3 * sample;
    for (uint32_t y = 0; y < DibHeight(h); ++y) {
        const uint8_t* row = PictureRow(image, y);
        for (int32_t x = 0; x < h.biWidth; ++x) {
            if (!IsGreyPixel(row + x * step, sample)) return 0;
        }
    }
    return 1;
}

// Does not test that the image is grey, so colour is lost unless picfile_checkgreyscale answered 1
// before. The caller owns the result, which came from calloc and needs free.
uint8_t* picfile_convertgreyscale(const uint8_t* image, int) {
    if (!image) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(image);
    if (!IsColourLayout(h)) return nullptr;
    bool deep = IsDeepRgbBitCount(h.biBitCount);
    // A 36-bit image gives 12-bit grey, still stored in 2 bytes per pixel.
    uint16_t bits = uint16_t(deep ? h.biBitCount / 3 : 8);
    DibBuffer grey = AllocateDib(h.biWidth, h.biHeight, bits, MakeFourCC("YYYY"));
    if (!grey) return nullptr;
    BitmapInfoHeader& gh = *DibHeader(grey.get());
    gh.biXPelsPerMeter = h.biXPelsPerMeter;
    gh.biYPelsPerMeter = h.biYPelsPerMeter;
    size_t sample = deep ? 2 : 1;
    size_t step = h.biBitCount == 32 ? 4 : 3 * sample;
    // Stored rows keep their order; green stands for the pixel (all three are equal in grey images).
    for (uint32_t row = 0; row < DibHeight(h); ++row) {
        // Each side steps by its own stride: at width 5 a 24-bit source row takes 16 bytes, the
        // unpadded grey row 5.
        const uint8_t* src = DibPixels(image) + DibStride(h) * row;
        uint8_t* dst = DibPixels(grey.get()) + DibStride(gh) * row;
        for (int32_t x = 0; x < h.biWidth; ++x)
            std::memcpy(dst + x * sample, src + x * step + sample, sample);
    }
    return grey.release();
}
