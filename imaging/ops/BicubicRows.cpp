// BicubicRows.cpp - bicubic sampling of 24-bit pictures with the three channels of a tap side by side in
// one register; every channel's sum keeps the taps' order, so the result equals the plain loop's.
#include "imaging/ops/BicubicRows.h"

#include <emmintrin.h>

#include <cmath>
#include <cstring>

namespace {

constexpr int kTaps = 4;
constexpr int kLowBytes = 8;
constexpr float kTopLevel = 255.0f;

// The cubic convolution weights of the four taps at distances -1 - f, -f, 1 - f and 2 - f, each worked
// out as the plain weight function does: 1 - 2a^2 + a^3 inside 1, 4 - 8a + 5a^2 - a^3 inside 2, else 0.
[[gnu::always_inline]] inline __m128 CubicWeights(float f) {
    const __m128 t = _mm_sub_ps(_mm_setr_ps(-1.0f, 0.0f, 1.0f, 2.0f), _mm_set1_ps(f));
    const __m128 a = _mm_andnot_ps(_mm_set1_ps(-0.0f), t);
    const __m128 aa = _mm_mul_ps(a, a);
    const __m128 aaa = _mm_mul_ps(aa, a);
    const __m128 nearPart =
        _mm_add_ps(_mm_sub_ps(_mm_set1_ps(1.0f), _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(2.0f), a), a)), aaa);
    const __m128 farPart =
        _mm_sub_ps(_mm_add_ps(_mm_sub_ps(_mm_set1_ps(4.0f), _mm_mul_ps(_mm_set1_ps(8.0f), a)),
                              _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(5.0f), a), a)),
                   aaa);
    const __m128 isNear = _mm_cmplt_ps(a, _mm_set1_ps(1.0f));
    const __m128 isFar = _mm_andnot_ps(isNear, _mm_cmplt_ps(a, _mm_set1_ps(2.0f)));
    return _mm_or_ps(_mm_and_ps(isNear, nearPart), _mm_and_ps(isFar, farPart));
}

// The 12 bytes of four neighbouring pixels as floats: b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3.
[[gnu::always_inline]] inline void LoadRow(const uint8_t* at, __m128& first, __m128& second, __m128& third) {
    int32_t last;
    std::memcpy(&last, at + kLowBytes, sizeof last);
    const __m128i bytes =
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), _mm_cvtsi32_si128(last));
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
    first = _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero));
    second = _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero));
    third = _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero));
}

// The channel sums of the output at (sx, sy), whose taps start at column x0 - 1 and row y0 - 1.
[[gnu::always_inline]] inline __m128 PixelSum(const BicubicSource& source, float sx, float sy) {
    const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
    const __m128 wx = CubicWeights(sx - float(x0)), wy = CubicWeights(sy - float(y0));
    // Each tap's weight across its three channels, laid out as LoadRow lays out the samples.
    const __m128 wxFirst = _mm_shuffle_ps(wx, wx, _MM_SHUFFLE(1, 0, 0, 0));
    const __m128 wxSecond = _mm_shuffle_ps(wx, wx, _MM_SHUFFLE(2, 2, 1, 1));
    const __m128 wxThird = _mm_shuffle_ps(wx, wx, _MM_SHUFFLE(3, 3, 3, 2));
    float wys[kTaps];
    _mm_storeu_ps(wys, wy);
    const uint8_t* at = source.bits + size_t(y0 - 1) * source.stride + size_t(x0 - 1) * 3;
    __m128 sum = _mm_setzero_ps();
    for (int j = 0; j < kTaps; ++j, at += source.stride) {
        const __m128 w = _mm_set1_ps(wys[j]);
        __m128 first, second, third;
        LoadRow(at, first, second, third);
        const __m128 p0 = _mm_mul_ps(first, _mm_mul_ps(wxFirst, w));
        const __m128 p1 = _mm_mul_ps(second, _mm_mul_ps(wxSecond, w));
        const __m128 p2 = _mm_mul_ps(third, _mm_mul_ps(wxThird, w));
        // The four taps' blue, green and red products, tap by tap.
        const __m128 straddle = _mm_shuffle_ps(p0, p1, _MM_SHUFFLE(1, 0, 3, 3));
        sum = _mm_add_ps(sum, p0);
        sum = _mm_add_ps(sum, _mm_shuffle_ps(straddle, straddle, _MM_SHUFFLE(3, 3, 2, 0)));
        sum = _mm_add_ps(sum, _mm_shuffle_ps(p1, p2, _MM_SHUFFLE(0, 0, 3, 2)));
        sum = _mm_add_ps(sum, _mm_shuffle_ps(p2, p2, _MM_SHUFFLE(3, 3, 2, 1)));
    }
    return sum;
}

// The sums limited to 0..255, truncated, as the output's 3 bytes.
[[gnu::always_inline]] inline void StorePixel(__m128 sum, uint8_t* out) {
    const __m128 limited = _mm_min_ps(_mm_max_ps(sum, _mm_setzero_ps()), _mm_set1_ps(kTopLevel));
    const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(limited), _mm_setzero_si128());
    const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(out, &bytes, 3);
}

}  // namespace

int BicubicBgr24Row(const BicubicSource& source, const float* xs, const float* ys, const uint8_t* take,
                    uint8_t* out, int n, int* rest) {
    int left = 0;
    // Outputs go in pairs, so that the two sums' long chains of additions overlap.
    int waiting = -1;
    for (int x = 0; x < n; ++x) {
        if (!take[x]) continue;
        const int x0 = int(std::floor(xs[x])), y0 = int(std::floor(ys[x]));
        if (x0 < 1 || y0 < 1 || x0 + 2 >= source.width || y0 + 2 >= source.height) {
            rest[left++] = x;
            continue;
        }
        if (waiting < 0) {
            waiting = x;
            continue;
        }
        const __m128 a = PixelSum(source, xs[waiting], ys[waiting]);
        const __m128 b = PixelSum(source, xs[x], ys[x]);
        StorePixel(a, out + size_t(waiting) * 3);
        StorePixel(b, out + size_t(x) * 3);
        waiting = -1;
    }
    if (waiting >= 0) StorePixel(PixelSum(source, xs[waiting], ys[waiting]), out + size_t(waiting) * 3);
    return left;
}
