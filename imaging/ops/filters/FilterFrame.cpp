// FilterFrame.cpp - locating the rows of an image for the filters and refusing blocks that do not fit.
#include "imaging/ops/filters/FilterFrame.h"

#include "imaging/ops/DibAccess.h"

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
    if (h.biSizeImage != 0 && h.biSizeImage < frame.Bytes()) return std::nullopt;
    return frame;
}

std::optional<FilterFrame> GreyFrameOf(uint8_t* image) {
    auto frame = FilterFrameOf(image);
    if (!frame || frame->channels != 1) return std::nullopt;
    return frame;
}
