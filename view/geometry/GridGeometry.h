// GridGeometry.h - where the automatic and divided grids put their lines, and burning a line into
// image pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "view/geometry/ZoomSteps.h"

class wxPen;

// Offsets from the picture's edge, in screen pixels at the zoom, of the automatic grid's lines along
// an axis of `extent` pixels: every 10 ruler steps in pixels, or every major step of the calibrated
// unit when the image has a finite resolution above 0 and the unit a scale (`unitsPerMetre` > 0). A
// calibrated step that is not a finite positive length falls back to pixels. No line at 0.
std::vector<int> AutoGridOffsets(int extent, ZoomRatio zoom, double resolution, double unitsPerMetre,
                                 int dpi);

// Image positions of a division with `spacing` image pixels along `extent`: the rounded multiples
// of the spacing above 0. A spacing that is not finite, below 2 or above 32767 gives nothing.
std::vector<int> DivisionPositions(double spacing, int extent);

// Burns one image line in the grid colour (a COLORREF): a column (`vertical`) or a row counted from
// the top. Positions below 1 or outside the image burn nothing. 8-bit images take the colour's grey
// value (as palette index), deep grey and deep colour images the components shifted to their depth,
// 24- and 32-bit images its three bytes. False when nothing was burnt.
bool BurnGridLine(uint8_t* dib, int position, bool vertical, uint32_t colour);

// The pen of the drawn grids from the profile's section "Ruler": "GridStyle" (1 dash, 2 dot, 3 dash-dot,
// else solid), "GridPixel" (width, 0 draws one pixel) and "clrGrid" (colour, red by default).
wxPen GridProfilePen();
