// Grid steps, ruler ticks, tick labels and marker hit boxes.
#include "view/geometry/RulerScale.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "measure/objects/Geometry.h"

namespace {

// Turns zoom, DPI and calibration into a tick spacing, then walks tick indices along the ruler to
// produce positions and values. Without calibration the ticks step in whole image pixels; with it
// they step in tenths of a 1-2-5 length. A calibrated tick carries the decimal exponent that
// FormatRulerLabel takes together with its value. The marker hit tests stand apart and share only
// the DPI scaling.
int RulerDipsToPixels(int dips, int dpi) {
    return MulDiv(dips, dpi, kRulerDefaultDpi);
}

}  // namespace

int ComputePixelGridStep(ZoomRatio zoom, int dpi) {
    if (zoom.den <= 0 || dpi <= 0) return 1;
    // At 96 DPI this is the plain zoom percentage; at 192 DPI zoom 1/1 gives 50, so the step is 50
    // instead of 10.
    const double x = double(MulDiv(100, kRulerDefaultDpi, dpi)) * zoom.num / zoom.den;
    if (x <= 2) return 500;
    if (x <= 4) return 200;
    if (x <= 10) return 100;
    if (x <= 50) return 50;
    if (x <= 80) return 20;
    if (x <= 200) return 10;
    if (x <= 400) return 5;
    if (x <= 800) return 2;
    return 1;
}

int ComputeCalibratedGridStep(int* exponent, double unitsPerMetre, double pixelsPerMetre, int a, int b,
                              double factor, int dpi) {
    int power = 0;
    int multiplier = 1;
    double e = 0;
    if (pixelsPerMetre > 0 && a > 0 && unitsPerMetre > 0)
        e = RulerDipsToPixels(180, dpi) * unitsPerMetre / pixelsPerMetre * b / a;
    // Brings e into [1, 10) and counts the power: 180 pixels at 10 pixels per unit are 18 units,
    // so e is 1.8, power 1, and the result 1 stands for 10 units. Zero, infinite or NaN input
    // skips this, since the loops would not end for zero or infinity.
    if (std::isfinite(e) && e > 0) {
        while (e >= 10)
            e /= 10, ++power;
        while (e < 1)
            e *= 10, --power;
        // The factor's growth goes into the multiplier and leaves the power alone: 1.8 with factor
        // 12 becomes 2.16 with multiplier 10, which returns 20.
        if (factor > 1) {
            e *= factor;
            while (e >= 10)
                e /= 10, multiplier *= 10;
        }
    }
    if (exponent) *exponent = power;
    return multiplier * (e < 2 ? 1 : e < 5 ? 2 : 5);
}

std::string FormatRulerLabel(int value, int exponent) {
    char text[64];
    if (exponent == 0 || value == 0 || exponent >= 4 || exponent <= -4) {
        std::snprintf(text, sizeof text, "%d", value);
    } else if (exponent > 0) {
        std::snprintf(text, sizeof text, "%lld", (long long)value * (long long)std::pow(10, exponent));
    } else {
        char format[16];
        // The precision is built into the format first: exponent -2 yields %.2f, so value 5 prints
        // as 0.05.
        std::snprintf(format, sizeof format, "%%.%df", -exponent);
        std::snprintf(text, sizeof text, format, value / std::pow(10, -exponent));
    }
    return text;
}

std::vector<RulerTick> ComputeRulerTicks(const RulerScaleInput& in) {
    std::vector<RulerTick> ticks;
    // Before the view reports an origin there is nothing to place the scale against.
    if (in.origin == std::numeric_limits<int>::min() || in.zoom.num <= 0 || in.zoom.den <= 0) return ticks;
    const int shift = in.origin + (in.vertical ? 0 : in.thickness);
    const int first = in.vertical ? 0 : in.thickness;
    const bool calibrated = in.resolution > 0 && in.unitsPerMetre > 0;
    if (!calibrated) {
        const int step = ComputePixelGridStep(in.zoom, in.dpi);
        // Used only to choose the starting index; each position is scaled afresh from its image
        // coordinate, so rounding does not add up along the ruler.
        const double perTick = double(step) * in.zoom.num / in.zoom.den;
        // Start a little before the first visible tick instead of at image coordinate 0.
        long long k = std::max(0LL, (long long)std::floor((first - shift) / perTick) - 1);
        for (;; ++k) {
            const long long imagePos = k * step;
            // Must come before the narrowing casts to 32 bits below.
            if (imagePos > std::numeric_limits<int32_t>::max()) break;
            const long long p = (long long)MulDiv(int32_t(imagePos), in.zoom.num, in.zoom.den) + shift;
            if (p > in.extent) break;
            if (p >= first) ticks.push_back({int(p), int(imagePos), k % 10 == 0, 0});
        }
        return ticks;
    }
    int e = 0;
    const int m =
        ComputeCalibratedGridStep(&e, in.unitsPerMetre, in.resolution, in.zoom.num, in.zoom.den, 1, in.dpi);
    // One tick is a tenth of the step: m 2 and e 1 make 2 units, or 20 pixels at 10 pixels per
    // unit and zoom 1/1.
    const double perTick =
        m / 10.0 * std::pow(10.0, e) * in.zoom.num / in.zoom.den * in.resolution / in.unitsPerMetre;
    // The negated test also rejects NaN; a zero spacing would divide by zero and never advance
    // along the ruler.
    if (!(perTick > 0) || !std::isfinite(perTick)) return ticks;
    long long k = std::max(0LL, (long long)std::floor((first - shift) / perTick) - 1);
    for (;; ++k) {
        const double p = k * perTick + shift;
        if (p > in.extent || k > std::numeric_limits<int32_t>::max() / 10) break;
        const int rounded = int(std::trunc(p + 0.5));
        // The value is exact at major ticks, where k is a multiple of 10, and truncated between
        // them: m 5 and k 3 give 1.
        if (rounded >= first) ticks.push_back({rounded, int(k * m / 10), k % 10 == 0, e});
    }
    return ticks;
}

bool HitHorzRulerMarker(int x, int y, int x0, int thickness, int dpi) {
    const int half = RulerDipsToPixels(4, dpi);
    return x >= x0 - half && x <= x0 + half && y > 4 && y <= thickness;
}

bool HitVertRulerMarker(int x, int y, int y0, int thickness, int dpi) {
    const int half = RulerDipsToPixels(4, dpi);
    return x > 4 && x <= thickness && y >= y0 - half && y <= y0 + half;
}
