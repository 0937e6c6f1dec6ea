// LuminanceRow.cpp - the integer luminance of a 24-bit row: eight pixels to a 256-bit register, weighted by
// one multiply-add of bytes and divided by 100 with an exact multiply-high.
#include "imaging/ops/LuminanceRow.h"

#include <immintrin.h>

#include "imaging/ops/DibPixelWalk.h"
#include "imaging/ops/VectorLevel.h"

namespace {

constexpr int kLumaPixelBytes = 3;
// Pixels in one register, and in one step of four registers.
constexpr int kRegisterPixels = 8;
constexpr int kStepPixels = 4 * kRegisterPixels;
// A register's load reads 32 bytes from its first pixel, 8 more than its pixels take.
constexpr int kLoadBytes = 32;
// floor(s / 100) = (s x 41944) >> 22 for every s up to 255 x 100; the multiply-high takes 16 of the 22 bits.
constexpr int kDivideFactor = 41944;
constexpr int kDivideShift = 6;

void PlainLuminanceRow(const uint8_t* row, int first, int width, uint8_t* out) {
    for (int x = first; x < width; ++x)
        out[x] = uint8_t(IntegerLuminance(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
}

}  // namespace

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

// The weighted sums of eight pixels from `at`, one 32-bit lane each, in pixel order.
__m256i WeightedPixelSums(const uint8_t* at, __m256i spread, __m256i toWords, __m256i weights, __m256i ones) {
    // Bytes 12..27 go to the upper half, so that each half starts on a pixel; each pixel then takes a
    // 32-bit lane with a zero top byte.
    const __m256i bytes =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), spread);
    const __m256i pixels = _mm256_shuffle_epi8(bytes, toWords);
    return _mm256_madd_epi16(_mm256_maddubs_epi16(pixels, weights), ones);
}

int VectorLuminanceRow(const uint8_t* row, int width, uint8_t* out) {
    const __m256i spread = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
    const __m256i toWords = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2,
                                             -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    // Blue, green, red and the empty fourth byte of each lane.
    const __m256i weights = _mm256_set1_epi32(11 | 59 << 8 | 30 << 16);
    const __m256i ones = _mm256_set1_epi16(1);
    const __m256i factor = _mm256_set1_epi16(short(kDivideFactor));
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    // The last register of a step reads up to kLoadBytes from its first pixel.
    for (; (x + kStepPixels - kRegisterPixels) * kLumaPixelBytes + kLoadBytes <= width * kLumaPixelBytes;
         x += kStepPixels) {
        const uint8_t* at = row + x * kLumaPixelBytes;
        __m256i sums[4];
        for (int r = 0; r < 4; ++r)
            sums[r] =
                WeightedPixelSums(at + r * kRegisterPixels * kLumaPixelBytes, spread, toWords, weights, ones);
        // The packs interleave the halves; the last permutation puts the pixels back in order.
        const __m256i low = _mm256_packus_epi32(sums[0], sums[1]);
        const __m256i high = _mm256_packus_epi32(sums[2], sums[3]);
        const __m256i lowLevels = _mm256_srli_epi16(_mm256_mulhi_epu16(low, factor), kDivideShift);
        const __m256i highLevels = _mm256_srli_epi16(_mm256_mulhi_epu16(high, factor), kDivideShift);
        const __m256i levels = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(lowLevels, highLevels), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), levels);
    }
    return x;
}

}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

void LuminanceRow24(const uint8_t* row, int width, uint8_t* out) {
    static const bool avx2 = ProgramUsesAvx2();
    PlainLuminanceRow(row, avx2 ? VectorLuminanceRow(row, width, out) : 0, width, out);
}
