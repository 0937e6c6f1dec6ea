// IntensityCells.cpp - the six intensity texts of the property grid.
#include "measure/objects/IntensityCells.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "measure/objects/MeasureSettings.h"

namespace {

// Turns an area's statistics into six texts, bounding the counts, extremes and number of decimals
// before printing. The decimals are read anew for each number, so a changed setting shows at the
// next formatting.
std::string IntensityCellNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(GetMeasureSettings().decimals, 0, 6), value);
    return text;
}

std::string IntensityCellUnsigned(double value) {
    // Casting a negative, NaN or too large double to an unsigned type is undefined, so it is
    // bounded first; the cast then drops fractions, 12.9 giving 12.
    const double bounded = std::isfinite(value) ? std::clamp(value, 0.0, 4294967295.0) : 0.0;
    return std::to_string(static_cast<unsigned long>(bounded));
}

}  // namespace

void FormatIntensityCells(std::vector<std::string>& cells, const IntensityStats& stats) {
    cells.assign(6, std::string());
    // Counts above 2147483647 are shown as that value.
    cells[0] = std::to_string(static_cast<long long>(std::min<uint64_t>(stats.count, 0x7FFFFFFF)));
    cells[1] = IntensityCellNumber(stats.mean);
    cells[2] = IntensityCellUnsigned(stats.minimum);
    cells[3] = IntensityCellUnsigned(stats.maximum);
    cells[4] = IntensityCellNumber(stats.stdDev);
    cells[5] = IntensityCellNumber(stats.sampleStdDev);
}
