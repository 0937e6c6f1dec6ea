// EdfSpreadRows.h - the rows of a focus-stacking pass handed out to the image bands a few at a time.
#pragma once

#include <cstdint>

#include "imaging/ops/ImageBands.h"

// Runs row(y) for each row of a width x height picture on the image bands, each band taking the next run of
// rows as soon as it finishes one: on a busy machine a band held up leaves its rows to the others. Rows of
// different bands run at the same time and must write apart.
template <class F>
void EdfSpreadRows(int width, int height, F&& row) {
    ForSpreadImageRows(height, int64_t(width) * height, [&](SpreadRows& spread) {
        spread.ForEachRun([&](int first, int last) {
            for (int y = first; y < last; ++y)
                row(y);
        });
    });
}
