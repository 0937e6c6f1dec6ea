// FilterFrame.cpp - locating the rows of an image for the filters and refusing blocks that do not fit.
#include "imaging/ops/filters/FilterFrame.h"

#include <cstring>
#include <new>

#include "imaging/ops/DibAccess.h"
#include "imaging/ops/ImageBands.h"

// Turns an image block into checked row geometry for the filters, in a frame that points into the
// image and owns nothing, and copies those rows by having one function allocate the block and
// another fill it.
std::unique_ptr<uint8_t[]> NewFrameCopy(const FilterFrame& frame) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[frame.Bytes()]);
}

void CopyFrameInBands(const FilterFrame& frame, uint8_t* copy) {
    ForImageBands(frame.height, int64_t(frame.width) * frame.height, [&](int, int first, int last) {
        std::memcpy(copy + frame.stride * size_t(first), frame.Row(first),
                    frame.stride * size_t(last - first));
    });
}

std::optional<FilterFrame> FilterFrameOf(uint8_t* image) {
    int width = 0;
    int height = 0;
    if (!DibSize(image, &width, &height)) return std::nullopt;
    const BitmapInfoHeader& h = *DibHeader(image);
    if ((h.biBitCount != 8 && h.biBitCount != 24) || h.biCompression != kBiRgb) return std::nullopt;
    FilterFrame frame;
    frame.rows = DibBits(image);
    frame.width = width;
    frame.height = height;
    frame.stride = DibStride(h);
    frame.channels = h.biBitCount / 8;
    // A stated size of 0 is valid for an uncompressed bitmap and passes. Otherwise it must cover
    // the rows: 3 rows of 8 bytes need 24, so a stated 20 is refused.
    if (h.biSizeImage != 0 && h.biSizeImage < frame.Bytes()) return std::nullopt;
    return frame;
}

std::optional<FilterFrame> GreyFrameOf(uint8_t* image) {
    auto frame = FilterFrameOf(image);
    if (!frame || frame->channels != 1) return std::nullopt;
    return frame;
}
