// SSE4.1 form of the bilinear interior for 16-bit samples and 3 samples per pixel: eight pixels of a
// frame row at a time, every candidate value computed in 32-bit lanes, the two sites of a cell picked by
// lane parity and the three planes interleaved with byte shuffles. Gives the plain loop's bits.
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

inline __m128i Load(const uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The six candidates for eight consecutive columns, from four lanes at a time in 32 bits.
[[gnu::always_inline]] inline void Candidates(const uint16_t* up, const uint16_t* row, const uint16_t* down,
                                              __m128i out[kCandidates]) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i in[9] = {Load(up - 1),  Load(up),       Load(up + 1), Load(row - 1), Load(row),
                           Load(row + 1), Load(down - 1), Load(down),   Load(down + 1)};
    __m128i half[2][kCandidates];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        __m128i w[9];
#pragma GCC unroll 9
        for (int i = 0; i < 9; ++i)
            w[i] = h == 0 ? _mm_unpacklo_epi16(in[i], zero) : _mm_unpackhi_epi16(in[i], zero);
        const __m128i across = _mm_add_epi32(w[3], w[5]);
        const __m128i along = _mm_add_epi32(w[1], w[7]);
        half[h][kOwn] = w[4];
        half[h][kAcross] = _mm_srli_epi32(across, 1);
        half[h][kAlong] = _mm_srli_epi32(along, 1);
        half[h][kCross] = _mm_srli_epi32(_mm_add_epi32(across, along), 2);
        half[h][kDiagonal] =
            _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(w[0], w[2]), _mm_add_epi32(w[6], w[8])), 2);
        half[h][kGreenPair] = _mm_srli_epi32(_mm_add_epi32(w[4], w[0]), 1);
    }
#pragma GCC unroll 6
    for (int k = 0; k < kCandidates; ++k)
        out[k] = _mm_packus_epi32(half[0][k], half[1][k]);
}

// Byte shuffle that moves sample `lane` of plane p to position 3 x lane + p of the interleaved run.
struct Interleave {
    __m128i mask[3][3];  // [output vector][plane]
    Interleave() {
        for (int v = 0; v < 3; ++v) {
            for (int p = 0; p < 3; ++p) {
                alignas(16) int8_t bytes[16];
                for (int s = 0; s < 8; ++s) {
                    const int position = 8 * v + s;
                    const bool mine = position % 3 == p;
                    bytes[2 * s] = mine ? static_cast<int8_t>(2 * (position / 3)) : -1;
                    bytes[2 * s + 1] = mine ? static_cast<int8_t>(2 * (position / 3) + 1) : -1;
                }
                mask[v][p] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
            }
        }
    }
};

template <int Even, int Odd, bool Bgr>
int Row(const uint16_t* up, const uint16_t* row, const uint16_t* down, uint16_t* out, int cellColumns,
        const Interleave& interleave) {
    constexpr int red = Bgr ? 2 : 0;
    // Samples 0, 1, 2 of a pixel hold these colours (0 red, 1 green, 2 blue).
    constexpr int colourAt[3] = {red == 0 ? 0 : 2, 1, red == 0 ? 2 : 0};
    const int groups = cellColumns / 4;
    for (int g = 0; g < groups; ++g) {
        const int c = 2 + 8 * g;
        __m128i cand[kCandidates];
        Candidates(up + c, row + c, down + c, cand);
        const __m128i planes[3] = {
            _mm_blend_epi16(cand[kSources[Even][colourAt[0]]], cand[kSources[Odd][colourAt[0]]], 0xAA),
            _mm_blend_epi16(cand[kSources[Even][colourAt[1]]], cand[kSources[Odd][colourAt[1]]], 0xAA),
            _mm_blend_epi16(cand[kSources[Even][colourAt[2]]], cand[kSources[Odd][colourAt[2]]], 0xAA),
        };
        __m128i* dst = reinterpret_cast<__m128i*>(out + 3 * 8 * g);
#pragma GCC unroll 3
        for (int v = 0; v < 3; ++v) {
            const __m128i a = _mm_shuffle_epi8(planes[0], interleave.mask[v][0]);
            const __m128i b = _mm_shuffle_epi8(planes[1], interleave.mask[v][1]);
            const __m128i d = _mm_shuffle_epi8(planes[2], interleave.mask[v][2]);
            _mm_storeu_si128(dst + v, _mm_or_si128(_mm_or_si128(a, b), d));
        }
    }
    return 4 * groups;
}

template <bool Bgr>
int RowOfOrder(const uint16_t* up, const uint16_t* row, const uint16_t* down, uint16_t* out, int cellColumns,
               int evenSite, const Interleave& interleave) {
    // A row alternates red with green-in-red-row, or blue with green-in-blue-row.
    switch (evenSite) {
        case 0:
            return Row<0, 2, Bgr>(up, row, down, out, cellColumns, interleave);
        case 2:
            return Row<2, 0, Bgr>(up, row, down, out, cellColumns, interleave);
        case 1:
            return Row<1, 3, Bgr>(up, row, down, out, cellColumns, interleave);
        default:
            return Row<3, 1, Bgr>(up, row, down, out, cellColumns, interleave);
    }
}

}  // namespace

int BilinearRow16Sse41(const uint16_t* up, const uint16_t* row, const uint16_t* down, uint16_t* out,
                       int cellColumns, int evenSite, int oddSite, bool bgr) {
    static const Interleave interleave;
    if (bgr) return RowOfOrder<true>(up, row, down, out, cellColumns, evenSite, interleave);
    return RowOfOrder<false>(up, row, down, out, cellColumns, evenSite, interleave);
}

}  // namespace zv

#pragma GCC pop_options
