// DemosaicVngAvx2.cpp - the gradient demosaic's rows for AVX2: runs of columns whose even-offset and
// odd-offset halves are read from the row's columns split by parity, so that each site computes only its own
// formula (VngRows.h). 8-bit samples go 32 columns at a time in 16-bit lanes (every gradient is at most 4 x
// 255, its limit 1.5 times that, every sum of contributions 8 x 255), rows too narrow for that and 16-bit
// samples 16 at a time in 32-bit lanes. The division by the count of taken directions is done in float, which
// truncates as the integer division does for sums below 2^24 and counts of 1 to 8. Gives the plain loop's
// bits.
#include <immintrin.h>

#include <cstdint>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"

ZV_TARGET_BEGIN("avx2")

#include "driver/pipeline/demosaic/InterleaveBlocks.h"
#include "driver/pipeline/demosaic/VngRows.h"

namespace zv {
namespace {

// Lanes of 32 bits, eight columns.
struct VngAvx2Lanes {
    using V = __m256i;
    static constexpr int kLanes = 8;
    static V Splat(int v) { return _mm256_set1_epi32(v); }
    static V Zero() { return _mm256_setzero_si256(); }
    static V Load(const uint8_t* p) {
        return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    }
    static V Load(const uint16_t* p) {
        return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static __m128i Narrow16(V v) {
        return _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    }
    static void Store(uint8_t* p, V v) {
        const __m128i w = Narrow16(v);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(w, w));
    }
    static void Store(uint16_t* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), Narrow16(v)); }
    static V Add(V a, V b) { return _mm256_add_epi32(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_epi32(a, b); }
    static V Abs(V a) { return _mm256_abs_epi32(a); }
    static V Shr(V a, int n) { return _mm256_srai_epi32(a, n); }
    static V Min(V a, V b) { return _mm256_min_epi32(a, b); }
    static V Max(V a, V b) { return _mm256_max_epi32(a, b); }
    static V LessEq(V a, V b) { return _mm256_xor_si256(_mm256_cmpgt_epi32(a, b), _mm256_set1_epi32(-1)); }
    static V And(V mask, V a) { return _mm256_and_si256(mask, a); }
    static V Div(V a, V b) {
        return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(a), _mm256_cvtepi32_ps(b)));
    }
    static V Limit(V v, V max) { return _mm256_max_epi32(_mm256_setzero_si256(), _mm256_min_epi32(v, max)); }

    // Columns c .. c + 15 of a plane from the eight even-offset and the eight odd-offset columns.
    template <typename T>
    static void StoreRun(T* p, V even, V odd) {
        const V low = _mm256_unpacklo_epi32(even, odd);
        const V high = _mm256_unpackhi_epi32(even, odd);
        Store(p, _mm256_permute2x128_si256(low, high, 0x20));
        Store(p + kLanes, _mm256_permute2x128_si256(low, high, 0x31));
    }
};

// Lanes of 16 bits, sixteen columns, for 8-bit samples.
struct VngAvx2ShortLanes {
    using V = __m256i;
    static constexpr int kLanes = 16;
    static V Splat(int v) { return _mm256_set1_epi16(static_cast<int16_t>(v)); }
    static V Zero() { return _mm256_setzero_si256(); }
    static V Load(const uint8_t* p) {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static V Add(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V Abs(V a) { return _mm256_abs_epi16(a); }
    static V Shr(V a, int n) { return _mm256_srai_epi16(a, n); }
    static V Min(V a, V b) { return _mm256_min_epi16(a, b); }
    static V Max(V a, V b) { return _mm256_max_epi16(a, b); }
    static V LessEq(V a, V b) { return _mm256_xor_si256(_mm256_cmpgt_epi16(a, b), _mm256_set1_epi16(-1)); }
    static V And(V mask, V a) { return _mm256_and_si256(mask, a); }
    static __m256i Quotients(__m128i a, __m128i b) {
        return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(a)),
                                                 _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(b))));
    }
    static V Div(V a, V b) {
        const __m256i low = Quotients(_mm256_castsi256_si128(a), _mm256_castsi256_si128(b));
        const __m256i high = Quotients(_mm256_extracti128_si256(a, 1), _mm256_extracti128_si256(b, 1));
        // The pack interleaves the halves' quarters; the permute puts them back in lane order.
        return _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
    }
    static V Limit(V v, V max) { return _mm256_max_epi16(_mm256_setzero_si256(), _mm256_min_epi16(v, max)); }

    // Columns c .. c + 31 of a plane from the sixteen even-offset and the sixteen odd-offset columns.
    static void StoreRun(uint8_t* p, V even, V odd) {
        const V low = _mm256_unpacklo_epi16(even, odd);
        const V high = _mm256_unpackhi_epi16(even, odd);
        const V bytes = _mm256_packus_epi16(_mm256_permute2x128_si256(low, high, 0x20),
                                            _mm256_permute2x128_si256(low, high, 0x31));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_permute4x64_epi64(bytes, 0xD8));
    }
};

// Runs of 2 x L::kLanes columns from column c while whole runs fit, green sites in the even-offset lanes when
// kGreenEven; each run's {own, mid, other} of its even- and odd-offset lanes go to store(c, even, odd).
// Returns the first column left.
template <class L, bool kGreenEven, typename T, class Store>
int VngRuns(const T* const halves[5][2], int c, int width, int max, const Store& store) {
    using V = typename L::V;
    constexpr int kRun = 2 * L::kLanes;
    const V limit = L::Splat(max);
    for (; c + kRun - 1 <= width - 3; c += kRun) {
        VngWindow<L> even, odd;
#pragma GCC unroll 5
        for (int i = 0; i < 5; ++i)
#pragma GCC unroll 6
            for (int j = 0; j < 6; ++j) {
                const int column = c + j - 2;
                const V v = L::Load(halves[i][column & 1] + (column >> 1));
                if (j < 5) even.w[i][j] = v;
                if (j > 0) odd.w[i][j - 1] = v;
            }
        V e[3], o[3];
        if constexpr (kGreenEven) {
            VngGreenSite<L>(even, limit, e);
            VngColourSite<L>(odd, limit, o);
        } else {
            VngColourSite<L>(even, limit, e);
            VngGreenSite<L>(odd, limit, o);
        }
        store(c, e, o);
    }
    return c;
}

// Whole runs from column c (even), then, for the columns left, one more run moved back so that it ends at
// width - 3 (it repeats columns with the same values): the plain loop, many times slower, is left no column.
// A run from an odd column has the other kind of site in its even-offset lanes. Returns the first column
// left, c when no run fits.
template <class L, bool kGreenEven, typename T, class Store>
int VngRunsToEnd(const T* const halves[5][2], int c, int width, int max, const Store& store) {
    const int last = width - 3 - (2 * L::kLanes - 1);
    if (last < c) return c;
    c = VngRuns<L, kGreenEven>(halves, c, width, max, store);
    if (c > width - 3) return c;
    if (last & 1) return VngRuns<L, !kGreenEven>(halves, last, width, max, store);
    return VngRuns<L, kGreenEven>(halves, last, width, max, store);
}

// Stores each run into the three planes.
template <class L, typename T>
auto PlaneStore(T* own, T* mid, T* other) {
    using V = typename L::V;
    return [=](int c, const V e[3], const V o[3]) __attribute__((always_inline)) {
        L::StoreRun(own + c, e[0], o[0]);
        L::StoreRun(mid + c, e[1], o[1]);
        L::StoreRun(other + c, e[2], o[2]);
    };
}

template <bool kGreenEven, typename T>
void VngRowSplit(const T* const raw[5], const T* const halves[5][2], int width, int max, T* own, T* mid,
                 T* other) {
    int c = 2;
    if constexpr (sizeof(T) == 1)
        c = VngRunsToEnd<VngAvx2ShortLanes, kGreenEven>(halves, c, width, max,
                                                        PlaneStore<VngAvx2ShortLanes>(own, mid, other));
    c = VngRunsToEnd<VngAvx2Lanes, kGreenEven>(halves, c, width, max,
                                               PlaneStore<VngAvx2Lanes>(own, mid, other));
    VngScalarColumns(raw, c, width, max, kGreenEven ? 0 : 1, own, mid, other);
}

template <typename T>
void VngRow(const T* const raw[5], const T* const halves[5][2], int width, int max, int greenParity, T* own,
            T* mid, T* other) {
    if (greenParity == 0) return VngRowSplit<true>(raw, halves, width, max, own, mid, other);
    VngRowSplit<false>(raw, halves, width, max, own, mid, other);
}

// An 8-bit row as 3-sample pixels, 32 at a time: the 16-bit lanes of the even and the odd columns hold
// samples, so each plane's 32 bytes are the even lanes' low bytes and the odd lanes' low bytes interleaved.
template <bool kGreenEven>
void VngPixelRowSplit(const uint8_t* const halves[5][2], int width, int max, bool ownFirst, uint8_t* out) {
    using V = VngAvx2ShortLanes::V;
    const PixelShuffles32 shuffles;
    // A capture default leaves GCC no function-pointer thunk, built outside the instruction set.
    const auto join = [&](V even, V odd) { return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8)); };
    const auto store = [&](int c, const V e[3], const V o[3]) __attribute__((always_inline)) {
        const V own = join(e[0], o[0]);
        const V other = join(e[2], o[2]);
        StorePixels32(shuffles, ownFirst ? own : other, join(e[1], o[1]), ownFirst ? other : own,
                      out + 3 * (c - 2));
    };
    VngRunsToEnd<VngAvx2ShortLanes, kGreenEven>(halves, 2, width, max, store);
}

template <typename T>
void SplitColumns(const T* row, int width, T* even, T* odd) {
    for (int c = 0; c + 1 < width; c += 2) {
        even[c >> 1] = row[c];
        odd[c >> 1] = row[c + 1];
    }
    if (width & 1) even[width >> 1] = row[width - 1];
}

}  // namespace

void VngRowAvx2(const uint8_t* const raw[5], const uint8_t* const halves[5][2], int width, int max,
                int greenParity, uint8_t* own, uint8_t* mid, uint8_t* other) {
    VngRow(raw, halves, width, max, greenParity, own, mid, other);
}

void VngRowAvx2(const uint16_t* const raw[5], const uint16_t* const halves[5][2], int width, int max,
                int greenParity, uint16_t* own, uint16_t* mid, uint16_t* other) {
    VngRow(raw, halves, width, max, greenParity, own, mid, other);
}

void VngPixelRowAvx2(const uint8_t* const raw[5], const uint8_t* const halves[5][2], int width, int max,
                     int greenParity, bool ownFirst, uint8_t* const planes[3], uint8_t* out) {
    if (width - 3 - (2 * VngAvx2ShortLanes::kLanes - 1) >= 2) {
        if (greenParity == 0) return VngPixelRowSplit<true>(halves, width, max, ownFirst, out);
        return VngPixelRowSplit<false>(halves, width, max, ownFirst, out);
    }
    VngRow(raw, halves, width, max, greenParity, planes[0], planes[1], planes[2]);
    const uint8_t* first = ownFirst ? planes[0] : planes[2];
    const uint8_t* last = ownFirst ? planes[2] : planes[0];
    for (int c = 2; c <= width - 3; ++c) {
        uint8_t* px = out + 3 * (c - 2);
        px[0] = first[c];
        px[1] = planes[1][c];
        px[2] = last[c];
    }
}

void VngSplitColumnsAvx2(const uint8_t* row, int width, uint8_t* even, uint8_t* odd) {
    SplitColumns(row, width, even, odd);
}

void VngSplitColumnsAvx2(const uint16_t* row, int width, uint16_t* even, uint16_t* odd) {
    SplitColumns(row, width, even, odd);
}

}  // namespace zv

ZV_TARGET_END
