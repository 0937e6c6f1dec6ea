// AhdRows.h - the row loops of the vector homogeneity-directed demosaic, shared by its baseline and AVX2
// files.
#pragma once

// Included only by DemosaicAhdVector.cpp and DemosaicAhdAvx2.cpp, after each has chosen its instruction set.
// Every loop computes one formula for every column of a row, with the choices made by selects, so that the
// compiler turns it into vector code. Each gives what the plain loop (DemosaicMethods.cpp) gives for the
// row: the integer divisions truncate alike, Y, Cb and Cr are summed in double in the same order, and the
// chroma distances are exact in their type (AhdDistance).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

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
    for (int c = 2; c <= width - 3; ++c) {
        const int own = row[c];
        const bool greenSite = (c & 1) == greenParity;
        const int h = Limit((2 * (row[c - 1] + row[c + 1] + own) - row[c + 2] - row[c - 2]) >> 2, max);
        const int v = Limit((2 * (up[c] + down[c] + own) - up2[c] - down2[c]) >> 2, max);
        across[c] = static_cast<T>(Pick(greenSite, own, h));
        along[c] = static_cast<T>(Pick(greenSite, own, v));
    }
}

// Red and blue of one candidate for a frame row, columns 2..width - 3, as the planes `own` (the row's red or
// blue colour), `mid` (green) and `other`; `raw[0..2]` are the raw rows r - 1 .. r + 1 and `green[0..2]` the
// candidate's green on them.
template <typename T>
[[gnu::always_inline]] inline void AhdColourRowBody(const T* const raw[3], const T* const green[3], int width,
                                                    int max, int greenParity, T* __restrict own,
                                                    T* __restrict mid, T* __restrict other) {
    const T* __restrict up = raw[0];
    const T* __restrict row = raw[1];
    const T* __restrict down = raw[2];
    const T* __restrict gUp = green[0];
    const T* __restrict gRow = green[1];
    const T* __restrict gDown = green[2];
    for (int c = 2; c <= width - 3; ++c) {
        const bool greenSite = (c & 1) == greenParity;
        const int g = gRow[c];
        // At a green site: the row's colour from left and right, the other from above and below.
        const int across = Limit(g + (row[c - 1] - gRow[c - 1]) / 2 + (row[c + 1] - gRow[c + 1]) / 2, max);
        const int vertical = Limit(g + (up[c] - gUp[c]) / 2 + (down[c] - gDown[c]) / 2, max);
        // At a red or blue site: the other colour from the four diagonal neighbours.
        const int diagonal = Limit(g + (down[c - 1] - gDown[c - 1]) / 4 + (up[c + 1] - gUp[c + 1]) / 4 +
                                       (up[c - 1] - gUp[c - 1]) / 4 + (down[c + 1] - gDown[c + 1]) / 4,
                                   max);
        own[c] = static_cast<T>(Pick(greenSite, across, row[c]));
        mid[c] = static_cast<T>(g);
        other[c] = static_cast<T>(Pick(greenSite, vertical, diagonal));
    }
}

// Y, Cb and Cr of columns 0..width - 1 of a candidate row given as its red, green and blue planes; `scale` is
// the offsets' scale of the bit depth.
template <typename T>
[[gnu::always_inline]] inline void AhdYccRowBody(const T* __restrict red, const T* __restrict green,
                                                 const T* __restrict blue, int width, int max, double scale,
                                                 T* __restrict y, T* __restrict cb, T* __restrict cr) {
    const double top = max;
    T* const planes[3] = {y, cb, cr};
#pragma GCC unroll 3
    for (int s = 0; s < 3; ++s) {
        const YCbCrRow& k = kYCbCrRows[s];
        const double offset = k.offset * scale;
        T* __restrict to = planes[s];
        for (int c = 0; c < width; ++c) {
            const double v = k.red * red[c] + k.green * green[c] + k.blue * blue[c] + offset;
            to[c] = static_cast<T>(static_cast<int>(AhdSmaller(AhdLarger(v, 0.0), top)));
        }
    }
}

// One candidate's Y, Cb, Cr planes on the rows r - 1 .. r + 1: plane[row][sample].
template <typename T>
using AhdYccRows = const T* const (*)[3];

// The squared chroma distance of column c to column c + d of the planes.
template <typename T>
[[gnu::always_inline]] inline AhdDistance<T> AhdChroma(const T* cbFrom, const T* crFrom, const T* cbTo,
                                                       const T* crTo, int c, int d) {
    using D = AhdDistance<T>;
    const D db = static_cast<D>(cbTo[c + d]) - static_cast<D>(cbFrom[c]);
    const D dr = static_cast<D>(crTo[c + d]) - static_cast<D>(crFrom[c]);
    return db * db + dr * dr;
}

// The limits of columns 2..width - 3 of an interior row: the luma limit, and the smaller of the chroma
// distances the two candidates have along their own direction (vertical `v`, horizontal `h`), whose floor
// square root squared is the chroma limit.
template <typename T>
[[gnu::always_inline]] inline void AhdLimitsRowBody(AhdYccRows<T> h, AhdYccRows<T> v, int width,
                                                    int* __restrict luma, AhdDistance<T>* __restrict chroma) {
    const T* __restrict yUp = v[0][0];
    const T* __restrict yHere = v[1][0];
    const T* __restrict yDown = v[2][0];
    const T* __restrict yRow = h[1][0];
    for (int c = 2; c <= width - 3; ++c) {
        const int lv = AhdLarger(std::abs(yUp[c] - yHere[c]), std::abs(yDown[c] - yHere[c]));
        const int lh = AhdLarger(std::abs(yRow[c + 1] - yRow[c]), std::abs(yRow[c - 1] - yRow[c]));
        luma[c] = AhdSmaller(lv, lh);
        const AhdDistance<T> cv = AhdLarger(AhdChroma(v[1][1], v[1][2], v[0][1], v[0][2], c, 0),
                                            AhdChroma(v[1][1], v[1][2], v[2][1], v[2][2], c, 0));
        const AhdDistance<T> ch = AhdLarger(AhdChroma(h[1][1], h[1][2], h[1][1], h[1][2], c, 1),
                                            AhdChroma(h[1][1], h[1][2], h[1][1], h[1][2], c, -1));
        chroma[c] = AhdSmaller(cv, ch);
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
// below, left and right within both limits.
template <typename T>
[[gnu::always_inline]] inline void AhdCandidateCountsBody(AhdYccRows<T> k, int width,
                                                          const int* __restrict luma,
                                                          const AhdDistance<T>* __restrict chromaSquare,
                                                          uint8_t* __restrict counts) {
    const T* __restrict yUp = k[0][0];
    const T* __restrict yHere = k[1][0];
    const T* __restrict yDown = k[2][0];
    for (int c = 2; c <= width - 3; ++c) {
        const int y = yHere[c];
        const int l = luma[c];
        const AhdDistance<T> limit = chromaSquare[c];
        const bool up =
            (std::abs(yUp[c] - y) <= l) & (AhdChroma(k[1][1], k[1][2], k[0][1], k[0][2], c, 0) <= limit);
        const bool down =
            (std::abs(yDown[c] - y) <= l) & (AhdChroma(k[1][1], k[1][2], k[2][1], k[2][2], c, 0) <= limit);
        const bool left = (std::abs(yHere[c - 1] - y) <= l) &
                          (AhdChroma(k[1][1], k[1][2], k[1][1], k[1][2], c, -1) <= limit);
        const bool right = (std::abs(yHere[c + 1] - y) <= l) &
                           (AhdChroma(k[1][1], k[1][2], k[1][1], k[1][2], c, 1) <= limit);
        counts[c] = static_cast<uint8_t>(1 + up + down + left + right);
    }
}

// Both candidates' homogeneity counts of columns 2..width - 3 of an interior row; `squares` turns the chroma
// distances into the chroma limits squared (AhdChromaSquaresScalar or a vector form of it).
template <typename T, typename Squares>
[[gnu::always_inline]] inline void AhdCountsRowBody(AhdYccRows<T> h, AhdYccRows<T> v, int width, int* luma,
                                                    AhdDistance<T>* chroma, uint8_t* hCounts,
                                                    uint8_t* vCounts, Squares squares) {
    AhdLimitsRowBody<T>(h, v, width, luma, chroma);
    squares(chroma, width);
    AhdCandidateCountsBody<T>(h, width, luma, chroma, hCounts);
    AhdCandidateCountsBody<T>(v, width, luma, chroma, vCounts);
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

// Columns a row of the refinement does between two reports of its progress.
constexpr int kAhdRefineStretch = 128;

// x limited to lo..hi (lo <= hi).
[[gnu::always_inline]] inline int AhdClamp(int x, int lo, int hi) {
    return AhdSmaller(AhdLarger(x, lo), hi);
}

// Sorts a pair: the smaller first.
[[gnu::always_inline]] inline void AhdSortPair(int& a, int& b) {
    const int lo = AhdSmaller(a, b);
    b = AhdLarger(a, b);
    a = lo;
}

// What the refinement of a stretch of sites needs besides each site's left neighbour. Of a site's eight
// neighbours only the left one changes while the stretch runs, so the other seven are sorted for every site
// at once: for red (0) and blue (1), ranks 2 to 4 of the seven differences, and the three other cross
// neighbours' green less the colour, sorted.
struct AhdStretchRanks {
    int rank[2][3][kAhdRefineStretch];
    int cross[2][3][kAhdRefineStretch];
};

// The ranks of sites [from, to) of an interior row (to - from <= kAhdRefineStretch): `rows[0..2]` point at
// column 0 of the picture rows r - 1 .. r + 1, Ch samples per pixel; the row above must be refined through
// column `to`, the row below not yet from column from - 1.
template <typename T, int Ch>
[[gnu::always_inline]] inline void AhdRankStretch(T* const rows[3], int redIndex, int from, int to,
                                                  AhdStretchRanks& ranks) {
    constexpr int kSpan = kAhdRefineStretch + 2;
    constexpr int kSevenNetwork[16][2] = {{0, 6}, {2, 3}, {4, 5}, {0, 2}, {1, 4}, {3, 6}, {0, 1}, {2, 5},
                                          {3, 4}, {1, 2}, {4, 6}, {2, 3}, {4, 5}, {1, 2}, {3, 4}, {5, 6}};
    const int n = to - from;
    // Samples 0 and 2 less green on the three rows, columns from - 1 .. to.
    int first[3][kSpan];
    int last[3][kSpan];
    for (int i = 0; i < 3; ++i) {
        const T* p = rows[i] + static_cast<size_t>(from - 1) * Ch;
        for (int j = 0; j < n + 2; ++j) {
            first[i][j] = int{p[j * Ch]} - int{p[j * Ch + 1]};
            last[i][j] = int{p[j * Ch + 2]} - int{p[j * Ch + 1]};
        }
    }
    for (int k = 0; k < 2; ++k) {
        const int(*d)[kSpan] = (k == 0) == (redIndex == 0) ? first : last;
        for (int j = 0; j < n; ++j) {
            int v[7] = {d[0][j], d[0][j + 1], d[0][j + 2], d[1][j + 2], d[2][j], d[2][j + 1], d[2][j + 2]};
#pragma GCC unroll 16
            for (const auto& e : kSevenNetwork)
                AhdSortPair(v[e[0]], v[e[1]]);
            int u[3] = {-d[0][j + 1], -d[1][j + 2], -d[2][j + 1]};
            AhdSortPair(u[0], u[1]);
            AhdSortPair(u[1], u[2]);
            AhdSortPair(u[0], u[1]);
            for (int m = 0; m < 3; ++m) {
                ranks.rank[k][m][j] = v[2 + m];
                ranks.cross[k][m][j] = u[m];
            }
        }
    }
}

// A row's refinement as it walks along: the left neighbour's samples, carried from site to site rather than
// read back from the picture, and where the row's next site is.
template <typename T, int Ch>
struct AhdRefineCarry {
    T* px;
    int redIndex;
    int red, green, blue;

    AhdRefineCarry(T* row, int redIndex, int from)
        : px(row + static_cast<size_t>(from) * Ch), redIndex(redIndex) {
        const T* left = px - Ch;
        red = left[redIndex];
        green = left[1];
        blue = left[2 - redIndex];
    }

    // Refines the next site, the j-th of its stretch's `ranks`, as the plain loop's last step does: the left
    // neighbour joins each colour's middle pair of eight and of four.
    [[gnu::always_inline]] inline void Step(const AhdStretchRanks& ranks, int j, int max) {
        const int x[2] = {red - green, blue - green};
        const auto middleOfEight = [&](int k) {
            return (AhdClamp(x[k], ranks.rank[k][0][j], ranks.rank[k][1][j]) +
                    AhdClamp(x[k], ranks.rank[k][1][j], ranks.rank[k][2][j])) /
                   2;
        };
        const auto middleOfFour = [&](int k) {
            return (AhdClamp(-x[k], ranks.cross[k][0][j], ranks.cross[k][1][j]) +
                    AhdClamp(-x[k], ranks.cross[k][1][j], ranks.cross[k][2][j])) /
                   2;
        };
        const int g = px[1];
        red = Limit(middleOfEight(0) + g, max);
        blue = Limit(middleOfEight(1) + g, max);
        green = Limit((middleOfFour(1) + red + blue + middleOfFour(0)) / 2, max);
        px[redIndex] = static_cast<T>(red);
        px[2 - redIndex] = static_cast<T>(blue);
        px[1] = static_cast<T>(green);
        px += Ch;
    }
};

// Sites [from, to) of an interior row refined in place, one after another (see AhdRankStretch).
template <typename T, int Ch>
[[gnu::always_inline]] inline void AhdRefineStretchBody(T* const rows[3], int redIndex, int max, int from,
                                                        int to) {
    AhdStretchRanks ranks;
    AhdRankStretch<T, Ch>(rows, redIndex, from, to, ranks);
    AhdRefineCarry<T, Ch> row(rows[1], redIndex, from);
    for (int j = 0; j < to - from; ++j)
        row.Step(ranks, j, max);
}

// Two rows' stretches at once: sites [upperFrom, upperTo) of the row of `upper` and [lowerFrom, lowerTo) of
// the row below it (`lower` is `upper` one row down). Each row is a chain of dependent sites, so two chains
// side by side keep the processor busy. The lower stretch ends at upperFrom and the upper row is refined
// through it, so neither stretch reads a site the other writes.
template <typename T, int Ch>
[[gnu::always_inline]] inline void AhdRefinePairBody(T* const upper[3], T* const lower[3], int redIndex,
                                                     int max, int upperFrom, int upperTo, int lowerFrom,
                                                     int lowerTo) {
    AhdStretchRanks upperRanks;
    AhdStretchRanks lowerRanks;
    AhdRankStretch<T, Ch>(upper, redIndex, upperFrom, upperTo, upperRanks);
    AhdRankStretch<T, Ch>(lower, redIndex, lowerFrom, lowerTo, lowerRanks);
    AhdRefineCarry<T, Ch> up(upper[1], redIndex, upperFrom);
    AhdRefineCarry<T, Ch> down(lower[1], redIndex, lowerFrom);
    const int upperSites = upperTo - upperFrom;
    const int lowerSites = lowerTo - lowerFrom;
    const int both = AhdSmaller(upperSites, lowerSites);
    int j = 0;
    for (; j < both; ++j) {
        up.Step(upperRanks, j, max);
        down.Step(lowerRanks, j, max);
    }
    for (int i = j; i < upperSites; ++i)
        up.Step(upperRanks, i, max);
    for (int i = j; i < lowerSites; ++i)
        down.Step(lowerRanks, i, max);
}

}  // namespace
}  // namespace zv
