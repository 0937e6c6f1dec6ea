// EdfHalveRows.cpp - the halving of search pyramid rows, two cells out per step with each byte summed in
// 16 bits (the processor's baseline vectors).
#include "imaging/multi/edf/EdfHalveRows.h"

#include <emmintrin.h>

namespace {

constexpr uint32_t kColourBits = 0xFFFFFFu;
constexpr int kChannels = 3;
constexpr int kRounding = 2;
constexpr int kMeanShift = 2;  // dividing the sum of four cells by 4
constexpr int kCellsOut = 2;

}  // namespace

void EdfHalveRowsPlain(const uint32_t* top, const uint32_t* bottom, uint32_t* to, int32_t n) {
    for (int32_t c = 0; c < n; ++c) {
        uint32_t out = 0;
        for (int k = 0; k < kChannels; ++k) {
            const auto channel = [k](uint32_t cell) { return int32_t(cell >> (8 * k) & 0xFF); };
            const int32_t sum = channel(top[2 * c]) + channel(top[2 * c + 1]) + channel(bottom[2 * c]) +
                                channel(bottom[2 * c + 1]);
            out |= uint32_t((sum + kRounding) >> kMeanShift) << (8 * k);
        }
        to[c] = out;
    }
}

void EdfHalveRows(const uint32_t* top, const uint32_t* bottom, uint32_t* to, int32_t n) {
    const __m128i zero = _mm_setzero_si128(), rounding = _mm_set1_epi16(kRounding);
    const __m128i colours = _mm_set1_epi32(int32_t(kColourBits));
    int32_t c = 0;
    for (; c + kCellsOut <= n; c += kCellsOut) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * c));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 2 * c));
        // Columns 0 and 1 of both rows, then 2 and 3, four 16-bit bytes a cell.
        const __m128i left = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i right = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        const __m128i sums = _mm_add_epi16(_mm_unpacklo_epi64(left, right), _mm_unpackhi_epi64(left, right));
        const __m128i means = _mm_srli_epi16(_mm_add_epi16(sums, rounding), kMeanShift);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + c),
                         _mm_and_si128(_mm_packus_epi16(means, zero), colours));
    }
    EdfHalveRowsPlain(top + 2 * c, bottom + 2 * c, to + c, n - c);
}
