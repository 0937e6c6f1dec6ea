// Circles and ellipses from clicked image points. The functions keep no state; callers recompute
// them whenever they need the shape. On false the outputs are undefined.
#pragma once

#include "measure/objects/MobjPoint.h"

struct EllipseFit {
    DPoint centre;
    DPoint focus1;
    DPoint focus2;
    double a = 0;      // semi-major axis, a >= b
    double b = 0;      // semi-minor axis
    double theta = 0;  // major axis from +x, clockwise on screen (y grows downwards)
};

bool IsFinite(double v);
bool CircleFrom3Points(IPoint p0, IPoint p1, IPoint p2, DPoint& centre, double& radius);
// The ellipse inscribed in the rectangle of which p0, p1, p2 are three consecutive corners.
bool EllipseFromCorners(IPoint p0, IPoint p1, IPoint p2, EllipseFit& out);
bool EllipseThroughFivePoints(const IPoint (&p)[5], EllipseFit& out);
