// DeliveryHeader.h - the bitmap header that describes each frame to the push callbacks, and its sizes.
#pragma once

#include <cstdint>

// The bitmap header that describes each delivered frame to the push callbacks: 40 bytes, height positive
// (rows top-down as delivered), one plane; fields not named stay 0.
struct DeliveryHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = 0;  // 0 for processed frames, the raw four-character code for raw ones
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};
static_assert(sizeof(DeliveryHeader) == 40);

// Bits per raw sample of a pixel format code (RAW8 8 ... RAW10PACK 10); 0 for an unknown code.
uint16_t PixelFormatRawBits(uint8_t format);

// Bits per pixel of an output kind (0 rgb24 ... 5 rgb64); 0 for an unknown kind.
uint32_t OutputKindBits(uint32_t kind);
// Bytes of one row of n pixels of `bits` each, padded to 4 bytes.
uint32_t PaddedStride(uint32_t n, uint32_t bits);
// A size divided by a binning factor, rounded down to even; unchanged for factor 1 or less.
uint32_t BinnedDimension(uint32_t size, uint32_t factor);

// Header of a processed frame of the output kind.
void SetProcessedHeader(DeliveryHeader& header, uint32_t width, uint32_t height, uint32_t kind);
// Header of a raw frame of the pixel format, with its four-character code.
void SetRawHeader(DeliveryHeader& header, uint32_t width, uint32_t height, uint8_t format, uint32_t fourcc);
