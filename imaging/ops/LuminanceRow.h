// LuminanceRow.h - the integer luminance of every pixel of a 24-bit row, on vector registers where the
// processor has them.
#pragma once

#include <cstdint>

// out[x] = (30 red + 59 green + 11 blue) / 100 of pixel x of a row of `width` blue-green-red pixels, the
// same value IntegerLuminance gives.
void LuminanceRow24(const uint8_t* row, int width, uint8_t* out);
