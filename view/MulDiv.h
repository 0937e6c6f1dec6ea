#pragma once

#include <cstdint>
#include <limits>

// a × b / c in 64 bits, rounded to the nearest integer with halves away from zero; -1 when c is 0
// or the result does not fit 32 bits. Every zoomed length of the view goes through it so that
// image and display coordinates round the same way everywhere.
constexpr int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t p = int64_t(a) * b;
    bool negative = (p < 0) != (c < 0);
    uint64_t up = p < 0 ? uint64_t(-p) : uint64_t(p);
    uint64_t uc = c < 0 ? uint64_t(-int64_t(c)) : uint64_t(c);
    uint64_t q = (up + uc / 2) / uc;
    if (q > uint64_t(std::numeric_limits<int>::max())) return -1;
    return negative ? -int(q) : int(q);
}
