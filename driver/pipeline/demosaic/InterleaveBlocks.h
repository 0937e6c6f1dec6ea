// InterleaveBlocks.h - three 16-byte blocks of sample planes into 48 bytes of 3-sample pixels with byte
// shuffles, and three 32-byte blocks into 96 bytes.
#pragma once

// Included inside an AVX2 target region (InterleaveAvx2.cpp and the demosaic row files): byte shuffles
// beat the compiler's own loops, which gather one sample at a time.

#include <immintrin.h>

#include <array>
#include <cstdint>

namespace zv {
namespace {

constexpr int kInterleaveBlockBytes = 16;
constexpr int kInterleavePlanes = 3;

// The nine shuffles for `Bytes`-byte samples: [output block][plane] moves the plane's samples to where
// they go in that 16-byte block of pixels, with zeros elsewhere.
template <int Bytes>
struct InterleaveShuffles {
    __m128i mask[kInterleavePlanes][kInterleavePlanes];

    InterleaveShuffles() {
        constexpr uint8_t kZeroByte = 0x80;  // a shuffle index that gives 0
        for (int block = 0; block < kInterleavePlanes; ++block)
            for (int plane = 0; plane < kInterleavePlanes; ++plane) {
                alignas(16) std::array<uint8_t, kInterleaveBlockBytes> m{};
                for (int i = 0; i < kInterleaveBlockBytes; ++i) {
                    const int sample = (block * kInterleaveBlockBytes + i) / Bytes;
                    const int pixel = sample / kInterleavePlanes;
                    m[i] = sample % kInterleavePlanes == plane
                               ? static_cast<uint8_t>(pixel * Bytes + i % Bytes)
                               : kZeroByte;
                }
                mask[block][plane] = _mm_load_si128(reinterpret_cast<const __m128i*>(m.data()));
            }
    }
};

// 16 bytes of each plane (in pixel order: first, middle, last sample) as 48 bytes of pixels at `out`.
template <int Bytes>
[[gnu::always_inline]] inline void StoreInterleaved(const InterleaveShuffles<Bytes>& s, __m128i first,
                                                    __m128i mid, __m128i last, void* out) {
    auto* to = static_cast<__m128i*>(out);
    for (int block = 0; block < kInterleavePlanes; ++block) {
        const __m128i v = _mm_or_si128(
            _mm_or_si128(_mm_shuffle_epi8(first, s.mask[block][0]), _mm_shuffle_epi8(mid, s.mask[block][1])),
            _mm_shuffle_epi8(last, s.mask[block][2]));
        _mm_storeu_si128(to + block, v);
    }
}

// 32 pixels of 8-bit samples from 32 samples of each plane: the shuffles of each 16-byte half, the low
// halves' pixels first.
struct PixelShuffles32 {
    __m256i mask[kInterleavePlanes][kInterleavePlanes];

    PixelShuffles32() {
        const InterleaveShuffles<1> halves;
        for (int block = 0; block < kInterleavePlanes; ++block)
            for (int plane = 0; plane < kInterleavePlanes; ++plane)
                mask[block][plane] = _mm256_broadcastsi128_si256(halves.mask[block][plane]);
    }
};

[[gnu::always_inline]] inline void StorePixels32(const PixelShuffles32& s, __m256i first, __m256i mid,
                                                 __m256i last, uint8_t* out) {
    auto* to = reinterpret_cast<__m128i*>(out);
    for (int block = 0; block < kInterleavePlanes; ++block) {
        const __m256i v = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(first, s.mask[block][0]),
                                                          _mm256_shuffle_epi8(mid, s.mask[block][1])),
                                          _mm256_shuffle_epi8(last, s.mask[block][2]));
        _mm_storeu_si128(to + block, _mm256_castsi256_si128(v));
        _mm_storeu_si128(to + kInterleavePlanes + block, _mm256_extracti128_si256(v, 1));
    }
}

}  // namespace
}  // namespace zv
