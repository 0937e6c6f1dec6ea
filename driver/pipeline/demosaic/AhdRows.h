// AhdRows.h - the row loops of the vector homogeneity-directed demosaic, shared by its baseline, AVX2 and
// AVX-512 files.
#pragma once

// Included only by DemosaicAhdVector.cpp, DemosaicAhdAvx2.cpp and DemosaicAhdAvx512.cpp, after each has
// chosen its instruction set. Every loop computes one formula for every column of a row, with the choices
// made by selects, so that the compiler turns it into vector code. Each gives what the plain loop
// (DemosaicMethods.cpp) gives for the row: the integer divisions round alike, Y, Cb and Cr come from the
// same fixed-point sums, the chroma distances are exact in their type (AhdDistance), and sums of 8-bit
// samples and differences of their Y, Cb, Cr are taken in 16-bit lanes (AhdCalc), which hold them.

#include <algorithm>
#include <cstdint>
#include <type_traits>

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
// column (`along`), as AhdGreenEstimate gives it.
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
    // 4 x (two samples) + 2 x one less two more, within -2 and +10 times the largest sample: C holds it.
    for (int c = 2; c <= width - 3; ++c) {
        const auto own = static_cast<C>(row[c]);
        const bool greenSite = (static_cast<C>(c & 1) ^ parity) == 0;
        const C h =
            AhdClamp(AhdGreenEstimate<C>(row[c - 1], row[c + 1], own, row[c + 2], row[c - 2]), zero, top);
        const C v = AhdClamp(AhdGreenEstimate<C>(up[c], down[c], own, up2[c], down2[c]), zero, top);
        across[c] = static_cast<T>(AhdPick(greenSite, own, h));
        along[c] = static_cast<T>(AhdPick(greenSite, own, v));
    }
}

// A candidate row's colour differences (the raw sample less the candidate's green), columns 1..width - 2,
// made once for the three rows that read them.
template <typename T>
[[gnu::always_inline]] inline void AhdDifferencesRowBody(const T* __restrict raw, const T* __restrict green,
                                                         int width, AhdCalc<T>* __restrict difference) {
    using C = AhdCalc<T>;
    for (int c = 1; c <= width - 2; ++c)
        difference[c] = static_cast<C>(static_cast<C>(raw[c]) - static_cast<C>(green[c]));
}

// Red and blue of one candidate for a frame row, columns 2..width - 3, as the planes `own` (the row's red or
// blue colour), `mid` (green) and `other`; `row` is the raw row, `green` the candidate's green on it, and
// `difference[0..2]` the colour differences of the rows r - 1 .. r + 1 (AhdDifferencesRowBody). Each sum of
// differences is divided once, rounded to nearest.
template <typename T>
[[gnu::always_inline]] inline void AhdColourRowBody(const T* __restrict row, const T* __restrict green,
                                                    const AhdCalc<T>* const difference[3], int width, int max,
                                                    int greenParity, T* __restrict own, T* __restrict mid,
                                                    T* __restrict other) {
    using C = AhdCalc<T>;
    const C* __restrict up = difference[0];
    const C* __restrict here = difference[1];
    const C* __restrict down = difference[2];
    const auto top = static_cast<C>(max);
    const auto parity = static_cast<C>(greenParity);
    for (int c = 2; c <= width - 3; ++c) {
        // The column's parity in C too, so that no lane is wider than the samples' sums.
        const bool greenSite = (static_cast<C>(c & 1) ^ parity) == 0;
        const auto g = static_cast<C>(green[c]);
        const C zero = 0;
        // At a green site: the row's colour from left and right, the other from above and below.
        const C across = AhdClamp<C>(
            static_cast<C>(g + AhdRoundedHalf(static_cast<C>(here[c - 1] + here[c + 1]))), zero, top);
        const C vertical =
            AhdClamp<C>(static_cast<C>(g + AhdRoundedHalf(static_cast<C>(up[c] + down[c]))), zero, top);
        // At a red or blue site: the other colour from the four diagonal neighbours.
        const C diagonal = AhdClamp<C>(
            static_cast<C>(
                g + AhdRoundedQuarter(static_cast<C>(down[c - 1] + up[c + 1] + up[c - 1] + down[c + 1]))),
            zero, top);
        own[c] = static_cast<T>(AhdPick(greenSite, across, static_cast<C>(row[c])));
        mid[c] = static_cast<T>(g);
        other[c] = static_cast<T>(AhdPick(greenSite, vertical, diagonal));
    }
}

// Y, Cb and Cr of columns 0..width - 1 of a candidate row given as its red, green and blue planes, as
// AhdYccValue gives them; `scale` is the offsets' scale of the bit depth.
template <typename T>
[[gnu::always_inline]] inline void AhdYccRowBody(const T* __restrict red, const T* __restrict green,
                                                 const T* __restrict blue, int width, int max, int scale,
                                                 AhdYcc* __restrict y, AhdYcc* __restrict cb,
                                                 AhdYcc* __restrict cr) {
    // One loop for the three planes, so that each column's samples are loaded and widened once.
    for (int c = 0; c < width; ++c) {
        y[c] = AhdYccValue<T>(0, red[c], green[c], blue[c], scale, max);
        cb[c] = AhdYccValue<T>(1, red[c], green[c], blue[c], scale, max);
        cr[c] = AhdYccValue<T>(2, red[c], green[c], blue[c], scale, max);
    }
}

// The squared chroma distance of column c to column c + d of the planes.
template <typename T>
[[gnu::always_inline]] inline AhdDistance<T> AhdChroma(const AhdYcc* cbFrom, const AhdYcc* crFrom,
                                                       const AhdYcc* cbTo, const AhdYcc* crTo, int c, int d) {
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
[[gnu::always_inline]] inline void AhdStepsRowBody(const AhdYcc* const k[3], int width,
                                                   AhdCalc<T>* __restrict luma,
                                                   AhdDistance<T>* __restrict chroma) {
    using C = AhdCalc<T>;
    const AhdYcc* __restrict y = k[0];
    for (int c = 1; c <= width - 3; ++c) {
        const auto step = static_cast<C>(static_cast<C>(y[c + 1]) - static_cast<C>(y[c]));
        luma[c] = AhdLarger<C>(step, static_cast<C>(-step));
        chroma[c] = AhdChroma<T>(k[1], k[2], k[1], k[2], c, 1);
    }
}

// The luma and chroma steps of a candidate from row r (its Y, Cb, Cr planes `upper`) to row r + 1 (`lower`),
// columns 2..width - 3: the step down of row r and the step up of row r + 1, found once for both.
template <typename T>
[[gnu::always_inline]] inline void AhdVerticalStepsRowBody(const AhdYcc* const upper[3],
                                                           const AhdYcc* const lower[3], int width,
                                                           AhdCalc<T>* __restrict luma,
                                                           AhdDistance<T>* __restrict chroma) {
    using C = AhdCalc<T>;
    const AhdYcc* __restrict yUp = upper[0];
    const AhdYcc* __restrict yDown = lower[0];
    for (int c = 2; c <= width - 3; ++c) {
        const auto step = static_cast<C>(static_cast<C>(yDown[c]) - static_cast<C>(yUp[c]));
        luma[c] = AhdLarger<C>(step, static_cast<C>(-step));
        chroma[c] = AhdChroma<T>(upper[1], upper[2], lower[1], lower[2], c, 0);
    }
}

// The limits of columns 2..width - 3 of an interior row: the luma limit, and the smaller of the chroma
// distances the two candidates have along their own direction (the vertical one's steps up and down `up`
// and `down`, the horizontal one's steps along the row `hLuma` and `hChroma`), which is the chroma limit.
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

// One candidate's homogeneity counts of columns 2..width - 3 of an interior row: 1 + the neighbours above,
// below, left and right within both limits; `up`, `down` and `along` are its steps up, down and along the
// row.
template <typename T>
[[gnu::always_inline]] inline void AhdCandidateCountsBody(AhdSteps<T> up, AhdSteps<T> down, AhdSteps<T> along,
                                                          int width, const AhdCalc<T>* __restrict luma,
                                                          const AhdDistance<T>* __restrict chromaLimit,
                                                          uint8_t* __restrict counts) {
    const AhdCalc<T>* __restrict upLuma = up.luma;
    const AhdCalc<T>* __restrict downLuma = down.luma;
    const AhdCalc<T>* __restrict alongLuma = along.luma;
    const AhdDistance<T>* __restrict upChroma = up.chroma;
    const AhdDistance<T>* __restrict downChroma = down.chroma;
    const AhdDistance<T>* __restrict alongChroma = along.chroma;
    for (int c = 2; c <= width - 3; ++c) {
        const AhdCalc<T> l = luma[c];
        const AhdDistance<T> limit = chromaLimit[c];
        const bool above = (upLuma[c] <= l) & (upChroma[c] <= limit);
        const bool below = (downLuma[c] <= l) & (downChroma[c] <= limit);
        const bool left = (alongLuma[c - 1] <= l) & (alongChroma[c - 1] <= limit);
        const bool right = (alongLuma[c] <= l) & (alongChroma[c] <= limit);
        counts[c] = static_cast<uint8_t>(1 + above + below + left + right);
    }
}

// Both candidates' homogeneity counts of columns 2..width - 3 of an interior row from their Y, Cb, Cr planes
// on it (`h`, `v`) and their steps up and down (`vertical`, as AhdCountsRowAvx2 takes them); `luma` and
// `chroma` are kAhdCountScratchRows scratch rows of `width`. The steps between neighbours along a row are
// found once and read by both columns beside them.
template <typename T>
[[gnu::always_inline]] inline void AhdCountsRowBody(const AhdYcc* const h[3], const AhdYcc* const v[3],
                                                    const AhdSteps<T> vertical[2][2], int width,
                                                    AhdCalc<T>* luma, AhdDistance<T>* chroma,
                                                    uint8_t* hCounts, uint8_t* vCounts) {
    const auto w = static_cast<size_t>(width);
    AhdCalc<T>* hLuma = luma + w;
    AhdCalc<T>* vLuma = luma + 2 * w;
    AhdDistance<T>* hChroma = chroma + w;
    AhdDistance<T>* vChroma = chroma + 2 * w;
    AhdStepsRowBody<T>(h, width, hLuma, hChroma);
    AhdStepsRowBody<T>(v, width, vLuma, vChroma);
    AhdLimitsRowBody<T>(vertical[1][0], vertical[1][1], hLuma, hChroma, width, luma, chroma);
    AhdCandidateCountsBody<T>(vertical[0][0], vertical[0][1], {hLuma, hChroma}, width, luma, chroma, hCounts);
    AhdCandidateCountsBody<T>(vertical[1][0], vertical[1][1], {vLuma, vChroma}, width, luma, chroma, vCounts);
}

// The choice of columns 2..width - 3 of an interior row from the counts of the rows r - 1 .. r + 1 of both
// candidates (zero outside the interior), as AhdChoiceOf makes it from their 3 x 3 sums; `sums` holds
// 2 x width column sums. The chosen samples, or the rounded mean of both, go to the planes `to`.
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
    for (int c = 2; c <= width - 3; ++c) {
        const int horizontal = hSum[c - 1] + hSum[c] + hSum[c + 1];
        const int vertical = vSum[c - 1] + vSum[c] + vSum[c + 1];
        // AhdChoiceOf as selects.
        const bool takeH = horizontal > vertical + kAhdBlendMargin;
        const bool takeV = vertical > horizontal + kAhdBlendMargin;
        choice[c] = static_cast<uint8_t>(takeH ? kAhdHorizontal : takeV ? kAhdVertical : kAhdBoth);
    }
#pragma GCC unroll 3
    for (int s = 0; s < 3; ++s) {
        const T* __restrict fromH = hPlanes[s];
        const T* __restrict fromV = vPlanes[s];
        T* __restrict out = to[s];
        for (int c = 2; c <= width - 3; ++c) {
            const int h = fromH[c], v = fromV[c];
            const int mean = AhdRoundedHalf(h + v);
            out[c] = static_cast<T>(choice[c] == kAhdHorizontal ? h : choice[c] == kAhdVertical ? v : mean);
        }
    }
}

}  // namespace
}  // namespace zv
