// AhdTranspose.h - squares of 16-bit lane values transposed with vector instructions, for the refinement of
// the homogeneity-directed demosaic.
#pragma once

// Included only inside the AVX2 or AVX-512 region of DemosaicAhdAvx2.cpp and DemosaicAhdAvx512.cpp.

#include <immintrin.h>

#include <cstdint>

namespace zv {
namespace {

// AhdTransposeScalar of 16 x 16 16-bit lanes: an 8 x 8 transpose in each half of the vectors of eight rows at
// a time (pairs, then quads, then octets interleaved), then the halves exchanged.
[[gnu::always_inline]] inline void AhdTranspose16(const int16_t* const from[16], int16_t* const to[16]) {
    constexpr int kHalf = 8;
    __m256i column[2][kHalf];
    for (int h = 0; h < 2; ++h) {
        __m256i r[kHalf];
        for (int i = 0; i < kHalf; ++i)
            r[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from[h * kHalf + i]));
        __m256i pair[kHalf];
        for (int i = 0; i < kHalf; i += 2) {
            pair[i] = _mm256_unpacklo_epi16(r[i], r[i + 1]);
            pair[i + 1] = _mm256_unpackhi_epi16(r[i], r[i + 1]);
        }
        const __m256i quad[kHalf] = {
            _mm256_unpacklo_epi32(pair[0], pair[2]), _mm256_unpackhi_epi32(pair[0], pair[2]),
            _mm256_unpacklo_epi32(pair[1], pair[3]), _mm256_unpackhi_epi32(pair[1], pair[3]),
            _mm256_unpacklo_epi32(pair[4], pair[6]), _mm256_unpackhi_epi32(pair[4], pair[6]),
            _mm256_unpacklo_epi32(pair[5], pair[7]), _mm256_unpackhi_epi32(pair[5], pair[7])};
        for (int c = 0; c < kHalf / 2; ++c) {
            column[h][2 * c] = _mm256_unpacklo_epi64(quad[c], quad[c + kHalf / 2]);
            column[h][2 * c + 1] = _mm256_unpackhi_epi64(quad[c], quad[c + kHalf / 2]);
        }
    }
    for (int c = 0; c < kHalf; ++c) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to[c]),
                            _mm256_permute2x128_si256(column[0][c], column[1][c], 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to[c + kHalf]),
                            _mm256_permute2x128_si256(column[0][c], column[1][c], 0x31));
    }
}

// The same for 32 x 32 values: each quarter transposed into the opposite quarter.
[[gnu::always_inline]] inline void AhdTranspose32(const int16_t* const from[32], int16_t* const to[32]) {
    constexpr int kQuarter = 16;
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            const int16_t* quarterFrom[kQuarter];
            int16_t* quarterTo[kQuarter];
            for (int i = 0; i < kQuarter; ++i) {
                quarterFrom[i] = from[a * kQuarter + i] + b * kQuarter;
                quarterTo[i] = to[b * kQuarter + i] + a * kQuarter;
            }
            AhdTranspose16(quarterFrom, quarterTo);
        }
}

}  // namespace
}  // namespace zv
