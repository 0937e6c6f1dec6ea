// DemosaicEdgeAvx2.cpp - the edge-directed demosaic's row loops for 16-bit samples with AVX2: the green
// estimates as the compiler vectorizes DemosaicEdgeRows.h, the output values with intrinsics, 8 columns at a
// time in 32-bit lanes. Gives the plain loop's bits.
#include <immintrin.h>

#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"

// Turns raw rows into output one row at a time, in two steps: a green row is estimated from five
// raw rows, then three finished green rows (above, at and below) steer the output row. The output
// step therefore needs all three green rows filled first. It works through whole groups of eight
// columns, computing both kinds of site in every lane and selecting by parity, then passes the
// columns left over to the plain row body. Nothing is kept between calls.
ZV_TARGET_BEGIN("avx2")
ZV_VECTORIZE_BEGIN

#include "driver/pipeline/demosaic/DemosaicEdgeRows.h"

namespace zv {
namespace {

constexpr int kLanes = 8;

// 8 samples as 32-bit lanes, and back (values already within the sample's range).
[[gnu::always_inline]] inline __m256i Load8(const uint16_t* p) {
    // Zero extension keeps samples up to 65535 non-negative, so the signed 32-bit compares and
    // differences below hold.
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}
__m128i Narrow16(__m256i v) {
    // Packing the two 128-bit halves keeps column order; a 256-bit pack would interleave its
    // lanes.
    return _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
}
void Store8(uint16_t* p, __m256i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), Narrow16(v));
}

// trunc(rise x diff / span) per lane, in double (see DemosaicEdgeRows.h for why that gives the integer
// quotient).
[[gnu::always_inline]] inline __m256i Quotient(__m256i rise, __m256i diff, __m256i span) {
    // A product of two 16-bit differences can overflow 32 bits but is exact in double, which holds
    // four lanes per vector, hence the halves. Conversion truncates towards zero: 3 x -5 / 4 gives
    // -3.
    const auto half = [](__m128i r, __m128i d, __m128i s) {
        const __m256d product = _mm256_mul_pd(_mm256_cvtepi32_pd(r), _mm256_cvtepi32_pd(d));
        return _mm256_cvttpd_epi32(_mm256_div_pd(product, _mm256_cvtepi32_pd(s)));
    };
    const __m128i low =
        half(_mm256_castsi256_si128(rise), _mm256_castsi256_si128(diff), _mm256_castsi256_si128(span));
    const __m128i high = half(_mm256_extracti128_si256(rise, 1), _mm256_extracti128_si256(diff, 1),
                              _mm256_extracti128_si256(span, 1));
    return _mm256_set_m128i(high, low);
}

// EdgeGuidedLane on 8 lanes.
[[gnu::always_inline]] inline __m256i Guided(__m256i a, __m256i gA, __m256i gB, __m256i pA, __m256i pB,
                                             __m256i max) {
    // Both compares are strict, so a lane counts as monotonic only when a lies between two
    // different greens, and gB - gA is then nonzero.
    const __m256i up = _mm256_and_si256(_mm256_cmpgt_epi32(a, gA), _mm256_cmpgt_epi32(gB, a));
    const __m256i down = _mm256_and_si256(_mm256_cmpgt_epi32(a, gB), _mm256_cmpgt_epi32(gA, a));
    const __m256i monotonic = _mm256_or_si256(up, down);
    // Other lanes get rise 0 and span 1, which avoids dividing by zero; their linear result is
    // dropped by the blend below.
    const __m256i rise = _mm256_and_si256(monotonic, _mm256_sub_epi32(a, gA));
    const __m256i span = _mm256_blendv_epi8(_mm256_set1_epi32(1), _mm256_sub_epi32(gB, gA), monotonic);
    // With a = 12, gA = 10, gB = 20, pA = 100 and pB = 50, this is 100 + 2 x -50 / 10 = 90.
    const __m256i linear = _mm256_add_epi32(pA, Quotient(rise, _mm256_sub_epi32(pB, pA), span));
    __m256i d = _mm256_sub_epi32(_mm256_sub_epi32(_mm256_add_epi32(a, a), gA), gB);
    // An arithmetic shift rounds down, so negative values first gain 3 to truncate like integer
    // division: -5 becomes -2 and then -1, not -2.
    d = _mm256_srai_epi32(
        _mm256_add_epi32(d, _mm256_and_si256(_mm256_srai_epi32(d, 31), _mm256_set1_epi32(3))), 2);
    const __m256i mean = _mm256_add_epi32(d, _mm256_srli_epi32(_mm256_add_epi32(pA, pB), 1));
    const __m256i v = _mm256_blendv_epi8(mean, linear, monotonic);
    return _mm256_max_epi32(_mm256_setzero_si256(), _mm256_min_epi32(v, max));
}

[[gnu::always_inline]] inline __m256i AbsDiff(__m256i a, __m256i b) {
    return _mm256_abs_epi32(_mm256_sub_epi32(a, b));
}

// Picks a where the mask is set, else b.
[[gnu::always_inline]] inline __m256i Pick8(__m256i mask, __m256i a, __m256i b) {
    return _mm256_blendv_epi8(b, a, mask);
}

// At green sites own is interpolated along the row, mid is the sample and other comes from the
// rows above and below; elsewhere own is the sample, mid the green estimate and other comes from a
// diagonal.
void OutputRow(const uint16_t* const raw[5], const uint16_t* const green[3], int width, int max,
               int greenParity, uint16_t* own, uint16_t* mid, uint16_t* other) {
    const uint16_t* up2 = raw[0];
    const uint16_t* up = raw[1];
    const uint16_t* row = raw[2];
    const uint16_t* down = raw[3];
    const uint16_t* down2 = raw[4];
    const uint16_t* gUp = green[0];
    const uint16_t* gRow = green[1];
    const uint16_t* gDown = green[2];
    const __m256i limit = _mm256_set1_epi32(max);
    // Columns start at 2 and step by 8, so lane i has the parity of i.
    const __m256i greenSite =
        _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(1)),
                           _mm256_set1_epi32(greenParity));
    int c = 2;
    // The last lane, c + 7, reads up to two columns further, so it must stop at width - 3. Width
    // 20 runs c = 2 and 10; width 19 runs only c = 2 and leaves columns from 10 on.
    for (; c + kLanes - 1 <= width - 3; c += kLanes) {
        const __m256i sample = Load8(row + c);
        const __m256i g = Load8(gRow + c);
        const __m256i gUpLeft = Load8(gUp + c - 1), gUpHere = Load8(gUp + c), gUpRight = Load8(gUp + c + 1);
        const __m256i gDownLeft = Load8(gDown + c - 1), gDownHere = Load8(gDown + c),
                      gDownRight = Load8(gDown + c + 1);
        const __m256i upLeft = Load8(up + c - 1), upHere = Load8(up + c), upRight = Load8(up + c + 1);
        const __m256i downLeft = Load8(down + c - 1), downHere = Load8(down + c),
                      downRight = Load8(down + c + 1);
        const __m256i across = Guided(sample, Load8(gRow + c - 1), Load8(gRow + c + 1), Load8(row + c - 1),
                                      Load8(row + c + 1), limit);
        const __m256i anti = _mm256_add_epi32(
            _mm256_add_epi32(
                _mm256_add_epi32(AbsDiff(sample, Load8(down2 + c - 2)), AbsDiff(Load8(up2 + c + 2), sample)),
                AbsDiff(downLeft, upRight)),
            _mm256_add_epi32(AbsDiff(gUpRight, g), AbsDiff(gDownLeft, g)));
        const __m256i diag = _mm256_add_epi32(
            _mm256_add_epi32(
                _mm256_add_epi32(AbsDiff(sample, Load8(down2 + c + 2)), AbsDiff(Load8(up2 + c - 2), sample)),
                AbsDiff(upLeft, downRight)),
            _mm256_add_epi32(AbsDiff(gDownRight, g), AbsDiff(gUpLeft, g)));
        // A tie keeps the up-right to down-left pair, as the compare is strict.
        const __m256i alongDiag = _mm256_cmpgt_epi32(anti, diag);
        // Choosing the inputs per lane lets one Guided call serve both kinds of site.
        const __m256i a = Pick8(greenSite, sample, g);
        const __m256i gA = Pick8(greenSite, gUpHere, Pick8(alongDiag, gUpLeft, gUpRight));
        const __m256i gB = Pick8(greenSite, gDownHere, Pick8(alongDiag, gDownRight, gDownLeft));
        const __m256i pA = Pick8(greenSite, upHere, Pick8(alongDiag, upLeft, upRight));
        const __m256i pB = Pick8(greenSite, downHere, Pick8(alongDiag, downRight, downLeft));
        Store8(own + c, Pick8(greenSite, across, sample));
        Store8(mid + c, Pick8(greenSite, sample, g));
        Store8(other + c, Guided(a, gA, gB, pA, pB, limit));
    }
    // Continues at the first column not yet written; below width 12 that is column 2, so this does
    // the whole row.
    EdgeOutputRowBody(raw, green, c, width, max, greenParity, own, mid, other);
}

}  // namespace

void EdgeGreenRowAvx2(const uint16_t* const raw[5], int width, int max, uint16_t* green) {
    EdgeGreenRowBody(raw, 2, width, max, green);
}

void EdgeOutputRowAvx2(const uint16_t* const raw[5], const uint16_t* const green[3], int width, int max,
                       int greenParity, uint16_t* own, uint16_t* mid, uint16_t* other) {
    OutputRow(raw, green, width, max, greenParity, own, mid, other);
}

}  // namespace zv

ZV_VECTORIZE_END
ZV_TARGET_END
