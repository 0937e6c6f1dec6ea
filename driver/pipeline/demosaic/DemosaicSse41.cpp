// SSE4.1 form of the bilinear interior for 3 samples per pixel: 16 pixels of a frame row at a time for 8-bit
// samples, 8 for 16-bit (the loop is in DemosaicSimdBody.h). Gives the plain loop's bits.
#include <immintrin.h>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"

ZV_TARGET_BEGIN("sse4.1")

#include "driver/pipeline/demosaic/DemosaicSimdBody.h"

namespace zv {
namespace {

struct BilinearOpsSse41 {
    using V = __m128i;
    static constexpr int kBytes = 16;

    // Lane operations of one sample width: widening, sums and halvings in the wide lanes, packing back.
    template <typename T>
    struct Lanes;

    template <typename T>
    static V Load(const T* p) {
        return _mm_loadu_si128(reinterpret_cast<const V*>(p));
    }
    static V Broadcast16(const int8_t* bytes) { return _mm_load_si128(reinterpret_cast<const V*>(bytes)); }
    static V Shuffle8(V a, V mask) { return _mm_shuffle_epi8(a, mask); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    template <typename T>
    static void Store3(T* out, const V parts[3]) {
        V* dst = reinterpret_cast<V*>(out);
        for (int v = 0; v < 3; ++v)
            _mm_storeu_si128(dst + v, parts[v]);
    }
};

template <>
struct BilinearOpsSse41::Lanes<uint8_t> {
    static V Low(V v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static V High(V v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    static V Add(V a, V b) { return _mm_add_epi16(a, b); }
    template <int N>
    static V Shift(V v) {
        return _mm_srli_epi16(v, N);
    }
    static V Pack(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
    static V OddFrom(V even, V odd) {
        return _mm_blendv_epi8(even, odd, _mm_set1_epi16(static_cast<short>(0xFF00)));
    }
};

template <>
struct BilinearOpsSse41::Lanes<uint16_t> {
    static V Low(V v) { return _mm_unpacklo_epi16(v, _mm_setzero_si128()); }
    static V High(V v) { return _mm_unpackhi_epi16(v, _mm_setzero_si128()); }
    static V Add(V a, V b) { return _mm_add_epi32(a, b); }
    template <int N>
    static V Shift(V v) {
        return _mm_srli_epi32(v, N);
    }
    static V Pack(V lo, V hi) { return _mm_packus_epi32(lo, hi); }
    static V OddFrom(V even, V odd) { return _mm_blend_epi16(even, odd, 0xAA); }
};

}  // namespace

int BilinearRowSse41(const uint8_t* up, const uint8_t* row, const uint8_t* down, uint8_t* out,
                     int cellColumns, int evenSite, bool bgr) {
    return BilinearRowBody<BilinearOpsSse41>(up, row, down, out, cellColumns, evenSite, bgr);
}

int BilinearRowSse41(const uint16_t* up, const uint16_t* row, const uint16_t* down, uint16_t* out,
                     int cellColumns, int evenSite, bool bgr) {
    return BilinearRowBody<BilinearOpsSse41>(up, row, down, out, cellColumns, evenSite, bgr);
}

}  // namespace zv

ZV_TARGET_END
