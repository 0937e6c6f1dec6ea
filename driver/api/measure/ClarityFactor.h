// ClarityFactor.h - the focus measure of an image region: the variance of its luma.
#pragma once

#include <cstdint>

// The focus measure of an image region: the variance of its luma, -1.0 for refused arguments (no image, a
// region narrower or lower than 2 pixels or reaching past the image, unsupported bits per pixel). Rows run
// top to bottom. 8, 24 and 32 bits per pixel are bytes (colour pixels blue, green, red and an ignored
// fourth byte; rows padded to four bytes but for 32 bits); 16 is one 16-bit sample per pixel, 30, 33, 36,
// 42, 48 and 64 three (blue, green, red), rows padded to an even number of samples.
double CalcClarityFactor(const void* image, uint32_t bits, uint32_t width, uint32_t height, uint32_t x,
                         uint32_t y, uint32_t regionWidth, uint32_t regionHeight);

// The same on the centred region of a fifth of the width and the height.
double CalcCentredClarityFactor(const void* image, uint32_t bits, uint32_t width, uint32_t height);
