// LiveReticle.cpp - the reticles drawn over the live video: crosshairs, circle, circle with hole.
#include "capture/LiveReticle.h"

#include <algorithm>

// Computes a reticle as lists of lines and circles in client pixels and leaves the drawing to the
// caller. Crosshairs return early with lines only, the two circle kinds share their circles, and
// any other kind gives empty lists.
ReticleShapes LiveReticleShapes(int kind, int cx, int cy, int left, int top, int width, int height, int gap) {
    ReticleShapes shapes;
    if (kind == kOverlayCrosshairs) {
        // Two double diagonals over the picture's full height, crossing at the centre.
        const int bottom = top + height;
        // At y = cy each line is e pixels beside cx. With centre (100, 50), top 0, height 100 and
        // gap 3, the first line runs from (47, 0) to (147, 100).
        for (const int e : {-gap, gap}) {
            shapes.lines.push_back({top + (cx - cy) + e, top, bottom + (cx - cy) + e, bottom});
            shapes.lines.push_back({(cx + cy) - top + e, top, (cx + cy) - bottom + e, bottom});
        }
        return shapes;
    }
    if (kind != kOverlayCircle && kind != kOverlayHollowCircle) return shapes;
    const int halfW = width / 4, halfH = height / 4;
    if (kind == kOverlayCircle) {
        shapes.lines.push_back({cx - halfW, cy, cx + halfW, cy});
        shapes.lines.push_back({cx, cy - halfH, cx, cy + halfH});
    } else {
        shapes.lines.push_back({cx - halfW, cy, cx - gap, cy});
        shapes.lines.push_back({cx + gap, cy, cx + halfW, cy});
        shapes.lines.push_back({cx, cy - halfH, cx, cy - gap});
        shapes.lines.push_back({cx, cy + gap, cx, cy + halfH});
    }
    const int shorter = std::min(width, height);
    // A shorter side of 480 gives radii 30 and 40.
    shapes.circles.push_back({cx, cy, shorter / 16});
    shapes.circles.push_back({cx, cy, shorter / 12});
    return shapes;
}
