// ScopeFrameLayout.h - where a child frame puts its rulers, view and bottom strip, computed without wx.
#pragma once

#include "view/geometry/ViewGeometry.h"

// Where a child frame puts its rulers, view and bottom strip (playback toolbar, caption, frame
// slider) in a client area of W × H. Rectangles are (x, y, width, height) packed into ViewRect as
// left = x, top = y, right = x + width, bottom = y + height; an empty one means "left out".
struct FrameLayoutInput {
    ViewSize client;
    int ruler = 20;   // R: ruler thickness
    int slider = 20;  // S: slider height
    bool hasSlider = false;
    bool hasToolbar = false;
    ViewSize toolbar{};  // (w, h) as the toolbar computes it
    bool hasCaption = false;
};

struct FrameLayout {
    ViewRect horizontalRuler;
    ViewRect verticalRuler;
    ViewRect view;
    ViewRect toolbar;
    ViewRect caption;
    ViewRect slider;
};

FrameLayout ComputeFrameLayout(const FrameLayoutInput& in);
