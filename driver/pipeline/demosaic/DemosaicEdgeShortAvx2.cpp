// DemosaicEdgeShortAvx2.cpp - the edge-directed demosaic's rows for 16-bit samples of at most 12 bits with
// AVX2, 16 columns at a time in 16-bit lanes (every sum and difference of such samples fits, and every
// product the guided value divides fits a float's 24 bits), the output written straight as 3-sample pixels.
// Gives the plain loop's bits.
#include <immintrin.h>

#include <cstdint>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"

ZV_TARGET_BEGIN("avx2")

#include "driver/pipeline/demosaic/DemosaicEdgeRows.h"
#include "driver/pipeline/demosaic/InterleaveBlocks.h"

namespace zv {
namespace {

constexpr int kLanes = 16;

// 16 samples as 16-bit lanes, and back.
[[gnu::always_inline]] inline __m256i Load16(const uint16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
[[gnu::always_inline]] inline void Store16(uint16_t* p, __m256i samples) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), samples);
}

// 16 pixels from 16 samples of each plane.
[[gnu::always_inline]] inline void StorePixels(const InterleaveShuffles<2>& s, __m256i first, __m256i mid,
                                               __m256i last, uint16_t* out) {
    StoreInterleaved(s, _mm256_castsi256_si128(first), _mm256_castsi256_si128(mid),
                     _mm256_castsi256_si128(last), out);
    StoreInterleaved(s, _mm256_extracti128_si256(first, 1), _mm256_extracti128_si256(mid, 1),
                     _mm256_extracti128_si256(last, 1), out + 3 * kLanes / 2);
}

[[gnu::always_inline]] inline __m256i AbsDiff(__m256i a, __m256i b) {
    return _mm256_abs_epi16(_mm256_sub_epi16(a, b));
}

[[gnu::always_inline]] inline __m256i Twice(__m256i v) {
    return _mm256_add_epi16(v, v);
}

// 3a + b + c - d.
[[gnu::always_inline]] inline __m256i Weighted(__m256i a, __m256i b, __m256i c, __m256i d) {
    return _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(Twice(a), a), _mm256_add_epi16(b, c)), d);
}

// v / 4 truncated toward zero (negative v first raised by 3), as the plain loop's integer division.
[[gnu::always_inline]] inline __m256i Quarter(__m256i v) {
    return _mm256_srai_epi16(
        _mm256_add_epi16(v, _mm256_and_si256(_mm256_srai_epi16(v, 15), _mm256_set1_epi16(3))), 2);
}

[[gnu::always_inline]] inline __m256i Limit(__m256i v, __m256i max) {
    return _mm256_max_epi16(_mm256_setzero_si256(), _mm256_min_epi16(v, max));
}

// Picks a where the mask is set, else b.
[[gnu::always_inline]] inline __m256i Pick(__m256i mask, __m256i a, __m256i b) {
    return _mm256_blendv_epi8(b, a, mask);
}

// trunc(product / divisor) on 32-bit lanes, in float: exact, as products below 2^24 are exact in float and
// their quotients by divisors below 2^12 are never within float's error of the next integer.
[[gnu::always_inline]] inline __m256i Divide(__m256i product, __m256i divisor) {
    return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(product), _mm256_cvtepi32_ps(divisor)));
}

// trunc(rise x diff / span) per lane: the 32-bit products and spans come in the lane order unpack gives, and
// the pack puts them back.
[[gnu::always_inline]] inline __m256i Quotient(__m256i rise, __m256i diff, __m256i span) {
    const __m256i low = _mm256_mullo_epi16(rise, diff);
    const __m256i high = _mm256_mulhi_epi16(rise, diff);
    const __m256i spanSign = _mm256_srai_epi16(span, 15);
    return _mm256_packs_epi32(
        Divide(_mm256_unpacklo_epi16(low, high), _mm256_unpacklo_epi16(span, spanSign)),
        Divide(_mm256_unpackhi_epi16(low, high), _mm256_unpackhi_epi16(span, spanSign)));
}

// EdgeGuidedLane on 16 lanes.
[[gnu::always_inline]] inline __m256i Guided(__m256i a, __m256i gA, __m256i gB, __m256i pA, __m256i pB,
                                             __m256i max) {
    const __m256i up = _mm256_and_si256(_mm256_cmpgt_epi16(a, gA), _mm256_cmpgt_epi16(gB, a));
    const __m256i down = _mm256_and_si256(_mm256_cmpgt_epi16(a, gB), _mm256_cmpgt_epi16(gA, a));
    const __m256i monotonic = _mm256_or_si256(up, down);
    const __m256i rise = _mm256_and_si256(monotonic, _mm256_sub_epi16(a, gA));
    const __m256i span = Pick(monotonic, _mm256_sub_epi16(gB, gA), _mm256_set1_epi16(1));
    const __m256i linear = _mm256_add_epi16(pA, Quotient(rise, _mm256_sub_epi16(pB, pA), span));
    const __m256i d = Quarter(_mm256_sub_epi16(_mm256_sub_epi16(Twice(a), gA), gB));
    const __m256i mean = _mm256_add_epi16(d, _mm256_srli_epi16(_mm256_add_epi16(pA, pB), 1));
    return Limit(Pick(monotonic, linear, mean), max);
}

}  // namespace

namespace {

void GreenRow(const uint16_t* const raw[5], int width, int max, uint16_t* green) {
    const uint16_t* up2 = raw[0];
    const uint16_t* up = raw[1];
    const uint16_t* row = raw[2];
    const uint16_t* down = raw[3];
    const uint16_t* down2 = raw[4];
    const __m256i limit = _mm256_set1_epi16(static_cast<int16_t>(max));
    int c = 2;
    for (; c + kLanes - 1 <= width - 3; c += kLanes) {
        const __m256i own = Load16(row + c);
        const __m256i n1 = Load16(up + c), n2 = Load16(up2 + c);
        const __m256i s1 = Load16(down + c), s2 = Load16(down2 + c);
        const __m256i w1 = Load16(row + c - 1), w2 = Load16(row + c - 2);
        const __m256i e1 = Load16(row + c + 1), e2 = Load16(row + c + 2);
        const __m256i vertical = AbsDiff(s1, n1);
        const __m256i horizontal = AbsDiff(e1, w1);
        const __m256i north = _mm256_add_epi16(Twice(AbsDiff(n2, own)), vertical);
        const __m256i east = _mm256_add_epi16(horizontal, Twice(AbsDiff(own, e2)));
        const __m256i west = _mm256_add_epi16(horizontal, Twice(AbsDiff(own, w2)));
        const __m256i south = _mm256_add_epi16(Twice(AbsDiff(own, s2)), vertical);
        // The first smallest in the order north, east, west, south.
        const __m256i notNorth =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpgt_epi16(north, east), _mm256_cmpgt_epi16(north, west)),
                            _mm256_cmpgt_epi16(north, south));
        const __m256i notEast =
            _mm256_or_si256(_mm256_cmpgt_epi16(east, west), _mm256_cmpgt_epi16(east, south));
        __m256i sum =
            Pick(_mm256_cmpgt_epi16(west, south), Weighted(s1, n1, own, s2), Weighted(w1, e1, own, w2));
        sum = Pick(notEast, sum, Weighted(e1, w1, own, e2));
        sum = Pick(notNorth, sum, Weighted(n1, own, s1, n2));
        Store16(green + c, Limit(Quarter(sum), limit));
    }
    EdgeGreenRowBody(raw, c, width, max, green);
}

// Columns 2..width - 3 of a row's output as 3-sample pixels at `out` (column 2) in the order own, green,
// other or other, green, own. The columns past the last whole vector go through the plain loop's body, into
// the planes.
void OutputRow(const uint16_t* const raw[5], const uint16_t* const green[3], int width, int max,
               int greenParity, bool ownFirst, uint16_t* const planes[3], uint16_t* out) {
    const uint16_t* up2 = raw[0];
    const uint16_t* up = raw[1];
    const uint16_t* row = raw[2];
    const uint16_t* down = raw[3];
    const uint16_t* down2 = raw[4];
    const uint16_t* gUp = green[0];
    const uint16_t* gRow = green[1];
    const uint16_t* gDown = green[2];
    const __m256i limit = _mm256_set1_epi16(static_cast<int16_t>(max));
    const InterleaveShuffles<2> shuffles;
    // Columns start at 2 and step by 16, so lane i has the parity of i.
    const __m256i greenSite = _mm256_cmpeq_epi16(
        _mm256_and_si256(_mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                         _mm256_set1_epi16(1)),
        _mm256_set1_epi16(static_cast<int16_t>(greenParity)));
    int c = 2;
    for (; c + kLanes - 1 <= width - 3; c += kLanes) {
        const __m256i sample = Load16(row + c);
        const __m256i g = Load16(gRow + c);
        const __m256i gUpLeft = Load16(gUp + c - 1), gUpHere = Load16(gUp + c),
                      gUpRight = Load16(gUp + c + 1);
        const __m256i gDownLeft = Load16(gDown + c - 1), gDownHere = Load16(gDown + c),
                      gDownRight = Load16(gDown + c + 1);
        const __m256i upLeft = Load16(up + c - 1), upHere = Load16(up + c), upRight = Load16(up + c + 1);
        const __m256i downLeft = Load16(down + c - 1), downHere = Load16(down + c),
                      downRight = Load16(down + c + 1);
        const __m256i across = Guided(sample, Load16(gRow + c - 1), Load16(gRow + c + 1), Load16(row + c - 1),
                                      Load16(row + c + 1), limit);
        const __m256i anti =
            _mm256_add_epi16(_mm256_add_epi16(_mm256_add_epi16(AbsDiff(sample, Load16(down2 + c - 2)),
                                                               AbsDiff(Load16(up2 + c + 2), sample)),
                                              AbsDiff(downLeft, upRight)),
                             _mm256_add_epi16(AbsDiff(gUpRight, g), AbsDiff(gDownLeft, g)));
        const __m256i diag =
            _mm256_add_epi16(_mm256_add_epi16(_mm256_add_epi16(AbsDiff(sample, Load16(down2 + c + 2)),
                                                               AbsDiff(Load16(up2 + c - 2), sample)),
                                              AbsDiff(upLeft, downRight)),
                             _mm256_add_epi16(AbsDiff(gDownRight, g), AbsDiff(gUpLeft, g)));
        const __m256i alongDiag = _mm256_cmpgt_epi16(anti, diag);
        const __m256i a = Pick(greenSite, sample, g);
        const __m256i gA = Pick(greenSite, gUpHere, Pick(alongDiag, gUpLeft, gUpRight));
        const __m256i gB = Pick(greenSite, gDownHere, Pick(alongDiag, gDownRight, gDownLeft));
        const __m256i pA = Pick(greenSite, upHere, Pick(alongDiag, upLeft, upRight));
        const __m256i pB = Pick(greenSite, downHere, Pick(alongDiag, downRight, downLeft));
        const __m256i own = Pick(greenSite, across, sample);
        const __m256i mid = Pick(greenSite, sample, g);
        const __m256i other = Guided(a, gA, gB, pA, pB, limit);
        StorePixels(shuffles, ownFirst ? own : other, mid, ownFirst ? other : own, out + 3 * (c - 2));
    }
    if (c > width - 3) return;
    EdgeOutputRowBody(raw, green, c, width, max, greenParity, planes[0], planes[1], planes[2]);
    const uint16_t* first = ownFirst ? planes[0] : planes[2];
    const uint16_t* last = ownFirst ? planes[2] : planes[0];
    for (; c <= width - 3; ++c) {
        uint16_t* px = out + 3 * (c - 2);
        px[0] = first[c];
        px[1] = planes[1][c];
        px[2] = last[c];
    }
}

}  // namespace

void EdgeShortPixelRowAvx2(const uint16_t* const raw[5], const uint16_t* const green[3], int width, int max,
                           int greenParity, bool ownFirst, uint16_t* const planes[3], uint16_t* out) {
    OutputRow(raw, green, width, max, greenParity, ownFirst, planes, out);
}

void EdgeShortGreenRowAvx2(const uint16_t* const raw[5], int width, int max, uint16_t* green) {
    GreenRow(raw, width, max, green);
}

bool SamplesBelow12BitsAvx2(const uint16_t* row, int width) {
    __m256i any = _mm256_setzero_si256();
    int c = 0;
    for (; c + kLanes <= width; c += kLanes)
        any = _mm256_or_si256(any, Load16(row + c));
    int rest = 0;
    for (; c < width; ++c)
        rest |= row[c];
    const __m256i high = _mm256_set1_epi16(static_cast<int16_t>(-kEdgeShortSampleLimit));
    return _mm256_testz_si256(any, high) && (rest & -kEdgeShortSampleLimit) == 0;
}

}  // namespace zv

ZV_TARGET_END
