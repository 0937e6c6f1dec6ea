// DibCrop.cpp - cutting a rectangle out of a packed image, in place of the image or as a copy.
#include <cstring>

#include "imaging/ops/DibAccess.h"
#include "imaging/ops/DibGeometry.h"
#include "imaging/ops/ImageBands.h"

namespace {

// Copies `count` pixels from column `from` of a source row to column 0 of a destination row.
void CopyRowPart(const uint8_t* src, int from, int count, uint8_t* dst, int bits) {
    if (IsPaletteDepth(bits) && bits < 8) {
        for (int x = 0; x < count; ++x)
            DibSetIndex(dst, x, bits, DibGetIndex(src, from + x, bits));
        return;
    }
    const size_t bytes = IsDeepColorDepth(bits) ? 6 : size_t(bits / 8);
    std::memcpy(dst, src + size_t(from) * bytes, size_t(count) * bytes);
}

bool CropDepthHandled(int bits, bool deepColor) {
    return IsPaletteDepth(bits) || bits == 24 || (deepColor && IsDeepColorDepth(bits));
}

// The part (x, y, width, height in top-down coordinates) as a new block; null when it does not lie
// inside the image.
DibBuffer CutPart(const uint8_t* image, int x, int y, int width, int height) {
    int w = 0, h = 0;
    if (!DibSize(image, &w, &h)) return nullptr;
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > w - width || y > h - height) return nullptr;
    const int bits = DibHeader(image)->biBitCount;
    DibBuffer out = NewDibLike(image, width, height, bits);
    if (!out) return nullptr;
    const size_t srcStride = DibStride(*DibHeader(image)), dstStride = DibStride(*DibHeader(out.get()));
    const int firstRow = h - y - height;
    ForEachImageRow(width, uint32_t(height), [&](uint32_t r) {
        CopyRowPart(DibBits(image) + (size_t(firstRow) + r) * srcStride, x, width,
                    DibBits(out.get()) + size_t(r) * dstStride, bits);
    });
    return out;
}

}  // namespace

bool DibCropReplace(uint8_t** image, const DibInclusiveRect& rect) {
    if (!image || !*image || !CropDepthHandled(DibHeader(*image)->biBitCount, true)) return false;
    DibBuffer out =
        CutPart(*image, rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1);
    if (!out) return false;
    ReplaceDib(image, std::move(out));
    return true;
}

DibBuffer DibCrop(const uint8_t* image, int x, int y, int width, int height) {
    if (!image || !CropDepthHandled(DibHeader(image)->biBitCount, false)) return nullptr;
    DibBuffer out = CutPart(image, x, y, width, height);
    if (out) DibHeader(out.get())->biSizeImage = 0;
    return out;
}
