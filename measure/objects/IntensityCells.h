// IntensityCells.h - the six intensity texts of the property grid from an area's statistics.
#pragma once

#include <string>
#include <vector>

#include "measure/objects/MobjTypes.h"

// Resizes `cells` to six and writes the pixel count, mean, minimum, maximum, standard deviation and
// sample standard deviation; the fractional ones in the number format of the Decimal setting.
void FormatIntensityCells(std::vector<std::string>& cells, const IntensityStats& stats);
