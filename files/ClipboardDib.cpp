// ClipboardDib.cpp - checking a clipboard bitmap and converting it to a 24-bit bottom-up image.
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "files/PackedDib.h"
#include "platform/picfile/Codec.h"

namespace {

// Turns a clipboard bitmap into a bottom-up DIB by one of two routes. Uncompressed 1, 4, 8 and
// 24-bit images keep their depth: they are copied, checked, given a full colour table and flipped
// if they were stored top-down. The others go through DibToRgb24, where ReadLayout validates the
// header and fills this struct, and ConvertRow then relies on its sizes without further checks.
// Each failure gives a null buffer.
struct SourceLayout {
    BitmapInfoHeader h;
    uint32_t height = 0;
    size_t stride = 0;
    size_t tableBytes = 0;
    size_t pixelOffset = 0;
    uint32_t masks[3] = {};
};

bool ReadLayout(const uint8_t* data, size_t length, SourceLayout& s) {
    if (!data || length < sizeof(BitmapInfoHeader)) return false;
    std::memcpy(&s.h, data, sizeof s.h);
    int bits = s.h.biBitCount;
    bool bitfields = s.h.biCompression == kBiBitfields;
    if (s.h.biSize != sizeof(BitmapInfoHeader) || s.h.biWidth <= 0 || s.h.biHeight == 0 ||
        uint32_t(s.h.biWidth) > kMaxSide)
        return false;
    if (s.h.biCompression != kBiRgb && !(bitfields && (bits == 16 || bits == 32))) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    s.height = DibHeight(s.h);
    if (s.height > kMaxSide) return false;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which gives 16 bytes.
    s.stride = (size_t(bits) * size_t(s.h.biWidth) + 31) / 32 * 4;
    s.tableBytes = bits <= 8 ? 4 * (size_t(1) << bits) : 0;
    size_t maskBytes = bitfields ? 12 : 0;
    s.pixelOffset = sizeof(BitmapInfoHeader) + s.tableBytes + maskBytes;
    // Dividing the remaining length by the stride avoids a product of stride and height that could
    // overflow.
    if (s.pixelOffset > length || (length - s.pixelOffset) / s.stride < s.height) return false;
    if (bitfields) {
        std::memcpy(s.masks, data + sizeof(BitmapInfoHeader), 12);
    } else if (bits == 16) {
        // Without explicit masks, 16-bit pixels are read as 5-5-5; the order is red, green, blue.
        s.masks[0] = 0x7C00, s.masks[1] = 0x03E0, s.masks[2] = 0x001F;
    } else if (bits == 32) {
        s.masks[0] = 0xFF0000, s.masks[1] = 0xFF00, s.masks[2] = 0xFF;
    }
    return true;
}

// Scales the masked bits to 0..255. With mask 0x7C00 the shift is 10 and the maximum 31, so a
// value of 16 becomes 131. A zero mask must return early, since shifting by its 32 trailing zeros
// is undefined.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    int width = std::popcount(mask >> shift);
    uint32_t value = (pixel & mask) >> shift;
    uint32_t max = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
    return uint8_t(uint64_t(value) * 255 / max);
}

void ConvertRow(const SourceLayout& s, const uint8_t* table, const uint8_t* src, uint8_t* dst) {
    int bits = s.h.biBitCount;
    for (int32_t x = 0; x < s.h.biWidth; ++x) {
        uint8_t* out = dst + 3 * x;
        if (bits <= 8) {
            // The leftmost pixel sits in the highest bits: at 4 bits, pixel 0 is the upper half of
            // byte 0; at 1 bit, it is bit 7.
            uint32_t index = bits == 8   ? src[x]
                             : bits == 4 ? (src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF
                                         : (src[x / 8] >> (7 - x % 8)) & 1;
            std::memcpy(out, table + 4 * index, 3);
        } else if (bits == 24) {
            std::memcpy(out, src + 3 * x, 3);
        } else {
            uint32_t pixel = 0;
            std::memcpy(&pixel, src + size_t(x) * (bits / 8), bits / 8);
            // Output bytes run blue, green, red, hence the reversed mask order.
            out[0] = Channel(pixel, s.masks[2]);
            out[1] = Channel(pixel, s.masks[1]);
            out[2] = Channel(pixel, s.masks[0]);
        }
    }
}

// The conversions read 2, 16 or 256 table entries; a shorter table from outside is widened
// with black entries so that no read runs past it. A zero count becomes the full count.
DibBuffer WithFullColorTable(const uint8_t* dib) {
    BitmapInfoHeader h = *DibHeader(dib);
    // Must be read before biClrUsed is overwritten below, because it tells how many entries the
    // source really holds.
    uint32_t entries = DibColorEntries(h);
    uint32_t full = h.biBitCount <= 8 && !IsRawFrameDib(h) ? 1u << h.biBitCount : 0;
    h.biClrUsed = full;
    DibBuffer out(static_cast<uint8_t*>(std::calloc(1, DibBlockSize(h))));
    if (!out) return nullptr;
    // The header goes in first, since DibPixels is given nothing but the block to find the pixels
    // from.
    std::memcpy(out.get(), &h, sizeof h);
    std::memcpy(out.get() + sizeof h, dib + sizeof h, 4 * size_t(entries));
    std::memcpy(DibPixels(out.get()), DibPixels(dib), DibStride(h) * DibHeight(h));
    return out;
}

}  // namespace

DibBuffer DibToRgb24(const uint8_t* bitmapInfo, size_t length) {
    SourceLayout s;
    if (!ReadLayout(bitmapInfo, length, s)) return nullptr;
    DibBuffer out = AllocateDib(s.h.biWidth, int32_t(s.height), 24);
    if (!out) return nullptr;
    const uint8_t* table = bitmapInfo + sizeof(BitmapInfoHeader);
    for (uint32_t y = 0; y < s.height; ++y) {
        // y counts from the top of the picture; in a bottom-up source of 4 rows, y = 0 reads
        // stored row 3.
        uint32_t stored = s.h.biHeight > 0 ? s.height - 1 - y : y;
        ConvertRow(s, table, bitmapInfo + s.pixelOffset + s.stride * stored, PictureRow(out.get(), y));
    }
    return out;
}

DibBuffer DibFromClipboard(const uint8_t* data, size_t length) {
    if (!data || length < sizeof(BitmapInfoHeader)) return nullptr;
    BitmapInfoHeader h;
    std::memcpy(&h, data, sizeof h);
    // INT32_MIN is refused because its positive counterpart does not fit in 32 bits.
    if (h.biSize != sizeof h || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return nullptr;
    // Compressed kinds other than bitfields also go this way, and ReadLayout rejects them.
    if (h.biCompression != kBiRgb || h.biBitCount == 16 || h.biBitCount == 32)
        return DibToRgb24(data, length);
    BitmapInfoHeader normal = h;
    normal.biHeight = int32_t(DibHeight(h));
    size_t size = DibBlockSize(normal);
    if (size > length) return nullptr;
    DibBuffer staged(static_cast<uint8_t*>(std::malloc(size)));
    if (!staged) return nullptr;
    std::memcpy(staged.get(), data, size);
    // Replaces the copied header with the positive height, so the check and the table step see a
    // bottom-up image; the rows keep their stored order until the flip at the end.
    std::memcpy(staged.get(), &normal, sizeof normal);
    if (!CheckDib(staged.get(), size)) return nullptr;
    DibBuffer out = WithFullColorTable(staged.get());
    if (out && h.biHeight < 0) DibFlipVertical(out.get());
    return out;
}
