// Circle objects: construction, point geometry, measured values, intensity and records.
#include "measure/objects/shapes/Circle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "measure/objects/GeometricFits.h"
#include "measure/objects/Geometry.h"
#include "measure/objects/IntensityScan.h"
#include "measure/objects/MobjRecord.h"

namespace {

constexpr double kCirclePi = 3.141592653589793;

// Copies the raw bytes with memcpy because the cursor may stand at an unaligned address. No bounds
// are tested, so the caller must provide room for GetRecordSize bytes. Write names the type at
// each call, which pins the width of the field in the record.
template <typename T>
void CirclePut(uint8_t*& cursor, T value) {
    std::memcpy(cursor, &value, sizeof value);
    cursor += sizeof value;
}

// Reads within the record's stated end only.
struct CircleTailReader {
    // A reference to the caller's cursor, so every successful read also advances the position that
    // Read hands back.
    const uint8_t*& cursor;
    const uint8_t* end;
    template <typename T>
    bool Get(T& value) {
        // A field that would cross the end fails with the value and the cursor left as they were.
        if (size_t(end - cursor) < sizeof value) return false;
        std::memcpy(&value, cursor, sizeof value);
        cursor += sizeof value;
        return true;
    }
    // Takes x then y for three points, 24 bytes in all. If the record ends midway, the earlier
    // points are already overwritten.
    bool Points(std::array<IPoint, 3>& points) {
        for (IPoint& p : points)
            if (!Get(p.x) || !Get(p.y)) return false;
        return true;
    }
};

bool CircleThrough(const std::array<IPoint, 3>& p, CircleShape& out) {
    return CircleFrom3Points(p[0], p[1], p[2], out.centre, out.radius);
}

double Distance(IPoint a, IPoint b) {
    // Converting to double before subtracting keeps widely separated integer coordinates from
    // overflowing.
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

double DistanceD(DPoint a, IPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The anticlockwise inclination in [0, π) of the line from the second centre to the first.
double CentreInclination(DPoint c1, DPoint c2) {
    // Image y grows downwards, so the sign of the atan2 angle is turned round, and positive angles
    // are folded back by half a turn. Centres (10, 0) and (0, 10) give d = -π/4 and the result
    // π/4; swapping them gives d = 3π/4 and again π/4, so the order of the circles does not
    // matter.
    double d = std::atan2(c1.y - c2.y, c1.x - c2.x);
    return d > 0 ? kCirclePi - d : -d;
}

}  // namespace

// Takes no style defaults and leaves subtype and placedCount at zero, because Read fills them from
// the record.
Circle::Circle() : Mobj(10) {}

// The first click fills two points at once, so the second one already has a valid position while
// it is being placed. StyleFamily depends on subtype, which is why subtype is set in the
// initialiser list, before TakeDefaults runs.
Circle::Circle(uint32_t type, IPoint start) : Mobj(10), subtype(type) {
    firstPoints[0] = firstPoints[1] = start;
    bounds = IRect{start.x, start.y, start.x, start.y};
    // Centre-rim and diameter circles keep a count of 0: GetCenterRadius and IsComplete do not
    // consult the count for them. The other subtypes start at 2, for the two points set above.
    if (subtype >= kCircleThreePoint && subtype <= kCircleAnnulus3P) placedCount = 2;
    TakeDefaults();
    AddDefaultLabelItems();
}

// The two-point and three-point variants of a shape share one family. Plain circles and unknown
// subtypes fall through to Circle.
StylePrefix Circle::StyleFamily() const {
    switch (subtype) {
        case kCircleArc:
            return StylePrefix::Arc;
        case kCircleAnnulus:
        case kCircleAnnulus3P:
            return StylePrefix::Annulus;
        case kCircleTwo2P:
        case kCircleTwo3P:
            return StylePrefix::TwoCircle;
        case kCircleHollowness:
            return StylePrefix::CircleHollowness;
    }
    return StylePrefix::Circle;
}

void Circle::TakeDefaults() {
    const MobjStyleDefaults& d = GetStyleDefaults(StyleFamily());
    logpen = d.logpen;
    labelMix = d.labelMix;
    // Only subtypes 0 to 2 have a label position, a diameter line and a centre cross.
    // FillResultRows offers the matching rows under the same condition, so the two must change
    // together.
    if (subtype <= kCircleThreePoint) {
        labelpos = d.labelpos;
        circleFlags = (d.diameter ? kCircleDiameterLine : 0) | (d.bCross ? kCircleCentreCross : 0);
    }
    // Arcs and hollowness objects have no fill: their bBrush becomes 0 and logbrush keeps its
    // earlier value.
    bool fills = subtype != kCircleArc && subtype != kCircleHollowness;
    bBrush = fills && d.bBrush ? 1 : 0;
    if (fills) logbrush = d.logbrush;
}

// GetGeometry reports these same numbers for shapes it can resolve, so a new kind has to be added
// in both places.
int32_t Circle::GetKind() const {
    switch (subtype) {
        case kCircleArc:
            return 11;
        case kCircleAnnulus:
        case kCircleAnnulus3P:
            return 12;
        case kCircleTwo2P:
        case kCircleTwo3P:
            return 13;
        case kCircleHollowness:
            return 21;
    }
    return 10;
}

int32_t Circle::GetMeasureType() const {
    // Indexed directly by subtype, so the entries must follow the order of CircleSubtype. An
    // unknown subtype gets 15, the three-point entry.
    static constexpr int32_t kTypes[] = {13, 14, 15, 12, 16, 22, 21, 36, 17};
    return IsValidSubtype() ? kTypes[subtype] : 15;
}

IPoint& Circle::SequencePoint(int index) {
    // Reuses the const overload to keep the index mapping in one place. Casting const away is
    // allowed because this overload runs on a non-const object.
    return const_cast<IPoint&>(std::as_const(*this).SequencePoint(index));
}

// A pair placed by two points each uses four slots and skips firstPoints[2]; the other subtypes
// use six. Index 3 is therefore secondPoints[1] for kCircleTwo2P but secondPoints[0] elsewhere. An
// index out of range is clamped to the nearest end instead of failing.
const IPoint& Circle::SequencePoint(int index) const {
    index = std::clamp(index, 0, subtype == kCircleTwo2P ? 3 : 5);
    if (subtype == kCircleTwo2P)
        return index < 2 ? firstPoints[size_t(index)] : secondPoints[size_t(index - 2)];
    return index < 3 ? firstPoints[size_t(index)] : secondPoints[size_t(index - 3)];
}

IPoint Circle::GetReferencePoint() const {
    return firstPoints[0];
}

bool Circle::GetCenterRadius(CircleShape& out) const {
    switch (subtype) {
        case kCircleCenterRim:
            out = {{double(firstPoints[0].x), double(firstPoints[0].y)},
                   Distance(firstPoints[0], firstPoints[1])};
            return true;
        case kCircleDiameter:
            // The sum is formed in double, which keeps half pixels and cannot overflow: x values 3
            // and 6 give a centre at 4.5.
            out.centre = {(double(firstPoints[0].x) + firstPoints[1].x) / 2,
                          (double(firstPoints[0].y) + firstPoints[1].y) / 2};
            out.radius = Distance(firstPoints[0], firstPoints[1]) / 2;
            return true;
        case kCircleThreePoint:
        case kCircleArc:
            // Until the third point is placed its slot holds no real position, so a fit made
            // earlier would be meaningless. A count other than 3 is refused.
            return placedCount == 3 && CircleThrough(firstPoints, out);
    }
    return false;
}

// Yields the first circle of a pair or a hollowness object as soon as its own points exist: two
// for kCircleTwo2P, three for the fitted ones. It does not wait for the second circle.
bool Circle::GetFirstCircle(CircleShape& out) const {
    if (subtype == kCircleTwo2P) {
        if (placedCount <= 1) return false;
        out = {{double(firstPoints[0].x), double(firstPoints[0].y)},
               Distance(firstPoints[0], firstPoints[1])};
        return true;
    }
    if (subtype == kCircleTwo3P || subtype == kCircleHollowness)
        return placedCount > 2 && CircleThrough(firstPoints, out);
    return false;
}

bool Circle::GetSecondCircle(CircleShape& out) const {
    if (subtype == kCircleTwo2P) {
        // The second circle uses the third and fourth clicks here, so four points are needed; the
        // fitted pairs below need all six.
        if (placedCount <= 3) return false;
        out = {{double(secondPoints[0].x), double(secondPoints[0].y)},
               Distance(secondPoints[0], secondPoints[1])};
        return true;
    }
    if (subtype == kCircleTwo3P || subtype == kCircleHollowness)
        return placedCount > 5 && CircleThrough(secondPoints, out);
    return false;
}

bool Circle::GetBothCircles(CircleShape& first, CircleShape& second) const {
    if (subtype != kCircleTwo2P && placedCount != 6) return false;
    return GetFirstCircle(first) && GetSecondCircle(second);
}

// A kCircleAnnulus has its centre from the first click, whatever the count. The three-point
// variant has none until its three points give a circle.
bool Circle::GetAnnulusCenter(DPoint& out) const {
    if (subtype == kCircleAnnulus) {
        out = {double(firstPoints[0].x), double(firstPoints[0].y)};
        return true;
    }
    CircleShape c;
    if (subtype != kCircleAnnulus3P || placedCount <= 2 || !CircleThrough(firstPoints, c)) return false;
    out = c.centre;
    return true;
}

bool Circle::GetRadius1(double& r) const {
    if (subtype == kCircleAnnulus) {
        if (placedCount <= 1) return false;
        r = Distance(firstPoints[0], firstPoints[1]);
        return true;
    }
    CircleShape c;
    if (subtype != kCircleAnnulus3P || placedCount <= 2 || !CircleThrough(firstPoints, c)) return false;
    r = c.radius;
    return true;
}

// The second radius comes from the third point of a kCircleAnnulus, or from one extra point,
// secondPoints[0], measured from the fitted centre. Nothing orders the radii: this one may be
// smaller or larger than that of GetRadius1, so callers that need inner and outer take the minimum
// and maximum.
bool Circle::GetRadius2(double& r) const {
    if (subtype == kCircleAnnulus) {
        if (placedCount != 3) return false;
        r = Distance(firstPoints[0], firstPoints[2]);
        return true;
    }
    CircleShape c;
    if (subtype != kCircleAnnulus3P || placedCount <= 3 || !CircleThrough(firstPoints, c)) return false;
    r = DistanceD(c.centre, secondPoints[0]);
    return true;
}

// Stops at the first part that fails, so centre and r1 may already be written when the result is
// false.
bool Circle::GetAnnulus(DPoint& centre, double& r1, double& r2) const {
    if (subtype != kCircleAnnulus && subtype != kCircleAnnulus3P) return false;
    return GetAnnulusCenter(centre) && GetRadius1(r1) && GetRadius2(r2);
}

// Works out which of the two arcs between the outer points contains the middle one. With y
// downwards, growing angles run clockwise on screen, and the result is the same whichever end was
// placed first.
bool Circle::GetArc(ArcShape& out) const {
    if (subtype != kCircleArc || !GetCenterRadius(out.circle)) return false;
    DPoint c = out.circle.centre;
    auto angle = [&](IPoint p) { return std::atan2(p.y - c.y, p.x - c.x); };
    double a0 = angle(firstPoints[0]), a1 = angle(firstPoints[1]), a2 = angle(firstPoints[2]);
    double lo = std::min(a0, a2), hi = std::max(a0, a2);
    IPoint atLo = a0 <= a2 ? firstPoints[0] : firstPoints[2];
    IPoint atHi = a0 <= a2 ? firstPoints[2] : firstPoints[0];
    // If the middle angle lies between the other two, the arc runs straight from lo to hi.
    // Otherwise it crosses the jump at ±π and startAngle exceeds endAngle, which HitTest relies
    // on. Angles 3π/4, π and -3π/4 take the second branch: start 3π/4, end -3π/4, sweep 2π - 3π/4
    // - 3π/4 = π/2.
    if (lo < a1 && a1 < hi) {
        out.start = atLo, out.end = atHi;
        out.startAngle = lo, out.endAngle = hi;
        out.sweep = hi - lo;
    } else {
        out.start = atHi, out.end = atLo;
        out.startAngle = hi, out.endAngle = lo;
        out.sweep = 2 * kCirclePi - hi + lo;
    }
    return true;
}

bool Circle::GetCircleThroughFirst(CircleShape& out) const {
    return CircleThrough(firstPoints, out);
}

// Radii are in pixels, so areas are divided by the scale squared. For pairs and hollowness the
// result is the first circle's area; arcs have none.
bool Circle::GetArea(double& v) const {
    double s = GetCalibrationScale(), r1 = 0, r2 = 0;
    CircleShape c;
    switch (subtype) {
        case kCircleAnnulus:
            if (!GetRadius1(r1)) return false;
            // A filled annulus counts as the ring, an unfilled one as the disc of the first
            // radius. Radii 10 and 6 at scale 2 give 16π filled and 25π unfilled. Without a second
            // radius the disc is used in either case.
            v = (bBrush && GetRadius2(r2) ? kCirclePi * std::abs(r1 * r1 - r2 * r2) : kCirclePi * r1 * r1) /
                (s * s);
            return true;
        case kCircleAnnulus3P: {
            DPoint centre;
            if (bBrush && GetAnnulus(centre, r1, r2)) {
                v = kCirclePi * std::abs(r1 * r1 - r2 * r2) / (s * s);
                return true;
            }
            if (!GetRadius1(r1)) return false;
            v = kCirclePi * r1 * r1 / (s * s);
            return true;
        }
        case kCircleTwo2P:
        case kCircleTwo3P:
        case kCircleHollowness:
            if (!GetFirstCircle(c)) return false;
            break;
        case kCircleCenterRim:
        case kCircleDiameter:
        case kCircleThreePoint:
            if (!GetCenterRadius(c)) return false;
            break;
        default:
            return false;
    }
    v = kCirclePi * c.radius * c.radius / (s * s);
    return true;
}

bool Circle::GetAreaPair(double& a, double& b) const {
    double s2 = GetCalibrationScale() * GetCalibrationScale(), r1 = 0, r2 = 0;
    CircleShape c1, c2;
    if (IsTwoCircle()) {
        if (!GetBothCircles(c1, c2)) return false;
        r1 = c1.radius, r2 = c2.radius;
    } else if (subtype == kCircleAnnulus || subtype == kCircleAnnulus3P) {
        DPoint centre;
        // Two separate disc areas make sense only for an unfilled annulus; with a brush GetArea
        // gives the ring instead.
        if (bBrush || !GetAnnulus(centre, r1, r2)) return false;
    } else {
        return false;
    }
    a = kCirclePi * r1 * r1 / s2;
    b = kCirclePi * r2 * r2 / s2;
    return true;
}

bool Circle::GetLength(double& v) const {
    double s = GetCalibrationScale(), r1 = 0;
    CircleShape c;
    if (subtype == kCircleArc) {
        ArcShape arc;
        if (!GetArc(arc)) return false;
        // The sweep is in radians, so radius times sweep is the arc length: radius 10, sweep π/2
        // and scale 2 give about 7.85.
        v = arc.circle.radius * arc.sweep / s;
        return true;
    }
    if (subtype == kCircleAnnulus || subtype == kCircleAnnulus3P) {
        if (!GetRadius1(r1)) return false;
        v = 2 * kCirclePi * r1 / s;
        return true;
    }
    if (!(IsTwoCircle() ? GetFirstCircle(c) : GetCenterRadius(c))) return false;
    v = 2 * kCirclePi * c.radius / s;
    return true;
}

bool Circle::GetSecondLength(double& v) const {
    double s = GetCalibrationScale(), r2 = 0;
    CircleShape c;
    if (subtype == kCircleAnnulus || subtype == kCircleAnnulus3P) {
        if (!GetRadius2(r2)) return false;
        v = 2 * kCirclePi * r2 / s;
        return true;
    }
    if (!IsTwoCircle() || !GetSecondCircle(c)) return false;
    v = 2 * kCirclePi * c.radius / s;
    return true;
}

bool Circle::GetAngle(double& v) const {
    if (subtype == kCircleArc) {
        ArcShape arc;
        if (!GetArc(arc)) return false;
        v = arc.sweep;
        return true;
    }
    if (subtype == kCircleTwo2P) {
        if (placedCount < 4) return false;
        IPoint a = firstPoints[0], b = secondPoints[0];
        // Equal y, which includes coincident centres, gives 0. A vertical line needs no case of
        // its own, because CentreInclination turns both -π/2 and π/2 into π/2.
        v = a.y == b.y ? 0 : CentreInclination({double(a.x), double(a.y)}, {double(b.x), double(b.y)});
        return true;
    }
    CircleShape c1, c2;
    if (subtype != kCircleTwo3P || !GetBothCircles(c1, c2)) return false;
    // This test comes first, so fitted centres that coincide give π/2.
    if (c1.centre.x == c2.centre.x)
        v = 1.5707963267948966;
    else if (c1.centre.y == c2.centre.y)
        v = 0;
    else
        v = CentreInclination(c1.centre, c2.centre);
    return true;
}

// For an arc this is the start of the clockwise sweep, which need not be the first point placed.
// For a pair it is the centre of the first circle, available before the second circle exists.
bool Circle::GetEndPoint1(DPoint& p) const {
    double s = GetCalibrationScale();
    if (subtype == kCircleArc) {
        ArcShape arc;
        if (!GetArc(arc)) return false;
        p = {arc.start.x / s, arc.start.y / s};
        return true;
    }
    CircleShape c;
    if ((subtype != kCircleTwo2P && subtype != kCircleTwo3P) || !GetFirstCircle(c)) return false;
    p = {c.centre.x / s, c.centre.y / s};
    return true;
}

bool Circle::GetEndPoint2(DPoint& p) const {
    double s = GetCalibrationScale();
    if (subtype == kCircleArc) {
        ArcShape arc;
        if (!GetArc(arc)) return false;
        p = {arc.end.x / s, arc.end.y / s};
        return true;
    }
    CircleShape c;
    if ((subtype != kCircleTwo2P && subtype != kCircleTwo3P) || !GetSecondCircle(c)) return false;
    p = {c.centre.x / s, c.centre.y / s};
    return true;
}

bool Circle::GetCenter(DPoint& p) const {
    double s = GetCalibrationScale();
    DPoint centre;
    CircleShape c;
    if (subtype == kCircleAnnulus || subtype == kCircleAnnulus3P) {
        if (!GetAnnulusCenter(centre)) return false;
    } else if (IsTwoCircle() || !GetCenterRadius(c)) {
        return false;
    } else {
        centre = c.centre;
    }
    p = {centre.x / s, centre.y / s};
    return true;
}

bool Circle::GetCenterPair(DPoint& a, DPoint& b) const {
    CircleShape c1, c2;
    if (!IsTwoCircle() || !GetFirstCircle(c1) || !GetSecondCircle(c2)) return false;
    double s = GetCalibrationScale();
    a = {c1.centre.x / s, c1.centre.y / s};
    b = {c2.centre.x / s, c2.centre.y / s};
    return true;
}

bool Circle::GetRadius(double& v) const {
    double s = GetCalibrationScale(), r1 = 0;
    if (subtype == kCircleAnnulus || subtype == kCircleAnnulus3P) {
        if (!GetRadius1(r1)) return false;
        v = r1 / s;
        return true;
    }
    CircleShape c;
    if (!(IsTwoCircle() ? GetFirstCircle(c) : GetCenterRadius(c))) return false;
    v = c.radius / s;
    return true;
}

// The outputs hold pixel radii until the division at the end, so after a failure a may contain an
// unscaled value.
bool Circle::GetRadiusPair(double& a, double& b) const {
    double s = GetCalibrationScale();
    if (subtype == kCircleAnnulus || subtype == kCircleAnnulus3P) {
        DPoint centre;
        if (!GetAnnulus(centre, a, b)) return false;
    } else {
        CircleShape c1, c2;
        if (!IsTwoCircle() || !GetBothCircles(c1, c2)) return false;
        a = c1.radius, b = c2.radius;
    }
    a /= s, b /= s;
    return true;
}

bool Circle::GetDistance(double& v) const {
    CircleShape c1, c2;
    if ((subtype != kCircleTwo2P && subtype != kCircleTwo3P) || !GetBothCircles(c1, c2)) return false;
    double s = GetCalibrationScale();
    v = std::hypot(c1.centre.x / s - c2.centre.x / s, c1.centre.y / s - c2.centre.y / s);
    return true;
}

// Plain circles are measured over the whole disc, annuli over the ring between their radii whether
// filled or not. An annulus with one radius gives no result.
bool Circle::GetIntensityStats(IntensityStats& stats) const {
    DPoint centre;
    double rMin = 0, rMax = 0;
    bool disc = false;
    if (subtype <= kCircleThreePoint) {
        CircleShape c;
        if (!GetCenterRadius(c)) return false;
        centre = c.centre, rMax = c.radius, disc = true;
    } else if (subtype == kCircleAnnulus || subtype == kCircleAnnulus3P) {
        double r1 = 0, r2 = 0;
        if (!GetAnnulus(centre, r1, r2)) return false;
        rMin = std::min(r1, r2), rMax = std::max(r1, r2);
    } else {
        return false;
    }
    DibLumaReader image;
    if (!finished || !layer || !image.Attach(layer->ImageDib())) return false;
    // The box is clipped to the image in floating point first, so far-off circles cost nothing.
    auto clip = [](double v, int limit) { return int(std::clamp(v, -1.0, double(limit) + 1)); };
    IRect box{clip(std::trunc(centre.x - rMax), image.Width()),
              clip(std::trunc(centre.y - rMax), image.Height()),
              clip(std::trunc(centre.x + rMax + 0.5), image.Width()),
              clip(std::trunc(centre.y + rMax + 0.5), image.Height())};
    // Comparing squared distances saves a square root per pixel. Pixels exactly on either edge
    // belong to the region.
    double inner = rMin * rMin, outer = rMax * rMax;
    auto inside = [=](int x, int y) {
        double d = (x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y);
        return d <= outer && (disc || d >= inner);
    };
    return ComputeIntensityStats(image, box, inside, stats);
}

void Circle::Translate(int dx, int dy) {
    Mobj::Translate(dx, dy);
    // The offset is subtracted: dx = 10 takes x from 50 to 40. Slots not yet placed shift as well.
    for (IPoint& p : firstPoints)
        p.x -= dx, p.y -= dy;
    for (IPoint& p : secondPoints)
        p.x -= dx, p.y -= dy;
}

bool Circle::IsUprightBox() const {
    return false;
}

// Hands out all six slots by reference, placed or not, so a visitor can change them and must not
// take every point for a placed one.
void Circle::VisitPoints(const std::function<void(IPoint&)>& visit) {
    Mobj::VisitPoints(visit);
    for (IPoint& p : firstPoints)
        visit(p);
    for (IPoint& p : secondPoints)
        visit(p);
}

// The tail is 4 bytes of subtype, 24 of first points, 4 of count, 24 of second points, 16 of label
// offsets and 4 of flags, 76 in all. A field added to Write needs the same change in
// kCircleTailSize.
uint32_t Circle::GetRecordSize() const {
    return Mobj::GetRecordSize() + kCircleTailSize;
}

// Writes the full tail for every subtype, in the order in which Read takes it back.
bool Circle::Write(uint8_t*& cursor, int originX, int originY) const {
    Mobj::Write(cursor, originX, originY);
    CirclePut<uint32_t>(cursor, subtype);
    WriteRelativePoints(cursor, firstPoints, originX, originY, false);
    CirclePut<uint32_t>(cursor, placedCount);
    WriteRelativePoints(cursor, secondPoints, originX, originY, false);
    for (IPoint offset : extraLabelOffset) {
        CirclePut<int32_t>(cursor, offset.x);
        CirclePut<int32_t>(cursor, offset.y);
    }
    CirclePut<uint32_t>(cursor, circleFlags);
    return true;
}

bool Circle::Read(const uint8_t*& cursor, uint32_t recordSize, int version) {
    // Computed before the base class moves the cursor. The stated size includes 8 bytes that lie
    // ahead of the cursor's position on entry.
    const uint8_t* end = cursor + (recordSize - 8);
    if (!Mobj::Read(cursor, recordSize, version)) return false;
    CircleTailReader in{cursor, end};
    // A subtype outside the enum is kept as read: the geometry getters answer false for it. When a
    // later field fails, the earlier ones are already changed.
    if (!in.Get(subtype) || !in.Points(firstPoints) || !in.Get(placedCount)) return false;
    // More placed points than the six a circle has would index past its point lists.
    if (placedCount > 6) return false;
    // Older records have shorter tails, and fields they lack keep their present values. The tail
    // read is 32 bytes below version 2, 56 below version 4, 72 below version 13 and 76 from then
    // on.
    if (version < 2) return true;
    if (!in.Points(secondPoints)) return false;
    if (version < 4) return true;
    for (IPoint& offset : extraLabelOffset)
        if (!in.Get(offset.x) || !in.Get(offset.y)) return false;
    if (version >= 13 && !in.Get(circleFlags)) return false;
    return true;
}

// Tells whether enough points exist for a usable object, not whether each part is there. A
// kCircleTwo3P counts as complete with its first circle alone, and an annulus with one radius, so
// callers must still check the geometry getters.
bool Circle::IsComplete() const {
    switch (subtype) {
        case kCircleThreePoint:
        case kCircleTwo3P:
        case kCircleHollowness:
        case kCircleAnnulus3P:
            return placedCount >= 3;
        case kCircleAnnulus:
            return placedCount >= 2;
        case kCircleTwo2P:
            return placedCount >= 4;
    }
    return true;
}

void RegisterCircleCreator() {
    // The creator ignores its argument and returns a blank circle owned by the caller; the subtype
    // arrives later through Read.
    RegisterMobjCreator(MobjFamily::Circle,
                        [](uint32_t) -> std::unique_ptr<Mobj> { return std::make_unique<Circle>(); });
}
