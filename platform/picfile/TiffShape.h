// TiffShape.h - what a TIFF directory says about its picture, and the image block it is read into.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <string>

// The fields of a TIFF directory that decide how its samples are laid out and what they mean.
struct TiffShape {
    uint32_t width = 0, height = 0;
    uint16_t spp = 1, bps = 1;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    uint16_t compression = COMPRESSION_NONE;
    uint16_t inkSet = INKSET_CMYK;
};

// How the file's samples become pixels of the image block.
enum class TiffPixelKind {
    Indexed,     // a colour table and 1-, 4- or 8-bit indexes: palette files, and grey of 1, 4 and 8 bits
    Grey,        // grey levels scaled to 8 bits, or deep grey of 9 to 16 bits
    Rgb,         // colour samples, scaled to 8 bits or to a deep depth
    Cmyk,        // ink samples turned into colour
    PaletteRgb,  // palette indexes of more than 8 bits, looked up into deep colour
    Raw,         // raw sensor samples of DNG files
};

// The image block a file becomes: its pixel kind, bit count and compression code, and how many of
// each pixel's samples it reads.
struct TiffLayout {
    TiffPixelKind kind = TiffPixelKind::Grey;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint16_t samplesUsed = 1;
};

// Reads the shape of the current directory; false when a required field is missing or the picture is
// empty or wider or taller than the readers take.
bool ReadTiffShape(TIFF* tif, TiffShape& shape);

// The layout for a shape; bitCount 0 when this reader has no layout of its own for it.
TiffLayout ChooseTiffLayout(const TiffShape& shape);

// The refusal text for samples of a kind no picture holds (signed, floating point, complex), or empty.
std::u16string TiffSampleFormatRefusal(uint16_t sampleFormat);

// Bits of one sample of `bits` scaled to `to` bits with rounding (the full range maps to the full range).
uint32_t ScaleTiffSample(uint32_t value, uint16_t bits, uint16_t to);
