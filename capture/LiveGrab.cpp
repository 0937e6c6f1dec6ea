// LiveGrab - choosing and cutting out the grabbed part of a live frame.
#include "capture/LiveGrab.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "files/ImageFileInfo.h"
#include "platform/picfile/PicFile.h"

// Chooses which pixels of a live frame or still are kept and builds bitmaps that hold just those
// pixels. The rectangle functions count rows from the top and exclude the right and bottom edges;
// CropGrabbedDib takes such a rectangle and translates it to bottom-up rows while copying.
// NetworkStillDib assembles a complete bitmap from a header and payload that arrive separately.
// Failure is reported as a null buffer, so a caller tests the result before reading its header.
LiveIntRect LiveGrabRectangle(int width, int height, int format, bool crop, const LiveRect* selection) {
    LiveIntRect rect{0, 0, width, height};
    if (crop && format != 1 && selection) {
        const LiveIntRect s{int(std::lround(selection->left)), int(std::lround(selection->top)),
                            int(std::lround(selection->right)), int(std::lround(selection->bottom))};
        if (s.left >= 0 && s.top >= 0 && s.left < s.right && s.top < s.bottom && s.right < width &&
            s.bottom < height)
            rect = s;
    }
    // std::clamp needs an upper bound no lower than the lower one, hence the max with 0; a
    // negative frame size gives an empty rectangle.
    rect.left = std::clamp(rect.left, 0, std::max(width, 0));
    rect.right = std::clamp(rect.right, 0, std::max(width, 0));
    rect.top = std::clamp(rect.top, 0, std::max(height, 0));
    rect.bottom = std::clamp(rect.bottom, 0, std::max(height, 0));
    return rect;
}

LiveIntRect IntersectStillRoiPreset(const LiveIntRect& rect, const LiveIntRect& preset, int width,
                                    int height) {
    LiveIntRect met{std::max(rect.left, preset.left), std::max(rect.top, preset.top),
                    std::min(rect.right, preset.right), std::min(rect.bottom, preset.bottom)};
    // Rectangles that merely touch count as not meeting: columns 0..100 against a preset of
    // 100..300 give left 100 and right 100, so the preset is taken.
    if (met.right <= met.left || met.bottom <= met.top) met = preset;
    // Clamping comes after the fallback because the preset itself may reach beyond the still. The
    // result can then be empty, which CropGrabbedDib answers with null.
    met.left = std::clamp(met.left, 0, std::max(width, 0));
    met.right = std::clamp(met.right, 0, std::max(width, 0));
    met.top = std::clamp(met.top, 0, std::max(height, 0));
    met.bottom = std::clamp(met.bottom, 0, std::max(height, 0));
    return met;
}

DibBuffer CropGrabbedDib(const uint8_t* full, const LiveIntRect& rect) {
    if (!full) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(full);
    const int width = h.biWidth;
    const int height = int(DibHeight(h));
    if (rect.left < 0 || rect.top < 0 || rect.right > width || rect.bottom > height ||
        rect.left >= rect.right || rect.top >= rect.bottom)
        return nullptr;
    BitmapInfoHeader out = h;
    out.biWidth = rect.right - rect.left;
    out.biHeight = rect.bottom - rect.top;
    const size_t srcRow = DibStride(h);
    const size_t dstRow = DibStride(out);
    out.biSizeImage = uint32_t(dstRow * size_t(out.biHeight));
    // Zeroed memory matters for the row padding: the copy below writes only the pixel bytes of
    // each row.
    DibBuffer dib(static_cast<uint8_t*>(std::calloc(1, sizeof out + dstRow * size_t(out.biHeight))));
    if (!dib) return nullptr;
    std::memcpy(dib.get(), &out, sizeof out);
    const size_t offset = size_t(rect.left) * h.biBitCount / 8;
    const size_t bytes = size_t(out.biWidth) * h.biBitCount / 8;
    const uint8_t* src = full + DibPixelOffset(h);
    uint8_t* dst = dib.get() + sizeof out;
    // Both images store the bottom row first. With height 100 and rows 10..30, y = 10 reads stored
    // row 89 and writes row 19, and y = 29 reads row 70 and writes row 0.
    for (int y = rect.top; y < rect.bottom; ++y)
        std::memcpy(dst + dstRow * size_t(rect.bottom - 1 - y),
                    src + srcRow * size_t(height - 1 - y) + offset, bytes);
    return dib;
}

DibBuffer NetworkStillDib(const std::vector<uint8_t>& header, const std::vector<uint8_t>& data) {
    BitmapInfoHeader h{};
    if (header.size() < sizeof h || data.empty()) return nullptr;
    std::memcpy(&h, header.data(), sizeof h);
    if (h.biCompression == MakeFourCC("JPEG")) {
        ImageFileInfo info;
        uint8_t* decoded = PicFile_OpenMemory(data.data(), data.size(), info.data());
        if (!decoded) return nullptr;
        const BitmapInfoHeader& d = *DibHeader(decoded);
        const size_t bytes = DibPixelOffset(d) + DibStride(d) * DibHeight(d);
        // The decoder's memory has its own release function, so the image is copied into a malloc
        // block for DibBuffer. The decoded block is freed even when that allocation fails, and
        // null is returned.
        DibBuffer dib(static_cast<uint8_t*>(std::malloc(bytes)));
        if (dib) std::memcpy(dib.get(), decoded, bytes);
        PicFile_Free(decoded);
        return dib;
    }
    constexpr int32_t kLargestSide = 65536;
    // The sizes are checked before any arithmetic uses them. A negative height passes down to
    // -65536, which also keeps out INT32_MIN, whose sign cannot be flipped in 32 bits.
    if (h.biCompression != 0 || (h.biBitCount != 24 && h.biBitCount != 32) || h.biWidth <= 0 ||
        h.biWidth > kLargestSide || h.biHeight == 0 || h.biHeight > kLargestSide ||
        h.biHeight < -kLargestSide)
        return nullptr;
    // The pixels are written directly behind the 40-byte header, so it must announce neither a
    // longer header nor a colour table.
    h.biSize = sizeof h;
    h.biClrUsed = 0;
    const size_t bytes = DibStride(h) * DibHeight(h);
    if (data.size() < bytes) return nullptr;
    DibBuffer dib(static_cast<uint8_t*>(std::malloc(sizeof h + bytes)));
    if (!dib) return nullptr;
    std::memcpy(dib.get(), &h, sizeof h);
    std::memcpy(dib.get() + sizeof h, data.data(), bytes);
    return dib;
}
