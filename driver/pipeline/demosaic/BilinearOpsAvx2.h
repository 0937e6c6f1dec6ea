// BilinearOpsAvx2.h - the AVX2 lane operations of the bilinear interior loop (DemosaicSimdBody.h).
#pragma once

// Included only by the AVX2 files of the bilinear interior, inside their AVX2 target region.

#include <immintrin.h>

#include <cstdint>

namespace zv {
namespace {

struct BilinearOpsAvx2 {
    using V = __m256i;
    static constexpr int kBytes = 32;

    template <typename T>
    struct Lanes;

    template <typename T>
    static V Load(const T* p) {
        return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
    }
    static V Broadcast16(const int8_t* bytes) {
        return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(bytes)));
    }
    static V Shuffle8(V a, V mask) { return _mm256_shuffle_epi8(a, mask); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    // ~a & b
    static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
    // Each lane holds three 16-byte parts of its own run: the low lane's run first, then the high lane's.
    template <typename T>
    static void Store3(T* out, const V parts[3]) {
        auto* dst = reinterpret_cast<__m128i*>(out);
        for (int v = 0; v < 3; ++v) {
            _mm_storeu_si128(dst + v, _mm256_castsi256_si128(parts[v]));
            _mm_storeu_si128(dst + 3 + v, _mm256_extracti128_si256(parts[v], 1));
        }
    }
};

template <>
struct BilinearOpsAvx2::Lanes<uint8_t> {
    static V One() { return _mm256_set1_epi8(1); }
    static V Avg(V a, V b) { return _mm256_avg_epu8(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_epi8(a, b); }
    static V OddFrom(V even, V odd) {
        return _mm256_blendv_epi8(even, odd, _mm256_set1_epi16(static_cast<short>(0xFF00)));
    }
};

template <>
struct BilinearOpsAvx2::Lanes<uint16_t> {
    static V One() { return _mm256_set1_epi16(1); }
    static V Avg(V a, V b) { return _mm256_avg_epu16(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V OddFrom(V even, V odd) { return _mm256_blend_epi16(even, odd, 0xAA); }
};

}  // namespace
}  // namespace zv
