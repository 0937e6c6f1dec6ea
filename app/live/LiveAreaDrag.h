// LiveAreaDrag.h - one step of dragging a measuring area of the live camera with the mouse.
#pragma once

#include "capture/LiveAreaSend.h"
#include "view/geometry/AreaGeometry.h"

// One drag step by (dx, dy) video pixels before digital binning: handle 0 moves the area inside a
// width x height video, another handle resizes it by `rule` (a free resize lets the handle follow an
// edge dragged past its opposite one; a move-only area keeps its size). True when the area changed.
bool StepLiveAreaDrag(double dx, double dy, int& handle, LiveRect& area, LiveAreaResize rule,
                      double minimumWidth, double width, double height);
