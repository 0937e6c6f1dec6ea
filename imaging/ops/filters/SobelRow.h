// SobelRow.h - one row of Sobel magnitudes from the three source rows around it, plain and 16 bytes at a
// time.
#pragma once

#include <cstdint>

// out[i] for i in [channels, (width - 1) * channels): the Sobel magnitude of sample i, its neighbours
// `channels` bytes apart, truncated to 255 at most; the border pixels of `out` are left alone. `up` is
// the row above (the next stored one), `down` the row below; `out` overlaps none of them.
void SobelRowPlain(const uint8_t* down, const uint8_t* mid, const uint8_t* up, uint8_t* out, int width,
                   int channels);
// The same, on vector registers.
void SobelRow(const uint8_t* down, const uint8_t* mid, const uint8_t* up, uint8_t* out, int width,
              int channels);
