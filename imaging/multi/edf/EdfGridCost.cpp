// EdfGridCost.cpp - one row of the alignment cost, eight sampled cells a step on AVX2: the moving cells
// loaded or gathered, each channel's difference squared in 16 bits (it fits unsigned) and divided by a shift.
#include "imaging/multi/edf/EdfGridCost.h"

#include <immintrin.h>

#include "imaging/multi/edf/Avx2Region.h"
#include "imaging/multi/edf/EdfAlignSearch.h"
#include "imaging/multi/edf/EdfPyramidVariants.h"

namespace {

constexpr uint32_t kColourBits = 0xFFFFFFu;
constexpr int kCellsPerStep = 8;
constexpr int kSquareShift = 4;  // dividing by kEdfSquareDivisor
static_assert(1 << kSquareShift == kEdfSquareDivisor);

int64_t PlainRowCost(const uint32_t* reference, const uint32_t* moving, const int32_t* columns, int first,
                     int count) {
    int64_t cost = 0;
    for (int i = first; i < count; ++i) {
        const uint32_t a = reference[i], b = moving[columns[i]];
        for (int k = 0; k < 3; ++k) {
            const int32_t d = EdfChannel(a, k) - EdfChannel(b, k);
            cost += d * d / kEdfSquareDivisor;
        }
    }
    return cost;
}

}  // namespace

EDF_AVX2_BEGIN
namespace {

// The squares of the differences of eight bytes, shifted down, as 16-bit lanes summed in pairs.
inline __m256i ShiftedSquares(__m256i a, __m256i b) {
    const __m256i d = _mm256_sub_epi16(a, b);
    return _mm256_madd_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(d, d), kSquareShift), _mm256_set1_epi16(1));
}

// The moving cells at eight columns: where they are every other cell from the first, as at unit scale, two
// loads and a shuffle; else gathered.
inline __m256i MovingCells(const uint32_t* moving, __m256i at, int32_t first) {
    const __m256i everyOther =
        _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(at, everyOther)) != -1)
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(moving), at, sizeof(uint32_t));
    const __m256 low = _mm256_loadu_ps(reinterpret_cast<const float*>(moving + first));
    const __m256 high = _mm256_loadu_ps(reinterpret_cast<const float*>(moving + first + kCellsPerStep));
    const __m256 evens = _mm256_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
    return _mm256_permute4x64_epi64(_mm256_castps_si256(evens), _MM_SHUFFLE(3, 1, 2, 0));
}

int64_t Avx2RowCost(const uint32_t* reference, const uint32_t* moving, const int32_t* columns, int count) {
    const __m256i colours = _mm256_set1_epi32(int32_t(kColourBits));
    const __m256i zero = _mm256_setzero_si256();
    // Each lane's sum stays below 2^31: a row holds far fewer than 2^31 / (3 * 4064 * 2) cells per lane.
    __m256i sums = zero;
    int i = 0;
    for (; i + kCellsPerStep <= count; i += kCellsPerStep) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(reference + i));
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i));
        const __m256i b = _mm256_and_si256(MovingCells(moving, at, columns[i]), colours);
        sums = _mm256_add_epi32(sums,
                                ShiftedSquares(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero)));
        sums = _mm256_add_epi32(sums,
                                ShiftedSquares(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero)));
    }
    alignas(32) int32_t lanes[kCellsPerStep];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sums);
    int64_t cost = 0;
    for (const int32_t lane : lanes)
        cost += lane;
    return cost + PlainRowCost(reference, moving, columns, i, count);
}

}  // namespace
EDF_AVX2_END

int64_t EdfGridRowCost(const uint32_t* reference, const uint32_t* moving, const int32_t* columns, int count) {
    return EdfHasAvx2() ? Avx2RowCost(reference, moving, columns, count)
                        : PlainRowCost(reference, moving, columns, 0, count);
}

int64_t EdfGridRowCostPlain(const uint32_t* reference, const uint32_t* moving, const int32_t* columns,
                            int count) {
    return PlainRowCost(reference, moving, columns, 0, count);
}
