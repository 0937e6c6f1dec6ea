// TiffCodec.cpp - reads TIFF and DNG files from memory into image blocks, with their layer data.

#include <unistd.h>
#include <cstring>
#include <vector>

#include "platform/picfile/Codec.h"
#include "platform/picfile/DecodeBudget.h"
#include "platform/picfile/RawPattern.h"
#include "platform/picfile/TiffBands.h"
#include "platform/picfile/TiffHandle.h"
#include "platform/picfile/TiffRows.h"
#include "platform/picfile/TiffShape.h"
#include "platform/picfile/TiffTags.h"

namespace {

// Decodes a TIFF or DNG picture held in memory into an image block. libtiff reaches the bytes
// through the Mem callbacks, which share one MemoryFile and its read position. DecodeTiff reads
// the directory's shape and picks a layout; ReadRows then unpacks bands into samples and stores
// them row by row, or, when no layout fits, DecodeThroughRgba has libtiff convert the whole
// picture. Layer data is read last from the same open handle, and the error text is cleared only
// once a picture exists.
struct MemoryFile {
    const uint8_t* data;
    toff_t size;
    toff_t pos = 0;
};

// A read past the end is cut short, not refused: with 100 bytes and the position at 90, a request
// for 20 copies 10 and returns 10. The subtraction cannot wrap, because MemSeek keeps the position
// within the size.
tsize_t MemRead(thandle_t h, tdata_t buf, tsize_t size) {
    auto* f = static_cast<MemoryFile*>(h);
    toff_t left = f->size - f->pos;
    toff_t n = toff_t(size) < left ? toff_t(size) : left;
    std::memcpy(buf, f->data + f->pos, n);
    f->pos += n;
    return tsize_t(n);
}
tsize_t MemWrite(thandle_t, tdata_t, tsize_t) {
    return -1;
}
// Offsets are unsigned, so a backward step arrives wrapped and the addition wraps it back:
// position 10 with an offset of -4 gives 6. A target past the end is refused and leaves the
// position unchanged; the end itself is allowed.
toff_t MemSeek(thandle_t h, toff_t off, int whence) {
    auto* f = static_cast<MemoryFile*>(h);
    toff_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->size : 0;
    toff_t target = base + off;
    if (target > f->size) return toff_t(-1);
    f->pos = target;
    return target;
}
int MemClose(thandle_t) {
    return 0;
}
toff_t MemSize(thandle_t h) {
    return static_cast<MemoryFile*>(h)->size;
}
// Zero tells libtiff that there is no mapping, so it reads through MemRead.
int MemMap(thandle_t, tdata_t*, toff_t*) {
    return 0;
}
void MemUnmap(thandle_t, tdata_t, toff_t) {}

// Takes the depth of 16-bit samples from the bit length of the first white level: 4095 reaches
// zero after 12 shifts, so the depth is 12. A level shorter than 9 bits counts as 16.
int SignificantBits(TIFF* tif, uint16_t bps) {
    uint16_t count = 0;
    uint32_t* white = nullptr;
    if (bps != 16 || !TIFFGetField(tif, TIFFTAG_WHITELEVEL, &count, &white) || count < 1) return bps;
    int depth = 0;
    while (depth < 16 && (white[0] >> depth))
        ++depth;
    return depth >= 9 ? depth : 16;
}

// Zero means the colour pattern is missing or is not 2 by 2, and DecodeTiff gives up on it. Linear
// raw data has no pattern to read.
uint32_t RawCode(TIFF* tif, const TiffShape& s) {
    if (s.photometric != kPhotometricCfa) return MakeFourCC("YYYY");
    uint16_t* dims = nullptr;
    uint16_t patternCount = 0;
    uint8_t* pattern = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, &dims) || dims[0] != 2 || dims[1] != 2) return 0;
    if (!TIFFGetField(tif, TIFFTAG_CFAPATTERN, &patternCount, &pattern) || patternCount != 4) return 0;
    return RawCodeForCfa(pattern);
}

void TakeLayers(TIFF* tif, DecodedImage& out) {
    uint32_t count = 0;
    uint8_t* data = nullptr;
    if (!TIFFGetField(tif, kTiffLayerTag, &count, &data) || !data) return;
    out.layers.assign(data, data + count);
    out.hasLayers = true;
}

bool ReadRows(TIFF* tif, const TiffShape& s, const TiffLayout& layout, const TiffColourMap& map, uint8_t* dib,
              size_t fileSize) {
    TiffBandReader bands(tif, s, layout.samplesUsed);
    if (!bands.Prepare(fileSize)) return false;
    const size_t used = layout.samplesUsed;
    const bool separate = s.planar == PLANARCONFIG_SEPARATE;
    std::vector<uint32_t> samples(size_t(s.width) * used);
    for (uint32_t y = 0; y < s.height; ++y) {
        if (!bands.Fetch(y)) return false;
        // Samples end up interleaved by pixel however the file stores them. With three used
        // samples, channel 1 fills entries 1, 4, 7; a contiguous file of four samples per pixel
        // supplies its samples 1, 5, 9 for them, so the fourth is skipped.
        for (uint16_t c = 0; c < used; ++c) {
            if (separate)
                UnpackTiffSamples(bands.Row(c, y), s.bps, 0, 1, s.width, samples.data() + c, used);
            else
                UnpackTiffSamples(bands.Row(0, y), s.bps, c, s.spp, s.width, samples.data() + c, used);
        }
        StoreTiffRow(s, layout, map, samples.data(), PictureRow(dib, y));
    }
    return true;
}

// Colour models this reader has no rows of its own for (YCbCr outside JPEG, CIE L*a*b*, LogLuv and
// others) go through libtiff's conversion to 8-bit colour.
DibBuffer DecodeThroughRgba(TIFF* tif, const TiffShape& s, size_t fileSize) {
    // Checked at 32 bits because the raster takes four bytes per pixel, more than the 24-bit
    // block.
    if (!DecodeSizeAcceptable(s.width, s.height, 32, fileSize)) return nullptr;
    std::vector<uint32_t> raster(size_t(s.width) * s.height);
    if (!TIFFReadRGBAImageOriented(tif, s.width, s.height, raster.data(), ORIENTATION_TOPLEFT, 1))
        return nullptr;
    DibBuffer dib = AllocateDib(int32_t(s.width), int32_t(s.height), 24);
    if (!dib) return nullptr;
    for (uint32_t y = 0; y < s.height; ++y) {
        uint8_t* row = PictureRow(dib.get(), y);
        const uint32_t* from = raster.data() + size_t(y) * s.width;
        for (uint32_t x = 0; x < s.width; ++x) {
            row[3 * x] = uint8_t(TIFFGetB(from[x]));
            row[3 * x + 1] = uint8_t(TIFFGetG(from[x]));
            row[3 * x + 2] = uint8_t(TIFFGetR(from[x]));
        }
    }
    return dib;
}

}  // namespace

DecodedImage DecodeTiff(const uint8_t* data, size_t size) {
    InitTiffLibrary();
    DecodedImage out;
    // Set ahead, so an early return reports a corrupt file unless it picks another text.
    out.error = kCorruptText;
    // Declared before the handle so that it is still alive when the handle closes.
    MemoryFile file{data, toff_t(size)};
    // libtiff refuses any single allocation past the decode budget, so a hostile directory cannot claim
    // more than a picture may.
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         TIFFOpenOptionsFree);
    if (!options) return out;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(PictureDecodeBudget()));
    TiffHandle tif(TIFFClientOpenExt("memory", "rm", &file, MemRead, MemWrite, MemSeek, MemClose, MemSize,
                                     MemMap, MemUnmap, options.get()));
    if (!tif) return out;
    TiffShape s;
    if (!ReadTiffShape(tif.get(), s)) return out;
    if (std::u16string refusal = TiffSampleFormatRefusal(s.sampleFormat); !refusal.empty()) {
        out.error = refusal;
        return out;
    }
    if (!TIFFIsCODECConfigured(s.compression)) {
        out.error = kUnsupportedText;
        return out;
    }
    TiffLayout layout = ChooseTiffLayout(s);
    if (layout.bitCount == 0) {
        // libtiff writes its reason here and expects room for 1024 characters.
        char why[1024];
        if (!TIFFRGBAImageOK(tif.get(), why)) {
            out.error = kUnsupportedText;
            return out;
        }
        out.dib = DecodeThroughRgba(tif.get(), s, size);
    } else {
        if (layout.kind == TiffPixelKind::Raw) {
            layout.compression = RawCode(tif.get(), s);
            if (layout.compression == 0) return out;
            // Only the recorded depth changes: samples of a 12-bit sensor still fill 16-bit words.
            layout.bitCount = uint16_t(s.bps == 8 ? 8 : SignificantBits(tif.get(), s.bps));
            out.isDng = true;
        }
        TiffColourMap map;
        if (s.photometric == PHOTOMETRIC_PALETTE && !ReadTiffColourMap(tif.get(), s, map)) return out;
        if (!DecodeSizeAcceptable(s.width, s.height, layout.bitCount, size)) return out;
        DibBuffer dib = AllocateDib(int32_t(s.width), int32_t(s.height), layout.bitCount, layout.compression);
        if (!dib) return out;
        if (layout.kind == TiffPixelKind::Indexed) FillTiffColourTable(s, layout, map, dib.get());
        if (!ReadRows(tif.get(), s, layout, map, dib.get(), size)) return out;
        out.dib = std::move(dib);
    }
    if (!out.dib) return out;
    TakeLayers(tif.get(), out);
    out.error.clear();
    return out;
}
