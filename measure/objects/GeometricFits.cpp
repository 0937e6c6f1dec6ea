// GeometricFits.cpp - circle and ellipse fits through clicked points, with the ellipse's foci.
#include "measure/objects/GeometricFits.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include <Eigen/Dense>

#include "measure/objects/Geometry.h"

namespace {

// Fits a circle through three points, and an ellipse either into a rectangle given by corners or
// through five points by way of a conic equation. Both ellipse fits order the axes so that a >= b,
// turning the angle and its cosine and sine along with them, before SetFoci places the foci on the
// major axis. Points that a fit cannot use make it return false, and the outputs may have been
// written by then.
constexpr double kHalfPi = 1.5707963267948966;

void SetFoci(EllipseFit& e, double c, double s) {
    // Needs a >= b, as the root would otherwise be NaN. For a = 5 and b = 3 the foci lie 4 from
    // the centre.
    double f = std::sqrt(e.a * e.a - e.b * e.b);
    e.focus1 = {e.centre.x + f * c, e.centre.y + f * s};
    e.focus2 = {e.centre.x - f * c, e.centre.y - f * s};
}

}  // namespace

bool IsFinite(double v) {
    return std::isfinite(v);
}

bool CircleFrom3Points(IPoint p0, IPoint p1, IPoint p2, DPoint& centre, double& radius) {
    double x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    double g = (x2 - x0) * (y1 - y0);
    double h = (x1 - x0) * (y2 - y0);
    // g - h is twice the signed area of the triangle. It is 0 for collinear or repeated points,
    // through which no single circle passes.
    if (std::fabs(g - h) <= kDblEpsilon) return false;
    double s1 = x1 * x1 + y1 * y1 - x0 * x0 - y0 * y0;
    double s2 = x2 * x2 + y2 * y2 - x0 * x0 - y0 * y0;
    // Solves the two equations that set the centre equally far from p0 and p1, and from p0 and p2.
    // (0, 0), (2, 0) and (0, 2) give s1 = s2 = 4, g - h = -4 and the centre (1, 1).
    centre.x = (s2 * (y1 - y0) - s1 * (y2 - y0)) / (2 * (g - h));
    centre.y = (s2 * (x1 - x0) - s1 * (x2 - x0)) / (2 * (h - g));
    radius = std::hypot(x0 - centre.x, y0 - centre.y);
    return IsFinite(centre.x) && IsFinite(centre.y) && IsFinite(radius);
}

bool EllipseFromCorners(IPoint p0, IPoint p1, IPoint p2, EllipseFit& out) {
    if (p0 == p1 || p1 == p2) return false;
    // p0 and p2 are opposite corners, so the middle of their diagonal is the centre.
    out.centre = {(double(p0.x) + p2.x) / 2, (double(p0.y) + p2.y) / 2};
    out.a = std::hypot(double(p1.x) - p0.x, double(p1.y) - p0.y) / 2;
    out.b = std::hypot(double(p2.x) - p1.x, double(p2.y) - p1.y) / 2;
    // A vertical first side has no finite slope and gets its angle directly.
    out.theta = p0.x == p1.x ? kHalfPi : std::atan((double(p1.y) - p0.y) / (double(p1.x) - p0.x));
    double c = std::cos(out.theta), s = std::sin(out.theta);
    if (out.b > out.a) {
        std::swap(out.a, out.b);
        out.theta += kHalfPi;
        // A quarter turn maps (cos, sin) to (-sin, cos); the pair copies both old values before
        // either is overwritten. Corners (0, 0), (4, 0), (4, 10) give a = 5, b = 2 and a vertical
        // major axis.
        std::tie(c, s) = std::pair(-s, c);
    }
    SetFoci(out, c, s);
    return true;
}

bool EllipseThroughFivePoints(const IPoint (&p)[5], EllipseFit& out) {
    Eigen::Matrix<double, 5, 5> m;
    for (int i = 0; i < 5; ++i) {
        double x = p[i].x, y = p[i].y;
        // One row for each point of Ax² + Bxy + Cy² + Dx + Ey = -1. Repeated points, or one at (0,
        // 0), lower the rank and end the fit.
        m.row(i) << x * x, x * y, y * y, x, y;
    }
    if (Eigen::FullPivLU<Eigen::Matrix<double, 5, 5>>(m).rank() != 5) return false;
    Eigen::Matrix<double, 5, 1> k = m.partialPivLu().solve(Eigen::Matrix<double, 5, 1>::Constant(-1.0));
    double A = k[0], B = k[1], C = k[2], D = k[3], E = k[4];
    if (!k.allFinite()) return false;
    double K = 4 * A * C - B * B;
    // Only a positive 4AC - B² describes an ellipse; zero belongs to a parabola and a negative
    // value to a hyperbola.
    if (!IsFinite(K) || K <= 0) return false;
    double P = A - E * E / 4 - (2 * A * E - B * D) * (2 * A * E - B * D) / (4 * K);
    double Q = C - D * D / 4 - (2 * C * D - B * E) * (2 * C * D - B * E) / (4 * K);
    if (!IsFinite(P) || !IsFinite(Q) || (P >= 0 && Q >= 0)) return false;
    // The centre is the point where both partial derivatives of the conic vanish.
    double x0 = (B * E - 2 * C * D) / K;
    double y0 = (B * D - 2 * A * E) / K;
    double S = std::sqrt((A - C) * (A - C) + B * B);
    double W = 2 * (A * x0 * x0 + C * y0 * y0 + B * x0 * y0 - 1);
    // A ± S are twice the conic's principal coefficients, and the larger one gives the shorter
    // axis. For A = 0.2, C = 0.8, D = -1.2 and B = E = 0 the centre is (3, 0), W = 1.6, S = 0.6
    // and the semi-axes are 1 and 2.
    double first = std::sqrt(W / (A + C + S));
    double second = std::sqrt(W / (A + C - S));
    double theta = std::atan(B / (A - C)) / 2;
    if (!IsFinite(first) || !IsFinite(second) || !IsFinite(theta)) return false;
    out.centre = {x0, y0};
    out.a = std::max(first, second);
    out.b = std::min(first, second);
    double s = std::sin(theta), c = std::cos(theta);
    // The arctangent may name either axis. The direction with the larger coefficient is the
    // shorter axis, so the angle is then turned by a quarter to the major one.
    if (std::fabs(A * c * c + B * s * c + C * s * s) > std::fabs(A * s * s - B * s * c + C * c * c)) {
        theta += kHalfPi;
        std::tie(s, c) = std::pair(c, -s);
    }
    out.theta = theta;
    SetFoci(out, c, s);
    return true;
}
