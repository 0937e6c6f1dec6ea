// TiffRows.cpp - TIFF samples into image-block rows: indexes, grey, colour, inks and deep palettes.
#include "platform/picfile/TiffRows.h"

#include <cstring>

#include "platform/picfile/DibLayout.h"

namespace {

// Turns one row of unpacked samples into one row of the image block, and prepares the palette that
// indexed and deep palette pictures need. StoreTiffRow picks the routine by the layout's pixel
// kind; the colour routines meet in PutColour, which fixes the channel order and width.
// ReadTiffColourMap has to run before a palette picture's table is filled or its rows are stored,
// since both look colours up in the map.
constexpr uint32_t kEightBitEntryLimit = 256;
// A 16-bit map entry per 8-bit level: 65535 / 255.
constexpr uint32_t kEntryPerLevel = 257;

// Rounds to the nearest level: 32768 gives (32768 + 128) / 257 = 128, and 65535 gives 255. Entries
// of an 8-bit map are below 256 and pass unchanged.
uint8_t EntryToByte(uint16_t entry, bool eightBit) {
    return uint8_t(eightBit ? entry : (entry + kEntryPerLevel / 2) / kEntryPerLevel);
}

// Multiplying by 257 maps the full range exactly: 255 becomes 65535.
uint16_t EntryToDeep(uint16_t entry, bool eightBit) {
    return uint16_t(eightBit ? entry * kEntryPerLevel : entry);
}

// Copies bytes, so the target needs no 16-bit alignment; the value must already fit 16 bits.
void PutDeep(uint8_t* at, uint32_t value) {
    const uint16_t v = uint16_t(value);
    std::memcpy(at, &v, 2);
}

// Colour samples in blue, green, red order, as the image block stores them.
void PutColour(uint8_t* pixel, uint16_t depth, uint32_t red, uint32_t green, uint32_t blue) {
    if (depth == 8) {
        pixel[0] = uint8_t(blue);
        pixel[1] = uint8_t(green);
        pixel[2] = uint8_t(red);
        return;
    }
    // Depths above 8 take a whole 16-bit word per channel, so a pixel is 6 bytes even at 10 or 12
    // bits.
    PutDeep(pixel, blue);
    PutDeep(pixel + 2, green);
    PutDeep(pixel + 4, red);
}

// Packs the first pixel into the highest bits. With 4-bit indexes there are two per byte, so pixel
// 3 goes to byte 1 with shift 4 * (2 - 1 - 1) = 0, the low half. Bits are ORed in, so the row must
// start out zeroed.
void StoreIndexes(uint32_t width, uint16_t bitCount, const uint32_t* samples, uint8_t* row) {
    const unsigned perByte = 8 / bitCount;
    for (uint32_t x = 0; x < width; ++x) {
        const unsigned shift = bitCount * (perByte - 1 - x % perByte);
        row[x / perByte] = uint8_t(row[x / perByte] | samples[x] << shift);
    }
}

void StoreGrey(const TiffShape& s, const TiffLayout& layout, const uint32_t* samples, uint8_t* row) {
    // The shift is done in 64 bits because samples may be 32 bits wide. For 12 bits white is 4095,
    // so an inverted sample of 0 becomes 4095 before it is scaled.
    const uint32_t white = uint32_t((uint64_t(1) << s.bps) - 1);
    const bool inverted = s.photometric == PHOTOMETRIC_MINISWHITE;
    for (uint32_t x = 0; x < s.width; ++x) {
        const uint32_t level =
            ScaleTiffSample(inverted ? white - samples[x] : samples[x], s.bps, layout.bitCount);
        if (layout.bitCount == 8)
            row[x] = uint8_t(level);
        else
            PutDeep(row + 2 * size_t(x), level);
    }
}

// Raw sensor samples keep their values; a 16-bit block's bit count only records their depth.
void StoreRaw(const TiffShape& s, const uint32_t* samples, uint8_t* row) {
    for (uint32_t x = 0; x < s.width; ++x) {
        if (s.bps == 8)
            row[x] = uint8_t(samples[x]);
        else
            PutDeep(row + 2 * size_t(x), samples[x]);
    }
}

// The bits of one channel: 36 gives 12, 48 gives 16.
uint16_t ColourDepthOf(const TiffLayout& layout) {
    return layout.bitCount == 24 ? 8 : uint16_t(layout.bitCount / 3);
}

void StoreRgb(const TiffShape& s, const TiffLayout& layout, const uint32_t* samples, uint8_t* row) {
    const uint16_t depth = ColourDepthOf(layout);
    const size_t pixelBytes = depth == 8 ? 3 : 6;
    for (uint32_t x = 0; x < s.width; ++x) {
        const uint32_t* px = samples + 3 * size_t(x);
        PutColour(row + pixelBytes * x, depth, ScaleTiffSample(px[0], s.bps, depth),
                  ScaleTiffSample(px[1], s.bps, depth), ScaleTiffSample(px[2], s.bps, depth));
    }
}

// Each colour is what its ink and the black ink leave of white: (1 - ink) (1 - black), rounded.
void StoreCmyk(const TiffShape& s, const TiffLayout& layout, const uint32_t* samples, uint8_t* row) {
    const uint16_t depth = ColourDepthOf(layout);
    const uint64_t white = (uint64_t(1) << depth) - 1;
    const size_t pixelBytes = depth == 8 ? 3 : 6;
    for (uint32_t x = 0; x < s.width; ++x) {
        const uint32_t* px = samples + 4 * size_t(x);
        // What the black ink leaves of white. At 8 bits, black 127 leaves 128; an ink of 51 leaves
        // 204, and (204 * 128 + 127) / 255 gives 102.
        const uint64_t paper = white - ScaleTiffSample(px[3], s.bps, depth);
        uint32_t colour[3];
        for (int c = 0; c < 3; ++c)
            colour[c] =
                uint32_t(((white - ScaleTiffSample(px[c], s.bps, depth)) * paper + white / 2) / white);
        PutColour(row + pixelBytes * x, depth, colour[0], colour[1], colour[2]);
    }
}

// An index of `bps` bits cannot pass the map's 2^bps entries, so the lookups need no check. The
// layout for this kind is fixed at 48 bits, hence the 6-byte step.
void StorePaletteRgb(const TiffShape& s, const TiffColourMap& map, const uint32_t* samples, uint8_t* row) {
    for (uint32_t x = 0; x < s.width; ++x) {
        const uint32_t i = samples[x];
        PutColour(row + 6 * size_t(x), 16, EntryToDeep(map.red[i], map.eightBit),
                  EntryToDeep(map.green[i], map.eightBit), EntryToDeep(map.blue[i], map.eightBit));
    }
}

}  // namespace

// The map only points at arrays that libtiff owns, so it must not be used after the handle is
// closed.
bool ReadTiffColourMap(TIFF* tif, const TiffShape& s, TiffColourMap& map) {
    if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &map.red, &map.green, &map.blue) || !map.red || !map.green ||
        !map.blue)
        return false;
    map.entries = 1u << s.bps;
    map.eightBit = true;
    // One entry of 256 or more settles that the map is 16-bit and ends the loop. An all-zero map
    // counts as 8-bit, which is black either way.
    for (uint32_t i = 0; i < map.entries && map.eightBit; ++i)
        map.eightBit = map.red[i] < kEightBitEntryLimit && map.green[i] < kEightBitEntryLimit &&
                       map.blue[i] < kEightBitEntryLimit;
    return true;
}

void FillTiffColourTable(const TiffShape& s, const TiffLayout& layout, const TiffColourMap& map,
                         uint8_t* dib) {
    uint8_t* table = dib + sizeof(BitmapInfoHeader);
    const uint32_t entries = 1u << layout.bitCount;
    const bool palette = s.photometric == PHOTOMETRIC_PALETTE;
    // The table may have more slots than the map: a 2-bit file becomes a 4-bit block, so slots 4
    // to 15 have no map entry and are set to black.
    for (uint32_t i = 0; i < entries; ++i) {
        uint8_t* entry = table + 4 * i;
        if (palette) {
            const bool mapped = i < map.entries;
            entry[0] = mapped ? EntryToByte(map.blue[i], map.eightBit) : 0;
            entry[1] = mapped ? EntryToByte(map.green[i], map.eightBit) : 0;
            entry[2] = mapped ? EntryToByte(map.red[i], map.eightBit) : 0;
            continue;
        }
        // Spreads the levels evenly from 0 to 255: index 7 of a 4-bit table gives 7 * 255 / 15 =
        // 119. Where zero means white the table is reversed, so StoreIndexes can keep the indexes
        // as they are.
        uint8_t grey = uint8_t(i * 255 / (entries - 1));
        if (s.photometric == PHOTOMETRIC_MINISWHITE) grey = uint8_t(255 - grey);
        entry[0] = entry[1] = entry[2] = grey;
    }
}

void StoreTiffRow(const TiffShape& s, const TiffLayout& layout, const TiffColourMap& map,
                  const uint32_t* samples, uint8_t* row) {
    switch (layout.kind) {
        case TiffPixelKind::Indexed:
            return StoreIndexes(s.width, layout.bitCount, samples, row);
        case TiffPixelKind::Grey:
            return StoreGrey(s, layout, samples, row);
        case TiffPixelKind::Raw:
            return StoreRaw(s, samples, row);
        case TiffPixelKind::Rgb:
            return StoreRgb(s, layout, samples, row);
        case TiffPixelKind::Cmyk:
            return StoreCmyk(s, layout, samples, row);
        case TiffPixelKind::PaletteRgb:
            return StorePaletteRgb(s, map, samples, row);
    }
}
