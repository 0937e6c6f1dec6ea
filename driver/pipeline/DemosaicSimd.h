#pragma once

#include <cstdint>

// Vector form of the bilinear interior, called by Demosaic.cpp once the processor has been checked.
namespace zv {

// One frame row of cells with 16-bit samples and 3 samples per pixel: `up`, `row`, `down` point at
// column 0 of the raw rows around it, `out` at the output pixel of column 2. Sites: 0 red, 1 blue, 2 green
// in a red row, 3 green in a blue row, for the even and the odd columns. Returns the cells done (a
// multiple of 4); the caller finishes the rest of the row.
int BilinearRow16Sse41(const uint16_t* up, const uint16_t* row, const uint16_t* down, uint16_t* out,
                       int cellColumns, int evenSite, int oddSite, bool bgr);

}  // namespace zv
