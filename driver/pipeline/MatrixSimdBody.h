// MatrixSimdBody.h - the colour matrix loop shared by the SSE4.1 and AVX2 files, over their lane operations.
#pragma once

// Included only by MatrixSse41.cpp and MatrixAvx2.cpp, after each has chosen its instruction set. `Ops`
// gives the vector type V and its operations; every operation works inside 128-bit lanes, so a wide V is
// several independent groups of eight pixels side by side.
//
// Eight pixels (24 samples) at a time per lane: split into red, green and blue planes by byte shuffles,
// each output a fixed-point sum of 16-bit products (multiply-add of sample pairs) shifted by 14, packed
// with unsigned saturation and limited to the largest sample, then interleaved again.

#include <cstddef>
#include <cstdint>

#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/MatrixSimd.h"

namespace zv {
namespace {

// Byte shuffle that puts 16-bit word w[i] of its source at word i; -1 leaves a zero.
struct MatrixWords {
    int w[8];
};

inline void MatrixShuffleBytes(const MatrixWords& words, int8_t bytes[16]) {
    for (int i = 0; i < 8; ++i) {
        bytes[2 * i] = static_cast<int8_t>(words.w[i] < 0 ? -128 : 2 * words.w[i]);
        bytes[2 * i + 1] = static_cast<int8_t>(words.w[i] < 0 ? -128 : 2 * words.w[i] + 1);
    }
}

// [plane][source vector] and [output vector][plane] word positions of 8 interleaved 3-sample pixels.
constexpr MatrixWords kMatrixSplit[3][3] = {
    {{{0, 3, 6, -1, -1, -1, -1, -1}}, {{-1, -1, -1, 1, 4, 7, -1, -1}}, {{-1, -1, -1, -1, -1, -1, 2, 5}}},
    {{{1, 4, 7, -1, -1, -1, -1, -1}}, {{-1, -1, -1, 2, 5, -1, -1, -1}}, {{-1, -1, -1, -1, -1, 0, 3, 6}}},
    {{{2, 5, -1, -1, -1, -1, -1, -1}}, {{-1, -1, 0, 3, 6, -1, -1, -1}}, {{-1, -1, -1, -1, -1, 1, 4, 7}}},
};
constexpr MatrixWords kMatrixMerge[3][3] = {
    {{{0, -1, -1, 1, -1, -1, 2, -1}}, {{-1, 0, -1, -1, 1, -1, -1, 2}}, {{-1, -1, 0, -1, -1, 1, -1, -1}}},
    {{{-1, 3, -1, -1, 4, -1, -1, 5}}, {{-1, -1, 3, -1, -1, 4, -1, -1}}, {{2, -1, -1, 3, -1, -1, 4, -1}}},
    {{{-1, -1, 6, -1, -1, 7, -1, -1}}, {{5, -1, -1, 6, -1, -1, 7, -1}}, {{-1, 5, -1, -1, 6, -1, -1, 7}}},
};

template <typename Ops>
struct MatrixShuffles {
    using V = typename Ops::V;
    V split[3][3];
    V merge[3][3];
    MatrixShuffles() {
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                alignas(16) int8_t bytes[16];
                MatrixShuffleBytes(kMatrixSplit[a][b], bytes);
                split[a][b] = Ops::Broadcast16(bytes);
                MatrixShuffleBytes(kMatrixMerge[a][b], bytes);
                merge[a][b] = Ops::Broadcast16(bytes);
            }
        }
    }
};

// One output plane: (in0 k0 + in1 k1 + in2 k2) >> 14, packed with unsigned saturation, limited to max.
template <typename Ops, typename V>
inline V MatrixPlane(V in0, V in1, V in2, V k01, V k2, V max) {
    const V zero = Ops::Zero();
    const V lo =
        Ops::Add32(Ops::Madd(Ops::UnpackLo16(in0, in1), k01), Ops::Madd(Ops::UnpackLo16(in2, zero), k2));
    const V hi =
        Ops::Add32(Ops::Madd(Ops::UnpackHi16(in0, in1), k01), Ops::Madd(Ops::UnpackHi16(in2, zero), k2));
    return Ops::MinU16(Ops::PackUs32(Ops::Sar32(lo, 14), Ops::Sar32(hi, 14)), max);
}

template <typename Ops, typename V>
inline V MatrixShuffle3(const V v[3], const V masks[3]) {
    return Ops::Or(Ops::Or(Ops::Shuffle8(v[0], masks[0]), Ops::Shuffle8(v[1], masks[1])),
                   Ops::Shuffle8(v[2], masks[2]));
}

// The vector loop over one row from `px`; returns the pixels done (with `checkOver` it stops early at a
// group holding a sample above max, which the plain loop must take).
template <typename Ops, typename T>
int MatrixRowBody(const MatrixShuffles<Ops>& s, const typename Ops::V k01[3], const typename Ops::V k2[3],
                  typename Ops::V max, bool checkOver, bool bgr, const T* tone, T* px, int width) {
    using V = typename Ops::V;
    constexpr int step = Ops::kPixels;
    const int red = bgr ? 2 : 0;
    int x = 0;
    for (; x + step <= width; x += step, px += 3 * step) {
        V v[3];
        Ops::Load(px, v);
        if (checkOver) {
            const V over =
                Ops::Or(Ops::Or(Ops::SubsU16(v[0], max), Ops::SubsU16(v[1], max)), Ops::SubsU16(v[2], max));
            if (!Ops::AllZero(over)) break;
        }
        V plane[3];
        for (int p = 0; p < 3; ++p)
            plane[p] = MatrixShuffle3<Ops>(v, s.split[p]);
        const V in0 = plane[red], in1 = plane[1], in2 = plane[2 - red];
        V out[3];
        out[red] = MatrixPlane<Ops>(in0, in1, in2, k01[0], k2[0], max);
        out[1] = MatrixPlane<Ops>(in0, in1, in2, k01[1], k2[1], max);
        out[2 - red] = MatrixPlane<Ops>(in0, in1, in2, k01[2], k2[2], max);
        for (int o = 0; o < 3; ++o)
            v[o] = MatrixShuffle3<Ops>(out, s.merge[o]);
        if (tone == nullptr) {
            Ops::Store(px, v);
            continue;
        }
        alignas(32) uint16_t values[3 * step];
        Ops::StoreWords(values, v);
        for (int i = 0; i < 3 * step; ++i)
            px[i] = tone[values[i]];
    }
    return x;
}

template <typename Ops, typename T>
void MatrixFrameBody(const MatrixSimdCoef& k, const T* tone, int width, int height, T* frame, uint32_t max,
                     bool bgr, const MatrixPixelsFn<T>& rest) {
    using V = typename Ops::V;
    static const MatrixShuffles<Ops> shuffles;
    V k01[3], k2[3];
    for (int r = 0; r < 3; ++r) {
        const auto low = static_cast<uint16_t>(k.c[3 * r]);
        const auto high = static_cast<uint16_t>(k.c[3 * r + 1]);
        k01[r] = Ops::Set32(static_cast<int32_t>(uint32_t{high} << 16 | low));
        k2[r] = Ops::Set32(static_cast<uint16_t>(k.c[3 * r + 2]));
    }
    const V vmax = Ops::Set16(static_cast<int16_t>(max));
    // No sample of the type can pass the largest value of the full depth.
    const bool checkOver = max < (sizeof(T) == 1 ? 255u : 65535u);
    const size_t pitch = RowPitch<T>(width, 3);
    for (int y = 0; y < height; ++y) {
        T* row = frame + pitch * static_cast<size_t>(y);
        int x = 0;
        while (x < width) {
            x += MatrixRowBody<Ops>(shuffles, k01, k2, vmax, checkOver, bgr, tone,
                                    row + 3 * static_cast<size_t>(x), width - x);
            // The plain loop takes the row's tail, or the group the vector loop stopped at.
            const int plain = width - x < Ops::kPixels ? width - x : Ops::kPixels;
            rest(row + 3 * static_cast<size_t>(x), plain);
            x += plain;
        }
    }
}

}  // namespace
}  // namespace zv
