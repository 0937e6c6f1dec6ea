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

    // Lane operations at one sample width: the rounded-up mean, the difference and the last bit set.
    template <typename T>
    struct Lanes;

    template <typename T>
    static V Load(const T* p) {
        return _mm_loadu_si128(reinterpret_cast<const V*>(p));
    }
    static V Broadcast16(const int8_t* bytes) { return _mm_load_si128(reinterpret_cast<const V*>(bytes)); }
    static V Shuffle8(V a, V mask) { return _mm_shuffle_epi8(a, mask); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    // ~a & b
    static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
    template <typename T>
    static void Store3(T* out, const V parts[3]) {
        V* dst = reinterpret_cast<V*>(out);
        for (int v = 0; v < 3; ++v)
            _mm_storeu_si128(dst + v, parts[v]);
    }
};

template <>
struct BilinearOpsSse41::Lanes<uint8_t> {
    static V One() { return _mm_set1_epi8(1); }
    static V Avg(V a, V b) { return _mm_avg_epu8(a, b); }
    static V Sub(V a, V b) { return _mm_sub_epi8(a, b); }
    static V OddFrom(V even, V odd) {
        return _mm_blendv_epi8(even, odd, _mm_set1_epi16(static_cast<short>(0xFF00)));
    }
};

template <>
struct BilinearOpsSse41::Lanes<uint16_t> {
    static V One() { return _mm_set1_epi16(1); }
    static V Avg(V a, V b) { return _mm_avg_epu16(a, b); }
    static V Sub(V a, V b) { return _mm_sub_epi16(a, b); }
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
