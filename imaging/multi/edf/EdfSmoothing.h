// EdfSmoothing.h - the smoothing of focus-stacking method 2's focus measures: five passes of a 3 by 3 mean
// whose borders follow the values as they stand.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "imaging/multi/edf/EdfAllocator.h"
#include "imaging/multi/edf/EdfFftRows.h"

using EdfMeasures = std::vector<int32_t, EdfAllocator<int32_t>>;

constexpr int kEdfSmoothingPasses = 5;

// One pass over w x h measures: every interior cell by the integer mean of its 3 by 3 neighbourhood, then,
// on the values as they now stand, the corners by their 2 by 2 block and the other border cells by their 2 by
// 3 block: top corners, top and bottom edges, bottom corners, left and right edges. `next` is scratch of the
// same size; the result ends in `m`.
void SmoothEdfMeasuresOnce(const EdfFftRows& rows, EdfMeasures& m, EdfMeasures& next, int w, int h);

// kEdfSmoothingPasses passes, the same values as that many single passes. On pictures large enough the
// cells far enough from the borders take all passes in one sweep of row runs, which keeps a few rows of
// each pass in cache instead of writing whole planes; the frame near the borders, whose values depend on
// the border rules, takes the passes one by one on one band while the others sweep. `next`, `spare` and
// `frame` are scratch of the same size; the result ends in `m`.
void SmoothEdfMeasures(const EdfFftRows& rows, EdfMeasures& m, EdfMeasures& next, EdfMeasures& spare,
                       EdfMeasures& frame, int w, int h);

// take(y, row, first, last) takes the smoothed values of row y, columns first to last - 1 (`row` indexed from
// column 0); calls for different rows run at the same time.
using EdfSmoothedCells = std::function<void(int y, const int32_t* row, int first, int last)>;

// As SmoothEdfMeasures, handing every cell to `take` once, as soon as it is final, instead of leaving the
// result in `m` (left unspecified): the cells far from the borders row by row while still in cache, with no
// plane of results between.
void SmoothEdfMeasuresInto(const EdfFftRows& rows, EdfMeasures& m, EdfMeasures& next, EdfMeasures& frame,
                           int w, int h, const EdfSmoothedCells& take);
