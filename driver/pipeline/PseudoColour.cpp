// PseudoColour.cpp - interpolates colour maps and gradients into pseudo-colour tables.
#include "driver/pipeline/PseudoColour.h"

#include <cmath>

namespace zv {
namespace {

// Builds pseudo-colour tables by linear interpolation, either between the control points of a
// colour map or between two end colours. BuildPseudoTables picks the source from the enable code,
// fills the 8-bit table and, for 16-bit frames, a second one with an entry per sample value.
// Tables are planar: level i of channel c sits at c * entries + i.
double Interpolate(const float* points, int length, double position) {
    const int j = static_cast<int>(position);
    // The last point has no right-hand neighbour, so returning it here keeps points[j + 1] in
    // bounds.
    if (j >= length - 1) return points[length - 1];
    const double f = position - j;
    return points[j] * (1 - f) + points[j + 1] * f;
}

template <typename T>
std::vector<T> MapTable(const float* const channels[3], int length, uint32_t entries, uint32_t maxValue) {
    std::vector<T> table(3 * entries);
    for (int c = 0; c < 3; ++c) {
        for (uint32_t i = 0; i < entries; ++i) {
            // Spreads the entries over the points so both ends match exactly: with 5 points and
            // 256 entries, entry 51 falls at 0.8 and entry 255 at 4. Needs at least two entries,
            // or the divisor is zero.
            const double position = static_cast<double>(i) * (length - 1) / (entries - 1);
            table[c * entries + i] =
                static_cast<T>(std::lround(Interpolate(channels[c], length, position) * maxValue));
        }
    }
    return table;
}

void ColourComponents(int32_t colour, double out[3]) {
    // The unsigned shift takes one byte per channel and leaves bit 31, the set mark, out:
    // 0x80FF8000 gives 0, 128/255 and 1.
    for (int c = 0; c < 3; ++c)
        out[c] = ((static_cast<uint32_t>(colour) >> (8 * c)) & 0xFF) / 255.0;
}

std::vector<uint16_t> Gradient16(const double start[3], const double end[3], uint32_t entries) {
    std::vector<uint16_t> table(3 * entries);
    // Serves as both step divisor and peak value: 4096 entries ramp over 0..4095.
    const double last = entries - 1.0;
    for (int c = 0; c < 3; ++c) {
        for (uint32_t i = 0; i < entries; ++i) {
            const double t = i / last;
            table[c * entries + i] =
                static_cast<uint16_t>(std::round((t * end[c] + (1 - t) * start[c]) * last));
        }
    }
    return table;
}

}  // namespace

std::vector<uint8_t> PL_ColormapTable(const float* red, const float* green, const float* blue, int length) {
    // A map of fewer than two points gives an empty table, which BuildPseudoTables then reports as
    // inactive.
    if (length < 2) return {};
    const float* const channels[3] = {red, green, blue};
    return MapTable<uint8_t>(channels, length, 256, 255);
}

std::vector<uint16_t> PL_ColormapTable16(const float* red, const float* green, const float* blue, int length,
                                         uint32_t entries, uint32_t maxValue) {
    if (length < 2 || entries < 2) return {};
    const float* const channels[3] = {red, green, blue};
    return MapTable<uint16_t>(channels, length, entries, maxValue);
}

std::vector<uint8_t> PL_GradientTable(const double start[3], const double end[3]) {
    std::vector<uint8_t> table(768);
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 256; ++i) {
            const double t = i / 255.0;
            table[c * 256 + i] = static_cast<uint8_t>(std::round(((1 - t) * start[c] + t * end[c]) * 255));
        }
    }
    return table;
}

PseudoTables BuildPseudoTables(int8_t enable, int32_t start, int32_t end, int samplesPerPixel,
                               bool sixteenBit, uint8_t bitDepth) {
    PseudoTables result;
    if (samplesPerPixel == 1) return result;
    const uint32_t entries = 1u << bitDepth;
    if (enable == -1) {
        // A colour counts as set only with bit 31, which makes it negative.
        if (start >= 0 || end >= 0) return result;
        double from[3], to[3];
        ColourComponents(start, from);
        ColourComponents(end, to);
        result.lut8 = PL_GradientTable(from, to);
        if (sixteenBit) result.lut16 = Gradient16(from, to, entries);
    } else if (enable >= 1 && enable <= kColourMapCount) {
        // Codes count from 1, so code 1 takes element 0.
        const ColourMap& map = kColourMaps[enable - 1];
        result.lut8 = PL_ColormapTable(map.red, map.green, map.blue, map.length);
        if (sixteenBit)
            result.lut16 = PL_ColormapTable16(map.red, map.green, map.blue, map.length, entries, entries - 1);
    }
    // The size check catches both an enable code that built nothing and a map that was refused.
    result.active = result.lut8.size() == 768 && (!sixteenBit || result.lut16.size() == 3 * size_t{entries});
    return result;
}

}  // namespace zv
