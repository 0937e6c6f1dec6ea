// ToneLine.cpp - finds the straight line of a tone table reduced to 8 bits, checked against every entry.
#include "driver/pipeline/tone/ToneLine.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace zv {
namespace {

constexpr int64_t kOne = int64_t{1} << ToneLine::kShift;

// For a slope, the offsets that put every entry of the sloping part on the line lie between the largest
// lower bound and the smallest upper bound; their gap (negative when no offset fits) is concave in the slope,
// being a minimum of lines less a maximum of lines. As the slope is not negative, only the first and the last
// entry of each level bound the offset. The line may pass the high end's level at its first entry (the result
// is limited to it), as long as the sum stays within 32 bits.
struct OffsetRange {
    int64_t lowest = std::numeric_limits<int64_t>::min();
    int64_t highest = std::numeric_limits<int64_t>::max();
    int64_t Gap() const { return highest - lowest; }
};

struct LevelEnds {
    uint32_t first, last, level;
    bool top;
};

constexpr int64_t kSums = int64_t{1} << 32;

OffsetRange OffsetsFor(const std::vector<LevelEnds>& levels, int64_t slope) {
    OffsetRange r;
    for (const LevelEnds& e : levels) {
        r.lowest = std::max(r.lowest, int64_t{e.level} * kOne - int64_t{e.first} * slope);
        const int64_t above = e.top ? kSums : (int64_t{e.level} + 1) * kOne;
        r.highest = std::min(r.highest, above - int64_t{e.first} * slope - 1);
        r.highest = std::min(r.highest, above - int64_t{e.last} * slope - 1);
    }
    return r;
}

}  // namespace

ToneLine FitToneLine(const uint8_t* table, uint32_t max) {
    ToneLine line;
    for (uint32_t v = 1; v <= max; ++v)
        if (table[v] < table[v - 1]) return line;
    // The sloping part runs from the last entry of the low end to the first of the high end.
    uint32_t first = 0, last = 0;
    if (table[0] != table[max]) {
        while (table[first + 1] == table[0])
            ++first;
        last = max;
        while (table[last - 1] == table[max])
            --last;
    }
    std::vector<LevelEnds> levels;
    for (uint32_t v = first; v <= last; ++v) {
        if (v == first || table[v] != table[v - 1]) levels.push_back({v, v, table[v], false});
        levels.back().last = v;
    }
    levels.back().top = last > first;
    int64_t lo = 0, hi = 0;
    if (last > first) {
        // The ends bound the slope (the high end's first entry from below only); the search narrows it to
        // where the gap is largest.
        const int64_t rise = int64_t{table[last]} - table[first];
        const int64_t run = last - first;
        lo = std::max<int64_t>(0, (rise - 1) * kOne / run);
        hi = kSums / run + 1;
        // The last level below the high end bounds it from above too.
        if (levels.size() > 2) {
            const LevelEnds& below = levels[levels.size() - 2];
            hi = (int64_t{below.level} - table[first] + 1) * kOne / (below.last - first) + 1;
        }
    }
    while (hi - lo > 2) {
        const int64_t a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (OffsetsFor(levels, a).Gap() < OffsetsFor(levels, b).Gap())
            lo = a;
        else
            hi = b;
    }
    int64_t slope = lo;
    for (int64_t s = lo + 1; s <= hi; ++s)
        if (OffsetsFor(levels, s).Gap() > OffsetsFor(levels, slope).Gap()) slope = s;
    const OffsetRange offsets = OffsetsFor(levels, slope);
    if (offsets.Gap() < 0 || slope > std::numeric_limits<uint32_t>::max()) return line;
    line.low = first;
    line.high = last;
    line.top = table[max];
    line.slope = static_cast<uint32_t>(slope);
    // The offset may be negative; taken modulo 2^32 it gives the same sums, which all lie within 32 bits.
    line.offset = static_cast<uint32_t>(offsets.lowest);
    for (uint32_t v = 0; v <= max; ++v)
        if (ToneLineValue(line, v) != table[v]) return line;
    line.exact = true;
    return line;
}

}  // namespace zv
