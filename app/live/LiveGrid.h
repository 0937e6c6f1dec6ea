// LiveGrid.h - where the automatic grid over the live video puts its lines.
#pragma once

#include <vector>

#include "capture/LiveVideoGeometry.h"

// Offsets from the zoomed live picture's left (vertical lines) or top edge of the automatic grid,
// none at 0. Calibrated (units per metre above 0, all four video sizes and the resolution known): every
// major ruler step of the unit; otherwise every ten pixel ruler steps of the live zoom. A step under
// one screen pixel gives no lines.
std::vector<int> LiveGridOffsets(const LiveVideoGeometry& g, bool vertical, double unitsPerMetre, int dpi);
