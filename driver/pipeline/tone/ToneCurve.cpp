// ToneCurve.cpp - the tone table from contrast, brightness and gamma, and the filmic curve.
#include "driver/pipeline/tone/ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "driver/core/Log.h"

namespace zv {
namespace {

// Above max gives max, below 0 gives 0, else truncation toward zero.
uint32_t ClampTrunc(double v, uint32_t max) {
    // Both limits are tested before the cast, because converting a double outside the range of
    // uint32_t is undefined. An infinite v leaves through the first return.
    if (v > max) return max;
    if (v < 0) return 0;
    return static_cast<uint32_t>(v);
}

std::vector<uint32_t> ContrastTable(uint32_t max, uint8_t altContrast, int32_t contrast) {
    std::vector<uint32_t> k(max + 1);
    // With altContrast 0 this midpoint stays fixed and other values move away from it, or towards
    // it when contrast is negative. For max 255 and contrast 51, m is 128: entry 200 becomes 200 +
    // 72 x 51 / 255 = 214 and entry 100 becomes 94. As m is a double, i - m goes negative below it
    // instead of wrapping.
    const double m = (max + 1) / 2.0;
    for (uint32_t i = 0; i <= max; ++i) {
        if (contrast == 0) {
            k[i] = i;
        } else if (altContrast == 0) {
            k[i] = ClampTrunc(i + (i - m) * contrast / 255, max);
        } else {
            k[i] = ClampTrunc(i + (i - m * contrast) / 255, max);
        }
    }
    return k;
}

// Brightening multiplies and lets high inputs saturate: 85 gives the factor 0.5, so 100 becomes
// 150 and 200 is limited to 255. Darkening scales down in integers: -51 takes 100 x 51 / 255 = 20
// from 100. At -255 every entry is 0; a lower setting would make v negative before the unsigned
// cast.
std::vector<uint32_t> BrightnessTable(uint32_t max, int32_t brightness) {
    std::vector<uint32_t> b(max + 1);
    if (brightness > 0) {
        // Brightness 255 makes the factor infinite; input 0 still stays 0.
        const double factor = 255.0 / (255 - brightness) - 1;
        for (uint32_t i = 0; i <= max; ++i)
            b[i] = i == 0 ? 0 : ClampTrunc(factor * i + i, max);
        return b;
    }
    int64_t product = 0;
    for (uint32_t i = 0; i <= max; ++i, product += brightness) {
        const int64_t v = i + product / 255;
        b[i] = static_cast<uint32_t>(std::min<int64_t>(v, max));
    }
    return b;
}

std::vector<uint32_t> GammaTable(uint32_t max, int32_t gamma) {
    std::vector<uint32_t> g(max + 1);
    // Neutral gamma is copied, since the power form could land just under i and truncate to i - 1.
    if (gamma == 100) {
        for (uint32_t i = 0; i <= max; ++i)
            g[i] = i;
        return g;
    }
    const double exponent = gamma / 100.0;
    for (uint32_t i = 0; i <= max; ++i) {
        const double v = max * std::pow(static_cast<double>(i) / max, exponent);
        g[i] = v > max ? max : static_cast<uint32_t>(v);
    }
    return g;
}

template <typename T>
void LogTable(const T* table, uint32_t max) {
    if (!LogOn(LOG_LUT)) return;
    // The flag word is read again before every line, so a level change stops a long dump.
    for (uint32_t line = 0; line < (max + 16) / 16 && LogOn(LOGMASK_VERBOSE); ++line) {
        // A table shorter than 16 entries is padded with zeros rather than read past its end.
        T e[16] = {};
        // The count is cut at max + 1 entries, which matters for depths below 4 bits.
        std::copy_n(table + line * 16, std::min<uint32_t>(16, max + 1 - line * 16), e);
        LogPrintf("%s: %hu, %hu, %hu, %hu, %hu, %hu, %hu, %hu, %hu, %hu, %hu, %hu, %hu, %hu, %hu, %hu",
                  "CalcLut", e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11], e[12],
                  e[13], e[14], e[15]);
    }
}

// Each stage limits its result to max, so it is a valid index into the next table. At 8 bits with
// altContrast 0, contrast 51, brightness 85 and gamma 200, input 100 goes to 94, 141 and then 77.
// Both out and a non-null curve need max + 1 entries.
template <typename T>
void CalcLutT(T* out, uint8_t bitDepth, uint8_t altContrast, int32_t contrast, int32_t brightness,
              int32_t gamma, const T* curve) {
    const uint32_t max = (1u << bitDepth) - 1;
    if (LogOn(LOG_DEBUG | LOG_VERBOSE) && LogTrace()) {
        LogPrintf("%s: bitdepth = %hhu, con = %d, bri = %d, gmm = %d, curve = %d, max = %u", "CalcLut",
                  bitDepth, contrast, brightness, gamma, curve ? 1 : 0, max);
    }
    const auto k = ContrastTable(max, altContrast, contrast);
    const auto b = BrightnessTable(max, brightness);
    const auto g = GammaTable(max, gamma);
    for (uint32_t i = 0; i <= max; ++i) {
        const uint32_t v = g[b[k[i]]];
        out[i] = curve ? curve[v] : static_cast<T>(v);
    }
    LogTable(out, max);
}

double Filmic(double x) {
    return x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14);
}

// The clamp is needed because Filmic passes 1 for large x; a result of 0 gives minus infinity
// here.
double LogFilmic(double x) {
    return std::log10(std::clamp(Filmic(x), 0.0, 1.0));
}

double SrgbEncode(double y) {
    // A y within rounding error of 1 must give exactly 1, or the caller's truncation would drop
    // the top entry one level.
    if (y + 0x1p-52 >= 1) return 1;
    if (y <= 0.0031308) return 12.92 * y;
    return std::clamp(1.055 * std::pow(y, 0.4166666666666667) - 0.055, 0.0, 1.0);
}

template <typename T>
void CalcLogCurveT(double white, double slope, double blackFactor, uint32_t entries, T* out) {
    const double hi = LogFilmic(white);
    const double x0 = white * blackFactor / 255;
    const double lo = LogFilmic(x0);
    const double d = std::log10(0.0003035269835488375);
    const double last = entries - 1.0;
    for (uint32_t i = 0; i < entries; ++i) {
        const double x = x0 + (white - x0) * (i / last);
        // At x0 the quotient is 1, so with slope 1 the curve starts at 10^d, which encodes to
        // about 1/255 of full scale. At white it is 0 and y is 1. This needs hi and lo finite and
        // different.
        const double y = std::clamp(std::pow(10.0, (hi - LogFilmic(x)) / (hi - lo) * d * slope), 0.0, 1.0);
        out[i] = static_cast<T>(SrgbEncode(y) * last);
    }
}

}  // namespace

void CalcLut(uint8_t* out, uint8_t bitDepth, uint8_t altContrast, int32_t contrast, int32_t brightness,
             int32_t gamma, const uint8_t* curve) {
    CalcLutT(out, bitDepth, altContrast, contrast, brightness, gamma, curve);
}

void CalcLut(uint16_t* out, uint8_t bitDepth, uint8_t altContrast, int32_t contrast, int32_t brightness,
             int32_t gamma, const uint16_t* curve) {
    CalcLutT(out, bitDepth, altContrast, contrast, brightness, gamma, curve);
}

void CalcLogCurve(double white, double slope, double blackFactor, uint8_t* out) {
    CalcLogCurveT(white, slope, blackFactor, 256, out);
}

void CalcLogCurve(double white, double slope, double blackFactor, uint8_t bitDepth, uint16_t* out) {
    CalcLogCurveT(white, slope, blackFactor, 1u << bitDepth, out);
}

}  // namespace zv
