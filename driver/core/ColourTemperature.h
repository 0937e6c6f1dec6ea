// ColourTemperature.h - white balance as colour temperature and tint, or as RGB gains.
#pragma once

#include <cstdint>

// White balance as colour temperature (kelvin, 2000..15000) and tint (thousandths, 200..2500, 1000
// neutral) or as red, green, blue gains (256 = 1.0). 6503 K with tint 1000 is the neutral white point.
namespace zv {

constexpr int32_t kNeutralTemperature = 6503;
constexpr int32_t kNeutralTint = 1000;

struct RelativeRgb {
    double r;
    double g;
    double b;
};

// Relative colour of the light of a temperature, scaled so that its largest component is 1.
RelativeRgb TempToRgb(double temperature);

// Temperature (the last bisection probe) and tint (a ratio, 1.0 neutral) of a relative colour.
void RgbToTempTint(double r, double g, double b, double* temperature, double* tint);

// Gains for a temperature and tint, both limited to their ranges first.
void TempTint2Gain(int32_t temperature, int32_t tint, int32_t gains[3]);

// Temperature and tint of three gains; true when both lie in their ranges (the outputs are written either
// way). A gain of 0 or below gives false with the neutral 6503 K and tint 1000.
bool Gain2TempTint(const int32_t gains[3], int32_t* temperature, int32_t* tint);

}  // namespace zv
