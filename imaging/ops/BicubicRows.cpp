// BicubicRows.cpp - bicubic sampling of 24- and 48-bit pictures with the three channels of a tap side by
// side in one register; every channel's sum keeps the taps' order, so the result equals the plain loop's.
#include "imaging/ops/BicubicRows.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <cmath>
#include <cstring>
#include "imaging/ops/VectorLevel.h"

namespace {

constexpr int kTaps = 4;
constexpr int kChannels = 3;
constexpr int kLowBytes = 8;
constexpr float kHalf = 0.5f;
constexpr float kByteTop = 255.0f;

// 8-bit samples, truncated: four pixels are 12 bytes.
struct Bytes {
    static constexpr size_t kPixelBytes = kChannels;
    static constexpr bool kRound = false;
};
// 16-bit samples, rounded: four pixels are 24 bytes.
struct Words {
    static constexpr size_t kPixelBytes = kChannels * sizeof(uint16_t);
    static constexpr bool kRound = true;
};

// The cubic convolution weight of each lane's tap at distance t, worked out as the plain weight function
// does: 1 - 2a^2 + a^3 inside 1, 4 - 8a + 5a^2 - a^3 inside 2, else 0.
[[gnu::always_inline]] inline __m128 CubicWeightOf(__m128 t) {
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

// The weights of the four taps at distances -1 - f, -f, 1 - f and 2 - f.
[[gnu::always_inline]] inline __m128 CubicWeights(float f) {
    return CubicWeightOf(_mm_sub_ps(_mm_setr_ps(-1.0f, 0.0f, 1.0f, 2.0f), _mm_set1_ps(f)));
}

// The 12 samples of four neighbouring pixels as floats: b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3.
template <class Depth>
[[gnu::always_inline]] inline void LoadRow(const uint8_t* at, __m128& first, __m128& second, __m128& third) {
    const __m128i zero = _mm_setzero_si128();
    if constexpr (Depth::kRound) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at + sizeof(__m128i)));
        first = _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero));
        second = _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero));
        third = _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero));
    } else {
        int32_t last;
        std::memcpy(&last, at + kLowBytes, sizeof last);
        const __m128i bytes = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)),
                                                 _mm_cvtsi32_si128(last));
        const __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
        first = _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero));
        second = _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero));
        third = _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero));
    }
}

// The channel sums of the output at (sx, sy), whose taps start at column x0 - 1 and row y0 - 1.
template <class Depth>
[[gnu::always_inline]] inline __m128 PixelSum(const BicubicSource& source, float sx, float sy) {
    const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
    const __m128 wx = CubicWeights(sx - float(x0)), wy = CubicWeights(sy - float(y0));
    // Each tap's weight across its three channels, laid out as LoadRow lays out the samples.
    const __m128 wxFirst = _mm_shuffle_ps(wx, wx, _MM_SHUFFLE(1, 0, 0, 0));
    const __m128 wxSecond = _mm_shuffle_ps(wx, wx, _MM_SHUFFLE(2, 2, 1, 1));
    const __m128 wxThird = _mm_shuffle_ps(wx, wx, _MM_SHUFFLE(3, 3, 3, 2));
    float wys[kTaps];
    _mm_storeu_ps(wys, wy);
    const uint8_t* at = source.bits + size_t(y0 - 1) * source.stride + size_t(x0 - 1) * Depth::kPixelBytes;
    __m128 sum = _mm_setzero_ps();
    for (int j = 0; j < kTaps; ++j, at += source.stride) {
        const __m128 w = _mm_set1_ps(wys[j]);
        __m128 first, second, third;
        LoadRow<Depth>(at, first, second, third);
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

// The sums (rounded for 16-bit samples) limited to 0..top and truncated, as the output's three samples.
template <class Depth>
[[gnu::always_inline]] inline void StorePixel(__m128 sum, uint8_t* out, float top) {
    if constexpr (Depth::kRound) sum = _mm_add_ps(sum, _mm_set1_ps(kHalf));
    const __m128 limited = _mm_min_ps(_mm_max_ps(sum, _mm_setzero_ps()), _mm_set1_ps(top));
    const __m128i whole = _mm_cvttps_epi32(limited);
    if constexpr (Depth::kRound) {
        alignas(sizeof(__m128i)) int32_t values[kTaps];
        _mm_store_si128(reinterpret_cast<__m128i*>(values), whole);
        const uint16_t samples[kChannels] = {uint16_t(values[0]), uint16_t(values[1]), uint16_t(values[2])};
        std::memcpy(out, samples, sizeof samples);
    } else {
        const __m128i words = _mm_packs_epi32(whole, _mm_setzero_si128());
        const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(out, &bytes, kChannels);
    }
}

#define BICUBIC_AVX2 [[gnu::target("avx2"), gnu::always_inline]] inline

// CubicWeights for two outputs at once: the first's four weights in the low half, the second's in the high.
BICUBIC_AVX2 __m256 CubicWeightPairs(float f, float g) {
    const __m256 t = _mm256_sub_ps(_mm256_setr_ps(-1.0f, 0.0f, 1.0f, 2.0f, -1.0f, 0.0f, 1.0f, 2.0f),
                                   _mm256_setr_ps(f, f, f, f, g, g, g, g));
    const __m256 a = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), t);
    const __m256 aa = _mm256_mul_ps(a, a);
    const __m256 aaa = _mm256_mul_ps(aa, a);
    const __m256 nearPart = _mm256_add_ps(
        _mm256_sub_ps(_mm256_set1_ps(1.0f), _mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(2.0f), a), a)), aaa);
    const __m256 farPart = _mm256_sub_ps(
        _mm256_add_ps(_mm256_sub_ps(_mm256_set1_ps(4.0f), _mm256_mul_ps(_mm256_set1_ps(8.0f), a)),
                      _mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(5.0f), a), a)),
        aaa);
    const __m256 isNear = _mm256_cmp_ps(a, _mm256_set1_ps(1.0f), _CMP_LT_OQ);
    const __m256 isFar = _mm256_andnot_ps(isNear, _mm256_cmp_ps(a, _mm256_set1_ps(2.0f), _CMP_LT_OQ));
    return _mm256_or_ps(_mm256_and_ps(isNear, nearPart), _mm256_and_ps(isFar, farPart));
}

// The 12 samples of four neighbouring pixels as floats, as LoadRow lays them out: the first output's in the
// low halves, the second's in the high.
template <class Depth>
BICUBIC_AVX2 void LoadRowPair(const uint8_t* at, const uint8_t* other, __m256& first, __m256& second,
                              __m256& third) {
    if constexpr (Depth::kRound) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(other));
        const __m128i aHigh = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at + sizeof(__m128i)));
        const __m128i bHigh = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(other + sizeof(__m128i)));
        first = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_unpacklo_epi64(a, b)));
        second = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_unpackhi_epi64(a, b)));
        third = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_unpacklo_epi64(aHigh, bHigh)));
    } else {
        const auto bytes = [](const uint8_t* p) {
            int32_t last;
            std::memcpy(&last, p + kLowBytes, sizeof last);
            return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                      _mm_cvtsi32_si128(last));
        };
        const __m128i a = bytes(at), b = bytes(other);
        const __m128i low = _mm_unpacklo_epi32(a, b), high = _mm_unpackhi_epi32(a, b);
        first = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(low));
        second = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_srli_si128(low, kLowBytes)));
        third = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(high));
    }
}

// One row of taps of two outputs added to their sums, as PixelSum adds one output's.
template <class Depth, int J>
BICUBIC_AVX2 void AddRowPair(const uint8_t* at, const uint8_t* other, __m256 wy, __m256 wxFirst,
                             __m256 wxSecond, __m256 wxThird, __m256& sum) {
    const __m256 w = _mm256_permute_ps(wy, _MM_SHUFFLE(J, J, J, J));
    __m256 first, second, third;
    LoadRowPair<Depth>(at, other, first, second, third);
    const __m256 p0 = _mm256_mul_ps(first, _mm256_mul_ps(wxFirst, w));
    const __m256 p1 = _mm256_mul_ps(second, _mm256_mul_ps(wxSecond, w));
    const __m256 p2 = _mm256_mul_ps(third, _mm256_mul_ps(wxThird, w));
    const __m256 straddle = _mm256_shuffle_ps(p0, p1, _MM_SHUFFLE(1, 0, 3, 3));
    sum = _mm256_add_ps(sum, p0);
    sum = _mm256_add_ps(sum, _mm256_shuffle_ps(straddle, straddle, _MM_SHUFFLE(3, 3, 2, 0)));
    sum = _mm256_add_ps(sum, _mm256_shuffle_ps(p1, p2, _MM_SHUFFLE(0, 0, 3, 2)));
    sum = _mm256_add_ps(sum, _mm256_shuffle_ps(p2, p2, _MM_SHUFFLE(3, 3, 2, 1)));
}

// The outputs at (ax, ay) and (bx, by), both with their taps inside, written to `a` and `b`.
template <class Depth>
[[gnu::target("avx2")]] void PixelPair(const BicubicSource& source, float ax, float ay, float bx, float by,
                                       uint8_t* a, uint8_t* b, float top) {
    const int ax0 = int(std::floor(ax)), ay0 = int(std::floor(ay));
    const int bx0 = int(std::floor(bx)), by0 = int(std::floor(by));
    const __m256 wx = CubicWeightPairs(ax - float(ax0), bx - float(bx0));
    const __m256 wy = CubicWeightPairs(ay - float(ay0), by - float(by0));
    const __m256 wxFirst = _mm256_shuffle_ps(wx, wx, _MM_SHUFFLE(1, 0, 0, 0));
    const __m256 wxSecond = _mm256_shuffle_ps(wx, wx, _MM_SHUFFLE(2, 2, 1, 1));
    const __m256 wxThird = _mm256_shuffle_ps(wx, wx, _MM_SHUFFLE(3, 3, 3, 2));
    const uint8_t* at = source.bits + size_t(ay0 - 1) * source.stride + size_t(ax0 - 1) * Depth::kPixelBytes;
    const uint8_t* other =
        source.bits + size_t(by0 - 1) * source.stride + size_t(bx0 - 1) * Depth::kPixelBytes;
    const size_t stride = source.stride;
    __m256 sum = _mm256_setzero_ps();
    AddRowPair<Depth, 0>(at, other, wy, wxFirst, wxSecond, wxThird, sum);
    AddRowPair<Depth, 1>(at + stride, other + stride, wy, wxFirst, wxSecond, wxThird, sum);
    AddRowPair<Depth, 2>(at + 2 * stride, other + 2 * stride, wy, wxFirst, wxSecond, wxThird, sum);
    AddRowPair<Depth, 3>(at + 3 * stride, other + 3 * stride, wy, wxFirst, wxSecond, wxThird, sum);
    StorePixel<Depth>(_mm256_castps256_ps128(sum), a, top);
    StorePixel<Depth>(_mm256_extractf128_ps(sum, 1), b, top);
}

// Four grey outputs, one in each lane, at places whose taps all lie inside: each lane sums its sixteen taps
// row by row and left to right, as the plain sampler does, rounds, and limits the sum to 0..top.
[[gnu::always_inline]] inline void GreyQuad(const BicubicSource& source, const float* xs, const float* ys,
                                            const int* group, uint16_t* out, float top) {
    const __m128 sx = _mm_setr_ps(xs[group[0]], xs[group[1]], xs[group[2]], xs[group[3]]);
    const __m128 sy = _mm_setr_ps(ys[group[0]], ys[group[1]], ys[group[2]], ys[group[3]]);
    // Inside places are positive, where truncation is the floor.
    const __m128i x0 = _mm_cvttps_epi32(sx), y0 = _mm_cvttps_epi32(sy);
    const __m128 fx = _mm_sub_ps(sx, _mm_cvtepi32_ps(x0)), fy = _mm_sub_ps(sy, _mm_cvtepi32_ps(y0));
    __m128 wx[kTaps], wy[kTaps];
    for (int i = 0; i < kTaps; ++i) {
        wx[i] = CubicWeightOf(_mm_sub_ps(_mm_set1_ps(float(i - 1)), fx));
        wy[i] = CubicWeightOf(_mm_sub_ps(_mm_set1_ps(float(i - 1)), fy));
    }
    alignas(sizeof(__m128i)) int32_t columns[kTaps], rows[kTaps];
    _mm_store_si128(reinterpret_cast<__m128i*>(columns), x0);
    _mm_store_si128(reinterpret_cast<__m128i*>(rows), y0);
    const uint8_t* at[kTaps];
    for (int k = 0; k < kTaps; ++k)
        at[k] = source.bits + size_t(rows[k] - 1) * source.stride + size_t(columns[k] - 1) * sizeof(uint16_t);
    const __m128i zero = _mm_setzero_si128();
    __m128 sum = _mm_setzero_ps();
    for (int j = 0; j < kTaps; ++j) {
        // Each lane's four samples of this row, turned so that a register holds one tap of all four lanes.
        __m128 t[kTaps];
        for (int k = 0; k < kTaps; ++k)
            t[k] = _mm_cvtepi32_ps(_mm_unpacklo_epi16(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at[k] + size_t(j) * source.stride)), zero));
        _MM_TRANSPOSE4_PS(t[0], t[1], t[2], t[3]);
        for (int i = 0; i < kTaps; ++i)
            sum = _mm_add_ps(sum, _mm_mul_ps(t[i], _mm_mul_ps(wx[i], wy[j])));
    }
    const __m128 limited =
        _mm_min_ps(_mm_max_ps(_mm_add_ps(sum, _mm_set1_ps(kHalf)), _mm_setzero_ps()), _mm_set1_ps(top));
    alignas(sizeof(__m128i)) int32_t values[kTaps];
    _mm_store_si128(reinterpret_cast<__m128i*>(values), _mm_cvttps_epi32(limited));
    for (int k = 0; k < kTaps; ++k)
        out[group[k]] = uint16_t(values[k]);
}

}  // namespace

bool BicubicPairsInOneRegister() {
    static const bool has = ProgramUsesAvx2();
    return has;
}

namespace {

template <class Depth>
int BicubicRow(const BicubicSource& source, const float* xs, const float* ys, const uint8_t* take,
               uint8_t* out, int n, int* rest, bool pairs, float top) {
    int left = 0;
    // Outputs go in pairs: both in one 256-bit register, or one after the other.
    int waiting = -1;
    const auto place = [out](int x) { return out + size_t(x) * Depth::kPixelBytes; };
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
        if (pairs) {
            PixelPair<Depth>(source, xs[waiting], ys[waiting], xs[x], ys[x], place(waiting), place(x), top);
        } else {
            StorePixel<Depth>(PixelSum<Depth>(source, xs[waiting], ys[waiting]), place(waiting), top);
            StorePixel<Depth>(PixelSum<Depth>(source, xs[x], ys[x]), place(x), top);
        }
        waiting = -1;
    }
    if (waiting >= 0)
        StorePixel<Depth>(PixelSum<Depth>(source, xs[waiting], ys[waiting]), place(waiting), top);
    return left;
}

}  // namespace

int BicubicBgr24Row(const BicubicSource& source, const float* xs, const float* ys, const uint8_t* take,
                    uint8_t* out, int n, int* rest, bool pairs) {
    return BicubicRow<Bytes>(source, xs, ys, take, out, n, rest, pairs, kByteTop);
}

int BicubicBgr48Row(const BicubicSource& source, const float* xs, const float* ys, const uint8_t* take,
                    uint8_t* out, int n, int* rest, bool pairs, float top) {
    return BicubicRow<Words>(source, xs, ys, take, out, n, rest, pairs, top);
}

int BicubicGrey16Row(const BicubicSource& source, const float* xs, const float* ys, const uint8_t* take,
                     uint8_t* out, int n, int* rest, float top) {
    int left = 0;
    int group[kTaps];
    int grouped = 0;
    auto* samples = reinterpret_cast<uint16_t*>(out);
    for (int x = 0; x < n; ++x) {
        if (!take[x]) continue;
        const int x0 = int(std::floor(xs[x])), y0 = int(std::floor(ys[x]));
        if (x0 < 1 || y0 < 1 || x0 + 2 >= source.width || y0 + 2 >= source.height) {
            rest[left++] = x;
            continue;
        }
        group[grouped++] = x;
        if (grouped < kTaps) continue;
        GreyQuad(source, xs, ys, group, samples, top);
        grouped = 0;
    }
    for (int k = 0; k < grouped; ++k)
        rest[left++] = group[k];
    return left;
}
