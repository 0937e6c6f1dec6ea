// ColorSpace.cpp - RGB to and from HLS and HSI, and the highlight and shadow shifts.
#include "imaging/ops/ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace {

// Converts single colours between 0..255 channels and hue-based models whose other two components
// run from 0 to 1. Greys carry saturation 0 and hue -1 out of the forward conversions, and the
// backward ones test saturation first, so that hue is not used for them. The two shift functions
// work on the channels directly and pick their colours by the sum of the three.
constexpr double kColorSpaceDegrees = 57.29577951308238;

int ToByteLimited(double x) {
    const int v = int(std::trunc(x * 255.0 + 0.5));
    return std::clamp(v, 0, 255);
}

int LimitByte(int v) {
    return std::clamp(v, 0, 255);
}

}  // namespace

void RgbToHls(int red, int green, int blue, double& hue, double& lightness, double& saturation) {
    const double r = (red & 0xFF) / 255.0, g = (green & 0xFF) / 255.0, b = (blue & 0xFF) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    lightness = (mx + mn) / 2.0;
    if (mx == mn) {
        saturation = 0;
        hue = -1;
        return;
    }
    // The early return for greys keeps d above 0 here and in the hue divisions below. For (255,
    // 128, 0), d is 1, lightness 0.5, saturation 1 and hue about 30.
    const double d = mx - mn;
    saturation = lightness < 0.5 ? d / (mx + mn) : d / (2.0 - mx - mn);
    if (r == mx)
        hue = (g - b) / d;
    else if (g == mx)
        hue = 2.0 + (b - r) / d;
    else
        hue = 4.0 + (r - g) / d;
    hue *= 60.0;
    // With red largest and blue above green the hue comes out negative: (255, 0, 128) gives about
    // -30, stored as 330.
    if (hue < 0)
        hue += 360.0;
    else if (hue > 360.0)
        hue -= 360.0;
}

// Reads one channel off a trapezoid over the hue circle: rising from m1 to m2 up to 60 degrees,
// flat to 180, falling to 240, then m1. Only one turn is added or taken off, so hue must lie
// within -360..720.
int HueToChannel(double m1, double m2, double hue) {
    if (hue > 360.0)
        hue -= 360.0;
    else if (hue < 0)
        hue += 360.0;
    double value;
    if (hue < 60.0)
        value = m1 + (m2 - m1) * hue / 60.0;
    else if (hue < 180.0)
        value = m2;
    else if (hue < 240.0)
        value = m1 + (m2 - m1) * (240.0 - hue) / 60.0;
    else
        value = m1;
    return int(std::trunc(value * 255.0 + 0.5));
}

void HlsToRgb(double hue, double lightness, double saturation, int& red, int& green, int& blue) {
    if (saturation == 0) {
        red = green = blue = ToByteLimited(lightness);
        return;
    }
    const double m2 =
        lightness <= 0.5 ? lightness * (1.0 + saturation) : lightness + saturation - lightness * saturation;
    const double m1 = 2.0 * lightness - m2;
    // The same curve serves all three channels, a third of a turn apart. Hue 30 with m1 = 0 and m2
    // = 1 reads it at 150, 30 and -90 (wrapped to 270), giving 255, 128 and 0.
    red = LimitByte(HueToChannel(m1, m2, hue + 120.0));
    green = LimitByte(HueToChannel(m1, m2, hue));
    blue = LimitByte(HueToChannel(m1, m2, hue - 120.0));
}

void RgbToHsi(int red, int green, int blue, double& hue, double& saturation, double& intensity) {
    const double r = (red & 0xFF) / 255.0, g = (green & 0xFF) / 255.0, b = (blue & 0xFF) / 255.0;
    intensity = (r + g + b) / 3.0;
    const double mn = std::min({r, g, b}), mx = std::max({r, g, b});
    // Black would divide 0 by 0 here, hence the intensity test.
    saturation = intensity < 0.00001 ? 0.0 : 1.0 - 3.0 * mn / (r + g + b);
    if (mn == mx) {
        saturation = 0;
        hue = -1;
        return;
    }
    // The root is 0 only when all channels are equal, which has returned above. Rounding can push
    // q slightly past 1 or -1, where acos gives no number, so both ends are handled apart.
    const double q = ((r - g) + (r - b)) / 2.0 / std::sqrt((r - g) * (r - g) + (r - b) * (g - b));
    double angle;
    if (q > 1.0)
        angle = 0;
    else if (q < -1.0)
        angle = 3.1415926535 * kColorSpaceDegrees;
    else
        angle = std::acos(q) * kColorSpaceDegrees;
    // acos covers only 0..180 degrees; blue above green tells that the colour lies on the other
    // half of the circle.
    hue = g < b ? 360.0 - angle : angle;
}

void HsiToRgb(double hue, double saturation, double intensity, int& red, int& green, int& blue) {
    if (saturation == 0) {
        red = green = blue = int(std::trunc(intensity * 255.0 + 0.5));
        return;
    }
    if (hue > 360.0) hue -= 360.0;
    if (hue < 0) hue += 360.0;
    const double k = (1.0 - saturation) / 3.0;
    auto f = [saturation](double x) {
        return (1.0 +
                saturation * std::cos(x / kColorSpaceDegrees) / std::cos((60.0 - x) / kColorSpaceDegrees)) /
               3.0;
    };
    double r, g, b;
    // In each 120-degree sector one channel gets the smallest share k, one comes from f, and the
    // third fills the sum up to 1. Hue 0 takes the last branch, where f(-240) equals k and red
    // gets the rest.
    if (hue > 0 && hue <= 120.0) {
        r = f(hue);
        b = k;
        g = 1.0 - (r + b);
    } else if (hue > 120.0 && hue <= 240.0) {
        g = f(hue - 120.0);
        r = k;
        b = 1.0 - (r + g);
    } else {
        b = f(hue - 240.0);
        g = k;
        r = 1.0 - (g + b);
    }
    const double m = std::max({r, g, b});
    // The shares are scaled by 3 x intensity, unless that lifts the largest channel past 1; then
    // it lands on 255 and the ratios, and so the hue, are kept. A pure red at intensity 0.5 would
    // need 1.5 and gets factor 1.
    const double factor = 3.0 * intensity * m > 1.0 ? 1.0 / m : 3.0 * intensity;
    red = LimitByte(int(std::trunc(r * 255.0 * factor + 0.5)));
    green = LimitByte(int(std::trunc(g * 255.0 * factor + 0.5)));
    blue = LimitByte(int(std::trunc(b * 255.0 * factor + 0.5)));
}

void ShiftHighlightColour(int amount, int& red, int& green, int& blue) {
    // The limit itself is left out: (170, 170, 170) stays, (171, 170, 170) shifts.
    if (red + green + blue <= 510) return;
    red = LimitByte(red + amount);
    green = LimitByte(green + amount);
    blue = LimitByte(blue + amount);
}

void ShiftShadowColour(int amount, int& red, int& green, int& blue) {
    if (red + green + blue >= 255) return;
    red = LimitByte(red + amount);
    green = LimitByte(green + amount);
    blue = LimitByte(blue + amount);
}
