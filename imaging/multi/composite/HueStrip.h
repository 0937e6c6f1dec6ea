// HueStrip.h - the hue strip's colours: RGB and HSL conversions, the 360 strip colours and the nearest one.
#pragma once

#include <array>
#include <cstdint>

// A colour as hue (degrees), saturation and lightness (0..1).
struct HslColour {
    double hue = 0, saturation = 0, lightness = 0;
};

// Colours are 0x00BBGGRR: red in the lowest byte.
HslColour RgbToHsl(uint32_t colour);
uint32_t HslToRgb(const HslColour& hsl);

inline constexpr int kHueStripColours = 360;
using HueStripColours = std::array<uint32_t, kHueStripColours>;

// The strip of a held colour: entry i has the held colour's hue turned on by i degrees, with its
// saturation and lightness. Held red gives every hue at full saturation and half lightness.
HueStripColours HueStripOf(uint32_t held);
// The entry nearest to `colour` (squared distance of red, green and blue); the first on a tie.
int FindHueIndex(const HueStripColours& strip, uint32_t colour);
