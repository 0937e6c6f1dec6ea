// PointMap.cpp - the affine map of image points that objects follow through picture operations.
#include "measure/objects/PointMap.h"

#include <cmath>
#include <numbers>

namespace {

// Below this a coefficient counts as zero: quarter turns computed through sine and cosine stay exact.
constexpr double kNegligible = 1e-9;

double Clean(double v) {
    return std::fabs(v) < kNegligible ? 0 : v;
}

}  // namespace

PointMap PointMap::Translation(double dx, double dy) {
    return {1, 0, dx, 0, 1, dy};
}

PointMap PointMap::Scaling(double sx, double sy) {
    return {sx, 0, 0, 0, sy, 0};
}

PointMap PointMap::MirrorLeftRight(int width) {
    return {-1, 0, double(width), 0, 1, 0};
}

PointMap PointMap::MirrorTopBottom(int height) {
    return {1, 0, 0, 0, -1, double(height)};
}

PointMap PointMap::Rotation(double degrees, int width, int height, int newWidth, int newHeight) {
    // A point at (a, b) from the old centre lands at (c a - s b, s a + c b) from the new centre, y down.
    const double radians = degrees / 180 * std::numbers::pi;
    const double c = Clean(std::cos(radians)), s = Clean(std::sin(radians));
    const double cx = width / 2.0, cy = height / 2.0, nx = newWidth / 2.0, ny = newHeight / 2.0;
    return {c, -s, nx - c * cx + s * cy, s, c, ny - s * cx - c * cy};
}

DPoint PointMap::Apply(DPoint p) const {
    return {xx * p.x + xy * p.y + x0, yx * p.x + yy * p.y + y0};
}

IPoint PointMap::Apply(IPoint p) const {
    const DPoint d = Apply(DPoint{double(p.x), double(p.y)});
    return {int32_t(std::lround(d.x)), int32_t(std::lround(d.y))};
}

PointMap PointMap::After(const PointMap& first) const {
    return {xx * first.xx + xy * first.yx, xx * first.xy + xy * first.yy, xx * first.x0 + xy * first.y0 + x0,
            yx * first.xx + yy * first.yx, yx * first.xy + yy * first.yy, yx * first.x0 + yy * first.y0 + y0};
}

PointMap PointMap::Inverse() const {
    const double det = xx * yy - xy * yx;
    if (std::fabs(det) < kNegligible) return {};
    const double ixx = yy / det, ixy = -xy / det, iyx = -yx / det, iyy = xx / det;
    return {ixx, ixy, -(ixx * x0 + ixy * y0), iyx, iyy, -(iyx * x0 + iyy * y0)};
}

bool PointMap::IsIdentity() const {
    return *this == PointMap{};
}

bool PointMap::KeepsUpright() const {
    return (xy == 0 && yx == 0) || (xx == 0 && yy == 0);
}

bool PointMap::SwapsAxes() const {
    return std::fabs(xy) > std::fabs(xx);
}
