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

}  // namespace zv
