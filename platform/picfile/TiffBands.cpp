// TiffBands.cpp - decodes TIFF strips and tiles into bands of rows and unpacks their samples.
#include "platform/picfile/TiffBands.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/picfile/DecodeBudget.h"

namespace {

// A band of `rows` rows of `samplesPerRow` samples of `bits` bits fits the decode budget and the file.
bool BandFits(uint64_t samplesPerRow, uint64_t rows, uint16_t bits, size_t fileSize) {
    // Refuses values that the casts below would cut down to small, acceptable numbers.
    if (samplesPerRow > UINT32_MAX || rows > UINT32_MAX) return false;
    return DecodeSizeAcceptable(uint32_t(samplesPerRow), uint32_t(rows), bits, fileSize);
}

// Rounds up to whole bytes: three samples of 12 bits are 36 bits and take 5 bytes.
uint64_t PackedBytes(uint64_t samples, uint16_t bits) {
    return (samples * bits + 7) / 8;
}

// Reads samples `first`, `first + every` and so on, and writes them `step` places apart. With
// three interleaved colours, first 1 and every 3 pick the second colour of each pixel.
template <typename Read>
void UnpackWith(Read read, size_t first, size_t every, size_t count, uint32_t* out, size_t step) {
    size_t index = first;
    for (size_t i = 0; i < count; ++i, index += every)
        out[i * step] = read(index);
}

// Samples of odd widths are packed without gaps, most significant bit first.
uint32_t PackedSample(const uint8_t* row, uint16_t bits, size_t index) {
    // At 12 bits, sample 1 starts at bit 12: byte 1, skip 4. Two bytes are gathered, the shift is
    // 16 - 4 - 12 = 0, and the mask drops the four leading bits that belong to sample 0.
    const uint64_t bit = uint64_t(index) * bits;
    const size_t byte = size_t(bit / 8);
    const unsigned skip = unsigned(bit % 8);
    const unsigned bytes = (skip + bits + 7) / 8;
    uint64_t gathered = 0;
    for (unsigned k = 0; k < bytes; ++k)
        gathered = gathered << 8 | row[byte + k];
    const uint64_t mask = (uint64_t(1) << bits) - 1;
    return uint32_t((gathered >> (bytes * 8 - skip - bits)) & mask);
}

}  // namespace

TiffBandReader::TiffBandReader(TIFF* tif, const TiffShape& shape, uint16_t planes)
    : tif_(tif), shape_(shape), planes_(shape.planar == PLANARCONFIG_SEPARATE ? planes : 1) {}

bool TiffBandReader::Prepare(size_t fileSize) {
    // Separate planes hold one sample per pixel in a row, interleaved data holds all of them.
    const uint16_t perPlane = shape_.planar == PLANARCONFIG_SEPARATE ? 1 : shape_.spp;
    const uint64_t samplesPerRow = uint64_t(shape_.width) * perPlane;
    rowBytes_ = size_t(PackedBytes(samplesPerRow, shape_.bps));
    // Every offset in a band is built from rowBytes_, so a file whose rows libtiff measures
    // differently is refused, as is an empty row.
    if (uint64_t(TIFFScanlineSize64(tif_)) != rowBytes_ || rowBytes_ == 0) return false;
    tiled_ = TIFFIsTiled(tif_) != 0;
    if (tiled_) {
        uint32_t tileLength = 0;
        if (!TIFFGetField(tif_, TIFFTAG_TILEWIDTH, &tileWidth_) ||
            !TIFFGetField(tif_, TIFFTAG_TILELENGTH, &tileLength) || tileWidth_ == 0 || tileLength == 0)
            return false;
        // Tiles are placed at whole bytes of the band's rows.
        if (uint64_t(tileWidth_) * perPlane * shape_.bps % 8 != 0) return false;
        tileRowBytes_ = size_t(PackedBytes(uint64_t(tileWidth_) * perPlane, shape_.bps));
        if (uint64_t(TIFFTileRowSize64(tif_)) != tileRowBytes_ ||
            uint64_t(TIFFTileSize64(tif_)) != uint64_t(tileRowBytes_) * tileLength)
            return false;
        // Tested before the tile buffer is allocated.
        if (!BandFits(uint64_t(tileWidth_) * perPlane, tileLength, shape_.bps, fileSize)) return false;
        tile_.resize(size_t(TIFFTileSize64(tif_)));
        bandRows_ = tileLength;
    } else {
        uint32_t rowsPerStrip = 0;
        // A missing tag gives libtiff's default, one strip for the whole image, as a very large
        // number; the minimum below cuts it to the height.
        TIFFGetFieldDefaulted(tif_, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        if (rowsPerStrip == 0) return false;
        bandRows_ = rowsPerStrip;
    }
    const uint32_t held = std::min(bandRows_, shape_.height);
    if (!BandFits(samplesPerRow, uint64_t(held) * planes_, shape_.bps, fileSize)) return false;
    // The planes lie one after another in the band, each with room for `held` rows.
    band_.resize(rowBytes_ * held * planes_);
    return true;
}

bool TiffBandReader::Fetch(uint32_t y) {
    // Rounds down to the band's first row: with 32 rows a band, y = 70 gives 64.
    const uint32_t first = y / bandRows_ * bandRows_;
    if (first == bandStart_) return true;
    // Marks the band as empty before it is overwritten. If reading fails halfway, a later Fetch
    // for the old rows must not find them apparently still loaded.
    bandStart_ = UINT32_MAX;
    // The last band may be shorter: a height of 70 leaves 6 rows from row 64.
    const uint32_t rows = std::min(bandRows_, shape_.height - first);
    if (!(tiled_ ? FetchTiles(first, rows) : FetchStrips(first, rows))) return false;
    bandStart_ = first;
    return true;
}

bool TiffBandReader::FetchStrips(uint32_t first, uint32_t rows) {
    // Distance between planes in bytes. It stays the same for a short last band, so Row finds the
    // planes with the same sum.
    const size_t held = band_.size() / planes_;
    const tmsize_t want = tmsize_t(size_t(rows) * rowBytes_);
    for (uint16_t plane = 0; plane < planes_; ++plane) {
        const uint32_t strip = TIFFComputeStrip(tif_, first, plane);
        // Fewer bytes than wanted count as failure, so rows of the previous band cannot pass for
        // new ones.
        if (TIFFReadEncodedStrip(tif_, strip, band_.data() + held * plane, want) != want) return false;
    }
    return true;
}

bool TiffBandReader::FetchTiles(uint32_t first, uint32_t rows) {
    const size_t held = band_.size() / planes_;
    const uint16_t perPlane = shape_.planar == PLANARCONFIG_SEPARATE ? 1 : shape_.spp;
    for (uint16_t plane = 0; plane < planes_; ++plane) {
        for (uint32_t x = 0; x < shape_.width; x += tileWidth_) {
            const uint32_t tile = TIFFComputeTile(tif_, x, first, 0, plane);
            // Tiles at the right and bottom edges are stored at full size, so a whole tile is
            // always read and only its part inside the image is copied.
            if (TIFFReadEncodedTile(tif_, tile, tile_.data(), tmsize_t(tile_.size())) !=
                tmsize_t(tile_.size()))
                return false;
            // With a width of 100 and tiles of 64, the second tile starts at 64 and gives 36
            // columns.
            const uint32_t columns = std::min(tileWidth_, shape_.width - x);
            // Exact, because Prepare accepts only tiles whose rows fill whole bytes.
            const size_t offset = size_t(uint64_t(x) * perPlane * shape_.bps / 8);
            const size_t bytes = size_t(PackedBytes(uint64_t(columns) * perPlane, shape_.bps));
            for (uint32_t r = 0; r < rows; ++r)
                std::memcpy(band_.data() + held * plane + r * rowBytes_ + offset,
                            tile_.data() + r * tileRowBytes_, bytes);
        }
    }
    return true;
}

// Valid only after Fetch succeeded for this `y`; the pointer's contents change when another band
// is fetched.
const uint8_t* TiffBandReader::Row(uint16_t plane, uint32_t y) const {
    const size_t held = band_.size() / planes_;
    return band_.data() + held * plane + size_t(y - bandStart_) * rowBytes_;
}

void UnpackTiffSamples(const uint8_t* row, uint16_t bits, size_t first, size_t every, size_t count,
                       uint32_t* out, size_t step) {
    switch (bits) {
        case 8:
            return UnpackWith([row](size_t i) { return uint32_t(row[i]); }, first, every, count, out, step);
        case 16:
            return UnpackWith(
                [row](size_t i) {
                    uint16_t v;
                    // memcpy, because the row need not be aligned for 16-bit access.
                    std::memcpy(&v, row + 2 * i, 2);
                    return uint32_t(v);
                },
                first, every, count, out, step);
        case 32:
            return UnpackWith(
                [row](size_t i) {
                    uint32_t v;
                    std::memcpy(&v, row + 4 * i, 4);
                    return v;
                },
                first, every, count, out, step);
        case 24:
            // libtiff hands 24-bit samples over in the machine's byte order, as it does 16- and 32-bit ones.
            return UnpackWith(
                [row](size_t i) {
                    const uint8_t* p = row + 3 * i;
                    if constexpr (std::endian::native == std::endian::big)
                        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
                    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
                },
                first, every, count, out, step);
    }
    // All other widths, such as 1, 4 or 12 bits, are picked out bit by bit.
    UnpackWith([row, bits](size_t i) { return PackedSample(row, bits, i); }, first, every, count, out, step);
}
