// SSE4.1 form of the bilinear interior for 3 samples per pixel: a vector of pixels of a frame row at a
// time (16 for 8-bit samples, 8 for 16-bit), every candidate value computed in lanes twice as wide as the
// samples, the two sites of a cell picked by lane parity and the three planes interleaved with byte
// shuffles. Gives the plain loop's bits.
#include <immintrin.h>

#include "driver/pipeline/DemosaicSimd.h"

#pragma GCC push_options
#pragma GCC target("sse4.1")

namespace zv {
namespace {

enum Candidate { kOwn, kAcross, kAlong, kCross, kDiagonal, kGreenPair, kCandidates };

// Which candidate gives red, green and blue at each kind of site (see DemosaicSimd.h).
constexpr Candidate kSources[4][3] = {
    {kOwn, kCross, kDiagonal},      // red site
    {kDiagonal, kCross, kOwn},      // blue site
    {kAcross, kGreenPair, kAlong},  // green site in a red row
    {kAlong, kGreenPair, kAcross},  // green site in a blue row
};

// Lane operations of one sample width: widening, sums and halvings in the wide lanes, packing back.
template <typename T>
struct Lanes;

template <>
struct Lanes<uint8_t> {
    static __m128i Low(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static __m128i High(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    static __m128i Add(__m128i a, __m128i b) { return _mm_add_epi16(a, b); }
    template <int N>
    static __m128i Shift(__m128i v) {
        return _mm_srli_epi16(v, N);
    }
    static __m128i Pack(__m128i lo, __m128i hi) { return _mm_packus_epi16(lo, hi); }
    static __m128i OddFrom(__m128i even, __m128i odd) {
        return _mm_blendv_epi8(even, odd, _mm_set1_epi16(static_cast<short>(0xFF00)));
    }
};

template <>
struct Lanes<uint16_t> {
    static __m128i Low(__m128i v) { return _mm_unpacklo_epi16(v, _mm_setzero_si128()); }
    static __m128i High(__m128i v) { return _mm_unpackhi_epi16(v, _mm_setzero_si128()); }
    static __m128i Add(__m128i a, __m128i b) { return _mm_add_epi32(a, b); }
    template <int N>
    static __m128i Shift(__m128i v) {
        return _mm_srli_epi32(v, N);
    }
    static __m128i Pack(__m128i lo, __m128i hi) { return _mm_packus_epi32(lo, hi); }
    static __m128i OddFrom(__m128i even, __m128i odd) { return _mm_blend_epi16(even, odd, 0xAA); }
};

template <typename T>
inline __m128i Load(const T* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The six candidates for one vector of consecutive columns.
template <typename T>
[[gnu::always_inline]] inline void Candidates(const T* up, const T* row, const T* down,
                                              __m128i out[kCandidates]) {
    using L = Lanes<T>;
    const __m128i in[9] = {Load(up - 1),  Load(up),       Load(up + 1), Load(row - 1), Load(row),
                           Load(row + 1), Load(down - 1), Load(down),   Load(down + 1)};
    __m128i half[2][kCandidates];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        __m128i w[9];
#pragma GCC unroll 9
        for (int i = 0; i < 9; ++i)
            w[i] = h == 0 ? L::Low(in[i]) : L::High(in[i]);
        const __m128i across = L::Add(w[3], w[5]);
        const __m128i along = L::Add(w[1], w[7]);
        half[h][kOwn] = w[4];
        half[h][kAcross] = L::template Shift<1>(across);
        half[h][kAlong] = L::template Shift<1>(along);
        half[h][kCross] = L::template Shift<2>(L::Add(across, along));
        half[h][kDiagonal] = L::template Shift<2>(L::Add(L::Add(w[0], w[2]), L::Add(w[6], w[8])));
        half[h][kGreenPair] = L::template Shift<1>(L::Add(w[4], w[0]));
    }
#pragma GCC unroll 6
    for (int k = 0; k < kCandidates; ++k)
        out[k] = L::Pack(half[0][k], half[1][k]);
}

// Byte shuffles that move sample `lane` of plane p to position 3 x lane + p of the interleaved run.
template <typename T>
struct Interleave {
    __m128i mask[3][3];  // [output vector][plane]
    Interleave() {
        constexpr int size = sizeof(T);
        constexpr int perVector = 16 / size;
        for (int v = 0; v < 3; ++v) {
            for (int p = 0; p < 3; ++p) {
                alignas(16) int8_t bytes[16];
                for (int s = 0; s < perVector; ++s) {
                    const int position = perVector * v + s;
                    const bool mine = position % 3 == p;
                    for (int b = 0; b < size; ++b)
                        bytes[size * s + b] = mine ? static_cast<int8_t>(size * (position / 3) + b) : -1;
                }
                mask[v][p] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
            }
        }
    }
};

template <typename T, int Even, int Odd, bool Bgr>
int Row(const T* up, const T* row, const T* down, T* out, int cellColumns, const Interleave<T>& interleave) {
    using L = Lanes<T>;
    constexpr int perVector = 16 / sizeof(T);
    constexpr int red = Bgr ? 2 : 0;
    // Samples 0, 1, 2 of a pixel hold these colours (0 red, 1 green, 2 blue).
    constexpr int colourAt[3] = {red == 0 ? 0 : 2, 1, red == 0 ? 2 : 0};
    const int groups = cellColumns / (perVector / 2);
    for (int g = 0; g < groups; ++g) {
        const int c = 2 + perVector * g;
        __m128i cand[kCandidates];
        Candidates(up + c, row + c, down + c, cand);
        const __m128i planes[3] = {
            L::OddFrom(cand[kSources[Even][colourAt[0]]], cand[kSources[Odd][colourAt[0]]]),
            L::OddFrom(cand[kSources[Even][colourAt[1]]], cand[kSources[Odd][colourAt[1]]]),
            L::OddFrom(cand[kSources[Even][colourAt[2]]], cand[kSources[Odd][colourAt[2]]]),
        };
        __m128i* dst = reinterpret_cast<__m128i*>(out + 3 * perVector * g);
#pragma GCC unroll 3
        for (int v = 0; v < 3; ++v) {
            const __m128i a = _mm_shuffle_epi8(planes[0], interleave.mask[v][0]);
            const __m128i b = _mm_shuffle_epi8(planes[1], interleave.mask[v][1]);
            const __m128i d = _mm_shuffle_epi8(planes[2], interleave.mask[v][2]);
            _mm_storeu_si128(dst + v, _mm_or_si128(_mm_or_si128(a, b), d));
        }
    }
    return groups * (perVector / 2);
}

template <typename T, bool Bgr>
int RowOfOrder(const T* up, const T* row, const T* down, T* out, int cellColumns, int evenSite) {
    static const Interleave<T> interleave;
    // A row alternates red with green-in-red-row, or blue with green-in-blue-row.
    switch (evenSite) {
        case 0:
            return Row<T, 0, 2, Bgr>(up, row, down, out, cellColumns, interleave);
        case 2:
            return Row<T, 2, 0, Bgr>(up, row, down, out, cellColumns, interleave);
        case 1:
            return Row<T, 1, 3, Bgr>(up, row, down, out, cellColumns, interleave);
        default:
            return Row<T, 3, 1, Bgr>(up, row, down, out, cellColumns, interleave);
    }
}

}  // namespace

int BilinearRowSse41(const uint8_t* up, const uint8_t* row, const uint8_t* down, uint8_t* out,
                     int cellColumns, int evenSite, bool bgr) {
    if (bgr) return RowOfOrder<uint8_t, true>(up, row, down, out, cellColumns, evenSite);
    return RowOfOrder<uint8_t, false>(up, row, down, out, cellColumns, evenSite);
}

int BilinearRowSse41(const uint16_t* up, const uint16_t* row, const uint16_t* down, uint16_t* out,
                     int cellColumns, int evenSite, bool bgr) {
    if (bgr) return RowOfOrder<uint16_t, true>(up, row, down, out, cellColumns, evenSite);
    return RowOfOrder<uint16_t, false>(up, row, down, out, cellColumns, evenSite);
}

}  // namespace zv

#pragma GCC pop_options
