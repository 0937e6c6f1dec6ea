// AreaGeometry.h - geometry of the rectangles and lines a user drags on an image.
#pragma once

#include "view/geometry/ViewGeometry.h"
#include "view/geometry/ZoomScrollModel.h"

// Geometry of the rectangles a user drags on an image (the image selection, live areas) and of the
// two-point calibration line: which handle lies under the mouse, and moves and resizes that keep
// the shape inside the image. Handles: 1 top-left, 2 top, 3 top-right, 4 right, 5 bottom-right,
// 6 bottom, 7 bottom-left, 8 left; 0 the inside, -1 nothing.
using AreaRect = SelectionRect;

// `area` and `display` in client pixels; `half` the handle half-size; `coversLimits` says that the
// area, in image pixels, fills the whole image, so that it cannot be moved.
int HitTestAreaHandle(ViewPoint point, const ViewRect& area, const ViewRect& display, int half,
                      bool coversLimits);

// Moves by (dx, dy) image pixels, stopping at the borders of a width x height image; false when the
// limits are empty or the rectangle cannot move.
bool OffsetAreaRect(double dx, double dy, AreaRect& r, double width, double height);

// Resizes by the handle with a minimum width and a minimum height of 32; false on empty limits.
bool ResizeAreaRect(double dx, double dy, int handle, AreaRect& r, double minWidth, double width,
                    double height);

// Resizes by the handle without minimum; an edge dragged past its opposite edge swaps with it and
// `handle` becomes the mirrored handle.
bool ResizeAreaRectFlip(double dx, double dy, int& handle, AreaRect& r, double width, double height);

// The calibration line x0, y0, x1, y1: part 0 or 1 moves that end, any other part the whole line.
void MoveCalibrationLine(int part, double dx, double dy, double line[4], double width, double height);
