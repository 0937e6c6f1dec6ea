// MatrixSimdBody.h - the colour matrix loop shared by the SSE4.1 and AVX2 files, over their lane operations.
#pragma once

// Included only by MatrixSse41.cpp and MatrixAvx2.cpp, after each has chosen its instruction set. `Ops`
// gives the vector type V and its operations; every operation works inside 128-bit lanes, so a wide V is
// several independent groups of eight pixels side by side.
//
// Eight pixels (24 samples) at a time per lane, computed in place of the interleaved samples, so no
// planes are split or merged: the outputs go four samples at a time, each four from one byte shuffle of
// the sources into (first, second) sample pairs of their pixels and one into (third, 0) pairs, two
// multiply-adds against the coefficients of those four outputs, summed and shifted by 14. Pairs of fours
// pack with unsigned saturation straight into sample order and are limited to the largest sample.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/kernels/MatrixSimd.h"

namespace zv {
namespace {

// The fours of an 8-pixel group: the first sample of the source vector each shuffles from (Ops::Source
// loads 16 bytes from there: samples 0-15 or 8-23 of 8-bit groups, eight samples per four of 16-bit ones).
constexpr int kMatrixQuadBase8[6] = {0, 0, 0, 8, 8, 8};
constexpr int kMatrixQuadBase16[6] = {0, 3, 6, 12, 15, 16};

// Byte shuffle giving, for output sample j = 4 g + i of four g, the 16-bit word pair of samples `a` and
// `b` of its pixel (b < 0: a zero word), relative to the source vector's first sample.
template <typename T>
void MatrixQuadShuffle(int g, int a, int b, int8_t bytes[16]) {
    const int base = sizeof(T) == 1 ? kMatrixQuadBase8[g] : kMatrixQuadBase16[g];
    const auto word = [&](int sample, int8_t* out) {
        if (sample < 0) {
            out[0] = out[1] = -128;
        } else if (sizeof(T) == 1) {
            out[0] = static_cast<int8_t>(sample - base);
            out[1] = -128;
        } else {
            out[0] = static_cast<int8_t>(2 * (sample - base));
            out[1] = static_cast<int8_t>(2 * (sample - base) + 1);
        }
    };
    for (int i = 0; i < 4; ++i) {
        const int first = 3 * ((4 * g + i) / 3);
        word(first + a, bytes + 4 * i);
        word(b < 0 ? -1 : first + b, bytes + 4 * i + 2);
    }
}

template <typename Ops, typename T>
struct MatrixConsts {
    using V = typename Ops::V;
    V pairs[6];   // (first, second) samples of each output's pixel
    V thirds[6];  // (third, 0)
    V kPair[3];   // coefficients of the fours g with g % 3 = index
    V kThird[3];
    V max;

    MatrixConsts(const MatrixSimdCoef& k, uint32_t largest, bool bgr) {
        for (int g = 0; g < 6; ++g) {
            alignas(16) int8_t bytes[16];
            MatrixQuadShuffle<T>(g, 0, 1, bytes);
            pairs[g] = Ops::Broadcast16(bytes);
            MatrixQuadShuffle<T>(g, 2, -1, bytes);
            thirds[g] = Ops::Broadcast16(bytes);
        }
        // Sample position s of a pixel holds input red, green or blue: coefficient column of s.
        const int column[3] = {bgr ? 2 : 0, 1, bgr ? 0 : 2};
        for (int m = 0; m < 3; ++m) {
            alignas(16) int32_t pair[4], third[4];
            for (int i = 0; i < 4; ++i) {
                const int position = (4 * m + i) % 3;
                const int row = column[position];
                const auto c0 = static_cast<uint16_t>(k.c[3 * row + column[0]]);
                const auto c1 = static_cast<uint16_t>(k.c[3 * row + column[1]]);
                pair[i] = static_cast<int32_t>(uint32_t{c1} << 16 | c0);
                third[i] = static_cast<uint16_t>(k.c[3 * row + column[2]]);
            }
            kPair[m] = Ops::Broadcast16(reinterpret_cast<const int8_t*>(pair));
            kThird[m] = Ops::Broadcast16(reinterpret_cast<const int8_t*>(third));
        }
        max = Ops::Set16(static_cast<int16_t>(largest));
    }
};

// Four output samples of four G from the group at `px`, as 32-bit sums shifted back.
template <int G, typename Ops, typename T, typename V = typename Ops::V>
[[gnu::always_inline]] inline V MatrixQuad(const MatrixConsts<Ops, T>& c, const T* px) {
    const V source = Ops::template Source<G>(px);
    const V sum = Ops::Add32(Ops::Madd(Ops::Shuffle8(source, c.pairs[G]), c.kPair[G % 3]),
                             Ops::Madd(Ops::Shuffle8(source, c.thirds[G]), c.kThird[G % 3]));
    return Ops::Sar32(sum, 14);
}

// Output samples 8 O to 8 O + 7 of the group (both groups of a wide V), limited to max.
template <int O, typename Ops, typename T, typename V = typename Ops::V>
[[gnu::always_inline]] inline V MatrixEight(const MatrixConsts<Ops, T>& c, const T* px) {
    return Ops::MinU16(Ops::PackUs32(MatrixQuad<2 * O>(c, px), MatrixQuad<2 * O + 1>(c, px)), c.max);
}

// The vector loop over one row from `px`; returns the pixels done (with `checkOver` it stops early at a
// group holding a sample above max, which the plain loop must take).
template <typename Ops, typename T>
int MatrixRowBody(const MatrixConsts<Ops, T>& c, bool checkOver, T* px, int width) {
    using V = typename Ops::V;
    constexpr int step = Ops::kPixels;
    int x = 0;
    for (; x + step <= width; x += step, px += 3 * step) {
        if (checkOver && Ops::AnyAbove(px, c.max)) break;
        const V out[3] = {MatrixEight<0>(c, px), MatrixEight<1>(c, px), MatrixEight<2>(c, px)};
        Ops::Store(px, out);
    }
    return x;
}

// Samples through the tone table, four read and written as one word: the matrix keeps them within it. The
// plain form of each instruction set's Ops::Tone.
template <typename T>
inline void MatrixToneRun(const T* tone, T* run, size_t count) {
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        T in[4];
        std::memcpy(in, run + i, sizeof in);
        const T out[4] = {tone[in[0]], tone[in[1]], tone[in[2]], tone[in[3]]};
        std::memcpy(run + i, out, sizeof out);
    }
    for (; i < count; ++i)
        run[i] = tone[run[i]];
}

template <typename Ops, typename T>
void MatrixFrameBody(const MatrixSimdCoef& k, const T* tone, int width, int height, T* frame, uint32_t max,
                     bool bgr, const MatrixPixelsFn<T>& rest) {
    const MatrixConsts<Ops, T> consts(k, max, bgr);
    // No sample of the type can pass the largest value of the full depth.
    const bool checkOver = max < (sizeof(T) == 1 ? 255u : 65535u);
    const size_t pitch = RowPitch<T>(width, 3);
    for (int y = 0; y < height; ++y) {
        T* row = frame + pitch * static_cast<size_t>(y);
        int x = 0;
        while (x < width) {
            T* run = row + 3 * static_cast<size_t>(x);
            const int done = MatrixRowBody<Ops>(consts, checkOver, run, width - x);
            // The tone table over what the vector loop wrote, while it is still in the first-level cache.
            if (tone != nullptr) Ops::Tone(tone, run, 3 * static_cast<size_t>(done));
            x += done;
            // The plain loop takes the row's tail, or the group the vector loop stopped at.
            const int plain = width - x < Ops::kPixels ? width - x : Ops::kPixels;
            rest(row + 3 * static_cast<size_t>(x), plain);
            x += plain;
        }
    }
}

// The tone line's constants as the matrix's 32-bit sums meet them.
template <typename Ops>
struct LineConsts {
    using V = typename Ops::V;
    V low, high, slope, offset, top;
    explicit LineConsts(const ToneLine& line)
        : low(Ops::Set32(static_cast<int32_t>(line.low))),
          high(Ops::Set32(static_cast<int32_t>(line.high))),
          slope(Ops::Set32(static_cast<int32_t>(line.slope))),
          offset(Ops::Set32(static_cast<int32_t>(line.offset))),
          top(Ops::Set32(static_cast<int32_t>(line.top))) {}
};

// Four 8-bit results of four G: the sums limited to the line's low end and, where LineSteps needs it, to its
// high end (both within 0..max), then put through the line.
template <int G, bool LimitHigh, bool LimitTop, typename Ops, typename V = typename Ops::V>
[[gnu::always_inline]] inline V MatrixLineQuad(const MatrixConsts<Ops, uint16_t>& c, const LineConsts<Ops>& l,
                                               const uint16_t* px) {
    V at = Ops::Max32(MatrixQuad<G>(c, px), l.low);
    if constexpr (LimitHigh) at = Ops::Min32(at, l.high);
    const V value = Ops::Srl32(Ops::Add32(Ops::Mul32(at, l.slope), l.offset), ToneLine::kShift);
    if constexpr (LimitTop) return Ops::Min32(value, l.top);
    return value;
}

template <typename Ops, bool LimitHigh, bool LimitTop>
void MatrixLineRows(const MatrixConsts<Ops, uint16_t>& c, const LineConsts<Ops>& l, int width, int height,
                    uint16_t* frame, uint8_t* out, bool checkOver, const MatrixLinePixelsFn& rest) {
    using V = typename Ops::V;
    constexpr int step = Ops::kPixels;
    const size_t pitch16 = RowPitch16(width, 3);
    const size_t pitch8 = RowPitch8(width, 3);
    for (int y = 0; y < height; ++y) {
        uint16_t* row = frame + pitch16 * static_cast<size_t>(y);
        uint8_t* to = out + pitch8 * static_cast<size_t>(y);
        int x = 0;
        while (x < width) {
            for (; x + step <= width; x += step) {
                const uint16_t* px = row + 3 * static_cast<size_t>(x);
                if (checkOver && Ops::AnyAbove(px, c.max)) break;
                const V eight[3] = {Ops::PackUs32(MatrixLineQuad<0, LimitHigh, LimitTop>(c, l, px),
                                                  MatrixLineQuad<1, LimitHigh, LimitTop>(c, l, px)),
                                    Ops::PackUs32(MatrixLineQuad<2, LimitHigh, LimitTop>(c, l, px),
                                                  MatrixLineQuad<3, LimitHigh, LimitTop>(c, l, px)),
                                    Ops::PackUs32(MatrixLineQuad<4, LimitHigh, LimitTop>(c, l, px),
                                                  MatrixLineQuad<5, LimitHigh, LimitTop>(c, l, px))};
                Ops::Store(to + 3 * static_cast<size_t>(x), eight);
            }
            const int plain = width - x < step ? width - x : step;
            rest(row + 3 * static_cast<size_t>(x), to + 3 * static_cast<size_t>(x), plain);
            x += plain;
        }
    }
}

template <typename Ops>
void MatrixLineFrameBody(const MatrixSimdCoef& k, const ToneLine& line, int width, int height,
                         uint16_t* frame, uint8_t* out, uint32_t max, bool bgr,
                         const MatrixLinePixelsFn& rest) {
    const MatrixConsts<Ops, uint16_t> c(k, max, bgr);
    const LineConsts<Ops> l(line);
    const bool checkOver = max < 65535u;
    const LineSteps steps = LineStepsFor(k, line, max);
    if (steps.limitHigh && steps.limitTop)
        MatrixLineRows<Ops, true, true>(c, l, width, height, frame, out, checkOver, rest);
    else if (steps.limitHigh)
        MatrixLineRows<Ops, true, false>(c, l, width, height, frame, out, checkOver, rest);
    else if (steps.limitTop)
        MatrixLineRows<Ops, false, true>(c, l, width, height, frame, out, checkOver, rest);
    else
        MatrixLineRows<Ops, false, false>(c, l, width, height, frame, out, checkOver, rest);
}

}  // namespace
}  // namespace zv
