// VngRows.h - the gradient demosaic over a run of columns of one row, written once over a lane type, so that
// one-column scalar lanes and AVX2 lanes give the same formulas.
#pragma once

// Included by DemosaicVector.cpp (scalar lanes) and DemosaicVngAvx2.cpp (AVX2 lanes) after each has chosen
// its instruction set. A lane type L gives V (a run of columns, lanes wide enough for every sum) and Zero,
// Add, Sub, Abs, Shr, Min, Max, LessEq (a mask of all ones where a <= b), And, Div (the quotient truncated
// toward zero) and Limit (to 0..max). A run holds sites of one kind only (red or blue sites, or green sites:
// every other column), so each site computes only its own formula. The gradient kernel reads raw samples
// only, so rows are independent of one another.

#include <cstdint>

#include "driver/pipeline/demosaic/VngTables.h"

namespace zv {
namespace {

// The 5 x 5 raw window around the run: w[i][j] holds the samples at row offset i - 2, column offset j - 2.
template <class L>
struct VngWindow {
    typename L::V w[5][5];
    typename L::V At(int i, int j) const { return w[i + 2][j + 2]; }
};

// Sums of the three contributions over the selected directions, and how many directions were selected.
template <class L>
[[gnu::always_inline]] inline void VngLaneSums(const VngWindow<L>& x,
                                               const dm_detail::VngDirection (&dirs)[8],
                                               typename L::V sums[3], typename L::V& count) {
    using V = typename L::V;
    V g[8];
#pragma GCC unroll 8
    for (int d = 0; d < 8; ++d) {
        const dm_detail::VngGradient& gradient = dirs[d].gradient;
        V sum = L::Zero();
        // Loops of the tables' full length with the counts as conditions: unrolled whole, every term's
        // offsets become constants, so the window stays in registers and loads instead of being indexed on
        // the stack.
#pragma GCC unroll 4
        for (int k = 0; k < dm_detail::kVngMaxTerms; ++k) {
            if (k >= gradient.fullCount) continue;
            const dm_detail::VngTerm& t = gradient.full[k];
            sum = L::Add(sum, L::Abs(L::Sub(x.At(t.ai, t.aj), x.At(t.bi, t.bj))));
        }
#pragma GCC unroll 4
        for (int k = 0; k < dm_detail::kVngMaxTerms; ++k) {
            if (k >= gradient.halfCount) continue;
            const dm_detail::VngTerm& t = gradient.half[k];
            sum = L::Add(sum, L::Shr(L::Abs(L::Sub(x.At(t.ai, t.aj), x.At(t.bi, t.bj))), 1));
        }
        g[d] = sum;
    }
    V lo = g[0];
    V hi = g[0];
#pragma GCC unroll 8
    for (int d = 1; d < 8; ++d) {
        lo = L::Min(lo, g[d]);
        hi = L::Max(hi, g[d]);
    }
    const V limit = L::Add(lo, L::Shr(hi, 1));
    count = L::Zero();
    sums[0] = sums[1] = sums[2] = L::Zero();
#pragma GCC unroll 8
    for (int d = 0; d < 8; ++d) {
        const V taken = L::LessEq(g[d], limit);
        count = L::Sub(count, taken);
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            const dm_detail::VngMean& mean = dirs[d].mean[k];
            V m = x.At(mean.off[0][0], mean.off[0][1]);
#pragma GCC unroll 3
            for (int i = 1; i < dm_detail::kVngMaxTerms; ++i)
                if (i < mean.count) m = L::Add(m, x.At(mean.off[i][0], mean.off[i][1]));
            m = L::Shr(m, mean.count == 4 ? 2 : (mean.count == 2 ? 1 : 0));
            sums[k] = L::Add(sums[k], L::And(taken, m));
        }
    }
}

// A red or blue site: its own sample, green and the other colour, as {own, mid, other}.
template <class L>
[[gnu::always_inline]] inline void VngColourSite(const VngWindow<L>& x, typename L::V max,
                                                 typename L::V site[3]) {
    using V = typename L::V;
    V sums[3], count;
    VngLaneSums<L>(x, dm_detail::kVngColourSite, sums, count);
    const V sample = x.At(0, 0);
    site[0] = sample;
    site[1] = L::Limit(L::Add(L::Div(L::Sub(sums[1], sums[0]), count), sample), max);
    site[2] = L::Limit(L::Add(L::Div(L::Sub(sums[2], sums[0]), count), sample), max);
}

// A green site: the row's colour across, its own sample and the other colour, as {own, mid, other}.
template <class L>
[[gnu::always_inline]] inline void VngGreenSite(const VngWindow<L>& x, typename L::V max,
                                                typename L::V site[3]) {
    using V = typename L::V;
    V sums[3], count;
    VngLaneSums<L>(x, dm_detail::kVngGreenSite, sums, count);
    const V sample = x.At(0, 0);
    site[0] = L::Limit(L::Add(L::Div(L::Sub(sums[1], sums[0]), count), sample), max);
    site[1] = sample;
    site[2] = L::Limit(L::Add(L::Div(L::Sub(sums[2], sums[0]), count), sample), max);
}

// Scalar lanes: one column.
struct VngScalarLanes {
    using V = int32_t;
    static V Zero() { return 0; }
    static V Add(V a, V b) { return a + b; }
    static V Sub(V a, V b) { return a - b; }
    static V Abs(V a) { return a < 0 ? -a : a; }
    static V Shr(V a, int n) { return a >> n; }
    static V Min(V a, V b) { return a < b ? a : b; }
    static V Max(V a, V b) { return a > b ? a : b; }
    static V LessEq(V a, V b) { return a <= b ? -1 : 0; }
    static V And(V mask, V a) { return mask & a; }
    static V Div(V a, V b) { return a / b; }
    static V Limit(V v, V max) { return v < 0 ? 0 : (v > max ? max : v); }
};

// Columns from..width - 3 of a row with scalar lanes: the row's raw rows r - 2 .. r + 2 are raw[0..4]; into
// the planes `own` (the row's red or blue colour), `mid` (green) and `other`.
template <typename T>
void VngScalarColumns(const T* const raw[5], int from, int width, int max, int greenParity, T* own, T* mid,
                      T* other) {
    for (int c = from; c <= width - 3; ++c) {
        VngWindow<VngScalarLanes> x;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                x.w[i][j] = raw[i][c + j - 2];
        int32_t site[3];
        if ((c & 1) == greenParity) {
            VngGreenSite<VngScalarLanes>(x, max, site);
        } else {
            VngColourSite<VngScalarLanes>(x, max, site);
        }
        own[c] = static_cast<T>(site[0]);
        mid[c] = static_cast<T>(site[1]);
        other[c] = static_cast<T>(site[2]);
    }
}

}  // namespace
}  // namespace zv
