// DibRotate.cpp - quarter turns and rotation of a packed image by any angle.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/ops/DibAccess.h"
#include "imaging/ops/DibGeometry.h"
#include "imaging/ops/DibSampling.h"

namespace {

enum class QuarterTurn { Cw90, Half, Cw270 };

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
    for (int y = 0; y < ohh; ++y) {
        uint8_t* row = dst + size_t(ohh - 1 - y) * dstStride;
        for (int x = 0; x < ow; ++x) {
            int sx = 0, sy = 0;
            QuarterTurnSource(turn, x, y, w, h, &sx, &sy);
            const uint8_t* srow = src + size_t(h - 1 - sy) * srcStride;
            if (bits == 24)
                std::memcpy(row + size_t(x) * 3, srow + size_t(sx) * 3, 3);
            else
                DibSetIndex(row, x, bits, DibGetIndex(srow, sx, bits));
        }
    }
    ReplaceDib(image, std::move(out));
    return true;
}

// Every sample of the new image at white: the largest value of its depth, the last table entry
// of palette depths.
void FillWhite(uint8_t* image) {
    const BitmapInfoHeader& h = *DibHeader(image);
    const int bits = h.biBitCount;
    uint8_t* pixels = DibBits(image);
    const size_t bytes = DibStride(h) * DibHeight(h);
    if (!IsDeepColorDepth(bits) && !IsDeepGreyDepth(bits)) {
        std::memset(pixels, 0xFF, bytes);
        return;
    }
    const uint16_t white = uint16_t((1u << (IsDeepColorDepth(bits) ? bits / 3 : bits)) - 1);
    const int samples = IsDeepColorDepth(bits) ? 3 : 1;
    for (uint32_t y = 0; y < DibHeight(h); ++y) {
        auto* row = reinterpret_cast<uint16_t*>(pixels + y * DibStride(h));
        for (int i = 0; i < h.biWidth * samples; ++i)
            row[i] = white;
    }
}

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
    FillWhite(out.get());
    const int halfNw = nw / 2, halfNh = nh / 2, halfW = w / 2, halfH = h / 2;
    auto map = [&](int x, int y) {
        const float sS = float(x - halfNw), sU = float(halfNh - y);
        SamplePosition at;
        at.x = c * sS + s * sU + float(halfW);
        at.y = float(halfH) - (c * sU - s * sS);
        const int tx = int(at.x), ty = int(at.y);
        at.inside = tx >= 0 && ty >= 0 && tx < w && ty < h;
        return at;
    };
    if (!ResampleDib(*image, out.get(), quality != 0, map)) return false;
    ReplaceDib(image, std::move(out));
    return true;
}
