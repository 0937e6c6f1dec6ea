// EdfFftRows.h - the row loops of focus-stacking method 2 for the baseline instruction set and for AVX2,
// which give the same values; the method runs the AVX2 ones where the processor has it.
#pragma once

#include <cstddef>
#include <cstdint>

// The column transforms work on blocks of this many columns, each row of a block holding the columns' real
// parts and then their imaginary parts: a vector of floats for each.
constexpr int kEdfFftLanes = 8;
constexpr int kEdfBlockRow = 2 * kEdfFftLanes;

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
// The focus measure of a row of 24-bit pixels against its sharpened copy, whose colours' rows are given as
// JoinPixels takes them.
void SharpenedMeasureRow(const uint8_t* original, const float* red, const float* green, const float* blue,
                         float scale, int32_t* measure, int width);
// Adds a row, weighted by its smoothed measure, to the colour and weight sums.
void AccumulateRow(const uint8_t* original, const int32_t* measure, int32_t* weightSum, float* red,
                   float* green, float* blue, int width);
// Rows of two images, the first's terms added first: the same sums as two calls, in one pass over them.
void AccumulateTwoRows(const uint8_t* first, const int32_t* firstMeasure, const uint8_t* second,
                       const int32_t* secondMeasure, int32_t* weightSum, float* red, float* green,
                       float* blue, int width);
// The weighted means of a row of the sums, after adding a last image's row when `held` is given.
void MeanRow(const uint8_t* held, const int32_t* heldMeasure, const float* red, const float* green,
             const float* blue, const int32_t* weightSum, float* redMean, float* greenMean, float* blueMean,
             int width);
// One row of the 3 by 3 mean of the measures, `column` a row of scratch.
void SmoothRow(const int32_t* up, const int32_t* here, const int32_t* down, int32_t* column, int32_t* to,
               int n);
// One radix stage of the column transforms (2, 3, 4, 5 or 8) from block `from` into block `to`, the backward
// transform's when `inverse` is set: output q + s (radix p + j) from the inputs q + s (p + k m).
void ColumnStage(int radix, bool inverse, const float* from, float* to, int m, int s, const float* twiddles);
// kEdfFftLanes rows of `length` floats into lanes (value c of row l to lanes[c * laneStride + l]), and back.
void RowsIntoLanes(const float* rows, size_t rowStride, int length, float* lanes, size_t laneStride);
void LanesIntoRows(const float* lanes, size_t laneStride, int length, float* rows, size_t rowStride);
// The spectra of kEdfFftLanes image rows in lanes, a block row a frequency, into rows `top` onwards of the
// column blocks, and back.
void LanesIntoBlocks(const float* lanes, int columns, float* blocks, size_t blockStride, int top);
void BlocksIntoLanes(const float* blocks, size_t blockStride, int top, int columns, float* lanes);
// The half spectrum of real rows of 2 half values from the transform of their even and odd values packed
// as one complex row, written into rows `top` onwards of the column blocks; the way back from the half
// spectrum in lanes (unscaled); the spectrum of odd-length real rows from its lower half.
void UnpackIntoBlocks(const float* z, int half, const float* turns, float* blocks, size_t blockStride,
                      int top);
void PackHalfSpectrum(const float* x, int half, const float* turns, float* z);
void MirrorSpectrum(float* lanes, int length);
// Block cells times the gain and their filter values; the normalised cross-power against a reference block
// of unit cells.
void FilterBlock(const float* filter, float gain, float* block, int rows);
void CrossPowerBlock(const float* reference, float* block, int rows);
// `bytes` bytes of a 24-bit row blended from the rows `upper` and `lower`, each byte with the one a pixel
// on (EdfBlendByte).
void BlendRow(const uint8_t* upper, const uint8_t* lower, uint8_t* to, int bytes, const int32_t* weights);
// The largest of n (at least 1) values.
float RowMax(const float* values, int n);
// A row of 24-bit pixels into float rows of its colours, and the colours scaled, rounded and clamped back.
void SplitPixels(const uint8_t* pixels, float* red, float* green, float* blue, int width);
void JoinPixels(const float* red, const float* green, const float* blue, float scale, uint8_t* pixels,
                int width);
// The grey levels of a row of 24-bit pixels times a window's row, the square root of a row and column factor.
void WindowedLuminance(const uint8_t* pixels, const double* across, double down, float* to, int width);
}  // namespace edf_base

namespace edf_avx2 {
void SharpenedMeasureRow(const uint8_t* original, const float* red, const float* green, const float* blue,
                         float scale, int32_t* measure, int width);
void AccumulateRow(const uint8_t* original, const int32_t* measure, int32_t* weightSum, float* red,
                   float* green, float* blue, int width);
void AccumulateTwoRows(const uint8_t* first, const int32_t* firstMeasure, const uint8_t* second,
                       const int32_t* secondMeasure, int32_t* weightSum, float* red, float* green,
                       float* blue, int width);
void MeanRow(const uint8_t* held, const int32_t* heldMeasure, const float* red, const float* green,
             const float* blue, const int32_t* weightSum, float* redMean, float* greenMean, float* blueMean,
             int width);
void SmoothRow(const int32_t* up, const int32_t* here, const int32_t* down, int32_t* column, int32_t* to,
               int n);
void ColumnStage(int radix, bool inverse, const float* from, float* to, int m, int s, const float* twiddles);
void RowsIntoLanes(const float* rows, size_t rowStride, int length, float* lanes, size_t laneStride);
void LanesIntoRows(const float* lanes, size_t laneStride, int length, float* rows, size_t rowStride);
void LanesIntoBlocks(const float* lanes, int columns, float* blocks, size_t blockStride, int top);
void BlocksIntoLanes(const float* blocks, size_t blockStride, int top, int columns, float* lanes);
void UnpackIntoBlocks(const float* z, int half, const float* turns, float* blocks, size_t blockStride,
                      int top);
void PackHalfSpectrum(const float* x, int half, const float* turns, float* z);
void MirrorSpectrum(float* lanes, int length);
void FilterBlock(const float* filter, float gain, float* block, int rows);
void CrossPowerBlock(const float* reference, float* block, int rows);
void BlendRow(const uint8_t* upper, const uint8_t* lower, uint8_t* to, int bytes, const int32_t* weights);
float RowMax(const float* values, int n);
void SplitPixels(const uint8_t* pixels, float* red, float* green, float* blue, int width);
void JoinPixels(const float* red, const float* green, const float* blue, float scale, uint8_t* pixels,
                int width);
void WindowedLuminance(const uint8_t* pixels, const double* across, double down, float* to, int width);
}  // namespace edf_avx2

// The loops of the processor's instruction set.
struct EdfFftRows {
    decltype(&edf_base::SharpenedMeasureRow) measure;
    decltype(&edf_base::AccumulateRow) accumulate;
    decltype(&edf_base::AccumulateTwoRows) accumulateTwo;
    decltype(&edf_base::MeanRow) mean;
    decltype(&edf_base::SmoothRow) smooth;
    decltype(&edf_base::CrossPowerBlock) crossPower;
    decltype(&edf_base::BlendRow) blend;
    decltype(&edf_base::RowMax) rowMax;
    decltype(&edf_base::ColumnStage) columnStage;
    decltype(&edf_base::RowsIntoLanes) rowsIntoLanes;
    decltype(&edf_base::LanesIntoRows) lanesIntoRows;
    decltype(&edf_base::LanesIntoBlocks) lanesIntoBlocks;
    decltype(&edf_base::BlocksIntoLanes) blocksIntoLanes;
    decltype(&edf_base::UnpackIntoBlocks) unpackIntoBlocks;
    decltype(&edf_base::PackHalfSpectrum) pack;
    decltype(&edf_base::MirrorSpectrum) mirror;
    decltype(&edf_base::FilterBlock) filter;
    decltype(&edf_base::SplitPixels) splitPixels;
    decltype(&edf_base::JoinPixels) joinPixels;
    decltype(&edf_base::WindowedLuminance) luminance;
};
EdfFftRows EdfFftRowsForProcessor();
