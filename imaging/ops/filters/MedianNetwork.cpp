// MedianNetwork.cpp - the exchange networks of the 3 x 3 and 5 x 5 medians run on 16 bytes at a time, and
// the 3 x 3 median on 32 bytes at a time from columns sorted once where the processor has AVX2.
#include "imaging/ops/filters/MedianNetwork.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include "imaging/ops/VectorLevel.h"

namespace {

using Pair = std::array<uint8_t, 2>;
constexpr size_t kVector = 16;

// After these exchanges the middle sample holds the median, whatever the order of the inputs.
constexpr Pair kNetwork3[] = {{1, 2}, {4, 5}, {7, 8}, {0, 1}, {3, 4}, {6, 7}, {1, 2}, {4, 5}, {7, 8}, {0, 3},
                              {5, 8}, {4, 7}, {3, 6}, {1, 4}, {2, 5}, {4, 7}, {4, 2}, {6, 4}, {4, 2}};
constexpr Pair kNetwork5[] = {
    {0, 1},   {3, 4},   {2, 4},   {2, 3},   {6, 7},   {5, 7},   {5, 6},   {9, 10},  {8, 10},  {8, 9},
    {12, 13}, {11, 13}, {11, 12}, {15, 16}, {14, 16}, {14, 15}, {18, 19}, {17, 19}, {17, 18}, {21, 22},
    {20, 22}, {20, 21}, {23, 24}, {2, 5},   {3, 6},   {0, 6},   {0, 3},   {4, 7},   {1, 7},   {1, 4},
    {11, 14}, {8, 14},  {8, 11},  {12, 15}, {9, 15},  {9, 12},  {13, 16}, {10, 16}, {10, 13}, {20, 23},
    {17, 23}, {17, 20}, {21, 24}, {18, 24}, {18, 21}, {19, 22}, {8, 17},  {9, 18},  {0, 18},  {0, 9},
    {10, 19}, {1, 19},  {1, 10},  {11, 20}, {2, 20},  {2, 11},  {12, 21}, {3, 21},  {3, 12},  {13, 22},
    {4, 22},  {4, 13},  {14, 23}, {5, 23},  {5, 14},  {15, 24}, {6, 24},  {6, 15},  {7, 16},  {7, 19},
    {13, 21}, {15, 23}, {7, 13},  {7, 15},  {1, 9},   {3, 11},  {5, 17},  {11, 17}, {9, 17},  {4, 10},
    {6, 12},  {7, 14},  {4, 6},   {4, 7},   {12, 14}, {10, 14}, {6, 7},   {10, 12}, {6, 10},  {6, 17},
    {12, 17}, {7, 17},  {7, 10},  {12, 18}, {7, 12},  {10, 18}, {12, 20}, {10, 20}, {10, 12}};

// Puts the smaller of samples kA and kB in kA, the larger in kB.
template <int kA, int kB>
void Order(__m128i* v) {
    const __m128i low = _mm_min_epu8(v[kA], v[kB]);
    v[kB] = _mm_max_epu8(v[kA], v[kB]);
    v[kA] = low;
}

// The exchanges spelled out one by one, so that the samples stay in registers.
template <const auto& kNetwork, size_t... kStep>
void Exchange(__m128i* v, std::index_sequence<kStep...>) {
    (Order<kNetwork[kStep][0], kNetwork[kStep][1]>(v), ...);
}

template <int kWindow, const auto& kNetwork>
void NetworkRow(const uint8_t* const* rows, uint8_t* out, size_t from, size_t to, size_t step) {
    constexpr int kSamples = kWindow * kWindow;
    constexpr int kHalf = kWindow / 2;
    // The last block is moved back to end at `to`; it recomputes a few medians, which is harmless.
    for (size_t at = from; at < to; at += kVector) {
        const size_t i = at + kVector <= to ? at : to - kVector;
        __m128i v[kSamples];
        for (int r = 0; r < kWindow; ++r)
            for (int c = 0; c < kWindow; ++c)
                v[r * kWindow + c] = _mm_loadu_si128(
                    reinterpret_cast<const __m128i*>(rows[r] + i + size_t(c) * step - size_t(kHalf) * step));
        Exchange<kNetwork>(v, std::make_index_sequence<std::size(kNetwork)>());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v[kSamples / 2]);
    }
}

// The sorted columns are kept for this many output bytes at a time (the last piece of a row takes up to
// twice as many), so that they stay in the nearest cache.
constexpr size_t kColumnPiece = 1024;
constexpr size_t kLargestStep = 4;
constexpr size_t kWide = 32;

}  // namespace

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

__m256i LoadWide(const uint8_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

__m256i MiddleOfThree(__m256i a, __m256i b, __m256i c) {
    return _mm256_max_epu8(_mm256_min_epu8(a, b), _mm256_min_epu8(_mm256_max_epu8(a, b), c));
}

// Each column of three samples is sorted into low, middle and high; the median of the nine samples of three
// neighbouring columns is then the middle of the largest low, the middle of the middles and the smallest
// high. Sorted columns are kept per piece of the row, each column sorted once for the three outputs that
// read it.
void Median3RowAvx2(const uint8_t* const* rows, uint8_t* out, size_t from, size_t to, size_t step) {
    std::array<std::array<uint8_t, 2 * kColumnPiece + 2 * kLargestStep>, 3> sorted;
    uint8_t* low = sorted[0].data();
    uint8_t* middle = sorted[1].data();
    uint8_t* high = sorted[2].data();
    for (size_t first = from; first < to;) {
        const size_t last = to - first < 2 * kColumnPiece ? to : first + kColumnPiece;
        // Columns first - step .. last + step; the last block is moved back to end there.
        const size_t columns = last - first + 2 * step;
        for (size_t c = 0; c < columns; c += kWide) {
            const size_t k = std::min(c, columns - kWide);
            const size_t at = first - step + k;
            const __m256i a = LoadWide(rows[0] + at), b = LoadWide(rows[1] + at), d = LoadWide(rows[2] + at);
            const __m256i lowAB = _mm256_min_epu8(a, b), highAB = _mm256_max_epu8(a, b);
            const __m256i upper = _mm256_max_epu8(lowAB, d);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(low + k), _mm256_min_epu8(lowAB, d));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(middle + k), _mm256_min_epu8(highAB, upper));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(high + k), _mm256_max_epu8(highAB, upper));
        }
        for (size_t o = 0; o < last - first; o += kWide) {
            const size_t k = std::min(o, last - first - kWide);
            const uint8_t* l = low + k;
            const uint8_t* m = middle + k;
            const uint8_t* h = high + k;
            const __m256i largestLow =
                _mm256_max_epu8(_mm256_max_epu8(LoadWide(l), LoadWide(l + step)), LoadWide(l + 2 * step));
            const __m256i smallestHigh =
                _mm256_min_epu8(_mm256_min_epu8(LoadWide(h), LoadWide(h + step)), LoadWide(h + 2 * step));
            const __m256i middles = MiddleOfThree(LoadWide(m), LoadWide(m + step), LoadWide(m + 2 * step));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + first + k),
                                MiddleOfThree(largestLow, middles, smallestHigh));
        }
        first = last;
    }
}

}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool HasMedianNetwork(int window) {
    return window == kSmallestNetworkWindow || window == kLargestNetworkWindow;
}

void MedianNetworkRow(const uint8_t* const* rows, int window, uint8_t* out, size_t from, size_t to,
                      size_t step) {
    static const bool avx2 = ProgramUsesAvx2();
    if (window == kSmallestNetworkWindow && avx2 && to - from >= kWide && step <= kLargestStep)
        Median3RowAvx2(rows, out, from, to, step);
    else if (window == kSmallestNetworkWindow)
        NetworkRow<kSmallestNetworkWindow, kNetwork3>(rows, out, from, to, step);
    else
        NetworkRow<kLargestNetworkWindow, kNetwork5>(rows, out, from, to, step);
}
