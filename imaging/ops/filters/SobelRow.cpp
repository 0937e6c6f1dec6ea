// SobelRow.cpp - the Sobel row loop, plain and on vector registers with single-precision square roots.
#include "imaging/ops/filters/SobelRow.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

namespace {

// Computes the gradient magnitude of a row's inner samples from the row itself and its two
// neighbours, capped at 255. The channel count selects a template whose left and right neighbours
// lie one pixel, 1 or 3 bytes, away. The vector path takes 16 bytes at a time and leaves the rest
// to the plain loop, so both must round and cap alike. The first and last pixels are not written,
// as they lack a neighbour.
constexpr int kVector = 16;
constexpr float kLargest = 255.0f;

// Squared magnitudes stay below 2^24, where floats are exact, and the truncated single-precision root of
// every such sum equals the truncated double one.
inline uint8_t Magnitude(int gx, int gy) {
    // Each gradient is at most 4 * 255 = 1020 in size, so the sum reaches at most 2080800. The cap
    // must come before the cast, because such a root does not fit a byte. Gradients 3 and 4 give
    // 5.
    return uint8_t(std::min(std::sqrt(float(gx * gx + gy * gy)), kLargest));
}

template <int kCh>
void PlainSamples(const uint8_t* down, const uint8_t* mid, const uint8_t* up, uint8_t* out, int from,
                  int end) {
    for (int m = from; m < end; ++m) {
        const int l = m - kCh, r = m + kCh;
        const int gx = 2 * (mid[r] - mid[l]) + up[r] - up[l] + down[r] - down[l];
        const int gy = 2 * (up[m] - down[m]) + up[l] + up[r] - down[l] - down[r];
        out[m] = Magnitude(gx, gy);
    }
}

inline __m128i Load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Four truncated roots of gx^2 + gy^2 from the interleaved 16-bit gradients.
inline __m128i Roots(__m128i gxgy, __m128 largest) {
    // Each gx, gy pair is multiplied by itself and added up, giving four 32-bit sums.
    const __m128 sum = _mm_cvtepi32_ps(_mm_madd_epi16(gxgy, gxgy));
    // Truncates, as the cast in Magnitude does.
    return _mm_cvttps_epi32(_mm_min_ps(_mm_sqrt_ps(sum), largest));
}

// gx and gy of 8 samples widened to 16 bits, the lower or upper half of 16 loaded bytes.
template <bool kHigh>
inline void Gradients(const __m128i (&b)[8], __m128i& gx, __m128i& gy) {
    const __m128i zero = _mm_setzero_si128();
    __m128i w[8];
    for (int k = 0; k < 8; ++k)
        w[k] = kHigh ? _mm_unpackhi_epi8(b[k], zero) : _mm_unpacklo_epi8(b[k], zero);
    // These names follow the order in which VectorSamples fills its array; the two must change
    // together.
    const auto [dl, dm, dr, ml, mr, ul, um, ur] = w;
    gx = _mm_add_epi16(_mm_slli_epi16(_mm_sub_epi16(mr, ml), 1),
                       _mm_add_epi16(_mm_sub_epi16(ur, ul), _mm_sub_epi16(dr, dl)));
    gy = _mm_add_epi16(_mm_slli_epi16(_mm_sub_epi16(um, dm), 1),
                       _mm_sub_epi16(_mm_add_epi16(ul, ur), _mm_add_epi16(dl, dr)));
}

inline __m128i Half(__m128i gx, __m128i gy, __m128 largest) {
    // The roots are at most 255, so narrowing to 16 bits loses nothing, and the samples keep their
    // order.
    return _mm_packs_epi32(Roots(_mm_unpacklo_epi16(gx, gy), largest),
                           Roots(_mm_unpackhi_epi16(gx, gy), largest));
}

template <int kCh>
void VectorSamples(const uint8_t* down, const uint8_t* mid, const uint8_t* up, uint8_t* out, int end) {
    const __m128 largest = _mm_set1_ps(kLargest);
    int m = kCh;
    // The furthest load ends at m + kCh + 16, which this condition keeps within the row. With one
    // channel and width 20, `end` is 19: one block covers 1 to 16, and the plain loop does 17 and
    // 18.
    for (; m + kVector <= end; m += kVector) {
        const __m128i b[8] = {Load(down + m - kCh), Load(down + m),      Load(down + m + kCh),
                              Load(mid + m - kCh),  Load(mid + m + kCh), Load(up + m - kCh),
                              Load(up + m),         Load(up + m + kCh)};
        __m128i gx, gy;
        Gradients<false>(b, gx, gy);
        const __m128i low = Half(gx, gy, largest);
        Gradients<true>(b, gx, gy);
        const __m128i high = Half(gx, gy, largest);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + m), _mm_packus_epi16(low, high));
    }
    // Also does the whole row when it is too short for a block.
    PlainSamples<kCh>(down, mid, up, out, m, end);
}

}  // namespace

// A width below 3 has no inner pixel and writes nothing. Any channel count other than 1 is handled
// as 3.
void SobelRowPlain(const uint8_t* down, const uint8_t* mid, const uint8_t* up, uint8_t* out, int width,
                   int channels) {
    if (channels == 1)
        PlainSamples<1>(down, mid, up, out, 1, width - 1);
    else
        PlainSamples<3>(down, mid, up, out, 3, (width - 1) * 3);
}

// The end passed on is exclusive and in bytes: width 10 with three channels covers bytes 3 to 26.
void SobelRow(const uint8_t* down, const uint8_t* mid, const uint8_t* up, uint8_t* out, int width,
              int channels) {
    if (channels == 1)
        VectorSamples<1>(down, mid, up, out, width - 1);
    else
        VectorSamples<3>(down, mid, up, out, (width - 1) * 3);
}
