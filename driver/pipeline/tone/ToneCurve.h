// ToneCurve.h - the tone table and the filmic tone-mapping curve.
#pragma once

#include <cstdint>

namespace zv {

// Tone table of max + 1 entries (max = 2^bitDepth - 1): contrast, then brightness, then gamma
// (hundredths; the exponent itself, so above 100 darkens), then the optional curve table.
void CalcLut(uint8_t* out, uint8_t bitDepth, uint8_t altContrast, int32_t contrast, int32_t brightness,
             int32_t gamma, const uint8_t* curve);
void CalcLut(uint16_t* out, uint8_t bitDepth, uint8_t altContrast, int32_t contrast, int32_t brightness,
             int32_t gamma, const uint16_t* curve);

// Filmic curve table: 256 entries (8-bit form) or 2^bitDepth entries (16-bit form).
void CalcLogCurve(double white, double slope, double blackFactor, uint8_t* out);
void CalcLogCurve(double white, double slope, double blackFactor, uint8_t bitDepth, uint16_t* out);

}  // namespace zv
