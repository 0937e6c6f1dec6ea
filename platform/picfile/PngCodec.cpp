// PngCodec.cpp - reads and writes PNG files, 8- and 16-bit, grey, palette and colour.
#include <png.h>

#include <unistd.h>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/picfile/Codec.h"
#include "platform/picfile/DecodeBudget.h"

namespace {

// An option block that names no level (0, as one never set holds) takes zlib's usual balance of size and
// time: a picture written without compression is many times larger.
constexpr int kDefaultPngLevel = 6;
constexpr int kFastestPngLevel = 1;
constexpr int kSmallestPngLevel = 9;

struct MemorySource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (src->size - src->pos < length) png_error(png, "truncated");
    std::memcpy(out, src->data + src->pos, length);
    src->pos += length;
}

void SilentWarning(png_structp, png_const_charp) {}
void ErrorToJump(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Everything that lives across a libpng call that may jump back is held here, outside the jump.
struct PngReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    DibBuffer dib;
    std::vector<png_bytep> rows;
    ~PngReadState() { png_destroy_read_struct(&png, &info, nullptr); }
};

int DeepBitCount(int significant, bool colour) {
    if (!colour) return significant >= 9 && significant <= 16 ? significant : 16;
    bool allowed = significant == 10 || significant == 11 || significant == 12 || significant == 14;
    return 3 * (allowed ? significant : 16);
}

// Sets the transforms and returns the image's bit count, or 0 for a layout this reader refuses.
int PrepareTransforms(png_structp png, png_infop info) {
    int colourType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    if (colourType & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
    png_color_8p sig = nullptr;
    bool hasSig = png_get_sBIT(png, info, &sig) && sig;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        if (depth < 8) png_set_packing(png);
        return 8;
    }
    bool grey = !(colourType & PNG_COLOR_MASK_COLOR);
    if (depth == 16) png_set_swap(png);
    if (grey) {
        if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        return depth == 16 ? DeepBitCount(hasSig ? sig->gray : 16, false) : 8;
    }
    png_set_bgr(png);
    return depth == 16 ? DeepBitCount(hasSig ? sig->red : 16, true) : 24;
}

void CopyPalette(png_structp png, png_infop info, uint8_t* dib) {
    png_colorp palette = nullptr;
    int count = 0;
    if (!png_get_PLTE(png, info, &palette, &count)) count = 0;
    uint8_t* table = dib + sizeof(BitmapInfoHeader);
    std::memset(table, 0, 1024);
    for (int i = 0; i < count && i < 256; ++i) {
        table[4 * i] = palette[i].blue;
        table[4 * i + 1] = palette[i].green;
        table[4 * i + 2] = palette[i].red;
    }
}

bool RunRead(PngReadState& s, MemorySource& src) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_read_fn(s.png, &src, ReadFromMemory);
    png_set_user_limits(s.png, kMaxSide, kMaxSide);
    png_read_info(s.png, s.info);
    int bitCount = PrepareTransforms(s.png, s.info);
    png_read_update_info(s.png, s.info);
    png_uint_32 width = png_get_image_width(s.png, s.info);
    png_uint_32 height = png_get_image_height(s.png, s.info);
    const uint32_t decodedBits = uint32_t(png_get_rowbytes(s.png, s.info) * 8 / (width ? width : 1));
    if (!DecodeSizeAcceptable(width, height, std::max<uint32_t>(decodedBits, bitCount), src.size))
        return false;
    s.dib = AllocateDib(int32_t(width), int32_t(height), uint16_t(bitCount));
    if (!s.dib) return false;
    if (png_get_color_type(s.png, s.info) == PNG_COLOR_TYPE_PALETTE) CopyPalette(s.png, s.info, s.dib.get());
    if (png_get_rowbytes(s.png, s.info) > DibStride(*DibHeader(s.dib.get()))) return false;
    s.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        s.rows[y] = PictureRow(s.dib.get(), y);
    png_read_image(s.png, s.rows.data());
    png_read_end(s.png, nullptr);
    return true;
}

struct PngWriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    FILE* file = nullptr;
    std::vector<png_bytep> rows;
    std::vector<png_color> palette;
    ~PngWriteState() {
        png_destroy_write_struct(&png, &info);
        if (file) std::fclose(file);
    }
};

void SetHeader(PngWriteState& s, const uint8_t* dib) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    png_uint_32 width = png_uint_32(h.biWidth), height = DibHeight(h);
    int bits = h.biBitCount;
    if (bits <= 8) {
        if (IsGray8Dib(dib)) {
            png_set_IHDR(s.png, s.info, width, height, 8, PNG_COLOR_TYPE_GRAY, 0, 0, 0);
            return;
        }
        const uint8_t* table = dib + sizeof(BitmapInfoHeader);
        uint32_t entries = DibColorEntries(h);
        for (uint32_t i = 0; i < entries; ++i)
            s.palette.push_back({table[4 * i + 2], table[4 * i + 1], table[4 * i]});
        png_set_IHDR(s.png, s.info, width, height, bits, PNG_COLOR_TYPE_PALETTE, 0, 0, 0);
        png_set_PLTE(s.png, s.info, s.palette.data(), int(entries));
        return;
    }
    bool grey = IsDeepGreyBitCount(bits);
    bool deep = grey || IsDeepRgbBitCount(bits);
    png_set_IHDR(s.png, s.info, width, height, deep ? 16 : 8, grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
                 0, 0, 0);
    if (deep) {
        // Samples keep their values; the significant-bits chunk records the depth.
        png_color_8 sig{};
        int depth = grey ? bits : bits / 3;
        sig.red = sig.green = sig.blue = sig.gray = png_byte(depth);
        png_set_sBIT(s.png, s.info, &sig);
    }
}

bool RunWrite(PngWriteState& s, const EncodeRequest& request) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    const BitmapInfoHeader& h = *DibHeader(request.dib);
    png_init_io(s.png, s.file);
    const int level = request.option;
    png_set_compression_level(
        s.png, level >= kFastestPngLevel && level <= kSmallestPngLevel ? level : kDefaultPngLevel);
    SetHeader(s, request.dib);
    png_write_info(s.png, s.info);
    if (h.biBitCount >= 24) png_set_bgr(s.png);
    if (h.biBitCount > 8 && h.biBitCount != 24 && h.biBitCount != 32) png_set_swap(s.png);
    if (h.biBitCount == 32) png_set_filler(s.png, 0, PNG_FILLER_AFTER);
    uint32_t height = DibHeight(h);
    s.rows.resize(height);
    for (uint32_t y = 0; y < height; ++y)
        s.rows[y] = const_cast<png_bytep>(PictureRow(request.dib, y));
    png_write_image(s.png, s.rows.data());
    png_write_end(s.png, nullptr);
    return true;
}

}  // namespace

DecodedImage DecodePng(const uint8_t* data, size_t size) {
    DecodedImage out;
    out.error = kCorruptText;
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return out;
    PngReadState s;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorToJump, SilentWarning);
    if (!s.png) return out;
    s.info = png_create_info_struct(s.png);
    if (!s.info) return out;
    MemorySource src{data, size, 0};
    if (!RunRead(s, src)) return out;
    out.dib = std::move(s.dib);
    out.error.clear();
    return out;
}

bool EncodePng(int fd, const EncodeRequest& request) {
    PngWriteState s;
    s.file = ::fdopen(fd, "wb");
    if (!s.file) {
        ::close(fd);
        return false;
    }
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorToJump, SilentWarning);
    if (!s.png) return false;
    s.info = png_create_info_struct(s.png);
    if (!s.info || !RunWrite(s, request)) return false;
    FILE* file = s.file;
    s.file = nullptr;
    bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    return std::fclose(file) == 0 && flushed;
}
