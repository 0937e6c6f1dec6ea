// SplineRasterizer.cpp - the spline's control points from its joints and the closed-form inversion of each
// span's coordinate polynomials that places one pixel per step of the faster-moving coordinate.
#include "imaging/analysis/SplineRasterizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Coefficients below this count as zero.
constexpr double kTiny = 1e-11;

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2, so moving a curve by whole
// pixels moves its pixels equally.
int RoundHalfUp(double v) {
    return int(std::floor(v + 0.5));
}

int Sign(int v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// One coordinate of a span: a0 + a1 t + a2 t^2 + a3 t^3.
struct SpanPolynomial {
    double a0 = 0, a1 = 0, a2 = 0, a3 = 0;

    double At(double t) const { return a0 + t * (a1 + t * (a2 + t * a3)); }
    double Slope(double t) const { return a1 + t * (2 * a2 + t * 3 * a3); }
    bool Constant() const {
        return std::fabs(a1) <= kTiny && std::fabs(a2) <= kTiny && std::fabs(a3) <= kTiny;
    }
};

// Expands the uniform cubic B-spline basis into powers of t. The value is (p0 + 4 p1 + p2) / 6 at
// t = 0 and (p1 + 4 p2 + p3) / 6 at t = 1, so neighbouring spans meet.
SpanPolynomial BSplineSpanCoefficients(double p0, double p1, double p2, double p3) {
    return {(p0 + 4 * p1 + p2) / 6, (p2 - p0) / 2, (p0 - 2 * p1 + p2) / 2, (p3 - p0 + 3 * (p1 - p2)) / 6};
}

// Roots in (0, 1) of A t^2 + 2 B t + C, the derivative of a span polynomial.
void DerivativeRootsInSpan(double a, double b, double c, std::vector<double>& roots) {
    const auto keep = [&roots](double t) {
        if (t > 0 && t < 1) roots.push_back(t);
    };
    const double discriminant = b * b - a * c;
    if (std::fabs(a) > kTiny && discriminant >= 0) {
        // q adds two terms of the same sign, which avoids cancellation; the second root then
        // follows from the product of the roots, c / a.
        const double q = -b - (b >= 0 ? 1 : -1) * std::sqrt(discriminant);
        keep(q / a);
        if (q != 0) keep(c / q);
    } else if (std::fabs(a) > kTiny && discriminant > -kTiny) {
        keep(-b / a);
    } else if (std::fabs(a) <= kTiny && std::fabs(b) > kTiny) {
        keep(-c / (2 * b));
    }
}

// Every real t with p(t) = target, in closed form.
std::vector<double> CubicInverse(const SpanPolynomial& p, double target) {
    std::vector<double> roots;
    const double d = p.a0 - target;
    if (std::fabs(p.a3) > kTiny) {
        const double b = p.a2 / p.a3, c = p.a1 / p.a3, e = d / p.a3;
        // Substituting t = s - b / 3 removes the square term and leaves s^3 + dp s + dq = 0; the
        // shift is taken off each root at the end.
        const double shift = b / 3;
        const double dp = c - b * b / 3;
        const double dq = 2 * b * b * b / 27 - b * c / 3 + e;
        const double discriminant = dq * dq / 4 + dp * dp * dp / 27;
        if (discriminant < 0) {
            // Three real roots: dp is negative here, so the square roots are real, and the clamp
            // stops rounding from pushing acos out of its domain.
            const double radius = 2 * std::sqrt(-dp / 3);
            const double angle = std::acos(std::clamp(3 * dq / (2 * dp) * std::sqrt(-3 / dp), -1.0, 1.0)) / 3;
            for (int k = 0; k < 3; ++k)
                roots.push_back(radius * std::cos(angle - 2 * std::numbers::pi * k / 3) - shift);
        } else if (discriminant > 0) {
            const double root = std::sqrt(discriminant);
            roots.push_back(std::cbrt(-dq / 2 + root) + std::cbrt(-dq / 2 - root) - shift);
        } else if (dp == 0) {
            roots.push_back(-shift);
        } else {
            // The simple root comes first, then the double one: s^3 - 3 s + 2, with dp = -3 and dq
            // = 2, gives -2 and 1.
            roots.push_back(3 * dq / dp - shift);
            roots.push_back(-3 * dq / (2 * dp) - shift);
        }
    } else if (std::fabs(p.a2) > kTiny) {
        const double discriminant = p.a1 * p.a1 - 4 * p.a2 * d;
        if (discriminant >= 0) {
            const double root = std::sqrt(discriminant);
            roots.push_back((-p.a1 - root) / (2 * p.a2));
            roots.push_back((-p.a1 + root) / (2 * p.a2));
        }
    } else if (std::fabs(p.a1) > kTiny) {
        roots.push_back(-d / p.a1);
    }
    return roots;
}

// The smallest t in (after, 2) where p reaches the target; negative when there is none.
double NextCrossing(const SpanPolynomial& p, double target, double after) {
    constexpr double kSearchEnd = 2;
    double best = -1;
    for (double t : CubicInverse(p, target))
        if (t > after && t < kSearchEnd && (best < 0 || t < best)) best = t;
    return best;
}

}  // namespace

// Only neighbouring repeats are removed, so a closed outline keeps its equal first and last
// points. An empty list succeeds with no pixels. On failure the partial chain is dropped, but
// result_ keeps the reason.
bool SplineRasterizer::Rasterize(std::vector<SplinePoint> points) {
    pixels_.clear();
    pixels_.reserve(kMaxPixels);
    result_ = kDone;
    points.erase(
        std::unique(points.begin(), points.end(),
                    [](const SplinePoint& a, const SplinePoint& b) { return a.x == b.x && a.y == b.y; }),
        points.end());
    bool ok = true;
    if (points.size() == 1)
        ok = Emit({int(points[0].x), int(points[0].y)});
    else if (points.size() == 2)
        ok = TraceLine(points[0], points[1]);
    else if (points.size() >= 3)
        ok = TraceBSpline(points);
    if (!ok) pixels_.clear();
    return ok;
}

bool SplineRasterizer::Emit(SplinePixel pixel) {
    if (int(pixels_.size()) >= kMaxPixels) {
        result_ = kBufferFull;
        return false;
    }
    pixels_.push_back(pixel);
    return true;
}

bool SplineRasterizer::TraceLine(SplinePoint from, SplinePoint to) {
    const SplinePixel start{RoundHalfUp(from.x), RoundHalfUp(from.y)};
    const SplinePixel end{RoundHalfUp(to.x), RoundHalfUp(to.y)};
    if (!Emit(start)) return false;
    const double dx = to.x - from.x, dy = to.y - from.y;
    const bool alongY = std::fabs(dy) > std::fabs(dx);
    if (alongY || std::fabs(dx) > kTiny) {
        // The walk steps the major axis by one; the minor one follows the line, rounded.
        const int majorStart = alongY ? start.y : start.x;
        const int majorEnd = alongY ? end.y : end.x;
        const int step = Sign(majorEnd - majorStart);
        // Minor change per major step, at most 1 in size: from (0, 0) to (4, 2) the slope is 0.5
        // and the walk gives (1, 1), (2, 1), (3, 2), (4, 2).
        const double slope = alongY ? dx / std::fabs(dy) : dy / std::fabs(dx);
        const double minorStart = alongY ? from.x : from.y;
        int previousMinor = alongY ? start.x : start.y;
        for (int i = 1; step != 0 && majorStart + i * step != majorEnd + step; ++i) {
            const int major = majorStart + i * step;
            const int minor = RoundHalfUp(minorStart + slope * i);
            if (std::abs(minor - previousMinor) > 1) {
                const int bridge = minor - Sign(minor - previousMinor);
                const int previousMajor = major - step;
                if (!Emit(alongY ? SplinePixel{bridge, previousMajor} : SplinePixel{previousMajor, bridge}))
                    return false;
            }
            if (!Emit(alongY ? SplinePixel{minor, major} : SplinePixel{major, minor})) return false;
            previousMinor = minor;
        }
    }
    // The walk counts from the rounded major start but the unrounded minor one, so it can miss the
    // end: (0.4, 0) to (1.6, 1.1) walks to (2, 2) and then needs (2, 1).
    return pixels_.back() == end || Emit(end);
}

// Joint k equals (P(k) + 4 P(k+1) + P(k+2)) / 6, which gives each inner row the weights 1, 4, 1.
// Fewer than three joints would make the unsigned n - 2 zero or wrap it.
std::vector<SplinePoint> SplineRasterizer::SolveControlPoints(const std::vector<SplinePoint>& joints) {
    const size_t n = joints.size();
    std::vector<SplinePoint> control(n + 2);
    // Interior unknowns P2 ... P(n-1): a tridiagonal system, solved per coordinate by elimination.
    const size_t m = n - 2;
    for (int axis = 0; axis < 2; ++axis) {
        const auto d = [&](size_t k) { return axis == 0 ? joints[k].x : joints[k].y; };
        const auto set = [&](size_t k, double v) { (axis == 0 ? control[k].x : control[k].y) = v; };
        std::vector<double> diagonal(m, 4), right(m);
        for (size_t r = 0; r < m; ++r)
            right[r] = 6 * d(r + 1);
        if (m == 1) {
            // Both end conditions fall on the single row. Joints 0, 6, 0 give 48 / 6 = 8 for the
            // middle control point, 2 on either side of it and -16 at both ends.
            diagonal[0] = 6;
            right[0] = 8 * d(1) - d(0) - d(2);
        } else {
            // A parabolic first span means P1 = P2 + d(0) - d(1); putting that into P1 + 4 P2 + P3
            // = 6 d(1) yields 5 P2 + P3 = 7 d(1) - d(0). The last row mirrors it.
            diagonal[0] = 5;
            right[0] = 7 * d(1) - d(0);
            diagonal[m - 1] = 5;
            right[m - 1] = 7 * d(n - 2) - d(n - 1);
        }
        for (size_t r = 1; r < m; ++r) {
            // The off-diagonal entries are all 1 and so are not stored; the pivots stay above 3,
            // so no row exchange is needed.
            const double factor = 1 / diagonal[r - 1];
            diagonal[r] -= factor;
            right[r] -= factor * right[r - 1];
        }
        std::vector<double> solution(m);
        solution[m - 1] = right[m - 1] / diagonal[m - 1];
        for (size_t r = m - 1; r-- > 0;)
            solution[r] = (right[r] - solution[r + 1]) / diagonal[r];
        for (size_t r = 0; r < m; ++r)
            set(r + 2, solution[r]);
        const double p1 = solution[0] + d(0) - d(1);
        const double pn = solution[m - 1] + d(n - 1) - d(n - 2);
        set(1, p1);
        set(n, pn);
        set(0, 6 * d(0) - 4 * p1 - solution[0]);
        set(n + 1, 6 * d(n - 1) - 4 * pn - solution[m - 1]);
    }
    return control;
}

bool SplineRasterizer::TraceBSpline(const std::vector<SplinePoint>& joints) {
    const std::vector<SplinePoint> control = SolveControlPoints(joints);
    // TraceSpan continues from pixels_.back(), so the first joint must be in the chain before any
    // span is traced.
    if (!Emit({RoundHalfUp(joints[0].x), RoundHalfUp(joints[0].y)})) return false;
    for (size_t k = 0; k + 1 < joints.size(); ++k)
        if (!TraceSpan(&control[k])) return false;
    return true;
}

bool SplineRasterizer::TraceSpan(const SplinePoint* p) {
    const SpanPolynomial x = BSplineSpanCoefficients(p[0].x, p[1].x, p[2].x, p[3].x);
    const SpanPolynomial y = BSplineSpanCoefficients(p[0].y, p[1].y, p[2].y, p[3].y);
    // Pieces end where |x'| = |y'|, so that one coordinate moves faster throughout each.
    std::vector<double> ends;
    DerivativeRootsInSpan(3 * (x.a3 + y.a3), x.a2 + y.a2, x.a1 + y.a1, ends);
    DerivativeRootsInSpan(3 * (y.a3 - x.a3), y.a2 - x.a2, y.a1 - x.a1, ends);
    std::sort(ends.begin(), ends.end());
    // With one coordinate constant, these roots are where the other one turns round, so the span
    // would run back over itself.
    if (!ends.empty() && (x.Constant() || y.Constant())) {
        result_ = kNotInvertible;
        return false;
    }
    ends.push_back(1);
    double start = 0, previous = 0;
    for (double end : ends) {
        // The two speeds are equal only where pieces end, so one comparison in the middle settles
        // the faster coordinate and its direction for the whole piece.
        const double middle = (start + end) / 2;
        const bool alongY = std::fabs(y.Slope(middle)) >= std::fabs(x.Slope(middle));
        const SpanPolynomial& major = alongY ? y : x;
        const SpanPolynomial& minor = alongY ? x : y;
        if (major.Constant()) {
            result_ = kNotInvertible;
            return false;
        }
        const int direction = major.Slope(middle) > 0 ? 1 : -1;
        for (;;) {
            const SplinePixel current = pixels_.back();
            const int currentMajor = alongY ? current.y : current.x;
            const int currentMinor = alongY ? current.x : current.y;
            const int target = currentMajor + direction;
            // Looks for the next whole value of the faster coordinate after the last placed t. A
            // crossing beyond this piece ends the loop and is left to the next piece, which may
            // step along the other axis.
            const double t = NextCrossing(major, target, previous);
            if (t < 0 || t > end) break;
            const int other = RoundHalfUp(minor.At(t));
            if (std::abs(other - currentMinor) > 1) {
                // Fills a jump of two: between major 10, minor 3 and major 11, minor 5 it adds
                // minor 4 at major 10, which keeps the pixels touching.
                const int bridge = other - Sign(other - currentMinor);
                if (!Emit(alongY ? SplinePixel{bridge, currentMajor} : SplinePixel{currentMajor, bridge}))
                    return false;
            }
            if (!Emit(alongY ? SplinePixel{other, target} : SplinePixel{target, other})) return false;
            previous = t;
        }
        start = end;
    }
    // Brings the chain to the span's rounded end, from which the next span continues. Going from
    // (0, 0) to (2, 2) adds (1, 0), (1, 1) and (2, 2).
    const SplinePixel last{RoundHalfUp(x.At(1)), RoundHalfUp(y.At(1))};
    SplinePixel current = pixels_.back();
    if (current == last) return true;
    if (std::abs(last.x - current.x) > 1) {
        current = {last.x - Sign(last.x - current.x), current.y};
        if (!Emit(current)) return false;
    }
    if (std::abs(last.y - current.y) > 1) {
        current = {current.x, last.y - Sign(last.y - current.y)};
        if (!Emit(current)) return false;
    }
    return Emit(last);
}
