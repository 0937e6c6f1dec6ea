// FocusScale.cpp - the step and distance conversions of the focus groups.
#include "camera/optics/FocusScale.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Compared in micrometres, before the division. Without it a small negative distance such as -4
// would print as "-0.00mm".
constexpr double kSmallestShownDistance = 5;

// value x numerator / denominator in 64 bits, rounded to the nearest.
int ScaleRounded(int value, int numerator, int denominator) {
    if (denominator == 0) return 0;
    return static_cast<int>(std::llround(static_cast<double>(int64_t{value} * numerator) / denominator));
}

}  // namespace

std::string FocusDistanceText(const FocusRanges& r, int value) {
    double distance = 0;
    // A range with equal ends has no slope to divide by, so its text is "0.00mm".
    if (r.maximum != r.minimum)
        distance = r.minDistance + static_cast<double>(value - r.minimum) * (r.maxDistance - r.minDistance) /
                                       (r.maximum - r.minimum);
    if (std::fabs(distance) < kSmallestShownDistance) distance = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2fmm", distance / kMicrometresPerMillimetre);
    return text;
}

int FocusDistanceOfStep(const FocusRanges& r, int value) {
    // The two end tests return the exact end distances and also catch every value when both ends
    // are equal, so the scaling below divides by a real range.
    if (value <= r.minimum) return r.minDistance;
    if (value >= r.maximum) return r.maxDistance;
    return r.minDistance +
           ScaleRounded(value - r.minimum, r.maxDistance - r.minDistance, r.maximum - r.minimum);
}

// The inverse of FocusDistanceOfStep. With steps 0 to 3 over 0 to 1000, step 2 gives 667, and 667
// gives 2.001, rounded back to step 2.
int FocusStepOfDistance(const FocusRanges& r, int distance) {
    if (distance <= r.minDistance) return r.minimum;
    if (distance >= r.maxDistance) return r.maximum;
    return r.minimum +
           ScaleRounded(distance - r.minDistance, r.maximum - r.minimum, r.maxDistance - r.minDistance);
}

std::string ZoomText(int zoom) {
    char text[32];
    // A zoom of 15 splits into 1 and 5 and reads "1.5X".
    std::snprintf(text, sizeof text, "%d.%dX", zoom / kZoomTenthsPerFactor, zoom % kZoomTenthsPerFactor);
    return text;
}
