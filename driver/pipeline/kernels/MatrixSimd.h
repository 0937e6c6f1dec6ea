// MatrixSimd.h - the vector form of the colour matrix, called by ToneColour.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "driver/pipeline/tone/ToneLine.h"

namespace zv {

// The nine matrix coefficients (units of 1/16384, rows red, green, blue) as the vector form multiplies.
struct MatrixSimdCoef {
    int16_t c[9];
};

// Reads the coefficients back from the multiplication tables (entry 1 of each is the coefficient) and
// answers whether the vector form gives the tables' bits: samples up to `max` fit signed 16-bit lanes and
// every coefficient fits 16 bits, so no table entry was saturated and every product is exact.
bool MatrixCoefFromTables(const int32_t* tables, size_t stride, uint32_t max, MatrixSimdCoef& k);

// The plain loop for `count` pixels from `px`, for what the vector loop leaves.
template <typename T>
using MatrixPixelsFn = std::function<void(T* px, int count)>;

// The matrix on a frame of 3-sample pixels (rows padded as in FrameLayout.h), then the tone table when
// `tone` is not null. Eight pixels at a time; row tails and any eight pixels holding a sample above `max`
// go to `rest`.
void MatrixSse41(const MatrixSimdCoef& k, const uint8_t* tone, int width, int height, uint8_t* frame,
                 uint32_t max, bool bgr, const MatrixPixelsFn<uint8_t>& rest);
void MatrixSse41(const MatrixSimdCoef& k, const uint16_t* tone, int width, int height, uint16_t* frame,
                 uint32_t max, bool bgr, const MatrixPixelsFn<uint16_t>& rest);
// The same sixteen pixels at a time.
void MatrixAvx2(const MatrixSimdCoef& k, const uint8_t* tone, int width, int height, uint8_t* frame,
                uint32_t max, bool bgr, const MatrixPixelsFn<uint8_t>& rest);
void MatrixAvx2(const MatrixSimdCoef& k, const uint16_t* tone, int width, int height, uint16_t* frame,
                uint32_t max, bool bgr, const MatrixPixelsFn<uint16_t>& rest);

// The matrix on a frame of 16-bit 3-sample pixels written through the tone line (exact) into the 8-bit frame
// `out` (both padded as in FrameLayout.h; the 16-bit frame does not hold the result); row tails and any group
// holding a sample above `max` go to `rest` (16-bit pixels, their 8-bit place, count).
using MatrixLinePixelsFn = std::function<void(uint16_t* px, uint8_t* to, int count)>;
void MatrixLineSse41(const MatrixSimdCoef& k, const ToneLine& line, int width, int height, uint16_t* frame,
                     uint8_t* out, uint32_t max, bool bgr, const MatrixLinePixelsFn& rest);
void MatrixLineAvx2(const MatrixSimdCoef& k, const ToneLine& line, int width, int height, uint16_t* frame,
                    uint8_t* out, uint32_t max, bool bgr, const MatrixLinePixelsFn& rest);

// Which steps of the tone line the sums need, found before the rows. The final limit to the top level goes
// when the top is 255: the packing to bytes saturates there. The limit to the high end goes when no sum the
// coefficients can give from samples up to max, put through the line unlimited, passes 32 bits: the line
// never falls, so above the high end it stays at or over the top level, which the result is limited to.
struct LineSteps {
    bool limitHigh = true;
    bool limitTop = true;
};

inline LineSteps LineStepsFor(const MatrixSimdCoef& k, const ToneLine& line, uint32_t max) {
    LineSteps steps;
    steps.limitTop = line.top < 255;
    int64_t largest = 0;
    for (int row = 0; row < 3; ++row) {
        int64_t sum = 0;
        for (int column = 0; column < 3; ++column)
            sum += k.c[3 * row + column] > 0 ? int64_t{k.c[3 * row + column]} * max : 0;
        largest = sum > largest ? sum : largest;
    }
    largest >>= 14;
    // The sum at the low end lies within 32 bits, so it gives the offset as the line adds it.
    const int64_t atLow = (int64_t{line.low} * line.slope + line.offset) & 0xFFFFFFFF;
    const int64_t offset = atLow - int64_t{line.low} * line.slope;
    steps.limitHigh = largest > line.high && largest * line.slope + offset >= (int64_t{1} << 32);
    return steps;
}

// The colour matrix through an exact tone line into 8 bits, set up for row kernels that compute it on pixels
// of their own (as MatrixLineAvx2 does on a frame): coefficients, the line with the steps it needs, the
// largest sample (every sample such a kernel takes must be within it) and the byte order.
struct MatrixLineSetup {
    MatrixSimdCoef k;
    ToneLine line;
    LineSteps steps;
    uint32_t max = 0;
    bool bgr = false;
};

}  // namespace zv
