// AxisLayout.cpp - tick and number positions of the surface plot's axis bands.
#include "imaging/surface/AxisLayout.h"

#include <algorithm>

namespace {

// Turns picture sizes into tick positions for the axis bands. AxisMajorStep picks one spacing from
// the larger side, AxisTicksAlong lays out a band with it, and LuminanceAxisTicks fills the same
// structure from the fixed steps below. Nothing is shared between calls.
constexpr int kTicksPerStep = 10;
constexpr int kLuminanceMajor = 50;
constexpr int kLuminanceHalf = 25;
constexpr int kLuminanceMinor = 5;
constexpr int kLuminanceNumbers[] = {100, 200};
// The last tick of the luminance band; its strip goes on to 255.
constexpr int kLuminanceLastTick = 250;

}  // namespace

int AxisMajorStep(int width, int height) {
    const int tenth = std::max(width, height) / kTicksPerStep;
    int unit = 1;
    while (tenth / unit >= kTicksPerStep)
        unit *= kTicksPerStep;
    // A larger side of 1234 gives tenth 123 and unit 100, so 123 - 23 = 100; a side under 10 gives
    // tenth 0 and the result 1.
    return std::max(1, tenth - tenth % unit);
}

AxisTicks AxisTicksAlong(int length, int step) {
    AxisTicks ticks;
    if (step <= 0) return ticks;
    for (int x = 0; x < length; x += step)
        ticks.major.push_back(x);
    const int half = step / 2;
    if (half > 0)
        for (int x = half; x < length; x += step)
            ticks.half.push_back(x);
    // Step 10 gives half 5 and minor 1; the x % half test then keeps 1 to 4 and 6 to 9.
    const int minor = step / kTicksPerStep;
    if (minor > 0)
        for (int x = minor; x < length; x += minor)
            if (half == 0 || x % half != 0) ticks.minor.push_back(x);
    for (int v = 2 * step; v < length; v += 2 * step)
        ticks.numbers.push_back(v);
    return ticks;
}

AxisTicks LuminanceAxisTicks() {
    AxisTicks ticks;
    for (int v = 0; v <= kLuminanceLastTick; v += kLuminanceMajor)
        ticks.major.push_back(v);
    for (int v = kLuminanceHalf; v < kLuminanceLastTick; v += kLuminanceMajor)
        ticks.half.push_back(v);
    for (int v = kLuminanceMinor; v <= kLuminanceLastTick; v += kLuminanceMinor)
        if (v % kLuminanceHalf != 0) ticks.minor.push_back(v);
    ticks.numbers.assign(std::begin(kLuminanceNumbers), std::end(kLuminanceNumbers));
    return ticks;
}
