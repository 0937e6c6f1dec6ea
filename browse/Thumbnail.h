// Thumbnail.h - fitting an image into a thumbnail box and scaling its 24-bit pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 24-bit rows, bottom-up, each padded to a multiple of four bytes.
struct ThumbnailPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rows;
    bool empty() const { return rows.empty(); }
};

size_t Rgb24RowBytes(int width);

struct ThumbnailSize {
    int width = 0;
    int height = 0;
};
// The size of the thumbnail of a width x height image in a boxWidth x boxHeight box: the image's own
// size when it fits, else scaled down keeping its aspect ratio (never below 1 x 1).
ThumbnailSize FitThumbnail(int width, int height, int boxWidth, int boxHeight);

// Scales the pixels of a 24-bit image into `out` (outWidth x outHeight, rows padded): bilinear when
// the output is as wide or as high as the source, else area averaging.
void ResampleRgb24(uint8_t* out, int outWidth, int outHeight, const uint8_t* pixels, int width, int height);

// The thumbnail of any image block the readers return (palette, grey of 8 to 16 bits, 24, 32 and
// deep colour); empty when the image cannot be converted or memory runs out.
ThumbnailPixels MakeThumbnail(const uint8_t* dib, int boxWidth, int boxHeight);

// What a thumbnail source gives a browser item.
struct ThumbnailSource {
    int imageWidth = 0;
    int imageHeight = 0;
    int bitCount = 0;
    uint16_t kind = 0;  // bit 1: grey 8-bit image
    ThumbnailPixels large;
    ThumbnailPixels small;
};

// Opens the image with the reader of its extension and mode (astronomy: SER and FITS; microscope:
// the program's container; else the picture reader) and makes both thumbnails. An image that cannot
// be read gives a source without thumbnails and size 0 x 0.
ThumbnailSource LoadThumbnailSource(const std::string& path, bool astronomy, int largeBox, int smallBox);
