// RawDebayer.cpp - converts a caller's raw grey or Bayer frames to bitmap pixels without a camera.
#include "driver/api/camera/RawDebayer.h"

#include <cstring>
#include <vector>

#include "driver/core/Log.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/demosaic/Demosaic.h"
#include "driver/pipeline/kernels/SimdKernels.h"

namespace {

// Raw grey or Bayer samples become blue-green-red pixels of three or four channels, with 8 or 16
// bits per channel. DeBayerBuffer checks the arguments and sends grey frames to Grey and mosaics
// to DeBayerRaw, which picks a demosaic by input and output depth. No result is reported: a
// combination that is not handled returns with the output untouched.
constexpr uint32_t FourCC(const char (&text)[5]) {
    // The first letter lands in the lowest byte, so "RGGB" is 0x42474752. The uint8_t casts stop a
    // negative char from spreading its sign over the other bytes.
    return static_cast<uint8_t>(text[0]) | static_cast<uint8_t>(text[1]) << 8 |
           static_cast<uint8_t>(text[2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24;
}

// Sample positions of each pattern's 2 x 2 cell in blue-green-red pixels, entry 4 x code + 2 x column + row.
constexpr zv::ColourCodeTable kBgrCodes = {1, 0, 2, 1, 2, 1, 1, 0, 0, 1, 1, 2, 1, 2, 0, 1};

uint8_t PatternCode(uint32_t fourcc) {
    if (fourcc == FourCC("RGGB")) return 1;
    if (fourcc == FourCC("BGGR")) return 2;
    if (fourcc == FourCC("GRBG")) return 3;
    // This is not an error value: 0 selects the first four entries of kBgrCodes, so a code not
    // named above is still demosaiced.
    return 0;
}

template <typename In, typename Out>
void GreyRows(const In* in, Out* out, int32_t width, int32_t height, int channels, int shift) {
    const size_t pitch = zv::RowPitch<Out>(width, channels);
    for (int32_t y = 0; y < height; ++y) {
        Out* row = out + pitch * static_cast<size_t>(y);
        for (int32_t x = 0; x < width; ++x) {
            // Input rows are packed, while output rows start RowPitch apart. From 12-bit input to
            // 8-bit output the shift is 4, so 4095 becomes 255.
            const Out v = static_cast<Out>(in[static_cast<size_t>(y) * width + x] >> shift);
            Out* px = row + static_cast<size_t>(x) * channels;
            px[0] = px[1] = px[2] = v;
            if (channels == 4) px[3] = 0;
        }
    }
}

// With 48 or 64 bits out, deep samples keep their own scale: a 12-bit 4095 stays 4095 in its
// 16-bit channel.
void Grey(int32_t width, int32_t height, const void* input, void* output, uint8_t bits, uint8_t outputBits) {
    const int channels = outputBits == 32 || outputBits == 64 ? 4 : 3;
    if (bits <= 8) {
        if (outputBits == 24 || outputBits == 32)
            GreyRows(static_cast<const uint8_t*>(input), static_cast<uint8_t*>(output), width, height,
                     channels, 0);
        return;
    }
    if (bits > 15) return;
    const auto* in = static_cast<const uint16_t*>(input);
    if (outputBits == 24 || outputBits == 32)
        GreyRows(in, static_cast<uint8_t*>(output), width, height, channels, bits - 8);
    else if (outputBits == 48 || outputBits == 64)
        GreyRows(in, static_cast<uint16_t*>(output), width, height, channels, 0);
}

}  // namespace

// Width and height are used unchecked, so a caller other than DeBayerBuffer has to pass positive
// ones.
void DeBayerRaw(uint32_t fourcc, int32_t width, int32_t height, const void* raw, void* output, uint8_t bits,
                uint8_t outputBits) {
    const uint8_t code = PatternCode(fourcc);
    if (bits == 8) {
        if (outputBits != 24 && outputBits != 32) return;
        zv::DemosaicBilinear8Bgr(code, kBgrCodes, width, height, static_cast<const uint8_t*>(raw),
                                 static_cast<uint8_t*>(output), 8, outputBits / 8, true);
        return;
    }
    if (bits < 9 || bits > 16) return;
    const uint8_t channels = outputBits == 24 || outputBits == 48   ? 3
                             : outputBits == 32 || outputBits == 64 ? 4
                                                                    : 0;
    if (channels == 0) return;
    const auto* in = static_cast<const uint16_t*>(raw);
    if (outputBits == 48 || outputBits == 64) {
        zv::DemosaicBilinear16Bgr(code, kBgrCodes, width, height, in, static_cast<uint16_t*>(output), bits,
                                  channels, true);
        return;
    }
    // Demosaicing runs at the input's depth into a temporary frame, and only the finished pixels
    // are cut to 8 bits, so interpolation still has the low bits to work with. The vector's size
    // is in uint16_t samples, not bytes, and its allocation can throw.
    std::vector<uint16_t> deep(zv::RowPitch16(width, channels) * static_cast<size_t>(height));
    zv::DemosaicBilinear16Bgr(code, kBgrCodes, width, height, in, deep.data(), bits, channels, true);
    zv::Rows16To8(deep.data(), static_cast<uint8_t*>(output), width, height, channels, bits, LogOn(USE_SIMD));
}

void DeBayerBuffer(uint32_t fourcc, int32_t width, int32_t height, const void* input, void* output,
                   uint8_t bits, uint8_t outputBits) {
    // A negative size must stop here, because it would turn into a huge one when cast to size_t.
    if (input == nullptr || output == nullptr || width <= 0 || height <= 0) return;
    // Without this branch a grey code would get pattern 0 and be demosaiced as if it were a
    // mosaic.
    if (fourcc == FourCC("MONO") || fourcc == FourCC("YYYY")) {
        Grey(width, height, input, output, bits, outputBits);
        return;
    }
    // Packed YUV is not converted here: it is no Bayer mosaic either.
    if (fourcc == FourCC("YUY2") || fourcc == FourCC("YUYV")) return;
    DeBayerRaw(fourcc, width, height, input, output, bits, outputBits);
}
