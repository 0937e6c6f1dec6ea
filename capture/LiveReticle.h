// LiveReticle.h - the reticles drawn over the live video: crosshairs, circle, circle with hole.
#pragma once

#include <vector>

// 0 none, 1 crosshairs, 2 circle, 3 circle with a hole at the centre.
enum LiveOverlayKind : int {
    kOverlayNone = 0,
    kOverlayCrosshairs = 1,
    kOverlayCircle = 2,
    kOverlayHollowCircle = 3
};

struct ReticleLine {
    int x0, y0, x1, y1;
};
struct ReticleCircle {
    int cx, cy, radius;
};
struct ReticleShapes {
    std::vector<ReticleLine> lines;
    std::vector<ReticleCircle> circles;
};

// The reticle of `kind` centred at (cx, cy) client pixels over a picture at (left, top) of width x height;
// `gap` is 3 pixels at the display's DPI (the hole's half size and the crosshairs' line offset).
ReticleShapes LiveReticleShapes(int kind, int cx, int cy, int left, int top, int width, int height, int gap);
