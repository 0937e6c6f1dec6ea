// DemosaicEdgeRows.h - the row loops of the vector edge-directed demosaic, shared by its baseline and AVX2
// files.
#pragma once

// Included by DemosaicVector.cpp and the AVX2 edge-directed row files, after each has chosen its instruction
// set. Every loop computes the same formula for every column, with the choices made by selects instead of
// branches, so that the compiler turns it into vector code for the file's instruction set. The guided
// value's division is done in floating point: for 8-bit samples the quotient of two integers below 2^17 and
// 2^8 in float, for 16-bit samples below 2^33 and 2^16 in double, is never close enough to the next integer
// to truncate differently from the integer division of the plain loop.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

namespace zv {
namespace {

// The division type of a sample type (see above).
template <typename T>
using EdgeQuotient = std::conditional_t<sizeof(T) == 1, float, double>;

// a when `take` is set, else b, as bit operations: GCC turns too many nested choices in one loop into
// branches, which keep the loop from vector code.
[[gnu::always_inline]] inline int Pick(bool take, int a, int b) {
    return b ^ ((a ^ b) & -static_cast<int>(take));
}

// v limited to 0..max.
[[gnu::always_inline]] inline int Limit(int v, int max) {
    return std::max(0, std::min(v, max));
}

// The plain loop's guided value: linear in green where green is strictly monotonic from gA over a to gB,
// else the green-corrected mean; limited to 0..max.
template <typename T>
[[gnu::always_inline]] inline int EdgeGuidedLane(int a, int gA, int gB, int pA, int pB, int max) {
    using Q = EdgeQuotient<T>;
    // Bitwise, not short-circuit: the compiler keeps the loop free of branches.
    const bool monotonic = ((gA < a) & (a < gB)) | ((gB < a) & (a < gA));
    // Outside the monotonic case both terms are replaced, so the quotient always fits: |a - gA| < |gB - gA|.
    const auto rise = static_cast<Q>(Pick(monotonic, a - gA, 0));
    const auto span = static_cast<Q>(Pick(monotonic, gB - gA, 1));
    const int step = static_cast<int>(rise * static_cast<Q>(pB - pA) / span);
    const int d = 2 * a - gA - gB;
    // d / 4 truncated toward zero: negative d first raised by 3.
    const int mean = ((d + ((d >> 31) & 3)) >> 2) + ((pA + pB) >> 1);
    return Limit(Pick(monotonic, pA + step, mean), max);
}

// Green estimates of a frame row, columns `from`..width - 3, from the raw rows r - 2 .. r + 2 (`raw[0..4]`),
// each computed as at a red or blue site (the values at green sites are never read).
template <typename T>
[[gnu::always_inline]] inline void EdgeGreenRowBody(const T* const raw[5], int from, int width, int max,
                                                    T* __restrict green) {
    const T* __restrict up2 = raw[0];
    const T* __restrict up = raw[1];
    const T* __restrict row = raw[2];
    const T* __restrict down = raw[3];
    const T* __restrict down2 = raw[4];
    for (int c = from; c <= width - 3; ++c) {
        const int own = row[c];
        const int vertical = std::abs(int{down[c]} - int{up[c]});
        const int horizontal = std::abs(int{row[c + 1]} - int{row[c - 1]});
        const int north = 2 * std::abs(int{up2[c]} - own) + vertical;
        const int east = horizontal + 2 * std::abs(own - int{row[c + 2]});
        const int west = horizontal + 2 * std::abs(own - int{row[c - 2]});
        const int south = 2 * std::abs(own - int{down2[c]}) + vertical;
        // The first smallest in the order north, east, west, south.
        const int sumN = 3 * up[c] + own + down[c] - up2[c];
        const int sumE = 3 * row[c + 1] + row[c - 1] + own - row[c + 2];
        const int sumW = 3 * row[c - 1] + row[c + 1] + own - row[c - 2];
        const int sumS = 3 * down[c] + up[c] + own - down2[c];
        const bool takeN = (north <= east) & (north <= west) & (north <= south);
        const bool takeE = (east <= west) & (east <= south);
        const bool takeW = west <= south;
        const int sum = Pick(takeN, sumN, Pick(takeE, sumE, Pick(takeW, sumW, sumS)));
        green[c] = static_cast<T>(Limit((sum + ((sum >> 31) & 3)) >> 2, max));
    }
}

// The three output values of a frame row, columns `from`..width - 3, as planes: `own` the sample of the row's
// red or blue colour q, `mid` green, `other` the remaining colour. `raw[0..4]` are the raw rows r - 2 .. r +
// 2, `green[0..2]` the green estimates of rows r - 1 .. r + 1 (border values outside the interior).
template <typename T>
[[gnu::always_inline]] inline void EdgeOutputRowBody(const T* const raw[5], const T* const green[3], int from,
                                                     int width, int max, int greenParity, T* own, T* mid,
                                                     T* other) {
    const T* __restrict up2 = raw[0];
    const T* __restrict up = raw[1];
    const T* __restrict row = raw[2];
    const T* __restrict down = raw[3];
    const T* __restrict down2 = raw[4];
    const T* __restrict gUp = green[0];
    const T* __restrict gRow = green[1];
    const T* __restrict gDown = green[2];
    for (int c = from; c <= width - 3; ++c) {
        const bool greenSite = (c & 1) == greenParity;
        const int sample = row[c];
        // At a green site: the row's colour between left and right, the other colour between up and down.
        const int across = EdgeGuidedLane<T>(sample, gRow[c - 1], gRow[c + 1], row[c - 1], row[c + 1], max);
        // At a red or blue site: the other colour along the diagonal with the smaller gradient.
        const int g = gRow[c];
        const int anti = std::abs(sample - int{down2[c - 2]}) + std::abs(int{up2[c + 2]} - sample) +
                         std::abs(int{down[c - 1]} - int{up[c + 1]}) + std::abs(int{gUp[c + 1]} - g) +
                         std::abs(int{gDown[c - 1]} - g);
        const int diag = std::abs(sample - int{down2[c + 2]}) + std::abs(int{up2[c - 2]} - sample) +
                         std::abs(int{up[c - 1]} - int{down[c + 1]}) + std::abs(int{gDown[c + 1]} - g) +
                         std::abs(int{gUp[c - 1]} - g);
        const bool alongDiag = diag < anti;
        // Every neighbour loaded, then chosen: conditional loads would keep the loop from vector code.
        const int gUpLeft = gUp[c - 1], gUpHere = gUp[c], gUpRight = gUp[c + 1];
        const int gDownLeft = gDown[c - 1], gDownHere = gDown[c], gDownRight = gDown[c + 1];
        const int upLeft = up[c - 1], upHere = up[c], upRight = up[c + 1];
        const int downLeft = down[c - 1], downHere = down[c], downRight = down[c + 1];
        const int a = Pick(greenSite, sample, g);
        const int gA = Pick(greenSite, gUpHere, Pick(alongDiag, gUpLeft, gUpRight));
        const int gB = Pick(greenSite, gDownHere, Pick(alongDiag, gDownRight, gDownLeft));
        const int pA = Pick(greenSite, upHere, Pick(alongDiag, upLeft, upRight));
        const int pB = Pick(greenSite, downHere, Pick(alongDiag, downRight, downLeft));
        own[c] = static_cast<T>(Pick(greenSite, across, sample));
        mid[c] = static_cast<T>(Pick(greenSite, sample, g));
        other[c] = static_cast<T>(EdgeGuidedLane<T>(a, gA, gB, pA, pB, max));
    }
}

// Interleaves the planes of columns 2..width - 3 into 3-sample pixels starting at `out` (column 2).
template <typename T>
[[gnu::always_inline]] inline void InterleavePlanes3(const T* __restrict first, const T* __restrict mid,
                                                     const T* __restrict last, int width, T* __restrict out) {
    for (int c = 2; c <= width - 3; ++c) {
        T* px = out + 3 * (c - 2);
        px[0] = first[c];
        px[1] = mid[c];
        px[2] = last[c];
    }
}

}  // namespace
}  // namespace zv
