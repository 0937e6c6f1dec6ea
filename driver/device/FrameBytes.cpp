// FrameBytes.cpp - the bytes a frame takes on the wire for each pixel format.
#include "driver/device/FrameBytes.h"

#include "driver/pipeline/PixelKinds.h"

namespace {

uint32_t roundUp16(uint32_t n) {
    return (n + 15) & ~15u;
}

}  // namespace

uint32_t PackedDataBytes(uint8_t pixelFormat, uint32_t pixels) {
    if (pixelFormat == kFormatRaw12Pack) return roundUp16(3 * pixels / 2);
    return roundUp16(10 * pixels / 8);
}

uint32_t FrameTransferBytes(uint8_t pixelFormat, uint32_t pixels, uint32_t trailer) {
    switch (pixelFormat) {
        case kFormatYuv444:
        case kFormatRgb888:
            return 3 * pixels + trailer;
        case kFormatRaw12Pack:
        case kFormatRaw10Pack:
            return PackedDataBytes(pixelFormat, pixels) + trailer;
        case kFormatUyvy:
        case kFormatVuyy:
            return 2 * pixels + trailer;
        default:
            return (PixelKindBits(pixelFormat) > 8 ? 2 * pixels : pixels) + trailer;
    }
}
