// DisplayCache.cpp - building the display cache: converted deep images and pre-scaled visible parts.
#include "view/DisplayCache.h"

#include <cstring>

#include "files/PackedDib.h"
#include "view/DibResize.h"

// Keeps one ready-to-draw copy of a still image, either scaled to the destination or merely
// converted to 8 bits per sample. Refresh chooses a builder by bit count, and the four builders
// differ only in the arguments they pass to Build. cache_ and source_ change together, and a build
// that fails leaves the cache empty. Reuse is decided by the source rectangle, not by the image's
// content, so new pixels need an Invalidate before the next Refresh.
void DisplayCache::Invalidate() {
    cache_.reset();
    source_ = {};
}

bool DisplayCache::IsUnscaled(const uint8_t* image) const {
    if (!cache_ || !image) return false;
    return DibHeader(cache_.get())->biWidth == DibHeader(image)->biWidth &&
           DibHeader(cache_.get())->biHeight == DibHeader(image)->biHeight;
}

// The image must not be null. Deep images are dispatched before the equal-size test because they
// need conversion even at 1:1, where an 8- or 24-bit image can be drawn as it is.
void DisplayCache::Refresh(const uint8_t* image, int width, int height, const ViewRect& src,
                           const Settings& settings) {
    const int bits = DibHeader(image)->biBitCount;
    if (IsDeepRgbBitCount(bits)) return BuildRgb48(image, width, height, src, settings);
    if (IsDeepGreyBitCount(bits)) return BuildGray16(image, width, height, src, settings);
    if (src.Width() == width && src.Height() == height) return Invalidate();
    if (bits == 24) return BuildRgb24(image, width, height, src, settings);
    if (bits == 8) return BuildGray8(image, width, height, src, settings);
    // Remaining formats, such as 4-bit palette images, get no cache.
    Invalidate();
}

void DisplayCache::BuildRgb48(const uint8_t* image, int width, int height, const ViewRect& src,
                              const Settings& settings) {
    Build(image, width, height, src, settings, 24, Depth::Deep);
}

void DisplayCache::BuildRgb24(const uint8_t* image, int width, int height, const ViewRect& src,
                              const Settings& settings) {
    Build(image, width, height, src, settings, 24, Depth::Direct);
}

void DisplayCache::BuildGray16(const uint8_t* image, int width, int height, const ViewRect& src,
                               const Settings& settings) {
    Build(image, width, height, src, settings, 8, Depth::Deep);
}

void DisplayCache::BuildGray8(const uint8_t* image, int width, int height, const ViewRect& src,
                              const Settings& settings) {
    Build(image, width, height, src, settings, 8, Depth::Direct);
}

namespace {

// `bits` is the bit count of the result, not of the image.
DibBuffer ConvertForDisplay(const uint8_t* image, uint16_t bits) {
    return bits == 24 ? DibRgb48ToRgb24(image) : DibGray16ToGray8(image);
}

}  // namespace

void DisplayCache::Build(const uint8_t* image, int width, int height, const ViewRect& src,
                         const Settings& settings, uint16_t bits, Depth depth) {
    const BitmapInfoHeader& ih = *DibHeader(image);
    // Rows are padded to four bytes: 101 pixels at 24 bits are 303 bytes, stored as 304. The
    // 64-bit arithmetic keeps large zooms from overflowing before the limit is tested.
    uint64_t rowBytes = (uint64_t(width) * bits + 31) / 32 * 4;
    uint64_t size = rowBytes * uint64_t(height > 0 ? height : 0);
    if (settings.interp != 0 && size <= settings.limit) {
        if (cache_ && source_ == src) return;
        // Dropped before the allocation, so that the early returns below cannot leave an outdated
        // copy.
        Invalidate();
        DibBuffer scaled = AllocateDib(width, height, bits);
        if (!scaled) return;
        // `from` may point into this buffer, which therefore has to live until the resize is done.
        DibBuffer converted = depth == Depth::Deep ? ConvertForDisplay(image, bits) : nullptr;
        const uint8_t* from = depth == Depth::Deep ? converted.get() : image;
        if (!from) return;
        BitmapInfoHeader* sh = DibHeader(scaled.get());
        sh->biXPelsPerMeter = ih.biXPelsPerMeter;
        sh->biYPelsPerMeter = ih.biYPelsPerMeter;
        // The colour table comes from `from`, so a deep grey image gets the table of its 8-bit
        // conversion.
        if (bits == 8)
            std::memcpy(scaled.get() + sizeof(BitmapInfoHeader), from + sizeof(BitmapInfoHeader),
                        4 * DibColorEntries(*DibHeader(from)));
        if (ResizeDibPart(from, src, scaled.get(), settings.interp) < 0) return;
        cache_ = std::move(scaled);
        source_ = src;
        return;
    }
    if (depth == Depth::Direct) return Invalidate();
    // Without scaling a deep image is still drawn from an 8-bit-per-sample copy at image size.
    const ViewRect whole{0, 0, ih.biWidth, ih.biHeight};
    // The rectangle alone is not enough: a pre-scaled copy of the whole image has the same source
    // but another size.
    if (cache_ && source_ == whole && IsUnscaled(image)) return;
    Invalidate();
    DibBuffer converted = ConvertForDisplay(image, bits);
    if (!converted) return;
    cache_ = std::move(converted);
    // Recording the whole image rather than `src` lets later scroll steps reuse the conversion.
    source_ = whole;
}
