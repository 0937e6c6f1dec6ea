// BicubicRows.h - bicubic sampling of 24- and 48-bit pictures on vector registers, a row of outputs at a
// time.
#pragma once

#include <cstddef>
#include <cstdint>

// The stored rows of a 24-bit, 48-bit or 16-bit grey picture.
struct BicubicSource {
    const uint8_t* bits;
    size_t stride;
    int width, height;
};

// Writes the 3 bytes of each output x < n whose place is taken (take[x]) and whose 4 x 4 taps around
// (xs[x], ys[x]) all lie inside the picture: each channel the sum of sample x weight over the taps, row by
// row and left to right, from 0, limited to 0..255 and truncated, as the plain bicubic sampler sums it.
// Returns how many taken outputs are left (their taps cross an edge) and writes their places to `rest`.
// With `pairs` (only where BicubicPairsInOneRegister), two outputs are worked in one 256-bit register.
int BicubicBgr24Row(const BicubicSource& source, const float* xs, const float* ys, const uint8_t* take,
                    uint8_t* out, int n, int* rest, bool pairs);
// BicubicBgr24Row for 48-bit pictures: each sum rounded (half up) and limited to 0..top.
int BicubicBgr48Row(const BicubicSource& source, const float* xs, const float* ys, const uint8_t* take,
                    uint8_t* out, int n, int* rest, bool pairs, float top);
// Four outputs at a time of a 16-bit grey picture, each rounded (half up) and limited to 0..top as the plain
// sampler does. Returns how many taken outputs are left, to the plain sampler: those whose taps cross an
// edge and the last few of the row that make no four; their places go to `rest`.
int BicubicGrey16Row(const BicubicSource& source, const float* xs, const float* ys, const uint8_t* take,
                     uint8_t* out, int n, int* rest, float top);
// Whether the processor has the 256-bit registers that BicubicBgr24Row's pairs take.
bool BicubicPairsInOneRegister();
