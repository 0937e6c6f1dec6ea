// EdfFftRows.h - the row loops of focus-stacking method 2 for the baseline instruction set and for AVX2,
// which give the same values; the method runs the AVX2 ones where the processor has it.
#pragma once

#include <cstdint>

// A byte between two rows and two neighbouring pixels: the four bytes weighted in 1/1024 (the weights sum
// to 1024), rounded.
constexpr int kEdfBlendBits = 10;
inline uint8_t EdfBlendByte(int32_t upper, int32_t upperNext, int32_t lower, int32_t lowerNext,
                            const int32_t* weights) {
    return uint8_t((weights[0] * upper + weights[1] * upperNext + weights[2] * lower +
                    weights[3] * lowerNext + (1 << (kEdfBlendBits - 1))) >>
                   kEdfBlendBits);
}

namespace edf_base {
// The focus measure of a row of 24-bit pixels against its sharpened copy.
void MeasureRow(const uint8_t* original, const uint8_t* sharpened, int32_t* measure, int width);
// Adds a row, weighted by its smoothed measure, to the colour and weight sums.
void AccumulateRow(const uint8_t* original, const int32_t* measure, int32_t* weightSum, float* red,
                   float* green, float* blue, int width);
// One row of the 3 by 3 mean of the measures, `column` a row of scratch.
void SmoothRow(const int32_t* up, const int32_t* here, const int32_t* down, int32_t* column, int32_t* to,
               int n);
// The phase correlation's normalised cross-power of a run of spectrum cells against the reference's.
void CrossPowerRun(const float* reference, float* spectrum, int cells);
// `bytes` bytes of a 24-bit row blended from the rows `upper` and `lower`, each byte with the one a pixel
// on (EdfBlendByte).
void BlendRow(const uint8_t* upper, const uint8_t* lower, uint8_t* to, int bytes, const int32_t* weights);
// The largest of n (at least 1) values.
float RowMax(const float* values, int n);
}  // namespace edf_base

namespace edf_avx2 {
void MeasureRow(const uint8_t* original, const uint8_t* sharpened, int32_t* measure, int width);
void AccumulateRow(const uint8_t* original, const int32_t* measure, int32_t* weightSum, float* red,
                   float* green, float* blue, int width);
void SmoothRow(const int32_t* up, const int32_t* here, const int32_t* down, int32_t* column, int32_t* to,
               int n);
void CrossPowerRun(const float* reference, float* spectrum, int cells);
void BlendRow(const uint8_t* upper, const uint8_t* lower, uint8_t* to, int bytes, const int32_t* weights);
float RowMax(const float* values, int n);
}  // namespace edf_avx2

// The loops of the processor's instruction set.
struct EdfFftRows {
    decltype(&edf_base::MeasureRow) measure;
    decltype(&edf_base::AccumulateRow) accumulate;
    decltype(&edf_base::SmoothRow) smooth;
    decltype(&edf_base::CrossPowerRun) crossPower;
    decltype(&edf_base::BlendRow) blend;
    decltype(&edf_base::RowMax) rowMax;
};
EdfFftRows EdfFftRowsForProcessor();
