// TiffShape.cpp - reads a TIFF directory's picture fields and chooses the image block they become.
#include "platform/picfile/TiffShape.h"

#include "platform/picfile/Codec.h"
#include "platform/picfile/TiffHandle.h"

namespace {

// Samples wider than this are not read: the unpacking holds one sample in 32 bits.
constexpr uint16_t kMaxSampleBits = 32;
// Palette indexes of more bits would need colour maps larger than the format allows.
constexpr uint16_t kMaxPaletteBits = 16;
// Wider samples are scaled down to this depth.
constexpr uint16_t kDeepBits = 16;

// Colour depths the image block keeps as they are; others are scaled to 8 or 16 bits.
uint16_t ColourDepth(uint16_t bps) {
    // Depths between the kept ones go up: 5 becomes 8, and 9 or 13 becomes 16. Only samples of
    // more than 16 bits lose precision.
    if (bps == 8 || bps == 10 || bps == 11 || bps == 12 || bps == 14 || bps == 16) return bps;
    return bps < 8 ? 8 : kDeepBits;
}

// Rounds up to a depth that can hold the index unchanged: 2 or 3 bits become 4, and 5 to 7 become
// 8. Callers pass at most 8.
uint16_t IndexBits(uint16_t bps) {
    if (bps == 1 || bps == 4 || bps == 8) return bps;
    return bps < 4 ? 4 : 8;
}

TiffLayout Layout(TiffPixelKind kind, uint16_t bitCount, uint16_t samplesUsed,
                  uint32_t compression = kBiRgb) {
    TiffLayout layout;
    layout.kind = kind;
    layout.bitCount = bitCount;
    layout.samplesUsed = samplesUsed;
    layout.compression = compression;
    return layout;
}

}  // namespace

bool ReadTiffShape(TIFF* tif, TiffShape& s) {
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &s.width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &s.height))
        return false;
    // Absent tags take the TIFF defaults, so a file without bits per sample reads as 1 bit. Only
    // width and height are required.
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &s.spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &s.bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &s.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &s.sampleFormat);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &s.compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &s.inkSet);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &s.photometric)) s.photometric = PHOTOMETRIC_MINISBLACK;
    // JPEG's own colour conversion hands YCbCr pictures over as full-size RGB.
    if (s.photometric == PHOTOMETRIC_YCBCR && s.compression == COMPRESSION_JPEG && s.bps == 8 &&
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB))
        s.photometric = PHOTOMETRIC_RGB;
    // Checked before any buffer size is worked out from the sides.
    return s.width > 0 && s.height > 0 && s.width <= kMaxSide && s.height <= kMaxSide;
}

// An empty layout has bit count 0, which sends DecodeTiff to libtiff's own colour conversion
// instead of failing at once.
TiffLayout ChooseTiffLayout(const TiffShape& s) {
    if (s.bps == 0 || s.bps > kMaxSampleBits || s.spp == 0) return {};
    switch (s.photometric) {
        case kPhotometricCfa:
        case kPhotometricLinearRaw:
            if (s.spp != 1 || (s.bps != 8 && s.bps != kDeepBits)) return {};
            // The code set here is provisional: DecodeTiff replaces it with the one RawCode finds.
            return Layout(TiffPixelKind::Raw, s.bps, 1, MakeFourCC("YYYY"));
        case PHOTOMETRIC_PALETTE:
            if (s.bps <= 8) return Layout(TiffPixelKind::Indexed, IndexBits(s.bps), 1);
            if (s.bps <= kMaxPaletteBits) return Layout(TiffPixelKind::PaletteRgb, 3 * kDeepBits, 1);
            return {};
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_MINISWHITE:
            // Grey of these depths needs no scaling, as the colour table carries the ramp. Of the
            // others, 2 bits are scaled to 8, 12 bits are kept, and 32 bits are scaled to 16.
            if (s.bps == 1 || s.bps == 4 || s.bps == 8) return Layout(TiffPixelKind::Indexed, s.bps, 1);
            if (s.bps < 8) return Layout(TiffPixelKind::Grey, 8, 1);
            return Layout(TiffPixelKind::Grey, s.bps <= kDeepBits ? s.bps : kDeepBits, 1);
        case PHOTOMETRIC_RGB: {
            if (s.spp < 3) return {};
            const uint16_t depth = ColourDepth(s.bps);
            // 5-bit samples give a 24-bit block, 10-bit samples 30 and 12-bit samples 36. Extra
            // samples such as alpha are not read.
            return Layout(TiffPixelKind::Rgb, depth == 8 ? 24 : uint16_t(3 * depth), 3);
        }
        case PHOTOMETRIC_SEPARATED:
            if (s.inkSet != INKSET_CMYK || s.spp < 4) return {};
            // Ink samples above 8 bits all become 16-bit channels, 10-bit ones included.
            return Layout(TiffPixelKind::Cmyk, s.bps <= 8 ? 24 : 3 * kDeepBits, 4);
    }
    return {};
}

std::u16string TiffSampleFormatRefusal(uint16_t sampleFormat) {
    switch (sampleFormat) {
        case SAMPLEFORMAT_INT:
            return u"The file holds signed integer samples, which cannot be opened as a picture.";
        case SAMPLEFORMAT_IEEEFP:
            return u"The file holds floating-point samples, which cannot be opened as a picture.";
        case SAMPLEFORMAT_COMPLEXINT:
        case SAMPLEFORMAT_COMPLEXIEEEFP:
            return u"The file holds complex-valued samples, which cannot be opened as a picture.";
    }
    // Empty lets the decoding go on; unsigned samples end here.
    return {};
}

// Works in 64 bits, since a 32-bit sample times a 16-bit range overflows 32. Scaling 16 from 5 to
// 8 bits gives (16 * 255 + 15) / 31 = 132. `bits` must not be 0, or the division is by zero;
// ChooseTiffLayout turns such files away.
uint32_t ScaleTiffSample(uint32_t value, uint16_t bits, uint16_t to) {
    if (bits == to) return value;
    const uint64_t from = (uint64_t(1) << bits) - 1;
    const uint64_t range = (uint64_t(1) << to) - 1;
    return uint32_t((uint64_t(value) * range + from / 2) / from);
}
