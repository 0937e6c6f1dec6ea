// ToneLineSimd.h - vector forms of a run of 16-bit samples through a tone line into 8-bit results.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/pipeline/tone/ToneLine.h"

namespace zv {

// `count` samples from `in` through the line (exact) into `out`; returns how many were done (a multiple of
// the vector's length), the rest left to the caller.
size_t ToneLineRunSse41(const ToneLine& line, const uint16_t* in, uint8_t* out, size_t count);
size_t ToneLineRunAvx2(const ToneLine& line, const uint16_t* in, uint8_t* out, size_t count);

// A row of 8-bit samples in place, the even columns through `even` and the odd ones through `odd` (both
// exact); returns how many were done (a multiple of 32).
size_t TableRowLinesAvx2(const ToneLine& even, const ToneLine& odd, uint8_t* row, size_t count);

}  // namespace zv
