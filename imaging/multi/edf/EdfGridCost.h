// EdfGridCost.h - the squared colour difference between the sampled cells of a reference row and the
// cells of a moving row that a shift and scale bring onto them, plain and on AVX2.
#pragma once

#include <cstdint>

// Sum over i < count of the three channels' (reference[i] - moving[columns[i]])^2 / kEdfSquareDivisor, each
// term rounded down; the reference cells have their marker byte cleared, the moving cells' is ignored.
int64_t EdfGridRowCost(const uint32_t* reference, const uint32_t* moving, const int32_t* columns, int count);
// The same a cell at a time, which the vector form must equal.
int64_t EdfGridRowCostPlain(const uint32_t* reference, const uint32_t* moving, const int32_t* columns,
                            int count);
