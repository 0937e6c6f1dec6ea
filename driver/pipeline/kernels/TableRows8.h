// TableRows8.h - a row of 8-bit Bayer samples through the tables of its two colours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/pipeline/tone/ToneLine.h"

namespace zv {

// row[x] = (x even ? even : odd)[row[x]] for x < count: the plain loop, the form with 64 samples to a
// register (AVX-512 VBMI and BW, only reached where TableRows8Vector says so), and the dispatcher, which
// without VBMI computes the tables with AVX2 where both have an exact line (FitToneLine of the table).
void TableRow8Plain(const uint8_t* even, const uint8_t* odd, uint8_t* row, size_t count);
void TableRow8Vbmi(const uint8_t* even, const uint8_t* odd, uint8_t* row, size_t count);
void TableRow8(const uint8_t* even, const uint8_t* odd, uint8_t* row, size_t count, bool simd,
               const ToneLine* evenLine = nullptr, const ToneLine* oddLine = nullptr);

// Whether the processor (and the system, which must save the wide registers) runs TableRow8Vbmi.
bool TableRows8Vector();

}  // namespace zv
