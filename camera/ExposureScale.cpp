// ExposureScale.cpp - the cubic exposure slider scale and the exposure-time text.
#include "camera/ExposureScale.h"

#include <cmath>
#include <cstdio>

namespace {

// Negative x is outside its domain, because std::pow with this fractional exponent would give NaN;
// callers pass values built from unsigned numbers.
double ExposureCubeRoot(double x) {
    return std::pow(x, 0.3333333333333333);
}

// The fraction digits of the microseconds: one, two or three digits, trailing zeros dropped.
std::string ExposureMicroDigits(uint32_t us) {
    char text[16];
    // The padding keeps the leading zeros that give the digits their place: 250 prints 25, 50
    // prints 05 and 5 prints 005.
    if (us % 100 == 0)
        std::snprintf(text, sizeof text, "%u", us / 100);
    else if (us % 10 == 0)
        std::snprintf(text, sizeof text, "%02u", us / 10);
    else
        std::snprintf(text, sizeof text, "%03u", us);
    return text;
}

}  // namespace

ExposureScaleEnds ExposureScaleRange(uint32_t minimum, uint32_t maximum) {
    const double max = maximum;
    const auto upper = static_cast<uint32_t>(max / 1000.0);
    // The cubic scale solved for the minimum, in double because the product overflows 32 bits.
    // Adding 1 before the cast moves to the next position: for 100 to 1000000 us, 46.4 + 1 gives
    // 47 (103 us), while 46 would mean 97 us.
    const auto lower = static_cast<uint32_t>(ExposureCubeRoot(double(minimum) * max * max) / 1000.0 + 1.0);
    return {lower, upper};
}

uint32_t ExposureTimeToSliderPos(uint32_t time, uint32_t minimum, uint32_t maximum) {
    const ExposureScaleEnds ends = ExposureScaleRange(minimum, maximum);
    // A range under one millisecond has no cubic scale: it stays at its one position.
    if (ends.upper == 0) return ends.lower;
    const double u = ends.upper;
    // The cast drops the fraction: with U = 1000, 200000 us gives 584.8 and so 584, which converts
    // back to 199176 us.
    const auto pos = static_cast<uint32_t>(static_cast<int64_t>(ExposureCubeRoot(time / (u * 1000.0)) * u));
    if (pos < ends.lower) return ends.lower;
    if (pos > ends.upper) return ends.upper;
    return pos;
}

uint32_t SliderPosToExposureTime(uint32_t pos, uint32_t minimum, uint32_t maximum) {
    const ExposureScaleEnds ends = ExposureScaleRange(minimum, maximum);
    // The ends return the limits themselves, as the formula can miss a minimum between two
    // positions or a maximum with a part millisecond.
    if (pos == ends.lower) return minimum;
    if (pos == ends.upper || ends.upper == 0) return maximum;
    const double u = ends.upper;
    const double r = pos / u;
    // The cube of the position's share of U: 500 of 1000 gives 0.125 of 1000000 us, so 125000 us.
    const auto t = static_cast<uint32_t>(static_cast<int64_t>(r * r * u * 1000.0 * r));
    if (t < minimum) return minimum;
    if (t > maximum) return maximum;
    return t;
}

std::string FormatExposureTime(uint32_t time) {
    const uint32_t s = time / 1000000, ms = (time % 1000000) / 1000, us = time % 1000;
    char text[64];
    if (s == 0) {
        if (us == 0)
            std::snprintf(text, sizeof text, "%ums", ms);
        else
            std::snprintf(text, sizeof text, "%u.%sms", ms, ExposureMicroDigits(us).c_str());
    } else if (us == 0) {
        if (ms == 0)
            std::snprintf(text, sizeof text, "%us", s);
        else
            std::snprintf(text, sizeof text, "%us%ums", s, ms);
    } else if (ms == 0) {
        std::snprintf(text, sizeof text, "%us.%sms", s, ExposureMicroDigits(us).c_str());
    } else {
        std::snprintf(text, sizeof text, "%us%u.%sms", s, ms, ExposureMicroDigits(us).c_str());
    }
    return text;
}
