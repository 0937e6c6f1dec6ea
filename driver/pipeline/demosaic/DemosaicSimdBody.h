// DemosaicSimdBody.h - the bilinear interior loop shared by the SSE4.1 and AVX2 files, over their lane
// operations.
#pragma once

// Included only by DemosaicSse41.cpp and DemosaicAvx2.cpp, after each has chosen its instruction set. `Ops`
// gives the vector type V and its operations, all inside 128-bit lanes, so a wide V holds two runs of
// columns side by side, each interleaved on its own. A vector of pixels of a frame row at a time: every
// candidate value computed in lanes twice as wide as the samples, the two sites of a cell picked by lane
// parity and the three planes interleaved with byte shuffles. Gives the plain loop's bits.

#include <cstdint>

namespace zv {
namespace {

enum BilinearCandidate { kOwn, kAcross, kAlong, kCross, kDiagonal, kGreenPair, kCandidates };

// Which candidate gives red, green and blue at each kind of site (see DemosaicSimd.h).
constexpr BilinearCandidate kBilinearSources[4][3] = {
    {kOwn, kCross, kDiagonal},      // red site
    {kDiagonal, kCross, kOwn},      // blue site
    {kAcross, kGreenPair, kAlong},  // green site in a red row
    {kAlong, kGreenPair, kAcross},  // green site in a blue row
};

// The six candidates for one vector of consecutive columns.
template <typename Ops, typename T, typename V = typename Ops::V>
[[gnu::always_inline]] inline void BilinearCandidates(const T* up, const T* row, const T* down,
                                                      V out[kCandidates]) {
    using L = typename Ops::template Lanes<T>;
    const V in[9] = {Ops::Load(up - 1),   Ops::Load(up),   Ops::Load(up + 1),
                     Ops::Load(row - 1),  Ops::Load(row),  Ops::Load(row + 1),
                     Ops::Load(down - 1), Ops::Load(down), Ops::Load(down + 1)};
    V half[2][kCandidates];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        V w[9];
#pragma GCC unroll 9
        for (int i = 0; i < 9; ++i)
            w[i] = h == 0 ? L::Low(in[i]) : L::High(in[i]);
        const V across = L::Add(w[3], w[5]);
        const V along = L::Add(w[1], w[7]);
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

// Byte shuffles that move sample `lane` of plane p to position 3 x lane + p of the interleaved run of
// each 128-bit lane.
template <typename Ops, typename T>
struct BilinearInterleave {
    typename Ops::V mask[3][3];  // [output vector][plane]
    BilinearInterleave() {
        constexpr int size = sizeof(T);
        constexpr int perLane = 16 / size;
        for (int v = 0; v < 3; ++v) {
            for (int p = 0; p < 3; ++p) {
                alignas(16) int8_t bytes[16];
                for (int s = 0; s < perLane; ++s) {
                    const int position = perLane * v + s;
                    const bool mine = position % 3 == p;
                    for (int b = 0; b < size; ++b)
                        bytes[size * s + b] = mine ? static_cast<int8_t>(size * (position / 3) + b) : -1;
                }
                mask[v][p] = Ops::Broadcast16(bytes);
            }
        }
    }
};

template <typename Ops, typename T, int Even, int Odd, bool Bgr>
int BilinearRow(const T* up, const T* row, const T* down, T* out, int cellColumns,
                const BilinearInterleave<Ops, T>& interleave) {
    using V = typename Ops::V;
    using L = typename Ops::template Lanes<T>;
    constexpr int perVector = Ops::kBytes / sizeof(T);
    constexpr int red = Bgr ? 2 : 0;
    // Samples 0, 1, 2 of a pixel hold these colours (0 red, 1 green, 2 blue).
    constexpr int colourAt[3] = {red == 0 ? 0 : 2, 1, red == 0 ? 2 : 0};
    const int groups = cellColumns / (perVector / 2);
    for (int g = 0; g < groups; ++g) {
        const int c = 2 + perVector * g;
        V cand[kCandidates];
        BilinearCandidates<Ops>(up + c, row + c, down + c, cand);
        const V planes[3] = {
            L::OddFrom(cand[kBilinearSources[Even][colourAt[0]]], cand[kBilinearSources[Odd][colourAt[0]]]),
            L::OddFrom(cand[kBilinearSources[Even][colourAt[1]]], cand[kBilinearSources[Odd][colourAt[1]]]),
            L::OddFrom(cand[kBilinearSources[Even][colourAt[2]]], cand[kBilinearSources[Odd][colourAt[2]]]),
        };
        V parts[3];
#pragma GCC unroll 3
        for (int v = 0; v < 3; ++v)
            parts[v] = Ops::Or(Ops::Or(Ops::Shuffle8(planes[0], interleave.mask[v][0]),
                                       Ops::Shuffle8(planes[1], interleave.mask[v][1])),
                               Ops::Shuffle8(planes[2], interleave.mask[v][2]));
        Ops::Store3(out + 3 * perVector * g, parts);
    }
    return groups * (perVector / 2);
}

template <typename Ops, typename T, bool Bgr>
int BilinearRowOfOrder(const T* up, const T* row, const T* down, T* out, int cellColumns, int evenSite) {
    static const BilinearInterleave<Ops, T> interleave;
    // A row alternates red with green-in-red-row, or blue with green-in-blue-row.
    switch (evenSite) {
        case 0:
            return BilinearRow<Ops, T, 0, 2, Bgr>(up, row, down, out, cellColumns, interleave);
        case 2:
            return BilinearRow<Ops, T, 2, 0, Bgr>(up, row, down, out, cellColumns, interleave);
        case 1:
            return BilinearRow<Ops, T, 1, 3, Bgr>(up, row, down, out, cellColumns, interleave);
        default:
            return BilinearRow<Ops, T, 3, 1, Bgr>(up, row, down, out, cellColumns, interleave);
    }
}

template <typename Ops, typename T>
int BilinearRowBody(const T* up, const T* row, const T* down, T* out, int cellColumns, int evenSite,
                    bool bgr) {
    if (bgr) return BilinearRowOfOrder<Ops, T, true>(up, row, down, out, cellColumns, evenSite);
    return BilinearRowOfOrder<Ops, T, false>(up, row, down, out, cellColumns, evenSite);
}

}  // namespace
}  // namespace zv
