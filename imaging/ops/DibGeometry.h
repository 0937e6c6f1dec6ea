// DibGeometry.h - operations that change the geometry of a packed image: mirroring, quarter
// turns, rotation by any angle, resizing and cropping.
#pragma once

#include <cstdint>

#include "platform/picfile/DibLayout.h"

// In place; false (image unchanged) for depths they do not handle.
bool DibMirrorLeftRight(uint8_t* image);
bool DibMirrorTopBottom(uint8_t* image);

// Replace operations: on success the old block is freed and the new one stored in *image; on
// failure *image is untouched and the result is false.
// quality 0 bilinear, any other value bicubic. 360, 0 and angles under 0.01 degree: false.
bool DibRotate(uint8_t** image, float angle, int quality);
bool DibRotate90(uint8_t** image);
bool DibRotate180(uint8_t** image);
bool DibRotate270(uint8_t** image);
// method goes to the processing component unchanged; the own resampler is bilinear for 1,
// bicubic for anything else. Sizes <= 0 or pixel data past 2^31 bytes: false.
bool DibScale(uint8_t** image, int width, int height, int method);

struct DibInclusiveRect {
    int left = 0, top = 0, right = 0, bottom = 0;  // top-down coordinates, right and bottom included
};
// Refuses rectangles that are empty or reach outside the image.
bool DibCropReplace(uint8_t** image, const DibInclusiveRect& rect);
// A new block of the part (top-down coordinates); null outside the image or for other depths.
DibBuffer DibCrop(const uint8_t* image, int x, int y, int width, int height);
