// DibImage.cpp - conversion of a part of a bottom-up DIB into a top-down RGB wxImage.
#include "view/DibImage.h"

#include "files/PackedDib.h"
#include "platform/picfile/DibLayout.h"

namespace {

// Converts a rectangle of a stored bottom-up image into the packed top-down RGB bytes of a
// wxImage. DibPartToImage first checks the format with IsDrawable and the rectangle against the
// image size, and the sample helpers rely on those checks. True-colour rows are then copied
// directly, while other formats go pixel by pixel through PixelAt, which looks up palette indices
// with PaletteEntry.
struct DibRgbSample {
    uint8_t r, g, b;
};

DibRgbSample PaletteEntry(const uint8_t* dib, unsigned index) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    // An index past the colour table gives black instead of reading pixel bytes as a colour.
    if (index >= DibColorEntries(h)) return {0, 0, 0};
    const uint8_t* e = dib + h.biSize + 4 * index;
    // Table entries are four bytes in the order blue, green, red, unused.
    return {e[2], e[1], e[0]};
}

// A palette or deep sample; true-colour rows are copied whole by DibPartToImage.
DibRgbSample PixelAt(const uint8_t* dib, const uint8_t* row, int x) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    const int bits = h.biBitCount;
    if (bits == 8) return PaletteEntry(dib, row[x]);
    // The left pixel is in the high half of the byte: x = 3 reads the low half of row[1].
    if (bits == 4) return PaletteEntry(dib, (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
    // The leftmost pixel is the top bit: x = 10 reads row[1] shifted right by 5.
    if (bits == 1) return PaletteEntry(dib, (row[x / 8] >> (7 - x % 8)) & 1);
    const uint16_t* samples = reinterpret_cast<const uint16_t*>(row);
    if (IsDeepRgbBitCount(bits)) {
        // The bit count covers three samples, so 48 bits means a depth of 16. Samples are stored
        // blue first.
        const int depth = bits / 3;
        return {DeepSampleToByte(samples[3 * x + 2], depth), DeepSampleToByte(samples[3 * x + 1], depth),
                DeepSampleToByte(samples[3 * x], depth)};
    }
    const uint8_t v = DeepSampleToByte(samples[x], bits);
    return {v, v, v};
}

bool IsDrawable(const BitmapInfoHeader& h) {
    // A height of zero or below is refused because the row arithmetic assumes bottom-up storage.
    if (IsRawFrameDib(h) || h.biCompression != kBiRgb || h.biHeight <= 0) return false;
    int bits = h.biBitCount;
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32 || IsDeepRgbBitCount(bits) ||
           IsDeepGreyBitCount(bits);
}

}  // namespace

wxImage DibPartToImage(const uint8_t* dib, const ViewRect& src) {
    if (!dib) return {};
    const BitmapInfoHeader& h = *DibHeader(dib);
    if (!IsDrawable(h) || src.IsEmpty() || src.left < 0 || src.top < 0 || src.right > h.biWidth ||
        src.bottom > h.biHeight)
        return {};
    // The image is not cleared, as the loops write every byte. Its rows have no padding, so rgb
    // simply runs on from one row to the next.
    wxImage out(src.Width(), src.Height(), false);
    unsigned char* rgb = out.GetData();
    const size_t stride = DibStride(h);
    const uint8_t* pixels = DibPixels(dib);
    // True-colour rows, the common case of every repaint, are copied without a format test per pixel.
    const int bytesPerPixel = h.biBitCount == 24 || h.biBitCount == 32 ? h.biBitCount / 8 : 0;
    for (int y = 0; y < src.Height(); ++y) {
        // For src.top 2 and src.bottom 5, the output rows come from stored rows 4, 3 and 2.
        const uint8_t* row = pixels + stride * size_t(src.bottom - 1 - y);
        if (bytesPerPixel) {
            const uint8_t* bgr = row + size_t(bytesPerPixel) * size_t(src.left);
            // The step of bytesPerPixel skips the fourth byte of 32-bit pixels.
            for (unsigned char* end = rgb + 3 * size_t(src.Width()); rgb != end;
                 rgb += 3, bgr += bytesPerPixel) {
                rgb[0] = bgr[2];
                rgb[1] = bgr[1];
                rgb[2] = bgr[0];
            }
            continue;
        }
        for (int x = 0; x < src.Width(); ++x) {
            DibRgbSample c = PixelAt(dib, row, src.left + x);
            *rgb++ = c.r;
            *rgb++ = c.g;
            *rgb++ = c.b;
        }
    }
    return out;
}
