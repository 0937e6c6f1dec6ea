// ColourTemperature.cpp - conversions between temperature and tint and white-balance gains.
#include "driver/core/ColourTemperature.h"

#include <algorithm>

namespace zv {

// Converts between temperature with tint and white-balance gains. TempToRgb computes the colour of
// daylight directly; RgbToTempTint inverts it by bisection over the same function, so both
// directions follow one curve. Gains are the reciprocals of that colour scaled by 256, with tint
// acting on green alone. Equal gains stand for the neutral point and skip the curve in both
// directions.
RelativeRgb TempToRgb(double t) {
    const double t2 = t * t, t3 = t2 * t;
    double x;
    if (t <= 4000) {
        x = 2.7475e8 / t3 - 985980 / t2 + 1174.44 / t + 0.145986;
    } else if (t <= 7000) {
        x = 2967800 / t2 - 4.607e9 / t3 + 99.11 / t + 0.244063;
    } else {
        x = 1901800 / t2 - 2.0064e9 / t3 + 247.48 / t + 0.23704;
    }
    // The daylight curve gives y from x; with Y set to 1, X and Z follow and are turned into
    // linear sRGB.
    const double y = 2.87 * x - 3 * x * x - 0.275;
    const double bigX = x / y;
    const double bigZ = (1 - x - y) / y;
    const double r = 3.24071 * bigX - 1.53726 - 0.498571 * bigZ;
    const double g = 1.87599 - 0.969258 * bigX + 0.0415557 * bigZ;
    const double b = 0.0556352 * bigX - 0.203996 + 1.05707 * bigZ;
    const double largest = std::max({r, g, b, 0.0});
    return {r / largest, g / largest, b / largest};
}

void RgbToTempTint(double r, double g, double b, double* temperature, double* tint) {
    const double smallest = std::min({r, g, b});
    r /= smallest;
    g /= smallest;
    b /= smallest;
    // Each pass halves the 13000 K span, so it falls below the limit of 10 after eleven passes, at
    // about 6.3 K.
    double low = 2000, high = 15000, probe = 8500;
    RelativeRgb light{};
    do {
        light = TempToRgb(probe);
        // More blue in the light than in the colour: the colour is warmer than the probe.
        if (light.b * r > light.r * b) {
            high = probe;
        } else {
            low = probe;
        }
        probe = (low + high) / 2;
    } while (high - low > 10);
    *temperature = probe;
    *tint = light.g * r / (light.r * g);
}

void TempTint2Gain(int32_t temperature, int32_t tint, int32_t gains[3]) {
    if (temperature == kNeutralTemperature && tint == kNeutralTint) {
        gains[0] = gains[1] = gains[2] = 256;
        return;
    }
    if (temperature != kNeutralTemperature) temperature = std::clamp(temperature, 2000, 15000);
    tint = std::clamp(tint, 200, 2500);
    const RelativeRgb light = TempToRgb(temperature);
    gains[0] = static_cast<int32_t>(256 / light.r);
    // With light.g at 1, a tint of 2000 gives 512, twice the neutral gain.
    gains[1] = static_cast<int32_t>(256 / (light.g / (tint * 0.001)));
    gains[2] = static_cast<int32_t>(256 / light.b);
}

bool Gain2TempTint(const int32_t gains[3], int32_t* temperature, int32_t* tint) {
    if (gains[0] == gains[1] && gains[1] == gains[2]) {
        *temperature = kNeutralTemperature;
        *tint = kNeutralTint;
        return true;
    }
    if (gains[0] <= 0 || gains[1] <= 0 || gains[2] <= 0) {
        *temperature = kNeutralTemperature;
        *tint = kNeutralTint;
        return false;
    }
    double t = 0, ratio = 0;
    RgbToTempTint(256.0 / gains[0], 256.0 / gains[1], 256.0 / gains[2], &t, &ratio);
    *temperature = static_cast<int32_t>(t);
    *tint = static_cast<int32_t>(ratio * 1000);
    // Bisection cannot leave 2000..15000, so in practice the tint decides.
    return *temperature >= 2000 && *temperature <= 15000 && *tint >= 200 && *tint <= 2500;
}

}  // namespace zv
