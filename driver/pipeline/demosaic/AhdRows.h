// AhdRows.h - the row loops of the vector homogeneity-directed demosaic, shared by its baseline, AVX2 and
// AVX-512 files.
#pragma once

// Included only by DemosaicAhdVector.cpp, DemosaicAhdAvx2.cpp and DemosaicAhdAvx512.cpp, after each has
// chosen its instruction set. Every loop computes one formula for every column of a row, with the choices
// made by selects, so that the compiler turns it into vector code. Each gives what the plain loop
// (DemosaicMethods.cpp) gives for the row: the integer divisions truncate alike, Y, Cb and Cr come from the
// same fixed-point sums, the chroma distances are exact in their type (AhdDistance), and sums of 8-bit
// samples are taken in 16-bit lanes (AhdCalc), which hold them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

#include "driver/pipeline/demosaic/DemosaicEdgeRows.h"
#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/tone/ToneColour.h"

namespace zv {
namespace {

// The larger and the smaller of two values, written out: not every compiler inlines the standard ones into
// these loops, which then stay scalar.
template <typename V>
[[gnu::always_inline]] inline V AhdLarger(V a, V b) {
    return a < b ? b : a;
}
template <typename V>
[[gnu::always_inline]] inline V AhdSmaller(V a, V b) {
    return b < a ? b : a;
}

// x limited to lo..hi (lo <= hi).
template <typename L>
[[gnu::always_inline]] inline L AhdClamp(L x, L lo, L hi) {
    return AhdSmaller(AhdLarger(x, lo), hi);
}

// a when `take` is set, else b, as bit operations in C (see Pick).
template <typename C>
[[gnu::always_inline]] inline C AhdPick(bool take, C a, C b) {
    return static_cast<C>(b ^ ((a ^ b) & -static_cast<C>(take)));
}

// Green of both candidates of a frame row, columns 2..width - 3, from the raw rows r - 2 .. r + 2
// (`raw[0..4]`): the raw sample at green sites, else the estimate along the row (`across`) and along the
// column (`along`). Halves and quarters are summed before the one division, rounded down.
template <typename T>
[[gnu::always_inline]] inline void AhdGreenRowBody(const T* const raw[5], int width, int max, int greenParity,
                                                   T* __restrict across, T* __restrict along) {
    const T* __restrict up2 = raw[0];
    const T* __restrict up = raw[1];
    const T* __restrict row = raw[2];
    const T* __restrict down = raw[3];
    const T* __restrict down2 = raw[4];
    using C = AhdCalc<T>;
    const auto parity = static_cast<C>(greenParity);
    const auto top = static_cast<C>(max);
    const C zero = 0;
    // 2 x (three samples) less two more, within -2 and +6 times the largest sample: C holds it.
    const auto estimate = [](C near1, C near2, C own, C far1, C far2) {
        return static_cast<C>(static_cast<C>(2 * (near1 + near2 + own) - far1 - far2) >> 2);
    };
    for (int c = 2; c <= width - 3; ++c) {
        const auto own = static_cast<C>(row[c]);
        const bool greenSite = (static_cast<C>(c & 1) ^ parity) == 0;
        const C h = AhdClamp(estimate(row[c - 1], row[c + 1], own, row[c + 2], row[c - 2]), zero, top);
        const C v = AhdClamp(estimate(up[c], down[c], own, up2[c], down2[c]), zero, top);
        across[c] = static_cast<T>(AhdPick(greenSite, own, h));
        along[c] = static_cast<T>(AhdPick(greenSite, own, v));
    }
}

// x / 2 and x / 4 truncated toward zero, in C: a negative x first raised by 1 or 3.
// The sums are taken back to C before the shift, so that the compiler keeps them in lanes of C.
template <typename C>
[[gnu::always_inline]] inline C AhdHalf(C x) {
    return static_cast<C>(static_cast<C>(x + ((x >> (8 * sizeof(C) - 1)) & 1)) >> 1);
}
template <typename C>
[[gnu::always_inline]] inline C AhdQuarter(C x) {
    return static_cast<C>(static_cast<C>(x + ((x >> (8 * sizeof(C) - 1)) & 3)) >> 2);
}

// The halves and quarters of a candidate row's colour differences (the raw sample less the candidate's
// green), columns 1..width - 2, made once for the three rows that read them.
template <typename T>
[[gnu::always_inline]] inline void AhdDifferencesRowBody(const T* __restrict raw, const T* __restrict green,
                                                         int width, AhdCalc<T>* __restrict half,
                                                         AhdCalc<T>* __restrict quarter) {
    using C = AhdCalc<T>;
    for (int c = 1; c <= width - 2; ++c) {
        const auto d = static_cast<C>(static_cast<C>(raw[c]) - static_cast<C>(green[c]));
        half[c] = AhdHalf(d);
        quarter[c] = AhdQuarter(d);
    }
}

// Red and blue of one candidate for a frame row, columns 2..width - 3, as the planes `own` (the row's red or
// blue colour), `mid` (green) and `other`; `row` is the raw row, `green` the candidate's green on it, and
// `half[0..2]`, `quarter[0..2]` the differences of the rows r - 1 .. r + 1 (AhdDifferencesRowBody).
template <typename T>
[[gnu::always_inline]] inline void AhdColourRowBody(const T* __restrict row, const T* __restrict green,
                                                    const AhdCalc<T>* const half[3],
                                                    const AhdCalc<T>* const quarter[3], int width, int max,
                                                    int greenParity, T* __restrict own, T* __restrict mid,
                                                    T* __restrict other) {
    using C = AhdCalc<T>;
    const C* __restrict hUp = half[0];
    const C* __restrict hRow = half[1];
    const C* __restrict hDown = half[2];
    const C* __restrict qUp = quarter[0];
    const C* __restrict qDown = quarter[2];
    const auto top = static_cast<C>(max);
    const auto parity = static_cast<C>(greenParity);
    for (int c = 2; c <= width - 3; ++c) {
        // The column's parity in C too, so that no lane is wider than the samples' sums.
        const bool greenSite = (static_cast<C>(c & 1) ^ parity) == 0;
        const auto g = static_cast<C>(green[c]);
        const C zero = 0;
        // At a green site: the row's colour from left and right, the other from above and below.
        const C across = AhdClamp<C>(static_cast<C>(g + hRow[c - 1] + hRow[c + 1]), zero, top);
        const C vertical = AhdClamp<C>(static_cast<C>(g + hUp[c] + hDown[c]), zero, top);
        // At a red or blue site: the other colour from the four diagonal neighbours.
        const C diagonal =
            AhdClamp<C>(static_cast<C>(g + qDown[c - 1] + qUp[c + 1] + qUp[c - 1] + qDown[c + 1]), zero, top);
        own[c] = static_cast<T>(AhdPick(greenSite, across, static_cast<C>(row[c])));
        mid[c] = static_cast<T>(g);
        other[c] = static_cast<T>(AhdPick(greenSite, vertical, diagonal));
    }
}

// Y, Cb and Cr of columns 0..width - 1 of a candidate row given as its red, green and blue planes, in the
// fixed point of YCbCrFixed; `scale` is the offsets' scale of the bit depth.
template <typename T>
[[gnu::always_inline]] inline void AhdYccRowBody(const T* __restrict red, const T* __restrict green,
                                                 const T* __restrict blue, int width, int max, int scale,
                                                 T* __restrict y, T* __restrict cb, T* __restrict cr) {
    // One loop for the three planes, so that each column's samples are loaded and widened once.
    for (int c = 0; c < width; ++c) {
        y[c] = YCbCrFixedValue<T>(0, red[c], green[c], blue[c], scale, max);
        cb[c] = YCbCrFixedValue<T>(1, red[c], green[c], blue[c], scale, max);
        cr[c] = YCbCrFixedValue<T>(2, red[c], green[c], blue[c], scale, max);
    }
}

// The squared chroma distance of column c to column c + d of the planes.
template <typename T>
[[gnu::always_inline]] inline AhdDistance<T> AhdChroma(const T* cbFrom, const T* crFrom, const T* cbTo,
                                                       const T* crTo, int c, int d) {
    using D = AhdDistance<T>;
    const D db = static_cast<D>(cbTo[c + d]) - static_cast<D>(cbFrom[c]);
    const D dr = static_cast<D>(crTo[c + d]) - static_cast<D>(crFrom[c]);
    return db * db + dr * dr;
}

// Rows of the scratch rows `luma` and `chroma` of AhdCountsRowBody: the limits, then the steps of the
// horizontal and of the vertical candidate along the row.
constexpr int kAhdCountScratchRows = 3;

// The luma and chroma steps of a candidate's row (its Y, Cb, Cr planes `k`) from each column c to c + 1,
// columns 1..width - 3: each is the right step of column c and the left step of column c + 1.
template <typename T>
[[gnu::always_inline]] inline void AhdStepsRowBody(const T* const k[3], int width,
                                                   AhdCalc<T>* __restrict luma,
                                                   AhdDistance<T>* __restrict chroma) {
    using C = AhdCalc<T>;
    const T* __restrict y = k[0];
    for (int c = 1; c <= width - 3; ++c) {
        const auto step = static_cast<C>(static_cast<C>(y[c + 1]) - static_cast<C>(y[c]));
        luma[c] = AhdLarger<C>(step, static_cast<C>(-step));
        chroma[c] = AhdChroma(k[1], k[2], k[1], k[2], c, 1);
    }
}

// The luma and chroma steps of a candidate from row r (its Y, Cb, Cr planes `upper`) to row r + 1 (`lower`),
// columns 2..width - 3: the step down of row r and the step up of row r + 1, found once for both.
template <typename T>
[[gnu::always_inline]] inline void AhdVerticalStepsRowBody(const T* const upper[3], const T* const lower[3],
                                                           int width, AhdCalc<T>* __restrict luma,
                                                           AhdDistance<T>* __restrict chroma) {
    using C = AhdCalc<T>;
    const T* __restrict yUp = upper[0];
    const T* __restrict yDown = lower[0];
    for (int c = 2; c <= width - 3; ++c) {
        const auto step = static_cast<C>(static_cast<C>(yDown[c]) - static_cast<C>(yUp[c]));
        luma[c] = AhdLarger<C>(step, static_cast<C>(-step));
        chroma[c] = AhdChroma(upper[1], upper[2], lower[1], lower[2], c, 0);
    }
}

// The limits of columns 2..width - 3 of an interior row: the luma limit, and the smaller of the chroma
// distances the two candidates have along their own direction (the vertical one's steps up and down `up`
// and `down`, the horizontal one's steps along the row `hLuma` and `hChroma`), whose floor square root
// squared is the chroma limit.
template <typename T>
[[gnu::always_inline]] inline void AhdLimitsRowBody(AhdSteps<T> up, AhdSteps<T> down,
                                                    const AhdCalc<T>* __restrict hLuma,
                                                    const AhdDistance<T>* __restrict hChroma, int width,
                                                    AhdCalc<T>* __restrict luma,
                                                    AhdDistance<T>* __restrict chroma) {
    const AhdCalc<T>* __restrict upLuma = up.luma;
    const AhdCalc<T>* __restrict downLuma = down.luma;
    const AhdDistance<T>* __restrict upChroma = up.chroma;
    const AhdDistance<T>* __restrict downChroma = down.chroma;
    for (int c = 2; c <= width - 3; ++c) {
        luma[c] = AhdSmaller(AhdLarger(upLuma[c], downLuma[c]), AhdLarger(hLuma[c], hLuma[c - 1]));
        chroma[c] = AhdSmaller(AhdLarger(upChroma[c], downChroma[c]), AhdLarger(hChroma[c], hChroma[c - 1]));
    }
}

// The chroma limits squared from the distances, columns from..width - 3, one at a time: the plain loop's
// square root in double, truncated.
template <typename D>
[[gnu::always_inline]] inline void AhdChromaSquaresScalar(D* chroma, int from, int width) {
    for (int c = from; c <= width - 3; ++c) {
        const D root = static_cast<int>(std::sqrt(static_cast<double>(chroma[c])));
        chroma[c] = root * root;
    }
}

// One candidate's homogeneity counts of columns 2..width - 3 of an interior row: 1 + the neighbours above,
// below, left and right within both limits; `up`, `down` and `along` are its steps up, down and along the
// row.
template <typename T>
[[gnu::always_inline]] inline void AhdCandidateCountsBody(AhdSteps<T> up, AhdSteps<T> down, AhdSteps<T> along,
                                                          int width, const AhdCalc<T>* __restrict luma,
                                                          const AhdDistance<T>* __restrict chromaSquare,
                                                          uint8_t* __restrict counts) {
    const AhdCalc<T>* __restrict upLuma = up.luma;
    const AhdCalc<T>* __restrict downLuma = down.luma;
    const AhdCalc<T>* __restrict alongLuma = along.luma;
    const AhdDistance<T>* __restrict upChroma = up.chroma;
    const AhdDistance<T>* __restrict downChroma = down.chroma;
    const AhdDistance<T>* __restrict alongChroma = along.chroma;
    for (int c = 2; c <= width - 3; ++c) {
        const AhdCalc<T> l = luma[c];
        const AhdDistance<T> limit = chromaSquare[c];
        const bool above = (upLuma[c] <= l) & (upChroma[c] <= limit);
        const bool below = (downLuma[c] <= l) & (downChroma[c] <= limit);
        const bool left = (alongLuma[c - 1] <= l) & (alongChroma[c - 1] <= limit);
        const bool right = (alongLuma[c] <= l) & (alongChroma[c] <= limit);
        counts[c] = static_cast<uint8_t>(1 + above + below + left + right);
    }
}

// Both candidates' homogeneity counts of columns 2..width - 3 of an interior row from their Y, Cb, Cr planes
// on it (`h`, `v`) and their steps up and down (`vertical`, as AhdCountsRowAvx2 takes them); `luma` and
// `chroma` are kAhdCountScratchRows scratch rows of `width`; `squares` turns the chroma distances into the
// chroma limits squared (AhdChromaSquaresScalar or a vector form of it). The steps between neighbours along
// a row are found once and read by both columns beside them.
template <typename T, typename Squares>
[[gnu::always_inline]] inline void AhdCountsRowBody(const T* const h[3], const T* const v[3],
                                                    const AhdSteps<T> vertical[2][2], int width,
                                                    AhdCalc<T>* luma, AhdDistance<T>* chroma,
                                                    uint8_t* hCounts, uint8_t* vCounts, Squares squares) {
    const auto w = static_cast<size_t>(width);
    AhdCalc<T>* hLuma = luma + w;
    AhdCalc<T>* vLuma = luma + 2 * w;
    AhdDistance<T>* hChroma = chroma + w;
    AhdDistance<T>* vChroma = chroma + 2 * w;
    AhdStepsRowBody<T>(h, width, hLuma, hChroma);
    AhdStepsRowBody<T>(v, width, vLuma, vChroma);
    AhdLimitsRowBody<T>(vertical[1][0], vertical[1][1], hLuma, hChroma, width, luma, chroma);
    squares(chroma, width);
    AhdCandidateCountsBody<T>(vertical[0][0], vertical[0][1], {hLuma, hChroma}, width, luma, chroma, hCounts);
    AhdCandidateCountsBody<T>(vertical[1][0], vertical[1][1], {vLuma, vChroma}, width, luma, chroma, vCounts);
}

// The choice of columns 2..width - 3 of an interior row from the counts of the rows r - 1 .. r + 1 of both
// candidates (zero outside the interior): the horizontal candidate (0) where its 3 x 3 sum is the larger,
// else the vertical one (1); `sums` holds 2 x width column sums. The chosen samples go to the planes `to`.
template <typename T>
[[gnu::always_inline]] inline void AhdTakeRowBody(const uint8_t* const h[3], const uint8_t* const v[3],
                                                  const T* const hPlanes[3], const T* const vPlanes[3],
                                                  int width, uint16_t* __restrict sums,
                                                  uint8_t* __restrict choice, T* const to[3]) {
    uint16_t* __restrict hSum = sums;
    uint16_t* __restrict vSum = sums + width;
    for (int c = 1; c <= width - 2; ++c) {
        hSum[c] = static_cast<uint16_t>(h[0][c] + h[1][c] + h[2][c]);
        vSum[c] = static_cast<uint16_t>(v[0][c] + v[1][c] + v[2][c]);
    }
    for (int c = 2; c <= width - 3; ++c)
        choice[c] = hSum[c - 1] + hSum[c] + hSum[c + 1] > vSum[c - 1] + vSum[c] + vSum[c + 1] ? 0 : 1;
#pragma GCC unroll 3
    for (int s = 0; s < 3; ++s) {
        const T* __restrict fromH = hPlanes[s];
        const T* __restrict fromV = vPlanes[s];
        T* __restrict out = to[s];
        for (int c = 2; c <= width - 3; ++c)
            out[c] = static_cast<T>(Pick(choice[c] != 0, fromV[c], fromH[c]));
    }
}

// The refinement runs Rows rows side by side (kAhdWaveRows, or kAhdWideWaveRows in the AVX-512 build), one
// per lane, as a diagonal wavefront: each row runs kAhdWaveSkew columns behind the row above, whose site up
// and to the right it must read refined.
constexpr int kAhdWaveSkew = 2;
// A step reads the three slots before its own and the three after. Steps go in blocks of Rows, so that
// columns move between the picture and the ring as squares of lanes by columns, through a transpose; the
// ring holds a block and the reach on both sides, in a power of two of slots.
constexpr int kAhdWaveReach = 3;
constexpr int AhdWaveSlots(int rows) {
    int slots = 1;
    while (slots < rows + 2 * kAhdWaveReach)
        slots *= 2;
    return slots;
}
// How many columns ahead of a block the refinement asks for its rows' samples.
constexpr int kAhdWavePrefetch = 128;

// One wavefront column: lane j holds the row j - 1 of the group (lane 0 the row above it, lane count + 1
// the row below it) at the column u - kAhdWaveSkew * j of the slot's step u.
template <typename L, int Rows>
struct AhdWaveSlot {
    L diff[2][Rows + 2];  // samples 0 and 2 less green
    L green[Rows + 2];
};

// Sorts a pair in place: the smaller first. Taken by reference, so that it serves the wavefront's vectors too
// (see AhdWaveVector).
template <typename L>
[[gnu::always_inline]] inline void AhdSortPair(L& a, L& b) {
    const L lo = b < a ? b : a;
    b = a < b ? b : a;
    a = lo;
}

// The lanes of a wavefront column as one vector value (a compiler vector type, so that every lane's formula
// is one instruction for all of them). No function takes or gives one by value: how that is passed depends
// on the instruction set, which the compilers warn of.
template <typename L, int Rows>
using AhdWaveVector [[gnu::vector_size(Rows * sizeof(L))]] = L;

// The lane values from `from` on into `to`.
template <typename V, typename L>
[[gnu::always_inline]] inline void AhdWaveLoad(V& to, const L* from) {
    std::memcpy(&to, from, sizeof to);
}

// `to` = x limited to lo..hi (lo <= hi), lane by lane, as AhdClamp.
template <typename V>
[[gnu::always_inline]] inline void AhdWaveClamp(V& to, const V& x, const V& lo, const V& hi) {
    to = x < lo ? lo : x;
    to = hi < to ? hi : to;
}

// The refined differences of the rows as the steps after them read them, carried in registers from step to
// step: reading them back from the ring would load vectors that straddle the ring's latest stores, which the
// processor cannot forward and waits for. For step u, `above[k]` holds difference k of step u - 1 with lane j
// the row above lane j + 1 (lane 0 the row above the group): the site up and to the right; `left[k]` that of
// step u - 1 lane by lane. `low[i][k]` and `high[i][k]` are the smaller and the larger of difference k above
// and below the sites' column - 1 + i, sorted once by the step whose right-hand column it was (AhdWavePair).
template <typename L, int Rows>
struct AhdWaveCarry {
    using V = AhdWaveVector<L, Rows>;
    V above[2];
    V left[2];
    V low[2][2];
    V high[2][2];
};

// A column's pair above and below as the carry keeps it: the smaller and the larger.
template <typename L, int Rows>
struct AhdWavePair {
    using V = AhdWaveVector<L, Rows>;
    V low[2];
    V high[2];
};

// The carry's pairs moved on by one column, `next` the new right-hand one.
template <typename L, int Rows>
[[gnu::always_inline]] inline void AhdWaveShiftPairs(AhdWaveCarry<L, Rows>& carry,
                                                     const AhdWavePair<L, Rows>& next) {
    for (int k = 0; k < 2; ++k) {
        carry.low[0][k] = carry.low[1][k];
        carry.high[0][k] = carry.high[1][k];
        carry.low[1][k] = next.low[k];
        carry.high[1][k] = next.high[k];
    }
}

// `to` = the lanes of `from` moved up by one, lane 0 taken from `first`.
template <typename V, size_t... I>
[[gnu::always_inline]] inline void AhdWaveShiftIn(V& to, const V& first, const V& from,
                                                  std::index_sequence<I...>) {
    to = __builtin_shufflevector(first, from, 0, (sizeof...(I) + 1 + I)...);
}

// The refined differences and green of every lane at step u, as the plain loop's last step gives them: of a
// site's eight neighbours the left one and those above come refined (`carry`), the right one and those below
// unrefined from the ring's later slots. Red and blue take the middle pair of the eight differences (the
// seven other than the left one sorted, the left one placed by clamping), green the middle pair of the four
// cross neighbours' differences, which is the negated middle pair of their colour differences: the larger
// of the two smaller ones of the pairs (above, below) and (right, left), and the smaller of the two larger
// ones. The sort's first compare-exchanges are the pairs above and below the three columns; those of the
// left and middle columns come sorted in the carry, and the right one's goes to `next` for the steps after.
// Every value stays within the lane type: for 8-bit samples differences are within +-255 and the sums below
// within +-1020.
template <typename L, int Rows>
[[gnu::always_inline]] inline void AhdWaveStepBody(const AhdWaveSlot<L, Rows>* ring, int u, int max,
                                                   const AhdWaveCarry<L, Rows>& carry,
                                                   AhdWaveVector<L, Rows> (&out)[3],
                                                   AhdWavePair<L, Rows>& next) {
    using V = AhdWaveVector<L, Rows>;
    using Slot = AhdWaveSlot<L, Rows>;
    constexpr int kSlots = AhdWaveSlots(Rows);
    // A sorting network of seven whose first three compare-exchanges, (0, 6), (2, 3) and (4, 5), are the
    // column pairs; the rest follow.
    constexpr int kColumnPairs = 3;
    constexpr int kSevenNetwork[16][2] = {{0, 6}, {2, 3}, {4, 5}, {0, 2}, {1, 4}, {3, 6}, {0, 1}, {2, 5},
                                          {3, 4}, {1, 2}, {4, 6}, {2, 3}, {4, 5}, {1, 2}, {3, 4}, {5, 6}};
    // A constant bound: GCC drops the unroll annotation of a loop whose condition calls a function.
    constexpr int kNetworkPairs = static_cast<int>(std::size(kSevenNetwork));
    const auto slot = [ring](int s) -> const Slot& { return ring[s & (kSlots - 1)]; };
    const Slot& here = slot(u);
    const Slot& b1 = slot(u + 1);
    const Slot& b3 = slot(u + 3);
    // Lane i of a vector loaded at offset 1 is lane i + 1's own row, at offset 2 the row below it.
    V eight[2];
    V fourHalf[2];
#pragma GCC unroll 2
    for (int k = 0; k < 2; ++k) {
        V right, belowRight;
        AhdWaveLoad(right, b1.diff[k] + 1);
        AhdWaveLoad(belowRight, b3.diff[k] + 2);
        next.low[k] = belowRight < carry.above[k] ? belowRight : carry.above[k];
        next.high[k] = carry.above[k] < belowRight ? belowRight : carry.above[k];
        V v[7] = {carry.low[0][k], right,        carry.low[1][k], carry.high[1][k],
                  next.low[k],     next.high[k], carry.high[0][k]};
#pragma GCC unroll 16
        for (int e = kColumnPairs; e < kNetworkPairs; ++e)
            AhdSortPair(v[kSevenNetwork[e][0]], v[kSevenNetwork[e][1]]);
        const V& x = carry.left[k];
        V low, high;
        AhdWaveClamp(low, x, v[2], v[3]);
        AhdWaveClamp(high, x, v[3], v[4]);
        eight[k] = (low + high) / 2;
        V sideLow = right, sideHigh = x;
        AhdSortPair(sideLow, sideHigh);
        const V middleLow = carry.low[1][k] < sideLow ? sideLow : carry.low[1][k];
        const V middleHigh = sideHigh < carry.high[1][k] ? sideHigh : carry.high[1][k];
        // Halves truncate toward zero, so the negated pair's half is the pair's half negated.
        fourHalf[k] = (middleLow + middleHigh) / 2;
    }
    const V zero{};
    const V top = zero + static_cast<L>(max);
    V g, red, blue, green;
    AhdWaveLoad(g, here.green + 1);
    AhdWaveClamp(red, eight[0] + g, zero, top);
    AhdWaveClamp(blue, eight[1] + g, zero, top);
    AhdWaveClamp(green, (red + blue - fourHalf[1] - fourHalf[0]) / 2, zero, top);
    out[0] = red - green;
    out[1] = blue - green;
    out[2] = green;
}

// The plain transpose of a square of Rows x Rows lane values: to[k][i] = from[i][k].
template <int Rows, typename L>
[[gnu::always_inline]] inline void AhdTransposeScalar(const L* const from[Rows], L* const to[Rows]) {
    for (int k = 0; k < Rows; ++k)
        for (int i = 0; i < Rows; ++i)
            to[k][i] = from[i][k];
}

// The refinement of `count` (1..Rows) consecutive interior rows in place, columns 2..width - 3:
// `lanes[0]` is the row above them, refined, `lanes[1..count]` the rows, `lanes[count + 1]` the row below
// them, not yet refined; Ch samples per pixel. Site (row, c) of lane j goes at step c + kAhdWaveSkew * j,
// all lanes at once, so every site still reads what the plain loop's row order gives it. A block of steps
// whose sites are all interior (most of them in a whole group) moves its columns with `transpose`
// (AhdTransposeScalar or a vector form of it); the others go site by site.
template <typename T, int Ch, int Rows, typename Transpose>
[[gnu::always_inline]] inline void AhdRefineGroupBody(T* const lanes[Rows + 2], int count, int width, int max,
                                                      Transpose transpose) {
    using L = AhdCalc<T>;
    constexpr int kLanes = Rows + 2;
    constexpr int kBlock = Rows;
    constexpr int kSlots = AhdWaveSlots(Rows);
    AhdWaveSlot<L, Rows> ring[kSlots];
    const auto plane = [&ring](int s, int q) -> L* {
        AhdWaveSlot<L, Rows>& slot = ring[s & (kSlots - 1)];
        return q < 2 ? slot.diff[q] : slot.green;
    };
    const int below = count + 1;
    const bool whole = count == Rows;
    // Slot s from the picture, lane by lane: the samples of lane j's column s - kAhdWaveSkew * j.
    const auto fillSlot = [&](int s) {
        for (int j = 0; j < kLanes; ++j) {
            const int c = s - kAhdWaveSkew * j;
            if (j > below || c < 1 || c > width - 2) {
                plane(s, 0)[j] = plane(s, 1)[j] = plane(s, 2)[j] = 0;
                continue;
            }
            const T* p = lanes[j] + static_cast<size_t>(c) * Ch;
            plane(s, 0)[j] = static_cast<L>(int{p[0]} - int{p[1]});
            plane(s, 1)[j] = static_cast<L>(int{p[2]} - int{p[1]});
            plane(s, 2)[j] = static_cast<L>(p[1]);
        }
    };
    // Slots s .. s + kBlock - 1 of a whole group, every lane's columns inside 1..width - 2: each lane's run
    // of columns, then turned into slots.
    const auto fillBlock = [&](int s) {
        L run[3][kLanes][kBlock];
        for (int j = 0; j < kLanes; ++j) {
            const T* p = lanes[j] + static_cast<size_t>(s - kAhdWaveSkew * j) * Ch;
            // The lanes read eighteen rows at once, more than the processor follows on its own.
            __builtin_prefetch(p + kAhdWavePrefetch * Ch);
            for (int k = 0; k < kBlock; ++k) {
                const int g = p[k * Ch + 1];
                run[0][j][k] = static_cast<L>(int{p[k * Ch]} - g);
                run[1][j][k] = static_cast<L>(int{p[k * Ch + 2]} - g);
                run[2][j][k] = static_cast<L>(g);
            }
        }
        for (int q = 0; q < 3; ++q) {
            const L* from[Rows];
            L* to[Rows];
            for (int i = 0; i < Rows; ++i) {
                from[i] = run[q][i];
                to[i] = plane(s + i, q);
            }
            transpose(from, to);
            for (int j = Rows; j < kLanes; ++j)
                for (int k = 0; k < kBlock; ++k)
                    plane(s + k, q)[j] = run[q][j][k];
        }
    };
    // The refined sites of steps u .. u + kBlock - 1 of a whole group, all interior, into the picture.
    const auto storeBlock = [&](int u) {
        L run[3][Rows][kBlock];
        for (int q = 0; q < 3; ++q) {
            const L* from[Rows];
            L* to[Rows];
            for (int k = 0; k < kBlock; ++k) {
                from[k] = plane(u + k, q) + 1;
                to[k] = run[q][k];
            }
            transpose(from, to);
        }
        for (int i = 0; i < Rows; ++i) {
            T* p = lanes[i + 1] + static_cast<size_t>(u - kAhdWaveSkew * (i + 1)) * Ch;
            for (int k = 0; k < kBlock; ++k) {
                const int g = run[2][i][k];
                p[k * Ch] = static_cast<T>(run[0][i][k] + g);
                p[k * Ch + 1] = static_cast<T>(g);
                p[k * Ch + 2] = static_cast<T>(run[1][i][k] + g);
            }
        }
    };
    const int firstStep = 2 + kAhdWaveSkew;
    const int lastStep = width - 3 + kAhdWaveSkew * count;
    for (int s = firstStep - kAhdWaveReach; s < firstStep + kAhdWaveReach; ++s)
        fillSlot(s);
    using V = AhdWaveVector<L, Rows>;
    AhdWaveCarry<L, Rows> carry{};
    // The carry's sites of slot s as the ring holds it.
    const auto carryFrom = [&](int s) {
        for (int k = 0; k < 2; ++k) {
            AhdWaveLoad(carry.above[k], plane(s, k));
            AhdWaveLoad(carry.left[k], plane(s, k) + 1);
        }
    };
    // The pairs of the first step's left and middle columns as the steps before it would sort them: the row
    // above from slot s, the row below from slot s + 4.
    for (int s = firstStep - kAhdWaveReach; s < firstStep - 1; ++s) {
        AhdWavePair<L, Rows> pair;
        for (int k = 0; k < 2; ++k) {
            V above, below;
            AhdWaveLoad(above, plane(s, k));
            AhdWaveLoad(below, plane(s + kAhdWaveReach + 1, k) + 2);
            pair.low[k] = below < above ? below : above;
            pair.high[k] = above < below ? below : above;
        }
        AhdWaveShiftPairs(carry, pair);
    }
    carryFrom(firstStep - 1);
    V out[3];
    AhdWavePair<L, Rows> next;
    for (int u0 = firstStep; u0 <= lastStep; u0 += kBlock) {
        const int u1 = AhdSmaller(u0 + kBlock, lastStep + 1);
        const int s0 = u0 + kAhdWaveReach;
        if (whole && u1 - u0 == kBlock && s0 - kAhdWaveSkew * (kLanes - 1) >= 1 &&
            s0 + kBlock - 1 <= width - 2) {
            fillBlock(s0);
        } else {
            for (int s = s0; s < u1 + kAhdWaveReach; ++s)
                fillSlot(s);
        }
        const bool interior =
            whole && u1 - u0 == kBlock && u0 - kAhdWaveSkew * Rows >= 2 && u1 - 1 - kAhdWaveSkew <= width - 3;
        if (interior) {
            // A loop of its own, so that the compiler unrolls it and the carry's pairs trade registers in
            // place of moves.
#pragma GCC unroll 2
            for (int u = u0; u < u0 + kBlock; ++u) {
                AhdWaveStepBody<L, Rows>(ring, u, max, carry, out, next);
                AhdWaveShiftPairs(carry, next);
                // Lane 0, the row above the group, is read before the slot takes the step's values.
                for (int k = 0; k < 2; ++k) {
                    const V first = V{} + plane(u, k)[0];
                    AhdWaveShiftIn(carry.above[k], first, out[k], std::make_index_sequence<Rows - 1>{});
                    carry.left[k] = out[k];
                }
                for (int q = 0; q < 3; ++q)
                    std::memcpy(plane(u, q) + 1, &out[q], sizeof(V));
            }
            storeBlock(u0);
            continue;
        }
        for (int u = u0; u < u1; ++u) {
            AhdWaveStepBody<L, Rows>(ring, u, max, carry, out, next);
            AhdWaveShiftPairs(carry, next);
            // The lanes whose column is interior take the step's values, in the slot and in the picture.
            const int from = AhdLarger(1, (u - (width - 3) + kAhdWaveSkew - 1) / kAhdWaveSkew);
            const int to = AhdSmaller(count, (u - 2) / kAhdWaveSkew);
            for (int j = from; j <= to; ++j) {
                const L d0 = out[0][j - 1], d1 = out[1][j - 1], g = out[2][j - 1];
                plane(u, 0)[j] = d0;
                plane(u, 1)[j] = d1;
                plane(u, 2)[j] = g;
                T* p = lanes[j] + static_cast<size_t>(u - kAhdWaveSkew * j) * Ch;
                p[0] = static_cast<T>(d0 + g);
                p[1] = static_cast<T>(g);
                p[2] = static_cast<T>(d1 + g);
            }
            carryFrom(u);
        }
    }
}

}  // namespace
}  // namespace zv
