// Geometry.cpp - point geometry: snapping, intersections, areas, lengths, distances and angles.
#include "measure/objects/Geometry.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Answers questions about points, lines, polygons and ellipses in image coordinates, for pixels as
// well as for reals. The functions share no state and may be called in any order. Those that
// divide by a coordinate difference or a slope handle the axis-parallel lines concerned in
// branches of their own first, and those branches must stay ahead of the division.
int32_t RoundHalfUp(double v) {
    return int32_t(std::trunc(v + 0.5));
}

}  // namespace

IRect IRect::Normalised() const {
    IRect r = *this;
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    int64_t num = int64_t(a) * b;
    int64_t half = std::llabs(c) / 2;
    bool negative = (num < 0) != (c < 0);
    // Adding half the divisor to the magnitude does the rounding, and the sign returns afterwards:
    // -7 × 1 / 2 gives (7 + 1) / 2 = 4, then -4.
    int64_t q = (std::llabs(num) + half) / std::llabs(c);
    return int32_t(negative ? -q : q);
}

IPoint SnapToLine(IPoint a, IPoint b, IPoint q) {
    if (a.y == b.y) return {q.x, a.y};
    if (a.x == b.x) return {a.x, q.y};
    double dx = b.x - a.x, dy = b.y - a.y;
    // Keeps q's coordinate along the longer axis, so the slope is at most 1 and neighbouring
    // inputs do not jump. Line (0, 0) to (10, 5) with q = (4, 9) gives (4, 2).
    if (std::fabs(dx) >= std::fabs(dy)) return {q.x, RoundHalfUp((q.x - a.x) * dy / dx + a.y)};
    return {RoundHalfUp((q.y - a.y) * dx / dy + a.x), q.y};
}

IPoint SnapPerpendicular(IPoint a, IPoint b, IPoint q) {
    // The result lies on the perpendicular through b, which is horizontal when ab is vertical.
    if (a.x == b.x) return {q.x, b.y};
    if (a.y == b.y) return {b.x, q.y};
    double ex = a.x - b.x, ey = a.y - b.y;
    // A mostly horizontal ab has a steep perpendicular, so y is kept and x computed. With a = (0,
    // 0), b = (10, 5) and q = (20, 11) the result is 0.5 × (5 - 11) + 10 = 7, that is (7, 11).
    if (std::fabs(ey) < std::fabs(ex)) return {RoundHalfUp(ey / ex * (b.y - q.y) + b.x), q.y};
    return {q.x, RoundHalfUp((b.x - q.x) * ex / ey + b.y)};
}

bool IsBetweenOnLine(DPoint p, DPoint a, DPoint b) {
    double before, after;
    // One coordinate decides, so p must already lie on the line; y takes over when ab is vertical
    // and x cannot tell points apart.
    if (std::fabs(a.x - b.x) >= kDblEpsilon) {
        before = b.x - p.x, after = p.x - a.x;
    } else {
        before = b.y - p.y, after = p.y - a.y;
    }
    return (before >= 0 && after >= 0) || (before < 0 && after < 0);
}

bool IntersectLines(DPoint p1, DPoint p2, DPoint p3, DPoint p4, DPoint& out) {
    double det = (p3.y - p4.y) * (p2.x - p1.x) - (p4.x - p3.x) * (p1.y - p2.y);
    // The determinant vanishes for parallel lines and for a line given by two equal points; `out`
    // then stays untouched.
    if (std::fabs(det) <= kDblEpsilon) return false;
    double g = (p2.y - p1.y) * p1.x - (p2.x - p1.x) * p1.y;
    double h = (p4.y - p3.y) * p3.x - (p4.x - p3.x) * p3.y;
    // The lines count as infinite, so the crossing may lie outside both segments. (0, 0)-(4, 4)
    // and (0, 4)-(4, 0) give det = 32 and (2, 2).
    double x = (g * (p4.x - p3.x) - h * (p2.x - p1.x)) / det;
    double y = (h * (p1.y - p2.y) - g * (p3.y - p4.y)) / det;
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out = {x, y};
    return true;
}

double PolygonArea(std::span<const IPoint> pts) {
    double sum = 0;
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const IPoint& p = pts[i];
        const IPoint& q = pts[(i + 1) % n];
        // Sums the signed trapezoids between each edge and the x axis, with the last point joined
        // to the first. The square with side 2 at the origin sums to 8, hence area 4.
        sum += (double(p.x) - q.x) * (double(q.y) + p.y);
    }
    // The sign only tells the direction of the outline and is dropped.
    return std::fabs(sum / 2);
}

double PolylineLength(std::span<const IPoint> pts, bool closed) {
    if (pts.size() < 2) return 0;
    double length = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        length += PointDistance(pts[i], pts[i + 1]);
    // A closed line of two points counts its one segment twice.
    if (closed) length += PointDistance(pts.back(), pts.front());
    return length;
}

double EllipsePerimeter(double a, double b) {
    // Ramanujan's approximation; equal axes give h = 0 and exactly 2πa. a + b must not be 0.
    double h = std::pow((a - b) / (a + b), 2);
    return kPi * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
}

bool IsInsidePolygon(std::span<const IPoint> pts, double x, double y) {
    int winding = 0;
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const IPoint& p = pts[i];
        const IPoint& q = pts[(i + 1) % n];
        double c = (y - p.y) * (double(q.x) - p.x) - (x - p.x) * (double(q.y) - p.y);
        // The half-open range in y counts a vertex shared by two edges once and skips horizontal
        // edges; the sign of c tells on which side of the edge the point lies.
        if (p.y <= y && y < q.y && c > 0) ++winding;
        if (q.y <= y && y < p.y && c < 0) --winding;
    }
    return winding != 0;
}

bool IsInsideFittedEllipse(DPoint f1, DPoint f2, double semiMajor, double x, double y) {
    double d1 = std::hypot(x - f1.x, y - f1.y);
    double d2 = std::hypot(x - f2.x, y - f2.y);
    return 2 * semiMajor > d1 + d2;
}

double PointDistance(IPoint p, IPoint q) {
    // Converted to double before subtracting, so distant points cannot overflow an int.
    return std::hypot(double(p.x) - q.x, double(p.y) - q.y);
}

double LineInclination(IPoint p, IPoint q) {
    if (p.x == q.x) return kPi / 2;
    if (p.y == q.y) return 0;
    double a = std::atan2(double(p.y) - q.y, double(p.x) - q.x);
    // Turns the angle upright for y growing downwards and makes it independent of point order: (0,
    // 0) and (1, -1) give π/4 either way round.
    return a > 0 ? kPi - a : -a;
}

double AngleBetweenLines(DPoint p0, DPoint p1, DPoint q0, DPoint q1) {
    bool firstVertical = std::fabs(p1.x - p0.x) < kFltEpsilon;
    bool secondVertical = std::fabs(q1.x - q0.x) < kFltEpsilon;
    if (firstVertical && secondVertical) return 0;
    auto againstVertical = [](DPoint a, DPoint b) {
        double c = std::atan2(b.y - a.y, b.x - a.x);
        // Folds opposite directions together, since a line has no direction.
        if (c < 0) c += kPi;
        return std::fabs(kPi / 2 - c);
    };
    if (firstVertical) return againstVertical(q0, q1);
    if (secondVertical) return againstVertical(p0, p1);
    double m1 = (p1.y - p0.y) / (p1.x - p0.x);
    double m2 = (q1.y - q0.y) / (q1.x - q0.x);
    double d = 1 + m1 * m2;
    // Perpendicular slopes multiply to -1, which would make the divisor below 0.
    if (std::fabs(d) < kFltEpsilon) return kPi / 2;
    double c = std::atan(std::fabs((m2 - m1) / d));
    return c > kPi / 2 ? kPi - c : c;
}

double SideProduct(DPoint a, DPoint b, DPoint r, DPoint s) {
    // Only signs are multiplied, so the result is -1, 0 or 1 and is no measure of distance.
    auto sign = [](double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; };
    if (a.x == b.x) return sign(r.x - a.x) * sign(s.x - a.x);
    if (a.y == b.y) return sign(r.y - a.y) * sign(s.y - a.y);
    double k = (b.y - a.y) / (b.x - a.x), c = a.y - a.x * k;
    return sign(r.y - (k * r.x + c)) * sign(s.y - (k * s.x + c));
}

DPoint PerpendicularFoot(DPoint a, DPoint b, DPoint c) {
    if (a.x == b.x) return {a.x, c.y};
    if (a.y == b.y) return {c.x, a.y};
    // The perpendicular through c is y = m - x/k, and x is where it meets the line. For a = (0,
    // 0), b = (2, 2) and c = (0, 4), m = 4 and the foot is (2, 2).
    double k = (a.y - b.y) / (a.x - b.x), m = c.x / k + c.y;
    double x = (m - (a.y - k * a.x)) / (1 / k + k);
    return {std::trunc(x + 0.5), std::trunc(m - x / k + 0.5)};
}

double PointLineDistance(DPoint p, DPoint a, DPoint b) {
    if (std::fabs(a.x - b.x) < kFltEpsilon) return std::fabs(p.x - a.x);
    if (std::fabs(a.y - b.y) < kFltEpsilon) return std::fabs(p.y - a.y);
    double dx = b.x - a.x, dy = b.y - a.y;
    // The cross product of ab and ap over the length of ab is the height of p above the line.
    return std::fabs((p.x - a.x) * (a.y - b.y) + (p.y - a.y) * dx) / std::hypot(dx, dy);
}

double ParallelLineDistance(DPoint a, DPoint b, DPoint c, DPoint d) {
    if (a.x == b.x || c.x == d.x) return std::fabs(c.x - a.x);
    if (a.y == b.y || c.y == d.y) return std::fabs(c.y - a.y);
    double k = (a.y - b.y) / (a.x - b.x);
    // x1 and x2 are where the lines cross the x axis; that gap times the sine of the slope is the
    // distance. For (0, 0)-(3, 4) and c = (5, 0) it is 5 × 4 / 5 = 4.
    double x1 = a.x - a.y / k, x2 = c.x - c.y / k;
    return std::fabs((x1 - x2) * (a.y - b.y)) / std::hypot(a.x - b.x, a.y - b.y);
}
