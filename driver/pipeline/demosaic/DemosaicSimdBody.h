// DemosaicSimdBody.h - the bilinear interior loop shared by the SSE4.1 and AVX2 files, over their lane
// operations.
#pragma once

// Included only by DemosaicSse41.cpp, DemosaicAvx2.cpp and BilinearLineAvx2.cpp (which takes the sites'
// candidates from it), after each has chosen its instruction set. `Ops` gives the vector type V and its
// operations, all inside 128-bit lanes, so a wide V holds two runs of columns side by side, each interleaved
// on its own. A vector of pixels of a frame row at a time: every candidate value computed in lanes of the
// samples' width, the two sites of a cell picked by lane parity and the three planes interleaved with byte
// shuffles. Gives the plain loop's bits.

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

// Truncated means at the samples' own width, from the rounded-up mean of the lanes (a + b + 1) >> 1: no
// sum wider than a sample is formed, so a vector's samples are never widened and packed again.
template <typename Ops, typename T>
struct BilinearMeans {
    using V = typename Ops::V;
    using L = typename Ops::template Lanes<T>;

    // (a + b) >> 1: the rounded-up mean less the bit the sum drops.
    V Of2(V a, V b, V odd) const { return L::Sub(L::Avg(a, b), Ops::And(odd, L::One())); }
    // (a + b + c + d) >> 2 from the truncated means of the pairs and the parities of their sums: rounded up
    // only where both pairs dropped a bit.
    V Of4(V pair0, V odd0, V pair1, V odd1) const {
        const V dropped = Ops::AndNot(Ops::And(odd0, odd1), Ops::Xor(pair0, pair1));
        return L::Sub(L::Avg(pair0, pair1), Ops::And(dropped, L::One()));
    }
};

// The six candidates for one vector of consecutive columns.
template <typename Ops, typename T, typename V = typename Ops::V>
[[gnu::always_inline]] inline void BilinearCandidates(const T* up, const T* row, const T* down,
                                                      const BilinearMeans<Ops, T>& mean, V out[kCandidates]) {
    const V upLeft = Ops::Load(up - 1), upRight = Ops::Load(up + 1), own = Ops::Load(row);
    const V left = Ops::Load(row - 1), right = Ops::Load(row + 1);
    const V above = Ops::Load(up), below = Ops::Load(down);
    const V downLeft = Ops::Load(down - 1), downRight = Ops::Load(down + 1);
    const V oddAcross = Ops::Xor(left, right), oddAlong = Ops::Xor(above, below);
    const V oddUp = Ops::Xor(upLeft, upRight), oddDown = Ops::Xor(downLeft, downRight);
    const V across = mean.Of2(left, right, oddAcross);
    const V along = mean.Of2(above, below, oddAlong);
    const V upPair = mean.Of2(upLeft, upRight, oddUp);
    const V downPair = mean.Of2(downLeft, downRight, oddDown);
    out[kOwn] = own;
    out[kAcross] = across;
    out[kAlong] = along;
    out[kCross] = mean.Of4(across, oddAcross, along, oddAlong);
    out[kDiagonal] = mean.Of4(upPair, oddUp, downPair, oddDown);
    out[kGreenPair] = mean.Of2(own, upLeft, Ops::Xor(own, upLeft));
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
    const BilinearMeans<Ops, T> mean;
    using L = typename Ops::template Lanes<T>;
    constexpr int perVector = Ops::kBytes / sizeof(T);
    constexpr int red = Bgr ? 2 : 0;
    // Samples 0, 1, 2 of a pixel hold these colours (0 red, 1 green, 2 blue).
    constexpr int colourAt[3] = {red == 0 ? 0 : 2, 1, red == 0 ? 2 : 0};
    const int groups = cellColumns / (perVector / 2);
    for (int g = 0; g < groups; ++g) {
        const int c = 2 + perVector * g;
        V cand[kCandidates];
        BilinearCandidates<Ops>(up + c, row + c, down + c, mean, cand);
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
