// PictureRow.cpp - a picture row of an image block by its top-down index.
#include "platform/picfile/Codec.h"

uint8_t* PictureRow(uint8_t* dib, uint32_t y) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    uint32_t height = DibHeight(h);
    uint32_t stored = h.biHeight > 0 ? height - 1 - y : y;
    return DibPixels(dib) + DibStride(h) * stored;
}

const uint8_t* PictureRow(const uint8_t* dib, uint32_t y) {
    return PictureRow(const_cast<uint8_t*>(dib), y);
}
