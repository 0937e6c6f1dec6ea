// DibRotate.cpp - quarter turns and rotation of a packed image by any angle.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/ops/DibAccess.h"
#include "imaging/ops/DibGeometry.h"
#include "imaging/ops/DibSampling.h"
#include "imaging/ops/ImageBands.h"

namespace {

enum class QuarterTurn { Cw90, Half, Cw270 };

// The side of the square tiles of a quarter turn, in pixels.
constexpr int kTurnTile = 64;

// Copies a pixel of kBytes bytes.
template <int kBytes>
inline void MovePixel(uint8_t* to, const uint8_t* from) {
    for (int b = 0; b < kBytes; ++b)
        to[b] = from[b];
}

// Stored rows [first, last) of the turned image of pixels kBytes wide: stored row r, column x comes from
// the source's stored row x (Cw90: column w - 1 - r), row h - 1 - x (Cw270: column r), or for a half turn
// from stored row h - 1 - r, column w - 1 - x.
template <int kBytes>
void TurnRows(QuarterTurn turn, const uint8_t* src, size_t srcStride, int w, int h, uint8_t* dst,
              size_t dstStride, int outWidth, int first, int last) {
    if (turn == QuarterTurn::Half) {
        for (int r = first; r < last; ++r) {
            const uint8_t* from = src + size_t(h - 1 - r) * srcStride + size_t(w - 1) * kBytes;
            uint8_t* to = dst + size_t(r) * dstStride;
            for (int x = 0; x < outWidth; ++x)
                MovePixel<kBytes>(to + size_t(x) * kBytes, from - size_t(x) * kBytes);
        }
        return;
    }
    // Square tiles: each output row's run in a tile reads one column of source rows that stay in cache for
    // the tile's other output rows.
    const bool cw90 = turn == QuarterTurn::Cw90;
    for (int top = first; top < last; top += kTurnTile)
        for (int left = 0; left < outWidth; left += kTurnTile) {
            const int right = std::min(left + kTurnTile, outWidth);
            for (int r = top; r < std::min(top + kTurnTile, last); ++r) {
                uint8_t* to = dst + size_t(r) * dstStride;
                const size_t column = size_t(cw90 ? w - 1 - r : r) * kBytes;
                for (int x = left; x < right; ++x)
                    MovePixel<kBytes>(to + size_t(x) * kBytes,
                                      src + size_t(cw90 ? x : h - 1 - x) * srcStride + column);
            }
        }
}

// The displayed source pixel that the displayed destination pixel (x, y) shows.
inline void QuarterTurnSource(QuarterTurn turn, int x, int y, int w, int h, int* sx, int* sy) {
    switch (turn) {
        case QuarterTurn::Cw90:
            *sx = y;
            *sy = h - 1 - x;
            break;
        case QuarterTurn::Half:
            *sx = w - 1 - x;
            *sy = h - 1 - y;
            break;
        case QuarterTurn::Cw270:
            *sx = w - 1 - y;
            *sy = x;
            break;
    }
}

bool TurnByQuarters(uint8_t** image, QuarterTurn turn) {
    int w = 0, h = 0;
    if (!image || !DibSize(*image, &w, &h)) return false;
    const int bits = DibHeader(*image)->biBitCount;
    if (!IsPaletteDepth(bits) && bits != 24) return false;
    const bool swap = turn != QuarterTurn::Half;
    DibBuffer out = NewDibLike(*image, swap ? h : w, swap ? w : h, bits);
    if (!out) return false;
    const BitmapInfoHeader& oh = *DibHeader(out.get());
    const size_t srcStride = DibStride(*DibHeader(*image)), dstStride = DibStride(oh);
    const uint8_t* src = DibBits(*image);
    uint8_t* dst = DibBits(out.get());
    const int ow = oh.biWidth, ohh = oh.biHeight;
    ForImageBands(ohh, int64_t(ow) * ohh, [&](int, int first, int last) {
        if (bits == 24) return TurnRows<3>(turn, src, srcStride, w, h, dst, dstStride, ow, first, last);
        if (bits == 8) return TurnRows<1>(turn, src, srcStride, w, h, dst, dstStride, ow, first, last);
        for (int y = first; y < last; ++y) {
            uint8_t* row = dst + size_t(ohh - 1 - y) * dstStride;
            for (int x = 0; x < ow; ++x) {
                int sx = 0, sy = 0;
                QuarterTurnSource(turn, x, y, w, h, &sx, &sy);
                const uint8_t* srow = src + size_t(h - 1 - sy) * srcStride;
                DibSetIndex(row, x, bits, DibGetIndex(srow, sx, bits));
            }
        }
    });
    ReplaceDib(image, std::move(out));
    return true;
}

// Every sample of one row of the new image at white: the largest value of its depth, the last table entry
// of palette depths. Filled row by row just before the row is sampled, while it is in cache.
void FillWhiteRow(const BitmapInfoHeader& h, uint8_t* row) {
    const int bits = h.biBitCount;
    if (!IsDeepColorDepth(bits) && !IsDeepGreyDepth(bits)) {
        std::memset(row, 0xFF, DibStride(h));
        return;
    }
    const uint16_t white = uint16_t((1u << (IsDeepColorDepth(bits) ? bits / 3 : bits)) - 1);
    const int samples = IsDeepColorDepth(bits) ? 3 : 1;
    auto* values = reinterpret_cast<uint16_t*>(row);
    for (int i = 0; i < h.biWidth * samples; ++i)
        values[i] = white;
}

// The source place of each output pixel of a rotation about the centres, and whether it lies on the source.
struct RotationMap {
    float c, s;
    int halfNw, halfNh, halfW, halfH, w, h;

    SamplePosition operator()(int x, int y) const {
        const float sS = float(x - halfNw), sU = float(halfNh - y);
        SamplePosition at;
        at.x = c * sS + s * sU + float(halfW);
        at.y = float(halfH) - (c * sU - s * sS);
        const int tx = int(at.x), ty = int(at.y);
        at.inside = tx >= 0 && ty >= 0 && tx < w && ty < h;
        return at;
    }

    // The places of a whole output row, four at a time with the same operations in the same order.
    void Row(int y, size_t n, float* xs, float* ys, uint8_t* take) const {
        constexpr int kLanes = 4;
        const float sU = float(halfNh - y);
        const __m128 vc = _mm_set1_ps(c), vs = _mm_set1_ps(s), su = _mm_set1_ps(s * sU),
                     cu = _mm_set1_ps(c * sU);
        const __m128 hw = _mm_set1_ps(float(halfW)), hh = _mm_set1_ps(float(halfH));
        const __m128i none = _mm_set1_epi32(-1), width = _mm_set1_epi32(w), height = _mm_set1_epi32(h);
        const __m128i one = _mm_set1_epi8(1);
        size_t x = 0;
        for (; x + kLanes <= n; x += kLanes) {
            const int first = int(x) - halfNw;
            const __m128 sS = _mm_cvtepi32_ps(_mm_setr_epi32(first, first + 1, first + 2, first + 3));
            const __m128 ax = _mm_add_ps(_mm_add_ps(_mm_mul_ps(vc, sS), su), hw);
            const __m128 ay = _mm_sub_ps(hh, _mm_sub_ps(cu, _mm_mul_ps(vs, sS)));
            _mm_storeu_ps(xs + x, ax);
            _mm_storeu_ps(ys + x, ay);
            const __m128i tx = _mm_cvttps_epi32(ax), ty = _mm_cvttps_epi32(ay);
            const __m128i inside =
                _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(tx, none), _mm_cmpgt_epi32(ty, none)),
                              _mm_and_si128(_mm_cmplt_epi32(tx, width), _mm_cmplt_epi32(ty, height)));
            const __m128i words = _mm_packs_epi32(inside, inside);
            const int32_t flags = _mm_cvtsi128_si32(_mm_and_si128(_mm_packs_epi16(words, words), one));
            std::memcpy(take + x, &flags, sizeof flags);
        }
        for (; x < n; ++x) {
            const SamplePosition at = (*this)(int(x), y);
            xs[x] = at.x;
            ys[x] = at.y;
            take[x] = at.inside;
        }
    }
};

}  // namespace

bool DibRotate90(uint8_t** image) {
    return TurnByQuarters(image, QuarterTurn::Cw90);
}

bool DibRotate180(uint8_t** image) {
    return TurnByQuarters(image, QuarterTurn::Half);
}

bool DibRotate270(uint8_t** image) {
    return TurnByQuarters(image, QuarterTurn::Cw270);
}

bool DibRotate(uint8_t** image, float angle, int quality) {
    if (!image || !*image) return false;
    angle = angle - std::trunc(angle / 360.0f) * 360.0f;
    if (std::fabs(angle) < 0.01f) return false;
    if (std::fabs(angle - 90.0f) < 0.01f) return DibRotate90(image);
    if (std::fabs(angle - 180.0f) < 0.01f) return DibRotate180(image);
    if (std::fabs(angle - 270.0f) < 0.01f) return DibRotate270(image);
    int w = 0, h = 0;
    if (!DibSize(*image, &w, &h)) return false;
    const float radians = float(angle / 180.0 * 3.141592653589793);
    const float c = std::cos(radians), s = std::sin(radians);
    const float fw = float(w), fh = float(h);
    const double newWidth =
        std::trunc(std::max(std::fabs(fw * c + fh * s), std::fabs(fw * c - fh * s)) + 0.5);
    const double newHeight =
        std::trunc(std::max(std::fabs(fh * c + fw * s), std::fabs(fh * c - fw * s)) + 0.5);
    if (newWidth > 0x7FFFFFFF || newHeight > 0x7FFFFFFF) return false;
    const int nw = int(newWidth), nh = int(newHeight);
    DibBuffer out = NewDibLike(*image, nw, nh, DibHeader(*image)->biBitCount);
    if (!out) return false;
    const RotationMap map{c, s, nw / 2, nh / 2, w / 2, h / 2, w, h};
    const BitmapInfoHeader& outHeader = *DibHeader(out.get());
    const auto fillRow = [&outHeader](uint8_t* row) { FillWhiteRow(outHeader, row); };
    if (!ResampleDib(*image, out.get(), quality != 0, map, fillRow)) return false;
    ReplaceDib(image, std::move(out));
    return true;
}
