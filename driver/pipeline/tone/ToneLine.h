// ToneLine.h - a tone table reduced to 8 bits, found to be one rounded-down straight line, as arithmetic.
#pragma once

#include <cstdint>

namespace zv {

// A tone table of 8-bit results that is one straight line rounded down between two flat ends, as the tables
// of contrast and brightness at neutral gamma and the white-balance products are: entry v is
// min((clamp(v, low, high) x slope + offset) >> kShift, top) in unsigned 32-bit arithmetic (every sum lies
// within it), so vector code computes it instead of reading it.
struct ToneLine {
    static constexpr int kShift = 23;
    bool exact = false;
    uint32_t low = 0, high = 0;
    uint32_t slope = 0, offset = 0;
    uint32_t top = 0;
};

// Entry v of the line.
inline uint32_t ToneLineValue(const ToneLine& line, uint32_t v) {
    const uint32_t at = v < line.low ? line.low : v > line.high ? line.high : v;
    const uint32_t value = (at * line.slope + line.offset) >> ToneLine::kShift;
    return value < line.top ? value : line.top;
}

// The line giving every entry of `table` (entries 0 to max), checked against each of them; not exact when no
// line gives them all.
ToneLine FitToneLine(const uint8_t* table, uint32_t max);

}  // namespace zv
