// RoiGrid.h - splits a grid of region rectangles into its column and row extents.
#pragma once

#include <cstdint>
#include <vector>

#include "driver/core/HResult.h"

// Checks that `count` rectangles (x offset, y offset, x width, y height each) form a grid, row by row,
// and splits it into its column extents (x offset, x width pairs) and row extents (y offset, y height
// pairs). 0 for an empty list or a grid, E_INVALIDARG otherwise.
HRESULT GenTLRoiN(const uint32_t* rects, uint32_t count, std::vector<uint32_t>& columns,
                  std::vector<uint32_t>& rows);
