// TiffBands.h - reads a TIFF picture band by band, from strips or tiles, in one plane or several.
#pragma once

#include <tiffio.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/picfile/TiffShape.h"

// Decodes the rows of a TIFF picture a band at a time: the rows of one strip, or of one row of
// tiles, for each plane that is read. A row of a plane is its samples packed as the file packs them
// (byte-aligned rows, multi-byte samples in the machine's byte order).
class TiffBandReader {
  public:
    // `planes` planes are read from separate-plane files (the first ones); contiguous files have one.
    TiffBandReader(TIFF* tif, const TiffShape& shape, uint16_t planes);

    // Sets the band up; false when the file's rows do not have the size its fields give, or a band
    // would take more memory than a file of `fileSize` bytes can plausibly unpack to.
    bool Prepare(size_t fileSize);
    // Decodes the band that holds picture row `y` unless it is the current one; false on a read error.
    bool Fetch(uint32_t y);
    // Row `y` of plane `plane`, from the band fetched last.
    const uint8_t* Row(uint16_t plane, uint32_t y) const;

  private:
    bool FetchStrips(uint32_t first, uint32_t rows);
    bool FetchTiles(uint32_t first, uint32_t rows);

    TIFF* tif_;
    TiffShape shape_;
    uint16_t planes_;
    bool tiled_ = false;
    uint32_t bandRows_ = 0;
    uint32_t tileWidth_ = 0;
    size_t rowBytes_ = 0;
    size_t tileRowBytes_ = 0;
    uint32_t bandStart_ = UINT32_MAX;
    std::vector<uint8_t> band_;
    std::vector<uint8_t> tile_;
};

// Unpacks `count` samples of `bits` bits each from the start of `row` to out[0], out[step], ...
// `first` is the index of the first sample to take and `every` the distance between samples taken.
void UnpackTiffSamples(const uint8_t* row, uint16_t bits, size_t first, size_t every, size_t count,
                       uint32_t* out, size_t step);
