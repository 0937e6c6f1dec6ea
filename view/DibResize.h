// DibResize.h - interpolated scaling of a DIB part into another image of the same bit count.
#pragma once

#include <cstdint>

#include "view/geometry/ViewGeometry.h"

// Scales the part `src` of an 8- or 24-bit image (rows counted from the bottom, as stored) into the
// whole pixel area of `target`, an image of the same bit count. `method` is the interpolation code
// of Settings\imageInterp (-1 default, 0 nearest, 1 bilinear, 2 bicubic, 3 area, 4 Lanczos).
// Returns 0 on success, a negative value when the images or the rectangle do not fit.
int ResizeDibPart(const uint8_t* source, const ViewRect& src, uint8_t* target, int method);
