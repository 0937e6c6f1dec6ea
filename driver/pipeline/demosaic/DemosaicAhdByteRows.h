// DemosaicAhdByteRows.h - the rows of the homogeneity-directed demosaic for 8-bit samples with AVX2
// intrinsics: green, colour, homogeneity counts and the choice.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/pipeline/demosaic/DemosaicSimd.h"

namespace zv {

// The narrowest row they take: one step from column 2 ends at width - 3.
constexpr int kAhdByteRowsWidthAvx2 = 36;

// AhdGreenRowAvx2 for 8-bit samples: green of both candidates, as AhdGreenRowBody gives it, with each
// candidate's colour differences on the row (AhdDifferencesRowBody) of the same columns.
void AhdGreenRowAvx2Byte(const uint8_t* const raw[5], int width, int max, int greenParity, uint8_t* across,
                         uint8_t* along, int16_t* acrossDifference, int16_t* alongDifference);
// AhdColourRowAvx2 for 8-bit samples: red and blue of one candidate, as AhdColourRowBody gives them, with
// their Y, Cb and Cr (`ycc`, as AhdYccRowBody gives them, `own` red when `ownRed`) of the same columns.
void AhdColourYccRowAvx2Byte(const uint8_t* row, const uint8_t* green,
                             const AhdCalc<uint8_t>* const difference[3], int width, int max, int greenParity,
                             int scale, bool ownRed, uint8_t* own, uint8_t* mid, uint8_t* other,
                             AhdYcc* const ycc[3]);

// The steps AhdCountSumsRowAvx2 keeps from one row for the next, in 32-bit words: a candidate's luma and
// chroma steps of a run of columns (three vectors), both candidates' for each run.
constexpr int kAhdKeptRunColumns = 16;
constexpr int kAhdKeptStepWords = 24;
constexpr int kAhdKeptRunWords = 2 * kAhdKeptStepWords;
// The words kept for a row of `width` columns: its runs and the last one, moved back to end at the row's end.
constexpr size_t AhdKeptWords(int width) {
    return (static_cast<size_t>(width) / kAhdKeptRunColumns + 2) * kAhdKeptRunWords;
}

// Both candidates' homogeneity counts of an interior row r as AhdCountsRowBody makes them, from their Y, Cb,
// Cr planes on the rows r - 1 .. r + 1 (`h[row][plane]`, `v[row][plane]`), as the horizontal candidate's
// count less the vertical one's (`difference`, a row of scratch) summed over each site and its left and
// right neighbours into `sums` (columns 2..width - 3): the sums of three rows of them are the 3 x 3 sums the
// choice compares, less one another. `kept` (AhdKeptWords) takes the row's steps down for the next row,
// whose steps up they are; `above` says that it holds row r - 1's. For rows of at least
// kAhdByteRowsWidthAvx2 columns.
void AhdCountSumsRowAvx2(const AhdYcc* const h[3][3], const AhdYcc* const v[3][3], int width, bool above,
                         int32_t* kept, int8_t* difference, int8_t* sums);
// The choice of columns 2..width - 3 of an interior row from the sums of AhdCountSumsRowAvx2 of the rows
// r - 1 .. r + 1 (zero outside the interior), as AhdTakeRowBody makes it, into `choice` when it is given,
// and the chosen samples, or the rounded mean of both candidates', into the 3-sample pixels at `out` (column
// 2) when it is given, else into the planes `to`.
void AhdTakeSumsAvx2(const int8_t* const sums[3], const uint8_t* const hPlanes[3],
                     const uint8_t* const vPlanes[3], int width, uint8_t* choice, uint8_t* out,
                     uint8_t* const to[3]);

}  // namespace zv
