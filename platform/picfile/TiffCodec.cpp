// TiffCodec.cpp - reads TIFF and DNG files from memory into image blocks, with their layer data.

#include <unistd.h>
#include <algorithm>
#include <cstring>

#include "platform/picfile/Codec.h"
#include "platform/picfile/DecodeBudget.h"
#include "platform/picfile/RawPattern.h"
#include "platform/picfile/TiffHandle.h"
#include "platform/picfile/TiffTags.h"

namespace {

struct MemoryFile {
    const uint8_t* data;
    toff_t size;
    toff_t pos = 0;
};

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
int MemMap(thandle_t, tdata_t*, toff_t*) {
    return 0;
}
void MemUnmap(thandle_t, tdata_t, toff_t) {}

struct Shape {
    uint32_t width = 0, height = 0;
    uint16_t spp = 1, bps = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
    uint16_t sampleFormat = SAMPLEFORMAT_UINT;
};

bool ReadShape(TIFF* tif, Shape& s) {
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &s.width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &s.height))
        return false;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &s.spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &s.bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &s.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &s.sampleFormat);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &s.photometric)) s.photometric = PHOTOMETRIC_MINISBLACK;
    return s.width > 0 && s.height > 0 && s.width <= kMaxSide && s.height <= kMaxSide;
}

// The bit count of the image the file becomes, and its compression code; 0 when refused.
uint16_t TargetBitCount(const Shape& s, uint32_t& compression) {
    compression = kBiRgb;
    if (s.planar != PLANARCONFIG_CONTIG || s.sampleFormat != SAMPLEFORMAT_UINT) return 0;
    if (s.photometric == kPhotometricCfa || s.photometric == kPhotometricLinearRaw) {
        if (s.spp != 1 || (s.bps != 8 && s.bps != 16)) return 0;
        compression = MakeFourCC("YYYY");
        return s.bps;
    }
    if (s.photometric == PHOTOMETRIC_RGB) {
        if (s.spp < 3 || (s.bps != 8 && s.bps != 16)) return 0;
        return s.bps == 8 ? 24 : 48;
    }
    bool greyish = s.photometric == PHOTOMETRIC_MINISBLACK || s.photometric == PHOTOMETRIC_MINISWHITE ||
                   s.photometric == PHOTOMETRIC_PALETTE;
    if (!greyish || s.spp < 1) return 0;
    if (s.spp != 1 && s.photometric == PHOTOMETRIC_PALETTE) return 0;
    if (s.bps == 1 || s.bps == 4 || s.bps == 8) return s.spp == 1 ? s.bps : (s.bps == 8 ? 8 : 0);
    if (s.bps == 16 && s.photometric != PHOTOMETRIC_PALETTE) return 16;
    return 0;
}

void FillTable(TIFF* tif, const Shape& s, uint8_t* dib) {
    uint8_t* table = dib + sizeof(BitmapInfoHeader);
    uint32_t entries = 1u << s.bps;
    uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
    bool palette = s.photometric == PHOTOMETRIC_PALETTE && TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b);
    for (uint32_t i = 0; i < entries; ++i) {
        uint8_t grey = uint8_t(i * 255 / (entries - 1));
        if (s.photometric == PHOTOMETRIC_MINISWHITE) grey = uint8_t(255 - grey);
        table[4 * i] = palette ? uint8_t(b[i] >> 8) : grey;
        table[4 * i + 1] = palette ? uint8_t(g[i] >> 8) : grey;
        table[4 * i + 2] = palette ? uint8_t(r[i] >> 8) : grey;
    }
}

// Copies one decoded scanline into the image row, reordering RGB to BGR and dropping extra samples.
void StoreRow(const Shape& s, const uint8_t* line, uint8_t* row, size_t rowBytes) {
    if (s.spp == 1) {
        std::memcpy(row, line, rowBytes);
        return;
    }
    size_t bytes = s.bps / 8;
    int colours = s.photometric == PHOTOMETRIC_RGB ? 3 : 1;
    for (uint32_t x = 0; x < s.width; ++x) {
        const uint8_t* px = line + size_t(x) * s.spp * bytes;
        for (int c = 0; c < colours; ++c) {
            int from = colours == 3 ? 2 - c : 0;
            std::memcpy(row + (size_t(x) * colours + c) * bytes, px + from * bytes, bytes);
        }
    }
}

int SignificantBits(TIFF* tif, uint16_t bps) {
    uint16_t count = 0;
    uint32_t* white = nullptr;
    if (bps != 16 || !TIFFGetField(tif, TIFFTAG_WHITELEVEL, &count, &white) || count < 1) return bps;
    int depth = 0;
    while (depth < 16 && (white[0] >> depth))
        ++depth;
    return depth >= 9 ? depth : 16;
}

uint32_t RawCode(TIFF* tif, const Shape& s) {
    if (s.photometric != kPhotometricCfa) return MakeFourCC("YYYY");
    uint16_t* dims = nullptr;
    uint16_t patternCount = 0;
    uint8_t* pattern = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, &dims) || dims[0] != 2 || dims[1] != 2) return 0;
    if (!TIFFGetField(tif, TIFFTAG_CFAPATTERN, &patternCount, &pattern) || patternCount != 4) return 0;
    return RawCodeForCfa(pattern);
}

bool ReadPixels(TIFF* tif, const Shape& s, uint8_t* dib) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    size_t rowBytes = DibStride(h);
    size_t lineBytes = size_t(TIFFScanlineSize64(tif));
    size_t expected = (size_t(s.width) * s.spp * s.bps + 7) / 8;
    if (lineBytes != expected || lineBytes == 0) return false;
    std::vector<uint8_t> line(lineBytes);
    size_t used = IsRawFrameDib(h) || s.spp == 1 ? (size_t(s.width) * s.bps + 7) / 8 : rowBytes;
    for (uint32_t y = 0; y < s.height; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0) return false;
        if (s.photometric == PHOTOMETRIC_MINISWHITE && s.bps == 16)
            for (size_t i = 0; i + 1 < lineBytes; i += 2) {
                uint16_t v;
                std::memcpy(&v, &line[i], 2);
                v = uint16_t(0xFFFF - v);
                std::memcpy(&line[i], &v, 2);
            }
        StoreRow(s, line.data(), PictureRow(dib, y), s.spp == 1 ? used : rowBytes);
    }
    return true;
}

void TakeLayers(TIFF* tif, DecodedImage& out) {
    uint32_t count = 0;
    uint8_t* data = nullptr;
    if (!TIFFGetField(tif, kTiffLayerTag, &count, &data) || !data) return;
    out.layers.assign(data, data + count);
    out.hasLayers = true;
}

}  // namespace

DecodedImage DecodeTiff(const uint8_t* data, size_t size) {
    InitTiffLibrary();
    DecodedImage out;
    out.error = kCorruptText;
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
    Shape s;
    if (!ReadShape(tif.get(), s)) return out;
    uint32_t compression = kBiRgb;
    uint16_t bitCount = TargetBitCount(s, compression);
    if (bitCount == 0 || TIFFIsTiled(tif.get())) {
        out.error = kUnsupportedText;
        return out;
    }
    if (compression != kBiRgb) {
        compression = RawCode(tif.get(), s);
        if (compression == 0) return out;
        bitCount = uint16_t(s.bps == 8 ? 8 : SignificantBits(tif.get(), s.bps));
        out.isDng = true;
    }
    if (!DecodeSizeAcceptable(s.width, s.height, std::max<uint32_t>(bitCount, uint32_t(s.spp) * s.bps), size))
        return out;
    DibBuffer dib = AllocateDib(int32_t(s.width), int32_t(s.height), bitCount, compression);
    if (!dib) return out;
    if (bitCount <= 8 && compression == kBiRgb && s.spp == 1) FillTable(tif.get(), s, dib.get());
    if (!ReadPixels(tif.get(), s, dib.get())) return out;
    TakeLayers(tif.get(), out);
    out.dib = std::move(dib);
    out.error.clear();
    return out;
}
