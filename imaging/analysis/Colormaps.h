// Colormaps.h - the built-in pseudo-colour maps and the colour ramps made from a map or from two colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kColormapCount = 26;
// The map number of a two-colour gradient.
constexpr int kTwoColourMap = -1;

// The 26 map names in table order (map numbers 1 … 26).
std::vector<std::string> GetColormapNames();

struct ColorRamp {
    std::vector<uint16_t> r, g, b;
    bool empty() const { return r.empty(); }
};

// A ramp of `length` entries up to `maximum`: map 1 … 26 interpolated between its points, or the
// gradient from the start to the end colour (colour references, red in the low byte) for map -1.
// Any other map gives an empty ramp.
ColorRamp BuildColorRamp(int map, int length, int maximum, uint32_t startColour, uint32_t endColour);
