// MarkerPixels.h - the engine's grey, negative and flips of a picture's pixels, for stills it did not take.
#pragma once

#include <cstdint>

// Each works in place on `height` rows of `width` pixels of `bytesPerPixel` bytes (1 to 4, blue first),
// rows padded to 4 bytes as in a DIB; other sizes leave the pixels as they are.

// Every pixel's colour samples become its grey level (a one-byte pixel already is one).
void marker_grey(uint8_t* pixels, int width, int height, int bytesPerPixel);
// Every colour sample v becomes 255 - v; a fourth byte (alpha) stays.
void marker_negative(uint8_t* pixels, int width, int height, int bytesPerPixel);
// Mode 1 mirrors left and right, mode 2 top and bottom; other modes do nothing.
void marker_flip(uint8_t* pixels, int width, int height, int bytesPerPixel, int mode);
