// RawDebayer.h - raw frames of a caller, such as its own image files, to bitmap pixels without a camera.
#pragma once

#include <cstdint>

// Raw frames of a caller, such as those of its own image files, to bitmap pixels without a camera. Output
// rows run top to bottom, padded to four bytes; pixels are blue, green, red (and a fourth sample the
// conversion leaves as it is) of 8 bits for 24 and 32 output bits, of 16 bits for 48 and 64.

// "MONO" and "YYYY" grey samples (one byte each up to 8 bits, 16-bit ones for 9 to 15 bits) are copied into
// the three colour samples; packed YUV ("YUY2", "YUYV") is left unconverted; any other FourCC goes to
// DeBayerRaw. Combinations it does not convert write nothing.
void DeBayerBuffer(uint32_t fourcc, int32_t width, int32_t height, const void* input, void* output,
                   uint8_t bits, uint8_t outputBits);

// Bilinear demosaic of a Bayer frame of `width` x `height` samples (8-bit for 8 bits, 16-bit for 9 to 16),
// pattern from the FourCC: "RGGB", "BGGR", "GRBG", anything else "GBRG". Deep raw data to 24 or 32 bits
// keeps its top eight bits.
void DeBayerRaw(uint32_t fourcc, int32_t width, int32_t height, const void* raw, void* output, uint8_t bits,
                uint8_t outputBits);
