// DibScale.cpp - resizing a packed image: through the processing component where it takes the
// depth, else by the own resampler.
#include <cmath>
#include <cstring>

#include "imaging/ops/DibAccess.h"
#include "imaging/ops/DibGeometry.h"
#include "imaging/ops/DibSampling.h"
#include "platform/pixwork/Pixwork.h"

namespace {

// number x numerator / denominator rounded half away from zero; -1 on overflow or division by 0.
int32_t ScaleResolutionMulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    if (denominator == 0) return -1;
    const long double exact = (long double)number * numerator / denominator;
    const long double rounded = exact < 0 ? -std::floor(-exact + 0.5L) : std::floor(exact + 0.5L);
    if (rounded > 2147483647.0L || rounded < -2147483648.0L) return -1;
    return int32_t(rounded);
}

void SetScaledHeader(uint8_t* dest, const BitmapInfoHeader& source, int width, int height) {
    BitmapInfoHeader& h = *DibHeader(dest);
    h.biWidth = width;
    h.biHeight = height;
    h.biSizeImage = uint32_t(DibStride(h) * uint32_t(height));
    h.biXPelsPerMeter = ScaleResolutionMulDiv(source.biXPelsPerMeter, width, source.biWidth);
    h.biYPelsPerMeter = ScaleResolutionMulDiv(source.biYPelsPerMeter, height, source.biHeight);
}

}  // namespace

bool DibScale(uint8_t** image, int width, int height, int method) {
    int w = 0, h = 0;
    if (!image || !DibSize(*image, &w, &h)) return false;
    if (width == w && height == h) return false;
    const BitmapInfoHeader source = *DibHeader(*image);
    const int bits = source.biBitCount;
    DibBuffer out = NewDibLike(*image, width, height, bits);
    if (!out) return false;
    SetScaledHeader(out.get(), source, width, height);
    if ((bits == 24 || IsDeepColorDepth(bits)) && pixwork_resizeV1(*image, out.get(), method) >= 0) {
        ReplaceDib(image, std::move(out));
        return true;
    }
    const float stepX = float(w) / float(width), stepY = float(h) / float(height);
    if (!ScaleDibSeparable(*image, out.get(), method != 1, stepX, stepY)) return false;
    ReplaceDib(image, std::move(out));
    return true;
}
