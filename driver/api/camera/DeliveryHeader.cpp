// DeliveryHeader.cpp - bit counts, strides and binned sizes that fill the delivered frames' bitmap header.
#include "driver/api/camera/DeliveryHeader.h"

#include "driver/device/PixelFormats.h"

uint16_t PixelFormatRawBits(uint8_t format) {
    static constexpr uint16_t kBits[kPixelFormatCount] = {8,  10, 12, 14, 16, 12, 16, 24, 24, 8,
                                                          12, 12, 12, 11, 16, 16, 16, 16, 16, 10};
    return format < kPixelFormatCount ? kBits[format] : 0;
}

uint32_t OutputKindBits(uint32_t kind) {
    static constexpr uint32_t kBits[] = {24, 48, 32, 8, 16, 64};
    return kind < 6 ? kBits[kind] : 0;
}

uint32_t PaddedStride(uint32_t n, uint32_t bits) {
    return static_cast<uint32_t>((uint64_t{n} * bits + 31) / 32 * 4);
}

uint32_t BinnedDimension(uint32_t size, uint32_t factor) {
    return factor > 1 ? size / factor & ~1u : size;
}

void SetProcessedHeader(DeliveryHeader& header, uint32_t width, uint32_t height, uint32_t kind) {
    const uint32_t bits = OutputKindBits(kind);
    header.width = static_cast<int32_t>(width);
    header.height = static_cast<int32_t>(height);
    header.bitCount = static_cast<uint16_t>(bits);
    header.compression = 0;
    header.sizeImage = PaddedStride(width, bits) * height;
}

void SetRawHeader(DeliveryHeader& header, uint32_t width, uint32_t height, uint8_t format, uint32_t fourcc) {
    header.width = static_cast<int32_t>(width);
    header.height = static_cast<int32_t>(height);
    header.bitCount = PixelFormatRawBits(format);
    header.compression = fourcc;
    header.sizeImage = PixelFormatBytes(format) * width * height;
}
