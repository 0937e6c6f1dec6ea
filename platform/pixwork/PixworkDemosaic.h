// PixworkDemosaic.h - a raw sensor frame to blue-green-red pixels through the image library.
#pragma once

#include <cstdint>

// The raw frame's FourCC names its 2 x 2 cell column by column (row 0 column 0, row 1 column 0, row 0
// column 1, row 1 column 1: "GBRG", "RGGB", "BGGR" or "GRBG", the first letter in the lowest byte); "YYYY"
// and "MONO" are grey and copied into the three colours. Samples are bytes at a bit depth of 8, 16-bit
// otherwise; `out` takes three samples of the same kind per pixel, blue first, without row padding, its
// rows in the raw frame's order unless `flipRows`. Methods: 0 bilinear, 1 variable number of gradients
// (8 bits only; deeper frames take the bilinear one), 2 edge-aware. 0, or -1 for refused arguments.
int pixwork_demosaic(const void* raw, void* out, uint32_t width, uint32_t height, int bitDepth, int fourcc,
                     int flipRows, int method);
