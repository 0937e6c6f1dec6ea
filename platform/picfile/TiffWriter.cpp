// TiffWriter.cpp - writes image blocks as TIFF and DNG files, with compression and layer data.

#include <unistd.h>
#include <cstring>
#include <vector>

#include "platform/picfile/Codec.h"
#include "platform/picfile/RawPattern.h"
#include "platform/picfile/TiffHandle.h"
#include "platform/picfile/TiffTags.h"

namespace {

// Writes an image block to a file descriptor as a TIFF or a DNG file. Both encoders open a handle,
// set the tags, send the rows through WriteRows and end in Finish, which writes the directory. The
// tags come first because libtiff works out the scanline and strip sizes from them. TIFF rows are
// rearranged into the file's channel order, while DNG rows are copied as they stand.
uint16_t CompressionFor(int32_t option) {
    if (option == 1) return COMPRESSION_LZW;
    if (option == 2) return COMPRESSION_ADOBE_DEFLATE;
    return COMPRESSION_NONE;
}

void SetPaletteTags(TIFF* tif, const uint8_t* dib) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    if (IsGray8Dib(dib)) {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        return;
    }
    // libtiff takes 2^bits entries per channel from the arrays, whatever number the block's table
    // has, so they are made full size and the rest stays zero.
    uint32_t full = 1u << h.biBitCount;
    uint32_t entries = DibColorEntries(h);
    std::vector<uint16_t> r(full), g(full), b(full);
    const uint8_t* table = dib + sizeof(BitmapInfoHeader);
    for (uint32_t i = 0; i < entries && i < full; ++i) {
        // 257 stretches 8 bits to 16: 255 becomes 65535. The smallest level above zero becomes
        // 257, so ReadTiffColourMap does not mistake the map for an 8-bit one.
        b[i] = uint16_t(table[4 * i] * 257);
        g[i] = uint16_t(table[4 * i + 1] * 257);
        r[i] = uint16_t(table[4 * i + 2] * 257);
    }
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    // libtiff copies the arrays, so the local vectors may go. It sizes the copy from the bits per
    // sample, which SetImageTags sets beforehand.
    TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
}

void SetImageTags(TIFF* tif, const uint8_t* dib) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    int bits = h.biBitCount;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(h.biWidth));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, DibHeight(h));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (bits <= 8) {
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
        SetPaletteTags(tif, dib);
        return;
    }
    // Deep images are declared as 16 bits per sample, since each of their samples fills a 16-bit
    // word in the block.
    bool grey = IsDeepGreyBitCount(bits);
    bool deep = grey || IsDeepRgbBitCount(bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, grey ? 1 : 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, deep ? 16 : 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
}

// Builds the file's scanline: RGB order for colour images, the fourth byte of 32-bit pixels dropped.
void ToFileRow(const BitmapInfoHeader& h, const uint8_t* src, uint8_t* line) {
    int bits = h.biBitCount;
    if (bits <= 8 || IsDeepGreyBitCount(bits)) {
        // Rounds up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes. Deep grey
        // counts 16 bits per pixel whatever its nominal depth, so 10 pixels take 20 bytes.
        std::memcpy(line, src, (size_t(h.biWidth) * (bits <= 8 ? bits : 16) + 7) / 8);
        return;
    }
    size_t bytes = IsDeepRgbBitCount(bits) ? 2 : 1;
    // Counted in samples, not bytes. For pixel 1, red is read from byte 1 * 3 + 2 = 5 in a 24-bit
    // row and from byte 1 * 4 + 2 = 6 in a 32-bit row; both go to byte 3 of the line.
    size_t step = bits == 32 ? 4 : 3;
    for (int32_t x = 0; x < h.biWidth; ++x) {
        for (int c = 0; c < 3; ++c)
            std::memcpy(line + (size_t(x) * 3 + c) * bytes, src + (size_t(x) * step + 2 - c) * bytes, bytes);
    }
}

bool WriteRows(TIFF* tif, const uint8_t* dib, bool raw) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    // The spare bytes leave room for the row padding that the raw copy takes along, because it
    // copies the whole stride and not just the scanline.
    std::vector<uint8_t> line(size_t(TIFFScanlineSize64(tif)) + 8);
    for (uint32_t y = 0; y < DibHeight(h); ++y) {
        const uint8_t* src = PictureRow(dib, y);
        if (raw)
            std::memcpy(line.data(), src, DibStride(h));
        else
            ToFileRow(h, src, line.data());
        if (TIFFWriteScanline(tif, line.data(), y, 0) < 0) return false;
    }
    return true;
}

// Takes the handle over, so the file is closed when this returns, on failure too.
bool Finish(TiffHandle tif) {
    if (!TIFFWriteDirectory(tif.get())) return false;
    // TIFFClose flushes and closes the descriptor; it reports no error, so flush first.
    bool flushed = TIFFFlush(tif.get()) != 0;
    return flushed;
}

TiffHandle OpenForWrite(int fd) {
    InitTiffLibrary();
    TIFF* tif = TIFFFdOpen(fd, "image", "w");
    // A failed open leaves the descriptor with the caller of libtiff, so it is closed here. After
    // a successful open the handle closes it, which means the encoders use up `fd` on either path.
    if (!tif) ::close(fd);
    return TiffHandle(tif);
}

}  // namespace

bool EncodeTiff(int fd, const EncodeRequest& request) {
    TiffHandle tif = OpenForWrite(fd);
    if (!tif) return false;
    SetImageTags(tif.get(), request.dib);
    const uint16_t compression = CompressionFor(request.option);
    TIFFSetField(tif.get(), TIFFTAG_COMPRESSION, compression);
    // A photograph's samples hardly compress as they are, the differences of neighbouring ones do: a
    // camera's picture shrinks to about half instead of staying its full size. Palette indices and
    // samples of less than a byte are compressed as they are.
    uint16_t bits = 0, photometric = 0;
    // Read back from the handle, since SetImageTags chose them. The predictor belongs to the LZW
    // and Deflate codecs, so libtiff knows the tag only after the compression is set.
    TIFFGetField(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    if (compression != COMPRESSION_NONE && (bits == 8 || bits == 16) && photometric != PHOTOMETRIC_PALETTE)
        TIFFSetField(tif.get(), TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    // The default depends on the row size, so the dimensions and sample tags must already be in
    // place.
    TIFFSetField(tif.get(), TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif.get(), 0));
    if (!request.layers.empty())
        TIFFSetField(tif.get(), kTiffLayerTag, uint32_t(request.layers.size()), request.layers.data());
    if (!WriteRows(tif.get(), request.dib, false)) return false;
    return Finish(std::move(tif));
}

bool EncodeDng(int fd, const EncodeRequest& request) {
    const BitmapInfoHeader& h = *DibHeader(request.dib);
    uint8_t pattern[4];
    // False means that the block's code names no colour pattern; the samples are then written as
    // linear raw data and `pattern` is not used.
    bool bayer = CfaForRawCode(h.biCompression, pattern);
    TiffHandle tif = OpenForWrite(fd);
    if (!tif) return false;
    static const uint8_t kVersion[4] = {1, 4, 0, 0};
    static const uint8_t kBackward[4] = {1, 1, 0, 0};
    static const uint16_t kRepeat[2] = {2, 2};
    TIFF* t = tif.get();
    TIFFSetField(t, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(h.biWidth));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, DibHeight(h));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, h.biBitCount > 8 ? 16 : 8);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, bayer ? kPhotometricCfa : kPhotometricLinearRaw);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    TIFFSetField(t, TIFFTAG_DNGVERSION, kVersion);
    TIFFSetField(t, TIFFTAG_DNGBACKWARDVERSION, kBackward);
    TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, "Vireon");
    // Records the true depth of samples held in 16-bit words: 12 bits give 4095, from which
    // SignificantBits gets 12 again on reading.
    uint32_t white = (1u << h.biBitCount) - 1;
    TIFFSetField(t, TIFFTAG_WHITELEVEL, 1, &white);
    if (bayer) {
        TIFFSetField(t, TIFFTAG_CFAREPEATPATTERNDIM, kRepeat);
        TIFFSetField(t, TIFFTAG_CFAPATTERN, 4, pattern);
    }
    if (!WriteRows(t, request.dib, true)) return false;
    return Finish(std::move(tif));
}
