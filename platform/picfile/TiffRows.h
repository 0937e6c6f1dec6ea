// TiffRows.h - turns unpacked TIFF samples into rows of the image block, and fills its colour table.
#pragma once

#include <tiffio.h>

#include <cstdint>

#include "platform/picfile/TiffShape.h"

// A palette file's colour map: 2^bps entries per channel. Old writers stored 8-bit entries; a map
// whose entries all lie below 256 is read as such, as other readers do.
struct TiffColourMap {
    const uint16_t* red = nullptr;
    const uint16_t* green = nullptr;
    const uint16_t* blue = nullptr;
    uint32_t entries = 0;
    bool eightBit = false;
};

// Reads the colour map of a palette file; false when it has none.
bool ReadTiffColourMap(TIFF* tif, const TiffShape& shape, TiffColourMap& map);

// Fills the colour table of an indexed image block: the palette, or the grey ramp of its depth.
void FillTiffColourTable(const TiffShape& shape, const TiffLayout& layout, const TiffColourMap& map,
                         uint8_t* dib);

// Stores one picture row from `samples`: `layout.samplesUsed` samples per pixel, as the file holds them.
void StoreTiffRow(const TiffShape& shape, const TiffLayout& layout, const TiffColourMap& map,
                  const uint32_t* samples, uint8_t* row);
