// Pure point geometry shared by the measurement objects. Computed points are rounded by adding
// 0.5 and truncating toward zero.
#pragma once

#include <span>

#include "measure/objects/MobjPoint.h"

constexpr double kDblEpsilon = 2.220446049250313e-16;
constexpr double kFltEpsilon = 1.1920928955078125e-7;
constexpr double kPi = 3.141592653589793;

// a × b / c rounded half away from zero in 64 bits; -1 when c is 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

IPoint SnapToLine(IPoint a, IPoint b, IPoint q);
IPoint SnapPerpendicular(IPoint a, IPoint b, IPoint q);
bool IsBetweenOnLine(DPoint p, DPoint a, DPoint b);
bool IntersectLines(DPoint p1, DPoint p2, DPoint p3, DPoint p4, DPoint& out);
double PolygonArea(std::span<const IPoint> points);
double PolylineLength(std::span<const IPoint> points, bool closed);
double EllipsePerimeter(double a, double b);
// Nonzero winding rule over a closed outline.
bool IsInsidePolygon(std::span<const IPoint> outline, double x, double y);
// Inside an ellipse given by its foci and semi-major axis: the focal distances sum below 2a.
bool IsInsideFittedEllipse(DPoint focus1, DPoint focus2, double semiMajor, double x, double y);

double PointDistance(IPoint p, IPoint q);
// Inclination in [0, π) with image y growing downwards.
double LineInclination(IPoint p, IPoint q);
double AngleBetweenLines(DPoint p0, DPoint p1, DPoint q0, DPoint q1);
// Sign test of r and s against the line through a and b: >= 0 when on the same side or on it.
double SideProduct(DPoint a, DPoint b, DPoint r, DPoint s);
// Foot of the perpendicular from c onto the line a-b, rounded to whole pixels.
DPoint PerpendicularFoot(DPoint a, DPoint b, DPoint c);
// Distance of p from the infinite line through a and b.
double PointLineDistance(DPoint p, DPoint a, DPoint b);
// Distance between the line a-b and the parallel line c-d (only a-b gives the direction).
double ParallelLineDistance(DPoint a, DPoint b, DPoint c, DPoint d);
