// BilinearLineAvx2.cpp - the AVX2 bilinear interior of 16-bit samples finished straight into 8-bit pixels
// through the colour matrix and a tone line, sixteen pixels of a frame row at a time (pixels 0-7 in the low
// 128-bit lane, 8-15 in the high one). Gives MatrixLineAvx2's bits on the bilinear rows' pixels.
#include <immintrin.h>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"

ZV_TARGET_BEGIN("avx2")

#include "driver/pipeline/demosaic/BilinearOpsAvx2.h"
#include "driver/pipeline/demosaic/DemosaicSimdBody.h"

namespace zv {
namespace {

using V = __m256i;
using Ops = BilinearOpsAvx2;

// Byte shuffles of the two packed vectors, which hold positions 0 and 1 of a lane's eight pixels (bytes 0-7,
// 8-15) and position 2 twice, into a lane's first 16 output bytes and its last 8: output byte b of a lane is
// position b % 3 of pixel b / 3.
struct LineRowShuffles {
    V head[2];  // from the first vector, from the second
    V tail[2];
    LineRowShuffles() {
        for (int part = 0; part < 2; ++part) {
            alignas(16) int8_t fromFirst[16], fromThird[16];
            for (int i = 0; i < 16; ++i) {
                const int b = 16 * part + i;
                const int pixel = b / 3, position = b % 3;
                const bool inLane = b < 24;
                fromFirst[i] = inLane && position < 2 ? static_cast<int8_t>(8 * position + pixel) : -128;
                fromThird[i] = inLane && position == 2 ? static_cast<int8_t>(pixel) : -128;
            }
            (part == 0 ? head : tail)[0] = Ops::Broadcast16(fromFirst);
            (part == 0 ? head : tail)[1] = Ops::Broadcast16(fromThird);
        }
    }
};

// The colour planes never leave the registers: each output sample's sum is two multiply-adds, one on
// (red, green) pairs of its pixel and one on (blue, 0) pairs, against its colour's coefficients, summed in
// the order MatrixLineAvx2 sums them (which wraps the same in 32 bits), then put through the line.
struct LineRowConsts {
    V pair[3];   // per output position: the (red, green) coefficients of its colour
    V third[3];  // (blue, 0)
    V low, high, slope, offset, top;
    V over;  // the bits above the largest sample
    const LineRowShuffles& shuffles;

    LineRowConsts(const MatrixLineSetup& s, const LineRowShuffles& byteShuffles)
        : low(_mm256_set1_epi32(static_cast<int32_t>(s.line.low))),
          high(_mm256_set1_epi32(static_cast<int32_t>(s.line.high))),
          slope(_mm256_set1_epi32(static_cast<int32_t>(s.line.slope))),
          offset(_mm256_set1_epi32(static_cast<int32_t>(s.line.offset))),
          top(_mm256_set1_epi32(static_cast<int32_t>(s.line.top))),
          over(_mm256_set1_epi16(static_cast<int16_t>(~s.max))),
          shuffles(byteShuffles) {
        // Output sample position p holds colour column[p] (0 red, 1 green, 2 blue).
        const int column[3] = {s.bgr ? 2 : 0, 1, s.bgr ? 0 : 2};
        for (int p = 0; p < 3; ++p) {
            const int16_t* c = s.k.c + 3 * column[p];
            const auto red = static_cast<uint16_t>(c[0]), green = static_cast<uint16_t>(c[1]);
            pair[p] = _mm256_set1_epi32(static_cast<int32_t>(uint32_t{green} << 16 | red));
            third[p] = _mm256_set1_epi32(static_cast<uint16_t>(c[2]));
        }
    }
};

// Eight results of one output position from four pixels' pairs in each lane: the sum >> 14 limited to the
// line's low end and, where the steps need it, to its high end, then through the line.
template <bool LimitHigh, bool LimitTop>
[[gnu::always_inline]] inline V LineOf(const LineRowConsts& c, V pairs, V thirds, int p) {
    const V sum =
        _mm256_add_epi32(_mm256_madd_epi16(pairs, c.pair[p]), _mm256_madd_epi16(thirds, c.third[p]));
    V at = _mm256_max_epi32(_mm256_srai_epi32(sum, 14), c.low);
    if constexpr (LimitHigh) at = _mm256_min_epi32(at, c.high);
    const V value =
        _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(at, c.slope), c.offset), ToneLine::kShift);
    if constexpr (LimitTop) return _mm256_min_epi32(value, c.top);
    return value;
}

// The six candidates of BilinearCandidates for one vector of consecutive columns, from raw samples below
// kBilinearCellsTo8Limit: every sum of four fits a 16-bit lane, so each mean is a sum and a shift.
[[gnu::always_inline]] inline void SmallCandidates(V upLeft, V upRight, V own, V left, V right, V above,
                                                   V below, V downLeft, V downRight, V out[kCandidates]) {
    const V across = _mm256_add_epi16(left, right), along = _mm256_add_epi16(above, below);
    const V diagonal =
        _mm256_add_epi16(_mm256_add_epi16(upLeft, upRight), _mm256_add_epi16(downLeft, downRight));
    out[kOwn] = own;
    out[kAcross] = _mm256_srli_epi16(across, 1);
    out[kAlong] = _mm256_srli_epi16(along, 1);
    out[kCross] = _mm256_srli_epi16(_mm256_add_epi16(across, along), 2);
    out[kDiagonal] = _mm256_srli_epi16(diagonal, 2);
    out[kGreenPair] = _mm256_srli_epi16(_mm256_add_epi16(own, upLeft), 1);
}

// The eight cells from cell `cell` of the row; false, writing nothing, when a raw sample they read is above
// the largest (the 16-bit rows and the plain finish take those).
template <int Even, int Odd, bool LimitHigh, bool LimitTop>
[[gnu::always_inline]] inline bool LineCells(const uint16_t* up, const uint16_t* row, const uint16_t* down,
                                             uint8_t* out, int cell, const LineRowConsts& c) {
    using L = Ops::Lanes<uint16_t>;
    const int column = 2 + 2 * cell;
    const V upLeft = Ops::Load(up + column - 1), upRight = Ops::Load(up + column + 1);
    const V left = Ops::Load(row + column - 1), right = Ops::Load(row + column + 1);
    const V downLeft = Ops::Load(down + column - 1), downRight = Ops::Load(down + column + 1);
    // Those six hold every sample the others do.
    const V read =
        _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(upLeft, upRight), _mm256_or_si256(left, right)),
                        _mm256_or_si256(downLeft, downRight));
    if (!_mm256_testz_si256(read, c.over)) return false;
    V cand[kCandidates];
    SmallCandidates(upLeft, upRight, Ops::Load(row + column), left, right, Ops::Load(up + column),
                    Ops::Load(down + column), downLeft, downRight, cand);
    const V red = L::OddFrom(cand[kBilinearSources[Even][0]], cand[kBilinearSources[Odd][0]]);
    const V green = L::OddFrom(cand[kBilinearSources[Even][1]], cand[kBilinearSources[Odd][1]]);
    const V blue = L::OddFrom(cand[kBilinearSources[Even][2]], cand[kBilinearSources[Odd][2]]);
    // Pixels 0-3 of each lane, then 4-7.
    const V zero = _mm256_setzero_si256();
    const V pairs[2] = {_mm256_unpacklo_epi16(red, green), _mm256_unpackhi_epi16(red, green)};
    const V thirds[2] = {_mm256_unpacklo_epi16(blue, zero), _mm256_unpackhi_epi16(blue, zero)};
    V position[3];
#pragma GCC unroll 3
    for (int p = 0; p < 3; ++p)
        position[p] = _mm256_packus_epi32(LineOf<LimitHigh, LimitTop>(c, pairs[0], thirds[0], p),
                                          LineOf<LimitHigh, LimitTop>(c, pairs[1], thirds[1], p));
    const V first = _mm256_packus_epi16(position[0], position[1]);
    const V third = _mm256_packus_epi16(position[2], position[2]);
    const LineRowShuffles& s = c.shuffles;
    const V head = _mm256_or_si256(Ops::Shuffle8(first, s.head[0]), Ops::Shuffle8(third, s.head[1]));
    const V tail = _mm256_or_si256(Ops::Shuffle8(first, s.tail[0]), Ops::Shuffle8(third, s.tail[1]));
    uint8_t* to = out + 3 * 2 * cell;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(head));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 16), _mm256_castsi256_si128(tail));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 24), _mm256_extracti128_si256(head, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 40), _mm256_extracti128_si256(tail, 1));
    return true;
}

template <int Even, int Odd, bool LimitHigh, bool LimitTop>
int LineRow(const uint16_t* up, const uint16_t* row, const uint16_t* down, uint8_t* out, int cellColumns,
            const LineRowConsts& c) {
    constexpr int step = Ops::kBytes / sizeof(uint16_t) / 2;
    const int whole = cellColumns / step * step;
    for (int cell = 0; cell < whole; cell += step)
        if (!LineCells<Even, Odd, LimitHigh, LimitTop>(up, row, down, out, cell, c)) return cell;
    // The row's last cells as the eight that end it, over some already written (with the same bytes).
    if (whole > 0 && whole < cellColumns &&
        LineCells<Even, Odd, LimitHigh, LimitTop>(up, row, down, out, cellColumns - step, c))
        return cellColumns;
    return whole;
}

template <int Even, int Odd>
int LineRowOfSites(const uint16_t* up, const uint16_t* row, const uint16_t* down, uint8_t* out,
                   int cellColumns, const LineRowConsts& c, LineSteps steps) {
    if (steps.limitHigh && steps.limitTop)
        return LineRow<Even, Odd, true, true>(up, row, down, out, cellColumns, c);
    if (steps.limitHigh) return LineRow<Even, Odd, true, false>(up, row, down, out, cellColumns, c);
    if (steps.limitTop) return LineRow<Even, Odd, false, true>(up, row, down, out, cellColumns, c);
    return LineRow<Even, Odd, false, false>(up, row, down, out, cellColumns, c);
}

}  // namespace

int BilinearLineRowAvx2(const uint16_t* up, const uint16_t* row, const uint16_t* down, uint8_t* out,
                        int cellColumns, int evenSite, const MatrixLineSetup& setup) {
    static const LineRowShuffles shuffles;
    const LineRowConsts c(setup, shuffles);
    // A row alternates red with green-in-red-row, or blue with green-in-blue-row.
    switch (evenSite) {
        case 0:
            return LineRowOfSites<0, 2>(up, row, down, out, cellColumns, c, setup.steps);
        case 2:
            return LineRowOfSites<2, 0>(up, row, down, out, cellColumns, c, setup.steps);
        case 1:
            return LineRowOfSites<1, 3>(up, row, down, out, cellColumns, c, setup.steps);
        default:
            return LineRowOfSites<3, 1>(up, row, down, out, cellColumns, c, setup.steps);
    }
}

}  // namespace zv

ZV_TARGET_END
