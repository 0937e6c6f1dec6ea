// BilinearRows.cpp - bilinear sampling of 24-bit pictures with the three channels of a tap side by side in
// one register; each channel's products and sums keep the plain sampler's order, so the bytes are the same.
#include "imaging/ops/BilinearRows.h"

#include <emmintrin.h>

#include <cstring>

namespace {

constexpr int kChannels = 3;
constexpr size_t kPairBytes = 2 * kChannels;
constexpr float kByteTop = 255.0f;

// The taps at `at` and the pixel after it as floats, blue, green and red in lanes 0 to 2.
inline void LoadPair(const uint8_t* at, __m128& first, __m128& second) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, at, kPairBytes);
    const __m128i zero = _mm_setzero_si128();
    const __m128i v = _mm_cvtsi64_si128(int64_t(bytes));
    first = _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(v, zero), zero));
    second = _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_srli_si128(v, kChannels), zero), zero));
}

void Pixel(const BicubicSource& source, float sx, float sy, int x0, int y0, uint8_t* out) {
    const float fx = sx - float(x0), fy = sy - float(y0);
    const __m128 wx = _mm_set1_ps(fx), wy = _mm_set1_ps(fy);
    const __m128 ux = _mm_set1_ps(1 - fx), uy = _mm_set1_ps(1 - fy);
    const uint8_t* at = source.bits + size_t(y0) * source.stride + size_t(x0) * kChannels;
    __m128 a, b, c, d;
    LoadPair(at, a, b);
    LoadPair(at + source.stride, c, d);
    __m128 sum = _mm_mul_ps(_mm_mul_ps(a, ux), uy);
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_mul_ps(b, wx), uy));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_mul_ps(c, ux), wy));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_mul_ps(d, wx), wy));
    const __m128 limited = _mm_min_ps(_mm_max_ps(sum, _mm_setzero_ps()), _mm_set1_ps(kByteTop));
    const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(limited), _mm_setzero_si128());
    const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(out, &bytes, kChannels);
}

}  // namespace

int BilinearBgr24Row(const BicubicSource& source, const float* xs, const float* ys, const uint8_t* take,
                     uint8_t* out, int n, int* rest) {
    int left = 0;
    for (int x = 0; x < n; ++x) {
        if (!take[x]) continue;
        const int x0 = int(xs[x]), y0 = int(ys[x]);
        // A negative position truncates towards the inside; the plain sampler's limits handle it and the
        // last column and row.
        if (xs[x] < 0 || ys[x] < 0 || x0 + 1 >= source.width || y0 + 1 >= source.height) {
            rest[left++] = x;
            continue;
        }
        Pixel(source, xs[x], ys[x], x0, y0, out + size_t(x) * kChannels);
    }
    return left;
}
