// HueStrip.cpp - RGB to HSL and back, and the hue strip's colours.
#include "imaging/multi/composite/HueStrip.h"

#include <algorithm>

namespace {

// Converts packed colours to hue, saturation and lightness and back, and uses both directions to
// build a strip of colours one degree of hue apart. HueStripOf converts the held colour once,
// turns its hue and converts each step back; FindHueIndex searches such a strip by plain RGB
// distance. The functions keep no state.
constexpr double kHueFullTurn = 360;
constexpr double kHueSixth = 60;
constexpr double kHueThird = 120;
constexpr double kHueHalfTurn = 180;
constexpr double kHueTwoThirds = 240;
constexpr double kHueLevels = 255;

int HueRed(uint32_t c) {
    return int(c & 0xFF);
}
int HueGreen(uint32_t c) {
    return int((c >> 8) & 0xFF);
}
int HueBlue(uint32_t c) {
    return int((c >> 16) & 0xFF);
}

// One channel of HSL to RGB at hue h (brought into 0..360 once), between the two levels m1 and m2.
double HueChannel(double m1, double m2, double h) {
    // Callers pass a hue of 0..360 plus or minus 120, so h lies in -120..480 and one turn either
    // way is enough.
    if (h < 0) h += kHueFullTurn;
    if (h > kHueFullTurn) h -= kHueFullTurn;
    if (h < kHueSixth) return m1 + (m2 - m1) * h / kHueSixth;
    if (h < kHueHalfTurn) return m2;
    if (h < kHueTwoThirds) return m1 + (m2 - m1) * (kHueTwoThirds - h) / kHueSixth;
    return m1;
}

// The cast drops the fraction, so 0.5 gives 127.
uint32_t HueLevel(double v) {
    return uint32_t(std::clamp(int(v * kHueLevels), 0, int(kHueLevels)));
}

}  // namespace

HslColour RgbToHsl(uint32_t colour) {
    const int r = HueRed(colour), g = HueGreen(colour), b = HueBlue(colour);
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    HslColour hsl;
    hsl.lightness = (high + low) / (2 * kHueLevels);
    // Greys leave here with hue and saturation 0; below, spread and both saturation divisors are
    // then nonzero, even next to black or white.
    if (high == low) return hsl;
    const double spread = high - low;
    hsl.saturation = hsl.lightness <= 0.5 ? spread / (high + low) : spread / (2 * kHueLevels - high - low);
    // Each value is 0 for the highest channel and 1 for the lowest. Red 255, green 128, blue 0
    // gives 0, 0.498 and 1, so the hue is 60 * 6.502 = 390.1, brought back to 30.1 below.
    const double rc = (high - r) / spread, gc = (high - g) / spread, bc = (high - b) / spread;
    // Where several channels share the maximum, the last of red, green and blue decides.
    if (b == high)
        hsl.hue = kHueSixth * (4 + gc - rc);
    else if (g == high)
        hsl.hue = kHueSixth * (2 + rc - bc);
    else
        hsl.hue = kHueSixth * (6 + bc - gc);
    if (hsl.hue > kHueFullTurn) hsl.hue -= kHueFullTurn;
    return hsl;
}

uint32_t HslToRgb(const HslColour& hsl) {
    if (hsl.saturation == 0) {
        const uint32_t v = HueLevel(hsl.lightness);
        return v | v << 8 | v << 16;
    }
    const double l = hsl.lightness, s = hsl.saturation;
    // m2 is the level of the strongest channel and m1 that of the weakest; their mean is the
    // lightness. Half lightness at full saturation gives 1 and 0.
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    return HueLevel(HueChannel(m1, m2, hsl.hue + kHueThird)) | HueLevel(HueChannel(m1, m2, hsl.hue)) << 8 |
           HueLevel(HueChannel(m1, m2, hsl.hue - kHueThird)) << 16;
}

HueStripColours HueStripOf(uint32_t held) {
    HslColour base = RgbToHsl(held);
    base.saturation = std::clamp(base.saturation, 0.0, 1.0);
    base.lightness = std::clamp(base.lightness, 0.0, 1.0);
    HueStripColours strip{};
    for (int i = 0; i < kHueStripColours; ++i) {
        HslColour c = base;
        c.hue = base.hue + i;
        // The sum is at most 360 + 359 = 719, so one subtraction suffices. Pure red has hue 360,
        // not 0, and its entry 1 becomes 361 - 360 = 1.
        if (c.hue > kHueFullTurn) c.hue -= kHueFullTurn;
        strip[size_t(i)] = HslToRgb(c);
    }
    return strip;
}

int FindHueIndex(const HueStripColours& strip, uint32_t colour) {
    int best = 0;
    double nearest = -1;
    for (int i = 0; i < kHueStripColours; ++i) {
        const uint32_t c = strip[size_t(i)];
        const double dr = HueRed(c) - HueRed(colour), dg = HueGreen(c) - HueGreen(colour),
                     db = HueBlue(c) - HueBlue(colour);
        const double d = dr * dr + dg * dg + db * db;
        // The negative start lets entry 0 in. A grey's strip holds equal entries, so the strict
        // comparison returns 0.
        if (nearest < 0 || d < nearest) {
            nearest = d;
            best = i;
        }
    }
    return best;
}
