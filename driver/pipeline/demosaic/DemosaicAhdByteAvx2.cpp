// DemosaicAhdByteAvx2.cpp - rows of the homogeneity-directed demosaic for 8-bit samples with AVX2: green of
// both candidates and the red and blue of each with their Y, Cb and Cr, 32 columns a step (the bits of
// AhdGreenRowBody, AhdColourRowBody and AhdYccRowBody), Y, Cb and Cr alone, 16 columns a step, the
// homogeneity counts of both candidates, 16 columns a step, each step between neighbours found once (the
// steps left taken from the steps right of the run before, the steps up kept from the row before), kept as
// the difference of the candidates' counts summed along the row (the bits of AhdCountsRowBody), and the
// choice from those sums straight into 3-sample pixels, 32 columns a step (the bits of AhdTakeRowBody).
#include <immintrin.h>

#include <cstdint>
#include <type_traits>

#include "driver/pipeline/demosaic/DemosaicAhdByteRows.h"
#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"

ZV_TARGET_BEGIN("avx2")

#include "driver/pipeline/demosaic/InterleaveBlocks.h"

namespace zv {
namespace {

constexpr int kYccRun = 16;     // columns per step of Y, Cb and Cr: 16 samples of each colour
constexpr int kCountsRun = 16;  // columns per step of the counts: one 32-byte load of a row of Y, Cb or Cr
constexpr int kTakeRun = 32;    // columns per step of the choice: one 32-byte load of a row of counts
static_assert(kAhdYccWidthAvx2 == kYccRun);
static_assert(kAhdKeptRunWords == 2 * kAhdKeptStepWords && kAhdKeptStepWords == 3 * 32 / sizeof(int32_t));
static_assert(kAhdKeptRunColumns == kCountsRun);
constexpr int kSampleRun = 32;  // columns per step of green and colour: one 32-byte row of samples
constexpr int kHalfRun = 16;    // columns of a step in one vector of 16-bit lanes
static_assert(kAhdByteRowsWidthAvx2 == kSampleRun + 4);

// 16 samples from `at` in 16-bit lanes.
[[gnu::always_inline]] inline __m256i Widen(const uint8_t* at) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

[[gnu::always_inline]] inline __m256i LoadLanes(const int16_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// Two vectors of 16-bit lanes in 0..255 (columns 0..15 and 16..31) as 32 bytes in column order.
[[gnu::always_inline]] inline void StoreBytes(uint8_t* at, __m256i low, __m256i high) {
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), packed);
}

// All ones in the 16-bit lanes of green sites, for steps from column c: a site is green where its column's
// parity is the row's green parity.
class GreenSites {
  public:
    explicit GreenSites(int greenParity) : parity_(greenParity) {}
    __m256i From(int c) const { return ((c ^ parity_) & 1) == 0 ? evenLanes_ : oddLanes_; }

  private:
    __m256i evenLanes_ = _mm256_set1_epi32(0x0000FFFF);
    __m256i oddLanes_ = _mm256_set1_epi32(static_cast<int32_t>(0xFFFF0000));
    int parity_;
};

// x limited to 0..top.
[[gnu::always_inline]] inline __m256i ClampLanes(__m256i x, __m256i top) {
    return _mm256_min_epi16(_mm256_max_epi16(x, _mm256_setzero_si256()), top);
}

// AhdGreenEstimate in 16-bit lanes, limited to 0..top.
[[gnu::always_inline]] inline __m256i GreenEstimate(__m256i near1, __m256i near2, __m256i own, __m256i far1,
                                                    __m256i far2, __m256i top) {
    const __m256i nears = _mm256_slli_epi16(_mm256_add_epi16(near1, near2), 2);
    const __m256i sum =
        _mm256_sub_epi16(_mm256_add_epi16(nears, _mm256_add_epi16(own, own)), _mm256_add_epi16(far1, far2));
    return ClampLanes(_mm256_srai_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(4)), 3), top);
}

// x / 2 and x / 4 rounded to nearest, as AhdRoundedHalf and AhdRoundedQuarter take them.
[[gnu::always_inline]] inline __m256i RoundedHalf(__m256i x) {
    return _mm256_srai_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), 1);
}
[[gnu::always_inline]] inline __m256i RoundedQuarter(__m256i x) {
    return _mm256_srai_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(2)), 2);
}

// One row of YCbCrFixed as multiply-adds of 16-bit pairs: the first of red and blue with green, the other
// with green, green's coefficient split in two halves (it alone may not fit 16 bits); the first and the other
// together, for rows whose coefficients sum to zero, which take the differences from green instead; and the
// offset's share of the scale.
struct YccRowCoefficients {
    __m256i firstGreen;
    __m256i otherGreen;
    __m256i firstOther;
    __m256i offset;
};

// Cb and Cr are sums of red and blue less green: the coefficients of their rows sum to zero, and those of red
// and blue fit 16-bit lanes.
constexpr bool AhdChromaFromDifferences() {
    using F = YCbCrFixed<uint8_t>;
    for (int s = 1; s < 3; ++s) {
        if (F::kRows[s][0] + F::kRows[s][1] + F::kRows[s][2] != 0) return false;
        for (int i : {0, 2})
            if (F::kRows[s][i] < INT16_MIN || F::kRows[s][i] > INT16_MAX) return false;
    }
    return true;
}
static_assert(AhdChromaFromDifferences());

// The coefficients of row `s` with red first when `redFirst`, else blue.
YccRowCoefficients CoefficientsOf(int s, int scale, bool redFirst) {
    using F = YCbCrFixed<uint8_t>;
    // A capture default leaves GCC no function-pointer thunk, built outside the instruction set.
    const auto pair = [&](int32_t low, int32_t high) {
        return _mm256_set1_epi32(
            static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                                 static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
    };
    const int32_t greenLow = F::kRows[s][1] / 2;
    const int first = redFirst ? 0 : 2;
    return {pair(F::kRows[s][first], greenLow), pair(F::kRows[s][2 - first], F::kRows[s][1] - greenLow),
            pair(F::kRows[s][first], F::kRows[s][2 - first]), _mm256_set1_epi32(F::kRows[s][3] * scale)};
}

// The coefficients of Y, Cb and Cr, with the largest Y, Cb or Cr.
struct YccCoefficients {
    YccRowCoefficients rows[3];
    __m256i top;

    YccCoefficients(int scale, int max, bool redFirst)
        : rows{CoefficientsOf(0, scale, redFirst), CoefficientsOf(1, scale, redFirst),
               CoefficientsOf(2, scale, redFirst)},
          top(_mm256_set1_epi16(static_cast<int16_t>(max << kAhdYccFraction<uint8_t>))) {}
};

// Y, Cb and Cr of 16 columns given in 16-bit lanes (`first` red or blue as the coefficients take it, green,
// `other`) into the planes `to` at column c, as AhdYccValue gives them.
[[gnu::always_inline]] inline void StoreYcc(const YccCoefficients& k, __m256i first, __m256i g, __m256i other,
                                            AhdYcc* const to[3], int c) {
    constexpr int kShift = YCbCrFixed<uint8_t>::kShift - kAhdYccFraction<uint8_t>;
    // Columns 0..3 and 8..11 in the low pairs, 4..7 and 12..15 in the high ones; the pack below puts them
    // back in order.
    const __m256i firstGreen[2] = {_mm256_unpacklo_epi16(first, g), _mm256_unpackhi_epi16(first, g)};
    const __m256i otherGreen[2] = {_mm256_unpacklo_epi16(other, g), _mm256_unpackhi_epi16(other, g)};
    // The differences from green are within -255..255.
    const __m256i firstLess = _mm256_sub_epi16(first, g), otherLess = _mm256_sub_epi16(other, g);
    const __m256i differences[2] = {_mm256_unpacklo_epi16(firstLess, otherLess),
                                    _mm256_unpackhi_epi16(firstLess, otherLess)};
    for (int s = 0; s < 3; ++s) {
        __m256i half[2];
        for (int i = 0; i < 2; ++i) {
            const __m256i sum = s == 0
                                    ? _mm256_add_epi32(_mm256_madd_epi16(firstGreen[i], k.rows[s].firstGreen),
                                                       _mm256_madd_epi16(otherGreen[i], k.rows[s].otherGreen))
                                    : _mm256_madd_epi16(differences[i], k.rows[s].firstOther);
            half[i] = _mm256_srai_epi32(_mm256_add_epi32(sum, k.rows[s].offset), kShift);
        }
        // The unsigned pack raises negative values to 0; the minimum limits from above.
        const __m256i value = _mm256_min_epu16(_mm256_packus_epi32(half[0], half[1]), k.top);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to[s] + c), value);
    }
}

// Both candidates' planes around the row, rows r - 1 .. r + 1, each Y, Cb, Cr: held by value, so that the
// stores of a run do not make them read again.
struct BothRows {
    const AhdYcc* h[3][3];
    const AhdYcc* v[3][3];
};

[[gnu::always_inline]] inline __m256i Load(const AhdYcc* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// The luma and chroma steps from column c of row `from` to column c + d of row `to`: the luma step as 16
// lanes, the squared chroma distance as two vectors of 32-bit lanes, the first holding columns 0..3 and
// 8..11 of the run, the second 4..7 and 12..15 (the order of the pair's unpack, which the counts undo when
// they pack their masks). A multiply-add squares and sums Cb and Cr exactly: each difference is at most
// 32640, and twice its square is below 2^31.
struct Step {
    __m256i luma;
    __m256i chromaLow;
    __m256i chromaHigh;
};

[[gnu::always_inline]] inline Step StepOf(const AhdYcc* const from[3], const AhdYcc* const to[3], int c,
                                          int d) {
    const __m256i dy = _mm256_sub_epi16(Load(to[0] + c + d), Load(from[0] + c));
    const __m256i db = _mm256_sub_epi16(Load(to[1] + c + d), Load(from[1] + c));
    const __m256i dr = _mm256_sub_epi16(Load(to[2] + c + d), Load(from[2] + c));
    const __m256i low = _mm256_unpacklo_epi16(db, dr);
    const __m256i high = _mm256_unpackhi_epi16(db, dr);
    return {_mm256_abs_epi16(dy), _mm256_madd_epi16(low, low), _mm256_madd_epi16(high, high)};
}

[[gnu::always_inline]] inline Step Larger(const Step& a, const Step& b) {
    return {_mm256_max_epi16(a.luma, b.luma), _mm256_max_epi32(a.chromaLow, b.chromaLow),
            _mm256_max_epi32(a.chromaHigh, b.chromaHigh)};
}

[[gnu::always_inline]] inline Step Smaller(const Step& a, const Step& b) {
    return {_mm256_min_epi16(a.luma, b.luma), _mm256_min_epi32(a.chromaLow, b.chromaLow),
            _mm256_min_epi32(a.chromaHigh, b.chromaHigh)};
}

// All ones in the 16-bit lanes whose step exceeds either limit.
[[gnu::always_inline]] inline __m256i Beyond(const Step& s, const Step& limit) {
    const __m256i lumaOver = _mm256_cmpgt_epi16(s.luma, limit.luma);
    // The pack of the two chroma masks puts the columns back in order.
    const __m256i chromaOver = _mm256_packs_epi32(_mm256_cmpgt_epi32(s.chromaLow, limit.chromaLow),
                                                  _mm256_cmpgt_epi32(s.chromaHigh, limit.chromaHigh));
    return _mm256_or_si256(lumaOver, chromaOver);
}

// A step kept from one row to the next: its three vectors at `at`.
[[gnu::always_inline]] inline Step LoadStep(const int32_t* at) {
    const auto* v = reinterpret_cast<const __m256i*>(at);
    return {_mm256_loadu_si256(v), _mm256_loadu_si256(v + 1), _mm256_loadu_si256(v + 2)};
}

[[gnu::always_inline]] inline void StoreStep(int32_t* at, const Step& s) {
    auto* v = reinterpret_cast<__m256i*>(at);
    _mm256_storeu_si256(v, s.luma);
    _mm256_storeu_si256(v + 1, s.chromaLow);
    _mm256_storeu_si256(v + 2, s.chromaHigh);
}

// The steps to the left of columns c .. c + 15, which are the steps to the right of c - 1 .. c + 14: those of
// the run (`right`) moved up one column, with the last of the run before (`before`) first. The luma lanes are
// in column order; the chroma lanes in the order of StepOf, each 128-bit half taking the column before its
// first one from the other vector.
[[gnu::always_inline]] inline Step LeftOf(const Step& right, const Step& before) {
    const __m256i lumaJoin = _mm256_permute2x128_si256(before.luma, right.luma, 0x21);
    const __m256i chromaJoin = _mm256_permute2x128_si256(before.chromaHigh, right.chromaHigh, 0x21);
    return {_mm256_alignr_epi8(right.luma, lumaJoin, 14), _mm256_alignr_epi8(right.chromaLow, chromaJoin, 12),
            _mm256_alignr_epi8(right.chromaHigh, right.chromaLow, 12)};
}

// The four steps of a candidate's sites at columns c .. c + 15 of row r.
struct Around {
    Step up, down, left, right;
};

// What one run keeps of each candidate for the next: its steps to the right.
struct Carried {
    Step right[2];
};

// The four steps of a candidate's sites at columns c .. c + 15 of row r: up from the steps down of row r - 1
// kept at `kept` when kAbove says they are there, else found; left from the run before when `carried`,
// else found. The steps down go to `kept` for row r + 1, after the steps up are read from it.
template <bool kAbove>
[[gnu::always_inline]] inline Around AroundOf(const AhdYcc* const k[3][3], int c, int32_t* kept,
                                              const Step* carried) {
    const AhdYcc* const* here = k[1];
    Around a;
    a.right = StepOf(here, here, c, 1);
    a.down = StepOf(here, k[2], c, 0);
    a.up = kAbove ? LoadStep(kept) : StepOf(here, k[0], c, 0);
    a.left = carried ? LeftOf(a.right, *carried) : StepOf(here, here, c, -1);
    StoreStep(kept, a.down);
    return a;
}

// -1 for each neighbour beyond the limits, as 16-bit lanes: the count less 1 + 4.
[[gnu::always_inline]] inline __m256i MissesOf(const Around& a, const Step& limit) {
    return _mm256_add_epi16(_mm256_add_epi16(Beyond(a.up, limit), Beyond(a.down, limit)),
                            _mm256_add_epi16(Beyond(a.left, limit), Beyond(a.right, limit)));
}

// The horizontal candidate's counts less the vertical one's at columns c .. c + 15 into `difference`, with
// the steps to the left from `before` (the run before's steps to the right) when given; this run's steps to
// the right go to `after`.
template <bool kAbove>
[[gnu::always_inline]] inline void DifferenceRun(const BothRows& k, int c, int32_t* kept,
                                                 const Carried* before, Carried& after, int8_t* difference) {
    const Around ah = AroundOf<kAbove>(k.h, c, kept, before ? &before->right[0] : nullptr);
    const Around av =
        AroundOf<kAbove>(k.v, c, kept + kAhdKeptStepWords, before ? &before->right[1] : nullptr);
    after = {{ah.right, av.right}};
    // The vertical candidate's steps up and down, the horizontal one's along the row.
    const Step limit = Smaller(Larger(av.up, av.down), Larger(ah.left, ah.right));
    const __m256i lanes = _mm256_sub_epi16(MissesOf(ah, limit), MissesOf(av, limit));
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packs_epi16(lanes, lanes), 0xD8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(difference + c), _mm256_castsi256_si128(bytes));
}

[[gnu::always_inline]] inline __m256i LoadBytes(const void* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

}  // namespace

void AhdGreenRowAvx2Byte(const uint8_t* const raw[5], int width, int max, int greenParity, uint8_t* across,
                         uint8_t* along, int16_t* acrossDifference, int16_t* alongDifference) {
    const uint8_t* const up2 = raw[0];
    const uint8_t* const up = raw[1];
    const uint8_t* const row = raw[2];
    const uint8_t* const down = raw[3];
    const uint8_t* const down2 = raw[4];
    const __m256i top = _mm256_set1_epi16(static_cast<int16_t>(max));
    const GreenSites sites(greenParity);
    // A capture default leaves GCC no function-pointer thunk, built outside the instruction set.
    const auto step = [&](int c) {
        const __m256i green = sites.From(c);
        __m256i h[2], v[2];
        for (int i = 0; i < 2; ++i) {
            const int at = c + i * kHalfRun;
            const __m256i own = Widen(row + at);
            const __m256i hEstimate = GreenEstimate(Widen(row + at - 1), Widen(row + at + 1), own,
                                                    Widen(row + at + 2), Widen(row + at - 2), top);
            const __m256i vEstimate =
                GreenEstimate(Widen(up + at), Widen(down + at), own, Widen(up2 + at), Widen(down2 + at), top);
            h[i] = _mm256_blendv_epi8(hEstimate, own, green);
            v[i] = _mm256_blendv_epi8(vEstimate, own, green);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(acrossDifference + at),
                                _mm256_sub_epi16(own, h[i]));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(alongDifference + at),
                                _mm256_sub_epi16(own, v[i]));
        }
        StoreBytes(across + c, h[0], h[1]);
        StoreBytes(along + c, v[0], v[1]);
    };
    // Runs from column 2, the last moved back to end at width - 3 (writing a few columns again alike).
    const int last = width - 2 - kSampleRun;
    for (int c = 2; c < last; c += kSampleRun)
        step(c);
    step(last);
}

void AhdColourYccRowAvx2Byte(const uint8_t* row, const uint8_t* green,
                             const AhdCalc<uint8_t>* const difference[3], int width, int max, int greenParity,
                             int scale, bool ownRed, uint8_t* own, uint8_t* mid, uint8_t* other,
                             AhdYcc* const ycc[3]) {
    const int16_t* const up = difference[0];
    const int16_t* const here = difference[1];
    const int16_t* const down = difference[2];
    const __m256i top = _mm256_set1_epi16(static_cast<int16_t>(max));
    const GreenSites sites(greenParity);
    const YccCoefficients coefficients(scale, max, ownRed);
    AhdYcc* const to[3] = {ycc[0], ycc[1], ycc[2]};
    // A capture default leaves GCC no function-pointer thunk, built outside the instruction set.
    const auto step = [&](int c) {
        const __m256i greenSite = sites.From(c);
        __m256i ownColour[2], otherColour[2];
        for (int i = 0; i < 2; ++i) {
            const int at = c + i * kHalfRun;
            const __m256i g = Widen(green + at);
            // At a green site: the row's colour from left and right, the other from above and below.
            const __m256i across = ClampLanes(
                _mm256_add_epi16(
                    g, RoundedHalf(_mm256_add_epi16(LoadLanes(here + at - 1), LoadLanes(here + at + 1)))),
                top);
            const __m256i vertical = ClampLanes(
                _mm256_add_epi16(g, RoundedHalf(_mm256_add_epi16(LoadLanes(up + at), LoadLanes(down + at)))),
                top);
            // At a red or blue site: the other colour from the four diagonal neighbours.
            const __m256i diagonals =
                _mm256_add_epi16(_mm256_add_epi16(LoadLanes(down + at - 1), LoadLanes(up + at + 1)),
                                 _mm256_add_epi16(LoadLanes(up + at - 1), LoadLanes(down + at + 1)));
            const __m256i diagonal = ClampLanes(_mm256_add_epi16(g, RoundedQuarter(diagonals)), top);
            ownColour[i] = _mm256_blendv_epi8(Widen(row + at), across, greenSite);
            otherColour[i] = _mm256_blendv_epi8(diagonal, vertical, greenSite);
            StoreYcc(coefficients, ownColour[i], g, otherColour[i], to, at);
        }
        StoreBytes(own + c, ownColour[0], ownColour[1]);
        StoreBytes(other + c, otherColour[0], otherColour[1]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(mid + c),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(green + c)));
    };
    // Runs from column 2, the last moved back to end at width - 3 (writing a few columns again alike).
    const int last = width - 2 - kSampleRun;
    for (int c = 2; c < last; c += kSampleRun)
        step(c);
    step(last);
}

void AhdYccRowAvx2Byte(const uint8_t* red, const uint8_t* green, const uint8_t* blue, int width, int max,
                       int scale, AhdYcc* y, AhdYcc* cb, AhdYcc* cr) {
    const YccCoefficients coefficients(scale, max, true);
    AhdYcc* const to[3] = {y, cb, cr};
    const int last = width - kYccRun;
    for (int c = 0; c < last; c += kYccRun)
        StoreYcc(coefficients, Widen(red + c), Widen(green + c), Widen(blue + c), to, c);
    StoreYcc(coefficients, Widen(red + last), Widen(green + last), Widen(blue + last), to, last);
}

void AhdCountSumsRowAvx2(const AhdYcc* const h[3][3], const AhdYcc* const v[3][3], int width, bool above,
                         int32_t* kept, int8_t* difference, int8_t* sums) {
    BothRows rows;
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 3; ++s) {
            rows.h[i][s] = h[i][s];
            rows.v[i][s] = v[i][s];
        }
    // Runs from column 2, each but the first taking its steps to the left from the one before; the last one
    // moved back to end at width - 3 (doing a few columns again alike) finds its own, and keeps its steps
    // down in a place of its own.
    const int last = width - 2 - kCountsRun;
    // A capture default leaves GCC no function-pointer thunk, built outside the instruction set.
    const auto runs = [&](auto kAbove) {
        int32_t* at = kept;
        Carried carry;
        DifferenceRun<kAbove>(rows, 2, at, nullptr, carry, difference);
        for (int c = 2 + kCountsRun; c < last; c += kCountsRun) {
            const Carried before = carry;
            DifferenceRun<kAbove>(rows, c, at += kAhdKeptRunWords, &before, carry, difference);
        }
        DifferenceRun<kAbove>(rows, last, at + kAhdKeptRunWords, nullptr, carry, difference);
    };
    if (above) {
        runs(std::true_type{});
    } else {
        runs(std::false_type{});
    }
    for (int c : {0, 1, width - 2, width - 1})
        difference[c] = 0;
    // Each site's difference with its left and right neighbours', 32 columns a step: at most 3 x 4 in size.
    const auto step = [&](int c) {
        const __m256i sum =
            _mm256_add_epi8(_mm256_add_epi8(LoadBytes(difference + c - 1), LoadBytes(difference + c)),
                            LoadBytes(difference + c + 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + c), sum);
    };
    const int lastStep = width - 2 - kTakeRun;
    for (int c = 2; c < lastStep; c += kTakeRun)
        step(c);
    step(lastStep);
}

void AhdTakeSumsAvx2(const int8_t* const sums[3], const uint8_t* const hPlanes[3],
                     const uint8_t* const vPlanes[3], int width, uint8_t* choice, uint8_t* out,
                     uint8_t* const to[3]) {
    const PixelShuffles32 shuffles;
    const __m256i margin = _mm256_set1_epi8(kAhdBlendMargin);
    const __m256i belowMargin = _mm256_set1_epi8(-kAhdBlendMargin);
    const __m256i both = _mm256_set1_epi8(kAhdBoth);
    static_assert(kAhdHorizontal == kAhdBoth - 2 && kAhdVertical == kAhdBoth - 1);
    // The row pointers held here, so that the stores into the pixels do not make them read again.
    const int8_t* const rows[3] = {sums[0], sums[1], sums[2]};
    const uint8_t* const planes[2][3] = {{hPlanes[0], hPlanes[1], hPlanes[2]},
                                         {vPlanes[0], vPlanes[1], vPlanes[2]}};
    uint8_t* const chosenPlanes[3] = {to[0], to[1], to[2]};
    // A capture default leaves GCC no function-pointer thunk, built outside the instruction set.
    const auto step = [&](int c) {
        // The 3 x 3 sum of the horizontal candidate's counts less the vertical one's: at most 9 x 4 in size.
        const __m256i sum = _mm256_add_epi8(_mm256_add_epi8(LoadBytes(rows[0] + c), LoadBytes(rows[1] + c)),
                                            LoadBytes(rows[2] + c));
        // AhdChoiceOf: a candidate whose sum is larger by more than the margin, else the mean of both.
        const __m256i horizontal = _mm256_cmpgt_epi8(sum, margin);
        const __m256i vertical = _mm256_cmpgt_epi8(belowMargin, sum);
        if (choice) {
            // The masks are -1 where set, and never both.
            const __m256i chosenWay =
                _mm256_add_epi8(both, _mm256_add_epi8(_mm256_add_epi8(horizontal, horizontal), vertical));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(choice + c), chosenWay);
        }
        __m256i chosen[3];
        for (int s = 0; s < 3; ++s) {
            const __m256i fromH = LoadBytes(planes[0][s] + c);
            const __m256i fromV = LoadBytes(planes[1][s] + c);
            // The rounded mean, (h + v + 1) / 2, as AhdRoundedHalf takes it.
            const __m256i mean = _mm256_avg_epu8(fromH, fromV);
            chosen[s] = _mm256_blendv_epi8(_mm256_blendv_epi8(mean, fromH, horizontal), fromV, vertical);
        }
        if (out) {
            StorePixels32(shuffles, chosen[0], chosen[1], chosen[2], out + 3 * (c - 2));
        } else {
            for (int s = 0; s < 3; ++s)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(chosenPlanes[s] + c), chosen[s]);
        }
    };
    // Runs from column 2, the last moved back to end at width - 3 (writing a few columns again alike).
    const int last = width - 2 - kTakeRun;
    for (int c = 2; c < last; c += kTakeRun)
        step(c);
    step(last);
}

}  // namespace zv

ZV_TARGET_END
