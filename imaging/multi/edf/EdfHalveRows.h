// EdfHalveRows.h - one row of a search pyramid's next level from two rows of the level below.
#pragma once

#include <cstdint>

// Cell c of `to` (c < n) is the rounded mean of cells 2c and 2c + 1 of `top` and `bottom`, channel by
// channel, with its marker byte cleared.
void EdfHalveRows(const uint32_t* top, const uint32_t* bottom, uint32_t* to, int32_t n);
// The same a cell at a time, which the vector form must equal.
void EdfHalveRowsPlain(const uint32_t* top, const uint32_t* bottom, uint32_t* to, int32_t n);
