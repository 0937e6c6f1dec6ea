// ColourMaps.h - the built-in pseudo-colour maps as control points, numbered from 1.
#pragma once

namespace zv {

// A built-in colour map: control points red, green, blue in 0..1, spread evenly over the grey levels.
struct ColourMap {
    const float* red;
    const float* green;
    const float* blue;
    int length;
    const char* name;
};

// Numbered from 1 by pseudo-colour selectors: 1 "Spot" ... 26 "Blue"; kColourMaps[n - 1] is map n.
constexpr int kColourMapCount = 26;
extern const ColourMap kColourMaps[kColourMapCount];

}  // namespace zv
