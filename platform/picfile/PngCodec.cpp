// PngCodec.cpp - reads and writes PNG files, 8- and 16-bit, grey, palette and colour, deep samples
// stored scaled to 16 bits under their significant-bits chunk.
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

constexpr int kPngDeepBits = 16;
constexpr int kByteBits = 8;

// Files written here since deep samples are stored scaled carry this private chunk (ancillary, not to be
// copied by an editor that changes the pixels) holding the significant bits. A deep file without it whose
// samples all fit in the significant bits was written by this program before: its samples are kept.
constexpr size_t kChunkNameLength = 4;
constexpr png_byte kScaledChunkName[kChunkNameLength + 1] = {'s', 'c', 'A', 'L', 0};

// Everything the reader learns about the samples besides libpng's own record.
struct DeepSamples {
    int depth = kPngDeepBits;  // significant bits of each sample, as the picture's bit count carries them
    bool scaledMark = false;
};

// Everything that lives across a libpng call that may jump back is held here, outside the jump.
struct PngReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    DibBuffer dib;
    std::vector<png_bytep> rows;
    DeepSamples deep;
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
    if (depth == kPngDeepBits) png_set_swap(png);
    if (grey) {
        if (depth < kByteBits) png_set_expand_gray_1_2_4_to_8(png);
        return depth == kPngDeepBits ? DeepBitCount(hasSig ? sig->gray : kPngDeepBits, false) : kByteBits;
    }
    png_set_bgr(png);
    const int significant = hasSig ? std::max({sig->red, sig->green, sig->blue}) : kPngDeepBits;
    return depth == kPngDeepBits ? DeepBitCount(significant, true) : 24;
}

int NoteScaledMark(png_structp png, png_unknown_chunkp chunk) {
    if (std::memcmp(chunk->name, kScaledChunkName, kChunkNameLength) != 0) return 0;
    static_cast<DeepSamples*>(png_get_user_chunk_ptr(png))->scaledMark = true;
    return 1;
}

// Every 16-bit sample of the picture's rows, in the order the rows are stored.
template <typename F>
void ForEachSample(uint8_t* dib, F f) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    const size_t perRow = size_t(h.biWidth) * (IsDeepRgbBitCount(h.biBitCount) ? 3 : 1);
    for (uint32_t y = 0; y < DibHeight(h); ++y) {
        uint8_t* row = PictureRow(dib, y);
        for (size_t i = 0; i < perRow; ++i) {
            uint16_t v;
            std::memcpy(&v, row + 2 * i, 2);
            v = f(v);
            std::memcpy(row + 2 * i, &v, 2);
        }
    }
}

// PNG stores a sample of fewer significant bits scaled up to 16; shifting it back gives the sample.
// Only a file of this program's older writer, unmarked and with every sample within the depth, is kept.
void RestoreSignificantBits(uint8_t* dib, const DeepSamples& deep) {
    if (deep.depth >= kPngDeepBits) return;
    const uint16_t top = uint16_t((1u << deep.depth) - 1);
    bool scaled = deep.scaledMark;
    if (!scaled)
        ForEachSample(dib, [&](uint16_t v) {
            scaled = scaled || v > top;
            return v;
        });
    if (!scaled) return;
    const int shift = kPngDeepBits - deep.depth;
    ForEachSample(dib, [shift](uint16_t v) { return uint16_t(v >> shift); });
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
    png_set_read_user_chunk_fn(s.png, &s.deep, NoteScaledMark);
    png_set_user_limits(s.png, kMaxSide, kMaxSide);
    png_read_info(s.png, s.info);
    int bitCount = PrepareTransforms(s.png, s.info);
    if (IsDeepGreyBitCount(bitCount)) s.deep.depth = bitCount;
    if (IsDeepRgbBitCount(bitCount)) s.deep.depth = bitCount / 3;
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
    RestoreSignificantBits(s.dib.get(), s.deep);
    return true;
}

struct PngWriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    FILE* file = nullptr;
    std::vector<uint16_t> scaledRow;
    std::vector<png_color> palette;
    png_byte significant = 0;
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
        // Samples are written scaled to 16 bits; the significant-bits chunk records the depth.
        png_color_8 sig{};
        s.significant = png_byte(grey ? bits : bits / 3);
        sig.red = sig.green = sig.blue = sig.gray = s.significant;
        png_set_sBIT(s.png, s.info, &sig);
    }
    if (deep && s.significant < kPngDeepBits) {
        png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_ALWAYS, kScaledChunkName, 1);
        png_unknown_chunk mark{};
        std::memcpy(mark.name, kScaledChunkName, sizeof kScaledChunkName);
        mark.data = &s.significant;
        mark.size = 1;
        mark.location = PNG_HAVE_IHDR;
        png_set_unknown_chunks(s.png, s.info, &mark, 1);
    }
}

// A deep sample of `depth` significant bits scaled to 16 by repeating its high bits below it, so that its
// maximum becomes 65535; a sample beyond the depth is taken as the depth's maximum.
uint16_t ScaleToSixteenBits(uint16_t v, int depth) {
    const uint32_t top = (1u << depth) - 1;
    const uint32_t sample = std::min<uint32_t>(v, top);
    const int shift = kPngDeepBits - depth;
    return uint16_t(sample << shift | sample >> (depth - shift));
}

const uint8_t* ScaledRow(PngWriteState& s, const uint8_t* dib, uint32_t y) {
    const uint8_t* row = PictureRow(dib, y);
    if (s.significant == 0 || s.significant >= kPngDeepBits) return row;
    for (size_t i = 0; i < s.scaledRow.size(); ++i) {
        uint16_t v;
        std::memcpy(&v, row + 2 * i, 2);
        s.scaledRow[i] = ScaleToSixteenBits(v, s.significant);
    }
    return reinterpret_cast<const uint8_t*>(s.scaledRow.data());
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
    s.scaledRow.resize(size_t(h.biWidth) * (IsDeepRgbBitCount(h.biBitCount) ? 3 : 1));
    for (uint32_t y = 0; y < DibHeight(h); ++y)
        png_write_row(s.png, ScaledRow(s, request.dib, y));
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
