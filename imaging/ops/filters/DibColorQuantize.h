// DibColorQuantize.h - converting an image to 24 bits or to a learnt palette of 2, 16 or 256 colours.
#pragma once

#include <cstdint>

// Replaces the image with one of `bits` (1, 4, 8 or 24) bits per pixel: palette images are first
// expanded to 24 bits; a palette target learns its colours from the picture with a self-organising
// map and maps each pixel to the nearest, without dithering. False when bits equals the image's
// depth, for other depths, or when memory runs out (the image is then as it was, or already the
// 24-bit expansion of a palette image).
bool DibColorQuantize(uint8_t** image, int bits);
