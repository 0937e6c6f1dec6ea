// PseudoColour.h - the pseudo-colour tables from a colour map or a gradient.
#pragma once

#include <cstdint>
#include <vector>

#include "driver/pipeline/tone/ColourMaps.h"

namespace zv {

// 768 bytes (red, green, blue blocks of 256) interpolated from the map's control points.
std::vector<uint8_t> PL_ColormapTable(const float* red, const float* green, const float* blue, int length);

// 3 x entries 16-bit values (red, green, blue blocks) interpolated and scaled to maxValue.
std::vector<uint16_t> PL_ColormapTable16(const float* red, const float* green, const float* blue, int length,
                                         uint32_t entries, uint32_t maxValue);

// 768 bytes ramping from start to end (components 0..1), rounded half away from zero.
std::vector<uint8_t> PL_GradientTable(const double start[3], const double end[3]);

// What the pseudo-colour settings give: tables for 8-bit frames and, when asked, for 16-bit frames.
struct PseudoTables {
    std::vector<uint8_t> lut8;    // red, green, blue blocks of 256
    std::vector<uint16_t> lut16;  // red, green, blue blocks of 2^bitDepth
    bool active = false;
};

// enable: -1 gradient from start to end (both need bit 31 set), 1..26 a built-in map, else off.
// Colours hold red in bits 0-7, green in 8-15, blue in 16-23. Grey output (1 sample) is never active.
PseudoTables BuildPseudoTables(int8_t enable, int32_t start, int32_t end, int samplesPerPixel,
                               bool sixteenBit, uint8_t bitDepth);

}  // namespace zv
