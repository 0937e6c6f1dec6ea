// DemosaicEdgeByteAvx2.cpp - the edge-directed demosaic's rows for 8-bit samples with AVX2, 32 columns at a
// time: each 32-byte load splits into its even and its odd columns as 16-bit lanes, so green sites and red or
// blue sites each run only their own formula and green is estimated at red and blue sites only. Gives the
// plain loop's bits.
#include <immintrin.h>

#include <cstdint>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"

ZV_TARGET_BEGIN("avx2")

#include "driver/pipeline/demosaic/DemosaicEdgeRows.h"
#include "driver/pipeline/demosaic/InterleaveBlocks.h"

namespace zv {
namespace {

constexpr int kRun = 32;  // columns per step: one 32-byte load of each row
// A step reads two columns either side of its run, so whole steps need rows this wide.
constexpr int kMinVectorWidth = kRun + 4;

// Columns at + O, at + O + 2, ..., at + O + 30 as 16-bit lanes (`at` at an even column).
template <int O>
[[gnu::always_inline]] inline __m256i Columns(const uint8_t* at) {
    if constexpr ((O & 1) == 0) {
        return _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + O)),
                                _mm256_set1_epi16(0xFF));
    } else {
        return _mm256_srli_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + O - 1)), 8);
    }
}

// 32 samples in column order from the lanes of the even and of the odd columns.
[[gnu::always_inline]] inline __m256i Join(__m256i even, __m256i odd) {
    return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
}

[[gnu::always_inline]] inline __m256i AbsDiff(__m256i a, __m256i b) {
    return _mm256_abs_epi16(_mm256_sub_epi16(a, b));
}

[[gnu::always_inline]] inline __m256i Twice(__m256i v) {
    return _mm256_add_epi16(v, v);
}

// v / 4 truncated toward zero, as the plain loop's integer division: the quarter of |v| with v's sign.
[[gnu::always_inline]] inline __m256i Quarter(__m256i v) {
    return _mm256_sign_epi16(_mm256_srli_epi16(_mm256_abs_epi16(v), 2), v);
}

[[gnu::always_inline]] inline __m256i Limit(__m256i v, __m256i max) {
    return _mm256_max_epi16(_mm256_setzero_si256(), _mm256_min_epi16(v, max));
}

// Picks a where the mask is set, else b.
[[gnu::always_inline]] inline __m256i Pick(__m256i mask, __m256i a, __m256i b) {
    return _mm256_blendv_epi8(b, a, mask);
}

// floor(n / d) per 16-bit lane for n below 2^16 and d of 1 to 255, in float on the even and the odd lanes:
// n and d are exact in float, and a quotient that is not an integer is at least 1/255 from one, far beyond
// float's error, so the truncation gives the integer quotient.
[[gnu::always_inline]] inline __m256i DivideLanes(__m256i n, __m256i d) {
    const __m256i low = _mm256_set1_epi32(0xFFFF);
    const auto divide = [](__m256i a, __m256i b) {
        return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(a), _mm256_cvtepi32_ps(b)));
    };
    const __m256i even = divide(_mm256_and_si256(n, low), _mm256_and_si256(d, low));
    const __m256i odd = divide(_mm256_srli_epi32(n, 16), _mm256_srli_epi32(d, 16));
    return _mm256_blend_epi16(even, _mm256_slli_epi32(odd, 16), 0xAA);
}

// EdgeGuidedLane on 16 lanes. a lies strictly between gA and gB when it is above the smaller and below the
// larger; then a - gA and gB - gA share their sign, so the truncated quotient is floor(|a - gA| x |pB - pA| /
// (larger - smaller)) with the sign of pB - pA, and the product is below 2^16.
[[gnu::always_inline]] inline __m256i Guided(__m256i a, __m256i gA, __m256i gB, __m256i pA, __m256i pB,
                                             __m256i max) {
    const __m256i low = _mm256_min_epi16(gA, gB);
    const __m256i high = _mm256_max_epi16(gA, gB);
    const __m256i monotonic = _mm256_and_si256(_mm256_cmpgt_epi16(a, low), _mm256_cmpgt_epi16(high, a));
    const __m256i diff = _mm256_sub_epi16(pB, pA);
    const __m256i product = _mm256_mullo_epi16(AbsDiff(a, gA), _mm256_abs_epi16(diff));
    // Lanes outside the monotonic case are dropped below; their divisor only has to be nonzero.
    const __m256i span = _mm256_max_epi16(_mm256_sub_epi16(high, low), _mm256_set1_epi16(1));
    const __m256i linear = _mm256_add_epi16(pA, _mm256_sign_epi16(DivideLanes(product, span), diff));
    const __m256i d = Quarter(_mm256_sub_epi16(Twice(a), _mm256_add_epi16(low, high)));
    const __m256i mean = _mm256_add_epi16(d, _mm256_srli_epi16(_mm256_add_epi16(pA, pB), 1));
    return Limit(Pick(monotonic, linear, mean), max);
}

// Steps of kRun columns from column 2, the last one moved back (to an even column) so that it ends at width -
// 3 or, in a row of odd width, one column before; it repeats a few columns with the same values. Returns the
// column after the last step's.
template <typename Step>
[[gnu::always_inline]] inline int EachRun(int width, Step step) {
    const int last = (width - 3 - (kRun - 1)) & ~1;
    for (int c = 2; c < last; c += kRun)
        step(c);
    step(last);
    return last + kRun;
}

// Green estimates at the row's red or blue columns (those of parity `Colour`); the green columns get 0.
template <int Colour>
void GreenRow(const uint8_t* const raw[5], int width, int max, uint8_t* green) {
    const __m256i limit = _mm256_set1_epi16(static_cast<int16_t>(max));
    const int rest = EachRun(
        width, [&](int c) __attribute__((always_inline)) {
            const uint8_t* row = raw[2] + c;
            const __m256i own = Columns<Colour>(row);
            const __m256i n1 = Columns<Colour>(raw[1] + c), n2 = Columns<Colour>(raw[0] + c);
            const __m256i s1 = Columns<Colour>(raw[3] + c), s2 = Columns<Colour>(raw[4] + c);
            const __m256i w1 = Columns<Colour - 1>(row), w2 = Columns<Colour - 2>(row);
            const __m256i e1 = Columns<Colour + 1>(row), e2 = Columns<Colour + 2>(row);
            const __m256i across = AbsDiff(s1, n1);
            const __m256i along = AbsDiff(e1, w1);
            const __m256i north = _mm256_add_epi16(Twice(AbsDiff(n2, own)), across);
            const __m256i east = _mm256_add_epi16(along, Twice(AbsDiff(own, e2)));
            const __m256i west = _mm256_add_epi16(along, Twice(AbsDiff(own, w2)));
            const __m256i south = _mm256_add_epi16(Twice(AbsDiff(own, s2)), across);
            // The first smallest in the order north, east, west, south. The chosen neighbour n1, e1, w1 or s1
            // counts three times, the opposite one, the site and the far one (n2, e2, w2 or s2) with -1 once.
            const __m256i notNorth = _mm256_or_si256(
                _mm256_or_si256(_mm256_cmpgt_epi16(north, east), _mm256_cmpgt_epi16(north, west)),
                _mm256_cmpgt_epi16(north, south));
            const __m256i notEast =
                _mm256_or_si256(_mm256_cmpgt_epi16(east, west), _mm256_cmpgt_epi16(east, south));
            const __m256i notWest = _mm256_cmpgt_epi16(west, south);
            const __m256i near = Pick(notNorth, Pick(notEast, Pick(notWest, s1, w1), e1), n1);
            const __m256i far = Pick(notNorth, Pick(notEast, Pick(notWest, s2, w2), e2), n2);
            // East or west: neither north nor south (which is taken after neither east nor west).
            const __m256i horizontal = _mm256_andnot_si256(_mm256_and_si256(notEast, notWest), notNorth);
            const __m256i pair = Pick(horizontal, _mm256_add_epi16(w1, e1), _mm256_add_epi16(n1, s1));
            const __m256i sum =
                _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(Twice(near), pair), own), far);
            // A negative sum's quarter, truncated toward zero, is limited to 0 anyway: the quarter of the sum
            // raised to 0 gives the same.
            const __m256i zero = _mm256_setzero_si256();
            const __m256i estimates =
                _mm256_min_epi16(_mm256_srli_epi16(_mm256_max_epi16(sum, zero), 2), limit);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(green + c),
                                Colour == 0 ? Join(estimates, zero) : Join(zero, estimates));
        });
    EdgeGreenRowBody(raw, rest, width, max, green);
}

// Columns 2..width - 3 of a row whose green sites are the columns of parity `Green`: as 3-sample pixels at
// `out` (column 2) in the order own, green, other or other, green, own, or as the three planes when `Pixels`
// is off. The last column of a row of odd width goes through the plain loop's body, into the planes.
template <int Green, bool Pixels>
void OutputRow(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max, bool ownFirst,
               uint8_t* const planes[3], uint8_t* out) {
    constexpr int kColour = 1 - Green;
    const __m256i limit = _mm256_set1_epi16(static_cast<int16_t>(max));
    const PixelShuffles32 shuffles;
    const int rest = EachRun(
        width, [&](int c) __attribute__((always_inline)) {
            const uint8_t* up2 = raw[0] + c;
            const uint8_t* up = raw[1] + c;
            const uint8_t* row = raw[2] + c;
            const uint8_t* down = raw[3] + c;
            const uint8_t* down2 = raw[4] + c;
            const uint8_t* gUp = green[0] + c;
            const uint8_t* gRow = green[1] + c;
            const uint8_t* gDown = green[2] + c;
            // Green sites: the row's colour between left and right, the other colour between up and down.
            const __m256i sampleG = Columns<Green>(row);
            const __m256i across = Guided(sampleG, Columns<Green - 1>(gRow), Columns<Green + 1>(gRow),
                                          Columns<Green - 1>(row), Columns<Green + 1>(row), limit);
            const __m256i otherG = Guided(sampleG, Columns<Green>(gUp), Columns<Green>(gDown),
                                          Columns<Green>(up), Columns<Green>(down), limit);
            // Red or blue sites: the other colour along the diagonal with the smaller gradient.
            const __m256i sample = Columns<kColour>(row);
            const __m256i g = Columns<kColour>(gRow);
            const __m256i gUpLeft = Columns<kColour - 1>(gUp), gUpRight = Columns<kColour + 1>(gUp);
            const __m256i gDownLeft = Columns<kColour - 1>(gDown), gDownRight = Columns<kColour + 1>(gDown);
            const __m256i upLeft = Columns<kColour - 1>(up), upRight = Columns<kColour + 1>(up);
            const __m256i downLeft = Columns<kColour - 1>(down), downRight = Columns<kColour + 1>(down);
            const __m256i anti = _mm256_add_epi16(
                _mm256_add_epi16(_mm256_add_epi16(AbsDiff(sample, Columns<kColour - 2>(down2)),
                                                  AbsDiff(Columns<kColour + 2>(up2), sample)),
                                 AbsDiff(downLeft, upRight)),
                _mm256_add_epi16(AbsDiff(gUpRight, g), AbsDiff(gDownLeft, g)));
            const __m256i diag = _mm256_add_epi16(
                _mm256_add_epi16(_mm256_add_epi16(AbsDiff(sample, Columns<kColour + 2>(down2)),
                                                  AbsDiff(Columns<kColour - 2>(up2), sample)),
                                 AbsDiff(upLeft, downRight)),
                _mm256_add_epi16(AbsDiff(gDownRight, g), AbsDiff(gUpLeft, g)));
            const __m256i alongDiag = _mm256_cmpgt_epi16(anti, diag);
            const __m256i otherC =
                Guided(g, Pick(alongDiag, gUpLeft, gUpRight), Pick(alongDiag, gDownRight, gDownLeft),
                       Pick(alongDiag, upLeft, upRight), Pick(alongDiag, downRight, downLeft), limit);
            const auto join = [](__m256i greenLanes, __m256i colourLanes) {
                return Green == 0 ? Join(greenLanes, colourLanes) : Join(colourLanes, greenLanes);
            };
            const __m256i own = join(across, sample);
            const __m256i mid = join(sampleG, g);
            const __m256i other = join(otherG, otherC);
            if constexpr (Pixels) {
                StorePixels32(shuffles, ownFirst ? own : other, mid, ownFirst ? other : own,
                              out + 3 * (c - 2));
            } else {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(planes[0] + c), own);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(planes[1] + c), mid);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(planes[2] + c), other);
            }
        });
    EdgeOutputRowBody(raw, green, rest, width, max, Green, planes[0], planes[1], planes[2]);
    if constexpr (Pixels) {
        const uint8_t* first = ownFirst ? planes[0] : planes[2];
        const uint8_t* last = ownFirst ? planes[2] : planes[0];
        for (int c = rest; c <= width - 3; ++c) {
            uint8_t* px = out + 3 * (c - 2);
            px[0] = first[c];
            px[1] = planes[1][c];
            px[2] = last[c];
        }
    }
}

template <bool Pixels>
void Output(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max, int greenParity,
            bool ownFirst, uint8_t* const planes[3], uint8_t* out) {
    if (greenParity == 0) return OutputRow<0, Pixels>(raw, green, width, max, ownFirst, planes, out);
    OutputRow<1, Pixels>(raw, green, width, max, ownFirst, planes, out);
}

}  // namespace

void EdgeGreenRowAvx2(const uint8_t* const raw[5], int width, int max, int colourParity, uint8_t* green) {
    if (width < kMinVectorWidth) return EdgeGreenRowBody(raw, 2, width, max, green);
    if (colourParity == 0) return GreenRow<0>(raw, width, max, green);
    GreenRow<1>(raw, width, max, green);
}

void EdgeOutputRowAvx2(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max,
                       int greenParity, uint8_t* own, uint8_t* mid, uint8_t* other) {
    if (width < kMinVectorWidth)
        return EdgeOutputRowBody(raw, green, 2, width, max, greenParity, own, mid, other);
    uint8_t* const planes[3] = {own, mid, other};
    Output<false>(raw, green, width, max, greenParity, true, planes, nullptr);
}

void EdgeShortPixelRowAvx2(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max,
                           int greenParity, bool ownFirst, uint8_t* const planes[3], uint8_t* out) {
    if (width >= kMinVectorWidth)
        return Output<true>(raw, green, width, max, greenParity, ownFirst, planes, out);
    EdgeOutputRowBody(raw, green, 2, width, max, greenParity, planes[0], planes[1], planes[2]);
    InterleavePlanes3(ownFirst ? planes[0] : planes[2], planes[1], ownFirst ? planes[2] : planes[0], width,
                      out);
}

}  // namespace zv

ZV_TARGET_END
