// FramehubDraw.h - drawing an engine handle's live video into the view.
#pragma once

// Drawing the live video of an engine handle into a device context of the view.

#include <wx/dc.h>

#include "platform/framehub/Framehub.h"

// Draws the latest frame scaled into the rectangle (device units), scaling only the part inside the
// target's size; false when there is no frame yet.
// Drawing marks the frame as drawn, so the engine queues its next frame notice.
bool framehub_draw_gdi(FramehubHandle handle, wxDC& dc, int x, int y, int width, int height);
