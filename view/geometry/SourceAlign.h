// SourceAlign.h - the part of the picture a scaled drawing takes, aligned to keep the display cache.
#pragma once

#include "view/geometry/ViewGeometry.h"
#include "view/geometry/ZoomSteps.h"

// The source span of a scaled drawing starts and ends on multiples of the zoom step
// (num / gcd(num, den)) with a margin of a few steps, so that scrolling by less than a step keeps the
// same source rectangle and with it the same display cache. `x` is a display coordinate.
int AlignSourceStart(ZoomRatio zoom, int x);
int AlignSourceEnd(ZoomRatio zoom, int x, int limit);

// The part of the picture to draw: `dest` in image-display coordinates and `src` in image pixels
// with rows counted from the bottom. `display` is the display rectangle, `client` the client
// rectangle, `picture` the picture size and `scroll` the scroll position.
struct VisibleSource {
    ViewRect dest;
    ViewRect src;
};
VisibleSource GetVisibleSourceRect(const ViewRect& display, const ViewRect& client, ViewSize picture,
                                   ViewPoint scroll, ZoomRatio zoom);
