// Point-list objects: construction, records, measured values and hit tests.
#include "measure/objects/shapes/Poly.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "measure/objects/DisplayScale.h"
#include "measure/objects/Geometry.h"
#include "measure/objects/IntensityScan.h"
#include "measure/objects/MobjRecord.h"

namespace {

// Holds shapes defined by lists of image points, from polygons and open curves to three-point
// rectangles, fitted ellipses and outlines with a second inner list, in one class that branches on
// `kind`. The points are the source; `bounds` and the ellipse `fit` are derived from them and have
// to be refreshed through UpdateBounds and RecomputeFit after a change. The measuring methods
// return false when the kind, the point count or a failed fit gives no value. Lengths are divided
// by the calibration scale and areas by its square. Write, Read and GetRecordSize share one record
// layout.
constexpr double kPolyPi = 3.141592653589793;
constexpr uint32_t kPolyTrailer = 0x594C4F50;  // "POLY"

template <typename T>
void PolyPut(uint8_t*& cursor, T value) {
    std::memcpy(cursor, &value, sizeof value);
    cursor += sizeof value;
}

// Reads within the record's stated end only.
struct PolyTailReader {
    const uint8_t*& cursor;
    const uint8_t* end;
    template <typename T>
    bool Get(T& value) {
        // A failed read leaves both the value and the cursor unchanged.
        if (size_t(end - cursor) < sizeof value) return false;
        std::memcpy(&value, cursor, sizeof value);
        cursor += sizeof value;
        return true;
    }
    // A counted list; the count is checked against the limit and the bytes left before any allocation.
    bool List(std::vector<IPoint>& out, bool compact) {
        uint32_t n = 0;
        if (!Get(n) || n > kPolyMaxRecordPoints) return false;
        size_t each = compact ? 4 : 8;
        // Compares the count with the whole points that still fit: with 30 bytes left and 8 per
        // point, 30 / 8 = 3, so a count of 4 is refused.
        if (size_t(end - cursor) / each < n) return false;
        out.resize(n);
        for (IPoint& p : out) {
            if (compact) {
                int16_t x = 0, y = 0;
                Get(x), Get(y);
                p = {x, y};
            } else {
                Get(p.x), Get(p.y);
            }
        }
        return true;
    }
};

double PolyDistance(IPoint a, IPoint b) {
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

double PolyPickTolerance(std::pair<int, int> zoom) {
    // Dividing by the zoom turns a size on screen into image units: at zoom 2/1 a pick size of 6
    // becomes 3.
    return GetDisplayScale().pickSize * zoom.second / zoom.first;
}

}  // namespace

uint32_t PolyKindOfCode(uint32_t code) {
    switch (code) {
        case kPolyRect3P:
        case kPolyEllipse:
        case kPolyFreeCurve:
        case kPolyCurve:
        case kPolyMultiLine:
        case kPolyHollowness:
        case kPolyFreePolygon:
        case kPolyNcr:
        case kPolyFreeNcr:
            return code;
    }
    // Codes outside the list become a plain polygon, so `kind` holds only values that the switches
    // here cover or treat as the polygon case.
    return kPolyPolygon;
}

double VertexAngle(IPoint a, IPoint b, IPoint c) {
    // Equal neighbours would make the divisor below zero; c equal to a is a fold back onto the
    // same line, whose angle is 0 anyway.
    if (b == a || c == a || c == b) return 0;
    auto d2 = [](IPoint p, IPoint q) {
        double dx = double(p.x) - q.x, dy = double(p.y) - q.y;
        return dx * dx + dy * dy;
    };
    double ab = d2(a, b), bc = d2(b, c), ac = d2(a, c);
    // The law of cosines on squared lengths gives minus the cosine of the angle at b, hence the
    // subtraction from pi. For (1,0), (0,0), (0,1): ab = bc = 1, ac = 2, so k = 0 and the result
    // is pi/2. The clamp keeps rounding from pushing the value outside the domain of acos.
    double k = std::clamp((ac - ab - bc) / (2 * std::sqrt(ab * bc)), -1.0, 1.0);
    return kPolyPi - std::acos(k);
}

// Takes no style defaults and adds no label items, unlike the constructor below; the registered
// creator uses this form.
Poly::Poly(uint32_t code) : Mobj(code), kind(PolyKindOfCode(code)) {}

Poly::Poly(uint32_t code, IPoint start, uint32_t flags)
    : Mobj(code, IRect{start.x, start.y, start.x, start.y}), kind(PolyKindOfCode(code)), polyFlags(flags) {
    TakeDefaults();
    AddDefaultLabelItems();
}

void Poly::TakeDefaults() {
    StylePrefix prefix = StylePrefix::Poly;
    switch (kind) {
        case kPolyRect3P:
            prefix = StylePrefix::Rectangle;
            break;
        case kPolyEllipse:
            prefix = StylePrefix::Ellipse;
            break;
        case kPolyFreeCurve:
            prefix = StylePrefix::Curve1;
            break;
        case kPolyCurve:
            prefix = StylePrefix::Curve2;
            break;
        case kPolyMultiLine:
            prefix = StylePrefix::LineMulti;
            break;
        case kPolyHollowness:
            prefix = StylePrefix::PolyHollowness;
            break;
        case kPolyFreePolygon:
            prefix = StylePrefix::Poly2;
            break;
        case kPolyNcr:
        case kPolyFreeNcr:
            prefix = StylePrefix::Ncr;
            break;
    }
    const MobjStyleDefaults& d = GetStyleDefaults(prefix);
    labelMix = d.labelMix;
    logpen = d.logpen;
    if (kind == kPolyCurve || kind == kPolyMultiLine) labelpos = d.labelpos;
    bool fills = kind == kPolyRect3P || kind == kPolyEllipse || kind == kPolyPolygon;
    // Kinds without a fill get bBrush 0 and a cleared brush. HitTest depends on this, as bBrush
    // decides between testing the area and testing the outline.
    bBrush = fills && d.bBrush ? 1 : 0;
    logbrush = fills ? d.logbrush : LogBrush{};
    // Flags are added with OR so that those handed to the constructor survive.
    if ((kind == kPolyRect3P || kind == kPolyEllipse) && d.bCross) polyFlags |= kPolyCentreCross;
    if ((kind == kPolyPolygon || kind == kPolyFreeCurve || kind == kPolyCurve) && d.connectionPoints)
        polyFlags |= kPolyConnectionPoints;
}

int32_t Poly::GetKind() const {
    return int32_t(kind);
}

void Poly::ResetContent() {
    points.clear();
    innerPoints.clear();
    editingInner = false;
    fitValid = false;
}

int32_t Poly::GetMeasureType() const {
    switch (kind) {
        case kPolyRect3P:
            return 33;
        case kPolyEllipse:
            return (polyFlags & kPolyThreePointEllipse) ? 32 : 31;
        case kPolyFreeCurve:
            return 24;
        case kPolyCurve:
            return 25;
        case kPolyMultiLine:
            return 30;
        case kPolyHollowness:
            return 37;
        case kPolyFreePolygon:
            return 34;
        case kPolyNcr:
            return 42;
        case kPolyFreeNcr:
            return 43;
    }
    return 8;
}

bool Poly::IsComplete() const {
    size_t n = points.size();
    switch (kind) {
        case kPolyEllipse:
            // Enough points can still give no ellipse, so the result of the fit decides here and
            // not the count.
            return fitValid;
        case kPolyHollowness:
        case kPolyNcr:
        case kPolyFreeNcr:
            return n >= 3 && innerPoints.size() >= 3;
        case kPolyRect3P:
            return n >= 3;
        case kPolyFreeCurve:
        case kPolyCurve:
        case kPolyMultiLine:
            return n >= 2;
    }
    return n > 2;
}

IPoint Poly::Corner3() const {
    // Completes the parallelogram from three stored corners, so at least three points must exist.
    // (0,0), (10,0), (10,5) give (0,5).
    return {points[2].x + points[0].x - points[1].x, points[2].y + points[0].y - points[1].y};
}

// The three-point form uses the first three points and the other form the first five; further
// points are ignored. Too few points mark the fit as invalid, so an old one is not used after
// points were removed.
void Poly::RecomputeFit() {
    if (kind != kPolyEllipse) return;
    if ((polyFlags & kPolyThreePointEllipse) && points.size() > 2)
        fitValid = EllipseFromCorners(points[0], points[1], points[2], fit);
    else if (!(polyFlags & kPolyThreePointEllipse) && points.size() > 4)
        fitValid = EllipseThroughFivePoints({points[0], points[1], points[2], points[3], points[4]}, fit);
    else
        fitValid = false;
}

bool Poly::UpdateBounds() {
    if (points.empty()) return false;
    // Starting from the first point instead of zero keeps the image origin out of the box.
    IRect box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const std::vector<IPoint>* list : {&points, &innerPoints})
        for (IPoint p : *list) {
            box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x);
            box.top = std::min(box.top, p.y), box.bottom = std::max(box.bottom, p.y);
        }
    // Unchanged bounds send no notification, so false means that nothing changed, not that
    // something failed.
    if (box == bounds) return false;
    bounds = box;
    NotifyChanged();
    return true;
}

void Poly::GetGeometry(ObjectGeometry& geometry) const {
    Mobj::GetGeometry(geometry);
    geometry.kind = int32_t(kind);
    geometry.lists = {points};
    if (HasInnerList()) geometry.lists.push_back(innerPoints);
}

int32_t Poly::GetHandleCount() const {
    return int32_t(points.size() + innerPoints.size());
}

std::optional<DPoint> Poly::GetHandlePosition(int k) const {
    size_t n = points.size();
    if (k < 1) return std::nullopt;
    // Handle numbers start at 1 and run on from the outer into the inner list: with 4 outer and 3
    // inner points, handle 5 is innerPoints[0] and handle 8 gives nothing.
    size_t i = size_t(k - 1);
    if (i < n) return DPoint{double(points[i].x), double(points[i].y)};
    if (i - n < innerPoints.size()) return DPoint{double(innerPoints[i - n].x), double(innerPoints[i - n].y)};
    return std::nullopt;
}

wxStockCursor Poly::GetHandleCursor(int) const {
    return wxCURSOR_SIZING;
}

IPoint Poly::GetReferencePoint() const {
    return points.empty() ? IPoint{bounds.left, bounds.top} : points[0];
}

int Poly::GetLabelAnchors(std::vector<IPoint>& anchors) const {
    auto [num, den] = Zoom();
    IPoint p = GetReferencePoint();
    anchors = {{MulDiv(p.x + labelOffset.x, num, den), MulDiv(p.y + labelOffset.y, num, den)}};
    return 4;
}

bool Poly::HitOutline(const std::vector<IPoint>& list, IPoint p, bool closed) const {
    int halfPen = logpen.widthX / 2;
    for (size_t i = 1; i < list.size(); ++i)
        if (HitTestSegment(list[i - 1], list[i], p, halfPen, Zoom())) return true;
    // The closing edge needs more than two points; with two it would only repeat the single
    // segment.
    return closed && list.size() > 2 && HitTestSegment(list.back(), list[0], p, halfPen, Zoom());
}

bool Poly::HitTest(IPoint p) const {
    size_t n = points.size();
    double tol = PolyPickTolerance(Zoom());
    int halfPen = logpen.widthX / 2;
    if (kind == kPolyEllipse) {
        if (fitValid) {
            if (std::abs(p.x - fit.centre.x) > fit.a + halfPen ||
                std::abs(p.y - fit.centre.y) > fit.a + halfPen)
                return false;
            // On an ellipse the distances to the two foci add up to 2a, and inside it to less.
            // With a = 50 a sum of 97 is inside a filled ellipse, but hits an unfilled outline
            // only if the tolerance is at least 3.
            double d = std::hypot(p.x - fit.focus1.x, p.y - fit.focus1.y) +
                       std::hypot(p.x - fit.focus2.x, p.y - fit.focus2.y);
            return bBrush ? d <= 2 * fit.a : std::abs(2 * fit.a - d) <= tol;
        }
        // Without a fit there is no curve to test, so the placed points themselves can be picked.
        int e = int(std::floor(tol + halfPen));
        return std::any_of(points.begin(), points.end(),
                           [&](IPoint q) { return std::abs(p.x - q.x) <= e && std::abs(p.y - q.y) <= e; });
    }
    if (n == 2) return HitTestSegment(points[0], points[1], p, halfPen, Zoom());
    if (n < 2) return false;
    if (bBrush) {
        if (kind == kPolyRect3P) {
            // Turns the tested point and two opposite corners by the inclination of the first
            // side, which reduces the slanted rectangle to two range tests. The comparisons are
            // strict, so a point exactly on an edge is outside.
            double a = LineInclination(points[0], points[1]);
            auto u = [&](IPoint q) { return q.x * std::cos(a) - q.y * std::sin(a); };
            auto v = [&](IPoint q) { return q.y * std::cos(a) + q.x * std::sin(a); };
            auto between = [](double x, double lo, double hi) {
                return x > std::min(lo, hi) && x < std::max(lo, hi);
            };
            return between(u(p), u(points[0]), u(points[2])) && between(v(p), v(points[0]), v(points[2]));
        }
        // Even-odd rule: a crossing count over the edges.
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            IPoint a = points[i], b = points[j];
            // Comparing with > on both ends skips level edges, so the division never sees equal y
            // values, and a vertex where the outline passes through the scan line is counted once.
            if ((a.y > p.y) != (b.y > p.y) &&
                p.x < (double(b.x) - a.x) * (p.y - a.y) / (double(b.y) - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    }
    if (kind == kPolyRect3P) {
        // Only three corners are stored, so the two sides meeting at the fourth are tested
        // separately. The returns above for fewer than three points make Corner3 valid here.
        IPoint c = Corner3();
        return HitOutline(points, p, false) || HitTestSegment(points[2], c, p, halfPen, Zoom()) ||
               HitTestSegment(points[0], c, p, halfPen, Zoom());
    }
    bool closed = kind == kPolyPolygon || HasInnerList();
    if (HitOutline(points, p, closed)) return true;
    return HasInnerList() && HitOutline(innerPoints, p, true);
}

int32_t Poly::HitTestPart(IPoint p) const {
    if (!HasInnerList() || innerPoints.empty()) return -1;
    // The inner outline is tried first, so where both are within reach the inner part (1) wins
    // over the outer (0).
    if (HitOutline(innerPoints, p, true)) return 1;
    if (HitOutline(points, p, true)) return 0;
    return -1;
}

bool Poly::IsInsideRect(const IRect& rect) const {
    IRect r = rect.Normalised();
    auto inside = [&](IPoint p) {
        return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
    };
    if (!std::all_of(points.begin(), points.end(), inside)) return false;
    if (!std::all_of(innerPoints.begin(), innerPoints.end(), inside)) return false;
    // The fourth corner is in neither list, so it needs its own test.
    return kind != kPolyRect3P || points.size() < 3 || inside(Corner3());
}

void Poly::Translate(int dx, int dy) {
    Mobj::Translate(dx, dy);
    // The offsets are subtracted: dx = 5 moves the points 5 to the left.
    for (std::vector<IPoint>* list : {&points, &innerPoints})
        for (IPoint& p : *list)
            p.x -= dx, p.y -= dy;
    // The fit holds an absolute centre and foci, which would stay behind at the old place without
    // this.
    RecomputeFit();
}

bool Poly::IsUprightBox() const {
    return false;
}

void Poly::VisitPoints(const std::function<void(IPoint&)>& visit) {
    Mobj::VisitPoints(visit);
    for (std::vector<IPoint>* list : {&points, &innerPoints})
        for (IPoint& p : *list)
            visit(p);
}

void Poly::PointsChanged() {
    RecomputeFit();
}

uint32_t Poly::GetRecordSize() const {
    bool compact = IsFreehand();
    // Must match what Write emits: the base data, a count, the points and 4 bytes of flags. Three
    // points in full form add 4 + 24 + 4 = 32 bytes, in compact form 4 + 12 + 4 = 20.
    uint32_t size = Mobj::GetRecordSize() + 4 + uint32_t(points.size()) * (compact ? 4 : 8) + 4;
    if (HasInnerList()) size += 4 + uint32_t(innerPoints.size()) * (kind == kPolyFreeNcr ? 4 : 8);
    if (kind == kPolyRect3P) size += 4;
    return size;
}

bool Poly::Write(uint8_t*& cursor, int originX, int originY) const {
    Mobj::Write(cursor, originX, originY);
    PolyPut<uint32_t>(cursor, uint32_t(points.size()));
    WriteRelativePoints(cursor, points, originX, originY, IsFreehand());
    if (HasInnerList()) {
        PolyPut<uint32_t>(cursor, uint32_t(innerPoints.size()));
        WriteRelativePoints(cursor, innerPoints, originX, originY, kind == kPolyFreeNcr);
    }
    PolyPut<uint32_t>(cursor, polyFlags);
    if (kind == kPolyRect3P) PolyPut<uint32_t>(cursor, kPolyTrailer);
    return true;
}

bool Poly::Read(const uint8_t*& cursor, uint32_t recordSize, int version) {
    const uint8_t* end = cursor + (recordSize - 8);
    if (!Mobj::Read(cursor, recordSize, version)) return false;
    PolyTailReader in{cursor, end};
    // Compact 16-bit pairs are expected only above version 5; older freehand records are read as
    // full 32-bit pairs.
    if (!in.List(points, version > 5 && IsFreehand())) return false;
    if (HasInnerList() && !in.List(innerPoints, kind == kPolyFreeNcr)) return false;
    // Up to version 13 no flags are read and the current value stays.
    if (version > 13 && !in.Get(polyFlags)) return false;
    // Has to follow the flags, because they choose between the three-point and the five-point fit.
    RecomputeFit();
    uint32_t trailer = 0;
    if (kind == kPolyRect3P && !in.Get(trailer)) return false;
    return true;
}

bool Poly::GetArea(double& v) const {
    double s = GetCalibrationScale();
    size_t n = points.size();
    if (kind == kPolyRect3P) {
        if (n < 3) return false;
        v = PolyDistance(points[0], points[1]) * PolyDistance(points[1], points[2]) / (s * s);
        return true;
    }
    if (kind == kPolyEllipse) {
        if (!fitValid) return false;
        v = kPolyPi * fit.a * fit.b / (s * s);
        return true;
    }
    if ((kind == kPolyPolygon || kind == kPolyFreePolygon || HasInnerList()) && n > 2) {
        // For kinds with an inner list this is the area of the outer outline alone; GetAreaPair
        // returns both areas, and neither method subtracts them.
        v = PolygonArea(points) / (s * s);
        return true;
    }
    return false;
}

bool Poly::GetAreaPair(double& a, double& b) const {
    if (!HasInnerList() || points.size() <= 2 || innerPoints.size() <= 2) return false;
    // Areas scale with the square: 5000 square pixels at a scale of 50 become 5000 / 2500 = 2.
    double s2 = GetCalibrationScale() * GetCalibrationScale();
    a = PolygonArea(points) / s2;
    b = PolygonArea(innerPoints) / s2;
    return true;
}

bool Poly::GetLength(double& v) const {
    double s = GetCalibrationScale();
    size_t n = points.size();
    if (kind == kPolyRect3P) {
        if (n < 3) return false;
        v = 2 * (PolyDistance(points[1], points[2]) + PolyDistance(points[0], points[1])) / s;
        return true;
    }
    if (kind == kPolyEllipse) {
        if (!fitValid) return false;
        v = EllipsePerimeter(fit.a, fit.b) / s;
        return true;
    }
    if (HasInnerList()) return false;
    v = PolylineLength(points, kind == kPolyPolygon) / s;
    return true;
}

bool Poly::GetAngle(double& v) const {
    size_t n = points.size();
    if ((kind == kPolyRect3P || kind == kPolyMultiLine) && n >= 2) {
        v = LineInclination(points[0], points[1]);
        return true;
    }
    // While the shape is still being drawn, the angle is the one between its two newest segments,
    // at the last but one point.
    if ((kind == kPolyPolygon || kind == kPolyCurve) && n > 2 && IsBeingEdited() && !finished) {
        v = VertexAngle(points[n - 3], points[n - 2], points[n - 1]);
        return true;
    }
    if (kind == kPolyEllipse && fitValid) {
        // An axis has no direction, so adding pi to a negative tilt describes the same line: -0.5
        // becomes about 2.64.
        v = fit.theta < 0 ? fit.theta + kPolyPi : fit.theta;
        return true;
    }
    return false;
}

bool Poly::GetCenter(DPoint& p) const {
    double s = GetCalibrationScale();
    size_t n = points.size();
    auto mean = [&]() {
        if (n == 0) return false;
        double x = 0, y = 0;
        for (IPoint q : points)
            x += q.x, y += q.y;
        p = {x / double(n) / s, y / double(n) / s};
        return true;
    };
    switch (kind) {
        case kPolyPolygon:
        case kPolyCurve:
        case kPolyMultiLine:
        case kPolyFreePolygon:
            return mean();
        case kPolyRect3P:
            if (n <= 2) return false;
            // The middle of the diagonal is the centre, so the fourth corner is not needed.
            p = {(double(points[0].x) + points[2].x) / 2 / s, (double(points[0].y) + points[2].y) / 2 / s};
            return true;
        case kPolyEllipse:
            // As long as there is no valid fit, the mean of the placed points serves as the
            // centre.
            if (!fitValid) return mean();
            p = {fit.centre.x / s, fit.centre.y / s};
            return true;
    }
    return false;
}

bool Poly::GetRadiusPair(double& a, double& b) const {
    if (kind != kPolyEllipse || !fitValid) return false;
    double s = GetCalibrationScale();
    a = fit.a / s, b = fit.b / s;
    return true;
}

bool Poly::GetWidth(double& v) const {
    if (kind != kPolyRect3P || points.size() < 2) return false;
    v = PolyDistance(points[0], points[1]) / GetCalibrationScale();
    return true;
}

bool Poly::GetHeight(double& v) const {
    if (kind != kPolyRect3P || points.size() < 3) return false;
    v = PolyDistance(points[1], points[2]) / GetCalibrationScale();
    return true;
}

bool Poly::GetEccentricity(double& v) const {
    if (kind != kPolyEllipse || !fitValid || fit.b == 0) return false;
    double r = (fit.a / fit.b) * (fit.a / fit.b);
    // Inverting a ratio above 1 makes the result independent of which half axis is longer. With a
    // = 5 and b = 3, r = 25/9 becomes 9/25 and the result is sqrt(0.64) = 0.8.
    if (r > 1) r = 1 / r;
    v = std::sqrt(1 - r);
    return true;
}

uint32_t Poly::GetSegmentLengthCount() const {
    uint32_t n = uint32_t(points.size());
    if (kind == kPolyCurve || kind == kPolyMultiLine) return n < 2 ? 0 : n - 1;
    // The closing edge gives a polygon as many segments as points. A two-point polygon counts 2,
    // and GetSegmentLength returns the same distance for both.
    if (kind == kPolyPolygon) return n < 2 ? 0 : n;
    return 0;
}

bool Poly::GetSegmentLength(int i, double& v) const {
    int n = int(points.size());
    double s = GetCalibrationScale();
    if (kind != kPolyCurve && kind != kPolyMultiLine && kind != kPolyPolygon) return false;
    if (n < 2) return false;
    // Index -1 asks for the segment between the last two points; for a polygon that is not the
    // closing edge.
    if (i == -1) {
        v = PolyDistance(points[size_t(n - 2)], points[size_t(n - 1)]) / s;
        return true;
    }
    if (i < 0) return false;
    if (kind == kPolyPolygon) {
        if (n == 2) {
            v = PolyDistance(points[0], points[1]) / s;
            return true;
        }
        if (i == n - 1) {
            v = PolyDistance(points[size_t(n - 1)], points[0]) / s;
            return true;
        }
    }
    if (i + 1 >= n) return false;
    v = PolyDistance(points[size_t(i)], points[size_t(i + 1)]) / s;
    return true;
}

uint32_t Poly::GetSegmentAngleCount() const {
    uint32_t n = uint32_t(points.size());
    if (kind == kPolyCurve) return n > 2 ? n - 2 : 0;
    if (kind == kPolyPolygon) return n >= 3 ? n : 0;
    return 0;
}

bool Poly::GetSegmentAngle(int i, double& v) const {
    int n = int(points.size());
    if (i < 0) return false;
    // On an open curve only inner points have an angle, so index i belongs to point i + 1; in a
    // polygon index i belongs to point i itself.
    if (kind == kPolyCurve && i < n - 2) {
        v = VertexAngle(points[size_t(i)], points[size_t(i + 1)], points[size_t(i + 2)]);
        return true;
    }
    if (kind == kPolyPolygon && n > 2 && i < n) {
        // Adding n before the modulo keeps the index from going negative: with n = 4 and i = 0 the
        // neighbours are points 3 and 1.
        v = VertexAngle(points[size_t((i + n - 1) % n)], points[size_t(i)], points[size_t((i + 1) % n)]);
        return true;
    }
    return false;
}

bool Poly::GetIntensityStats(IntensityStats& stats) const {
    size_t n = points.size();
    DibLumaReader image;
    if (!finished || !layer || !image.Attach(layer->ImageDib())) return false;
    if (kind == kPolyRect3P && n >= 3) {
        std::vector<IPoint> outline{points[0], points[1], points[2], Corner3()};
        // The box spans all four corners, the derived one included, and the + 1 puts right and
        // bottom one past the outermost corner.
        IRect box{std::min({outline[0].x, outline[1].x, outline[2].x, outline[3].x}),
                  std::min({outline[0].y, outline[1].y, outline[2].y, outline[3].y}),
                  std::max({outline[0].x, outline[1].x, outline[2].x, outline[3].x}) + 1,
                  std::max({outline[0].y, outline[1].y, outline[2].y, outline[3].y}) + 1};
        return ComputeIntensityStats(
            image, box, [&](int x, int y) { return IsInsidePolygon(outline, x, y); }, stats);
    }
    if (kind == kPolyEllipse && fitValid) {
        // Using fit.a in both directions covers the ellipse at any tilt, and the limits stop a
        // large fit from extending the box far past the image. The focus test then picks the
        // pixels.
        IRect box{int(std::max(-1.0, fit.centre.x - fit.a)), int(std::max(-1.0, fit.centre.y - fit.a)),
                  int(std::min(double(image.Width()), fit.centre.x + fit.a + 1)),
                  int(std::min(double(image.Height()), fit.centre.y + fit.a + 1))};
        return ComputeIntensityStats(
            image, box,
            [&](int x, int y) { return IsInsideFittedEllipse(fit.focus1, fit.focus2, fit.a, x, y); }, stats);
    }
    if (kind == kPolyPolygon && n > 2) {
        IRect box = bounds.Normalised();
        box.right += 1, box.bottom += 1;
        return ComputeIntensityStats(
            image, box, [&](int x, int y) { return IsInsidePolygon(points, x, y); }, stats);
    }
    return false;
}

void RegisterPolyCreator() {
    // One creator serves the whole family; the constructor derives the kind from the code passed
    // in.
    RegisterMobjCreator(MobjFamily::Poly,
                        [](uint32_t code) -> std::unique_ptr<Mobj> { return std::make_unique<Poly>(code); });
}
