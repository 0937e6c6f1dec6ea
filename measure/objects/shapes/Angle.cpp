// Angle objects: three-point and four-point forms, their records, values, drawing and editing.
#include "measure/objects/shapes/Angle.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "measure/objects/DisplayScale.h"
#include "measure/objects/DrawHelpers.h"
#include "measure/objects/Geometry.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjLayer.h"
#include "measure/objects/MobjLua.h"
#include "measure/objects/MobjPropertyItem.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/MobjStyleDefaults.h"
#include "measure/objects/shapes/Poly.h"
#include "platform/lingo/Lingo.h"

namespace {

constexpr uint32_t kAngleShiftKey = 0x4;
constexpr uint32_t kAngleCtrlKey = 0x8;

// Copies the bytes with memcpy because the cursor may be unaligned for T. The caller must provide
// a buffer with room for the value; nothing is checked here.
template <typename T>
void AnglePut(uint8_t*& cursor, T value) {
    std::memcpy(cursor, &value, sizeof value);
    cursor += sizeof value;
}

// The record sizes of three-point angles in the layouts before the form byte.
bool IsOldThreePointSize(uint32_t size, int version) {
    // Read takes a record of any other size as the four-point form, so each limit must match the
    // three-point layout of its versions exactly.
    if (version <= 3) return size == 84;
    if (version <= 10) return size == 221;
    if (version <= 18) return size == 230;
    return size == 234;
}

// Ten degrees: ComputeMarks draws no square or arc for a smaller angle.
constexpr double kAngleMarkMinRadians = 0.17453292519943295;
constexpr double kAngleMarkDegrees = 57.29577951308232;

// Brings the difference of two directions into -180 to 180, so the arc takes the short way round.
// From 170 to -170 the raw difference is -340, which becomes 20. The sign gives the turning
// direction and the drawing code depends on it.
double AngleMarkSweep(double start, double end) {
    double sweep = end - start;
    while (sweep > 180)
        sweep -= 360;
    while (sweep < -180)
        sweep += 360;
    return sweep;
}

// The point `distance` away from `from` on the ray through `towards`; it may lie beyond `towards`.
// Coinciding points have no direction, and returning `from` avoids a division by zero.
DPoint AngleMarkAlong(DPoint from, DPoint towards, double distance) {
    const double dx = towards.x - from.x, dy = towards.y - from.y;
    const double length = std::hypot(dx, dy);
    if (length <= 0) return from;
    return {from.x + dx / length * distance, from.y + dy / length * distance};
}

// Squared, so that callers can compare with 4 * r * r, meaning a distance of 2r, without taking a
// root.
double AngleMarkDistance2(DPoint a, DPoint b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Q is the corner opposite the vertex in the parallelogram of the two arm points. Vertex (0,0)
// with arm points (10,0) and (0,10) gives Q (10,10).
void AngleMarkSquare(Angle::Marks& marks, DPoint vertex, DPoint a1, DPoint a2) {
    marks.square = true;
    marks.a1 = a1;
    marks.a2 = a2;
    marks.q = {a1.x + a2.x - vertex.x, a1.y + a2.y - vertex.y};
}

}  // namespace

// Both drawing methods take their marker from here, so the two outputs agree. Each early return
// hands back what has been found so far: `square` and `arc` are still false then, but extensions
// already collected are kept and drawn.
Angle::Marks Angle::ComputeMarks(double z) const {
    Marks marks;
    auto [num, den] = Zoom();
    // The zoomed pen width is added so that a thick line does not swallow the marker. The other
    // part follows the display scale and not the zoom, so the marker keeps its size when zooming.
    const double r = MulDiv(logpen.widthX, num, den) + GetDisplayScale().Scale(13);
    marks.radius = r;
    auto at = [z](IPoint p) { return DPoint{p.x * z, p.y * z}; };
    // Direction in degrees, counter-clockwise on the screen: the y difference is reversed because
    // y grows downwards. From (0,0) to (0,-10), straight up, gives 90. Unzoomed points are fine,
    // since zoom does not change a direction.
    auto degrees = [](IPoint from, IPoint to) {
        return std::atan2(double(from.y) - to.y, double(to.x) - from.x) * kAngleMarkDegrees;
    };
    double angle = 0;
    if (!fourPoint) {
        if (count != 3 || !(angleFlags & 1)) return marks;
        const DPoint v = at(points[1]), p0 = at(points[0]), p2 = at(points[2]);
        // Both arms must be at least twice the marker radius long in view pixels: with r = 15 an
        // arm under 30 pixels leaves the angle unmarked. Zooming in can therefore make the marker
        // appear.
        if (AngleMarkDistance2(p0, v) < 4 * r * r || AngleMarkDistance2(p2, v) < 4 * r * r) return marks;
        if (!GetAngle(angle) || angle < kAngleMarkMinRadians) return marks;
        if (IsDisplayedRightAngle(angle)) {
            AngleMarkSquare(marks, v, AngleMarkAlong(v, p0, r), AngleMarkAlong(v, p2, r));
            return marks;
        }
        marks.arc = true;
        marks.centre = v;
        marks.radius = r;
        // The arc starts on the arm to point 2 and turns towards the arm to point 0; the sweep is
        // negative when that turn is clockwise.
        marks.start = degrees(points[1], points[2]);
        marks.sweep = AngleMarkSweep(marks.start, degrees(points[1], points[0]));
        return marks;
    }
    DPoint cross;
    if (count != 4 || !Crossing(cross)) return marks;
    // The crossing is still in image coordinates here, so it is compared before being scaled by
    // `z`. Outside the image neither the marker nor the extensions are produced.
    if (layer) {
        const IRect image = layer->ImageRect();
        if (cross.x < image.left || cross.x > image.right || cross.y < image.top || cross.y > image.bottom)
            return marks;
    }
    const DPoint i = {cross.x * z, cross.y * z};
    const DPoint p[4] = {at(points[0]), at(points[1]), at(points[2]), at(point3)};
    // For each line, 0 means the crossing lies on the drawn segment, 1 that it lies beyond the
    // second point, and -1 that it lies before the first.
    int side[2] = {0, 0};
    bool extended[2] = {false, false};
    for (int line = 0; line < 2; ++line) {
        const DPoint a = p[2 * line], b = p[2 * line + 1];
        // The crossing is already on the infinite line, so one coordinate decides whether it falls
        // between the ends; a vertical line has no spread in x and needs y. With a.x = 0 and b.x =
        // 10, a crossing at 4 makes both comparisons true, hence on the segment; at 15 they
        // differ, hence off it.
        const bool vertical = std::fabs(b.x - a.x) < DBL_EPSILON;
        const bool on =
            vertical ? ((b.y - i.y >= 0) == (i.y - a.y >= 0)) : ((b.x - i.x >= 0) == (i.x - a.x >= 0));
        if (on) continue;
        // The extension starts at the end nearer to the crossing, which also tells on which side
        // the segment was left.
        const bool second = AngleMarkDistance2(i, b) < AngleMarkDistance2(i, a);
        marks.extensions.push_back({second ? b : a, i});
        side[line] = second ? 1 : -1;
        extended[line] = true;
    }
    marks.dotted = !marks.extensions.empty();
    // The extensions are complete at this point, so they are still drawn when the marker is
    // switched off or the angle is too small for it.
    if (!(angleFlags & 1) || !GetAngle(angle) || angle < kAngleMarkMinRadians) return marks;
    if (IsDisplayedRightAngle(angle)) {
        DPoint towards[2];
        double lengths[2];
        for (int line = 0; line < 2; ++line) {
            const DPoint a = p[2 * line], b = p[2 * line + 1];
            const double da = std::sqrt(AngleMarkDistance2(i, a)), db = std::sqrt(AngleMarkDistance2(i, b));
            // Off the segment, both ends lie in the same direction from the crossing, so `a`
            // serves as well as `b`. On the segment the longer half is chosen, to give the square
            // the most room.
            if (extended[line]) {
                towards[line] = a;
                lengths[line] = std::max(da, db);
            } else {
                towards[line] = db > da ? b : a;
                lengths[line] = std::max(da, db);
            }
        }
        if (lengths[0] >= 2 * r && lengths[1] >= 2 * r)
            AngleMarkSquare(marks, i, AngleMarkAlong(i, towards[0], r), AngleMarkAlong(i, towards[1], r));
        return marks;
    }
    const int t = side[0], u = side[1];
    // One line is left beyond its second point and the other before its first, so the segments do
    // not bound the measured angle on a common side and no arc is drawn.
    if (t * u == -1) return marks;
    // Squared distances from the crossing to the nearer second point (`d1`) and the nearer first
    // point (`d0`): the room for an arc on either side.
    const double d1 = std::min(AngleMarkDistance2(i, p[1]), AngleMarkDistance2(i, p[3]));
    const double d0 = std::min(AngleMarkDistance2(i, p[0]), AngleMarkDistance2(i, p[2]));
    bool oneThree = false;
    double room = 0;
    // With the crossing on both segments either of two opposite sectors shows the angle, and the
    // roomier one is taken.
    if (t == 0 && u == 0) {
        oneThree = d1 > d0;
        room = std::max(d0, d1);
    } else {
        // At least one segment is left here and the signs do not conflict. A positive sum means
        // the crossing lies beyond second points, so the segments are found towards the first
        // points; a negative sum is the reverse.
        oneThree = t + u <= 0;
        room = oneThree ? d1 : d0;
    }
    if (room < 4 * r * r) return marks;
    marks.arc = true;
    marks.centre = i;
    marks.radius = r;
    // The two branches use opposite directions for both lines, so the arc spans the same angle in
    // either sector.
    if (oneThree) {
        marks.start = degrees(points[2], point3);
        marks.sweep = AngleMarkSweep(marks.start, degrees(points[0], points[1]));
    } else {
        marks.start = degrees(point3, points[2]);
        marks.sweep = AngleMarkSweep(marks.start, degrees(points[1], points[0]));
    }
    return marks;
}

// Starts as a three-point angle with `count` 3 through the field defaults; Read then sets the form
// and the points from the record.
Angle::Angle() : Mobj(1) {
    labelMix = GetStyleDefaults(StylePrefix::Angle).labelMix;
}

Angle::Angle(bool four, IPoint start) : Mobj(1, IRect{start.x, start.y, start.x, start.y}), fourPoint(four) {
    const MobjStyleDefaults& d = GetStyleDefaults(four ? StylePrefix::Angle4P : StylePrefix::Angle);
    labelMix = d.labelMix;
    logpen = d.logpen;
    // Drawing begins with two points at the same place: the first is fixed, and the second follows
    // the mouse through TrackPoint until AddPoint adds a third.
    count = 2;
    points[0] = points[1] = start;
    // The default is clamped because `arrow` holds 0 to 2 only. Three-point angles have no
    // arrowheads, so theirs stays 0.
    arrow = four ? uint8_t(std::clamp(d.arrow1, 0, 2)) : 0;
    angleFlags = d.marker ? 1 : 0;
    AddDefaultLabelItems();
}

int32_t Angle::GetMeasureType() const {
    return fourPoint ? 4 : 3;
}

bool Angle::IsComplete() const {
    return count == (fourPoint ? 4 : 3);
}

// Every interactive change of points ends here, after the new coordinates are stored. The first
// argument of OnEdited is false if either of the two mouse flags is set.
void Angle::AfterChange(uint32_t flags) {
    NotifyChanged();
    OnEdited((flags & (kMouseMadeUpMove | kMouseNudge)) == 0, true);
}

void Angle::GetGeometry(ObjectGeometry& geometry) const {
    Mobj::GetGeometry(geometry);
    // An angle still being drawn reports kind -1 and adds no points, so `kind` has to be looked at
    // before the points.
    if (!IsComplete()) {
        geometry.kind = -1;
        return;
    }
    geometry.kind = 1;
    geometry.points = {points[0], points[1], points[2]};
    if (fourPoint) geometry.points.push_back(point3);
}

int32_t Angle::GetHandleCount() const {
    return std::clamp(count, 0, 4);
}

std::optional<DPoint> Angle::GetHandlePosition(int n) const {
    // Handles count from 1, so handle n is point n - 1. Only points placed so far have a position.
    if (n < 1 || n > GetHandleCount()) return std::nullopt;
    IPoint p = At(std::min(n - 1, 3));
    return DPoint{double(p.x), double(p.y)};
}

wxStockCursor Angle::GetHandleCursor(int) const {
    return wxCURSOR_SIZING;
}

IPoint Angle::GetReferencePoint() const {
    return points[0];
}

// In radians. The three-point form is measured at points[1]. The four-point form takes the arc
// cosine of the normalised dot product of the directed lines, so it lies between 0 and pi and
// reversing one line turns 60 degrees into 120. It returns false only while points are missing.
bool Angle::GetAngle(double& v) const {
    if (!fourPoint) {
        if (count != 3) return false;
        v = VertexAngle(points[0], points[1], points[2]);
        return true;
    }
    if (count != 4) return false;
    double ax = double(points[1].x) - points[0].x, ay = double(points[1].y) - points[0].y;
    double bx = double(point3.x) - points[2].x, by = double(point3.y) - points[2].y;
    double lengths = std::hypot(ax, ay) * std::hypot(bx, by);
    // A line without length has no direction and counts as angle 0, which also avoids the
    // division. The clamp keeps a quotient such as 1.0000000002, caused by rounding, inside the
    // domain of acos, which would otherwise return NaN.
    v = lengths < 1.0 / 8388608 ? 0 : std::acos(std::clamp((ax * bx + ay * by) / lengths, -1.0, 1.0));
    return true;
}

// Coordinates are divided by the calibration scale. A partly drawn angle yields just its placed
// points.
int Angle::GetCalibratedPoints(std::vector<DPoint>& out) const {
    double s = GetCalibrationScale();
    out.clear();
    for (int i = 0; i < std::min(count, 3); ++i)
        out.push_back({points[size_t(i)].x / s, points[size_t(i)].y / s});
    if (fourPoint && count == 4) out.push_back({point3.x / s, point3.y / s});
    return count;
}

// The two end points and the centre exist only for a complete three-point angle; for the
// four-point form these methods return false and leave `p` untouched.
bool Angle::GetEndPoint1(DPoint& p) const {
    if (fourPoint || count != 3) return false;
    double s = GetCalibrationScale();
    p = {points[0].x / s, points[0].y / s};
    return true;
}

bool Angle::GetEndPoint2(DPoint& p) const {
    if (fourPoint || count != 3) return false;
    double s = GetCalibrationScale();
    p = {points[2].x / s, points[2].y / s};
    return true;
}

bool Angle::GetCenter(DPoint& p) const {
    if (fourPoint || count != 3) return false;
    double s = GetCalibrationScale();
    // The mean of the three points, not the vertex. (0,0), (30,0) and (0,60) at scale 2 give
    // (5,10). Converting the first term to double makes the whole sum floating point, so large
    // coordinates cannot overflow an int.
    p = {(double(points[0].x) + points[1].x + points[2].x) / 3 / s,
         (double(points[0].y) + points[1].y + points[2].y) / 3 / s};
    return true;
}

// This crosses the infinite lines, so the result may lie off both segments and outside the image;
// callers that care test that themselves. Results that are infinite or NaN count as no crossing.
bool Angle::Crossing(DPoint& out) const {
    if (!fourPoint || count != 4) return false;
    auto d = [](IPoint p) { return DPoint{double(p.x), double(p.y)}; };
    return IntersectLines(d(points[0]), d(points[1]), d(points[2]), d(point3), out) && std::isfinite(out.x) &&
           std::isfinite(out.y);
}

// Moves the point placed last, chosen by `count`. For the second point, and for the fourth one
// relative to points[2], Shift keeps the line vertical and Ctrl horizontal. The third point of a
// three-point angle snaps to the perpendicular with Shift or onto the first arm's line with Ctrl;
// in the four-point form it is free, as it starts a new line.
void Angle::TrackPoint(IPoint q, uint32_t flags) {
    bool shift = (flags & kAngleShiftKey) != 0, ctrl = (flags & kAngleCtrlKey) != 0;
    IPoint* target = nullptr;
    IPoint d = q;
    if (count == 2) {
        target = &points[1];
        if (shift)
            d.x = points[0].x;
        else if (ctrl)
            d.y = points[0].y;
    } else if (count == 3) {
        target = &points[2];
        if (!fourPoint && shift)
            d = SnapPerpendicular(points[0], points[1], q);
        else if (!fourPoint && ctrl)
            d = SnapToLine(points[0], points[1], q);
    } else if (count == 4 && fourPoint) {
        target = &point3;
        if (ctrl)
            d.y = points[2].y;
        else if (shift)
            d.x = points[2].x;
    }
    // An unmoved point ends here, so repeated mouse events at one place cause no change
    // notification.
    if (!target || *target == d) return;
    *target = d;
    AfterChange(flags);
}

// Adds the next point under the same modifier keys as TrackPoint and raises `count`, taking a
// four-point angle from 2 to 3 to 4. False means the angle was already complete and nothing
// changed.
bool Angle::AddPoint(IPoint q, uint32_t flags) {
    bool shift = (flags & kAngleShiftKey) != 0, ctrl = (flags & kAngleCtrlKey) != 0;
    if (count == 2) {
        IPoint d = q;
        if (!fourPoint && shift)
            d = SnapPerpendicular(points[0], points[1], q);
        else if (!fourPoint && ctrl)
            d = SnapToLine(points[0], points[1], q);
        points[2] = d;
        count = 3;
        AfterChange(flags);
        return true;
    }
    if (fourPoint && count == 3) {
        IPoint d = q;
        if (shift)
            d.x = points[2].x;
        else if (ctrl)
            d.y = points[2].y;
        point3 = d;
        count = 4;
        AfterChange(flags);
        return true;
    }
    return false;
}

bool Angle::HitTest(IPoint p) const {
    if (!IsComplete()) return false;
    int halfPen = logpen.widthX / 2;
    if (fourPoint)
        return HitTestSegment(points[0], points[1], p, halfPen, Zoom()) ||
               HitTestSegment(points[2], point3, p, halfPen, Zoom());
    return HitTestSegment(points[0], points[1], p, halfPen, Zoom()) ||
           HitTestSegment(points[1], points[2], p, halfPen, Zoom());
}

// The returned index is the `part` that MovePart expects: 0 for the line through points 0 and 1, 1
// for the other. Near the crossing, where both lines may be hit, the first one wins.
int32_t Angle::HitTestPart(IPoint p) const {
    if (!fourPoint || count != 4) return -1;
    int halfPen = logpen.widthX / 2;
    if (HitTestSegment(points[0], points[1], p, halfPen, Zoom())) return 0;
    if (HitTestSegment(points[2], point3, p, halfPen, Zoom())) return 1;
    return -1;
}

bool Angle::IsInsideRect(const IRect& rect) const {
    for (int i = 0; i < std::clamp(count, 0, 4); ++i) {
        IPoint p = At(i);
        // Points exactly on an edge count as inside.
        if (p.x < rect.left || p.x > rect.right || p.y < rect.top || p.y > rect.bottom) return false;
    }
    return true;
}

// Shortens `offset` so that every placed point stays in the image, and returns whether MoveBy
// should go on. With image edges 0 and 100 and points at x = 20 and 70, the offset is held between
// -20 and 30, so 50 becomes 30.
bool Angle::ClampMoveOffset(IPoint& offset) const {
    if (!layer) return offset.x != 0 || offset.y != 0;
    IRect image = layer->ImageRect();
    int n = std::clamp(count, 0, 4);
    for (int i = 0; i < n; ++i) {
        IPoint p = At(i);
        // An object already partly outside is not limited at all; otherwise it could not be moved
        // freely back into the image.
        if (p.x < image.left || p.x > image.right || p.y < image.top || p.y > image.bottom) return true;
    }
    // 64-bit arithmetic, because the difference of an edge and a coordinate may not fit in 32
    // bits.
    int64_t loX = INT32_MIN, hiX = INT32_MAX, loY = INT32_MIN, hiY = INT32_MAX;
    for (int i = 0; i < n; ++i) {
        IPoint p = At(i);
        loX = std::max<int64_t>(loX, int64_t(image.left) - p.x);
        hiX = std::min<int64_t>(hiX, int64_t(image.right) - p.x);
        loY = std::max<int64_t>(loY, int64_t(image.top) - p.y);
        hiY = std::min<int64_t>(hiY, int64_t(image.bottom) - p.y);
    }
    // std::clamp requires its upper bound not to be below the lower one, which std::max ensures.
    offset.x = int32_t(std::clamp<int64_t>(offset.x, loX, std::max(loX, hiX)));
    offset.y = int32_t(std::clamp<int64_t>(offset.y, loY, std::max(loY, hiY)));
    return offset.x != 0 || offset.y != 0;
}

void Angle::MoveBy(IPoint offset, uint32_t flags) {
    if (!ClampMoveOffset(offset)) return;
    // The whole array moves, even points not placed yet; AddPoint overwrites those when they are
    // set.
    for (IPoint& p : points)
        p.x += offset.x, p.y += offset.y;
    if (fourPoint && count == 4) point3.x += offset.x, point3.y += offset.y;
    AfterChange(flags);
}

void Angle::MovePart(IPoint offset, int part, uint32_t flags) {
    if (!fourPoint || (offset.x == 0 && offset.y == 0)) return;
    // Moves one line of the four-point form and leaves the other, which shifts the crossing but
    // keeps the angle, as both ends get the same offset.
    if (part == 0 && count >= 2) {
        for (int i : {0, 1})
            points[size_t(i)].x += offset.x, points[size_t(i)].y += offset.y;
    } else if (part == 1 && count == 4) {
        points[2].x += offset.x, points[2].y += offset.y;
        point3.x += offset.x, point3.y += offset.y;
    } else {
        return;
    }
    AfterChange(flags);
}

void Angle::MoveHandle(int n, IPoint q, uint32_t flags) {
    if (layer) {
        IRect image = layer->ImageRect();
        // The inner std::max keeps the bounds in order for an image without extent, as std::clamp
        // requires.
        q.x = std::clamp(q.x, image.left, std::max(image.left, image.right));
        q.y = std::clamp(q.y, image.top, std::max(image.top, image.bottom));
    }
    IPoint& target = At(std::clamp(n - 1, 0, 3));
    if (target == q) return;
    target = q;
    AfterChange(flags);
}

// Subtracts the offset, the opposite sign to MoveBy, and sends no change notification.
void Angle::Translate(int dx, int dy) {
    Mobj::Translate(dx, dy);
    for (IPoint& p : points)
        p.x -= dx, p.y -= dy;
    if (fourPoint && count == 4) point3.x -= dx, point3.y -= dy;
}

bool Angle::IsUprightBox() const {
    return false;
}

// The visitor receives references and may rewrite the points in place; point3 is passed only when
// it belongs to the object.
void Angle::VisitPoints(const std::function<void(IPoint&)>& visit) {
    Mobj::VisitPoints(visit);
    for (IPoint& p : points)
        visit(p);
    if (fourPoint && count == 4) visit(point3);
}

// Beyond the base record: 1 form byte, three points of 8 bytes and 4 flag bytes make 29; the
// fourth point and the arrow byte add 9, giving 38. Any change to Write must be matched here and
// in Read.
uint32_t Angle::GetRecordSize() const {
    return Mobj::GetRecordSize() + (fourPoint ? 38 : 29);
}

bool Angle::Write(uint8_t*& cursor, int originX, int originY) const {
    Mobj::Write(cursor, originX, originY);
    AnglePut<uint8_t>(cursor, fourPoint ? 1 : 0);
    WriteRelativePoints(cursor, points, originX, originY, false);
    if (fourPoint) {
        WriteRelativePoints(cursor, std::span<const IPoint>(&point3, 1), originX, originY, false);
        AnglePut<uint8_t>(cursor, arrow);
    }
    AnglePut<uint32_t>(cursor, angleFlags & 0xFF);
    return true;
}

bool Angle::Read(const uint8_t*& cursor, uint32_t recordSize, int version) {
    // Eight bytes of the record precede the cursor on entry, so `recordSize` must be at least 8.
    // The end is fixed before the base class moves the cursor.
    const uint8_t* end = cursor + (recordSize - 8);
    if (!Mobj::Read(cursor, recordSize, version)) return false;
    // Fetches one value and advances, or returns false when too few bytes remain. Read then stops,
    // leaving the object partly filled, so a failed object must not be used.
    auto get = [&](auto& value) {
        if (size_t(end - cursor) < sizeof value) return false;
        std::memcpy(&value, cursor, sizeof value);
        cursor += sizeof value;
        return true;
    };
    auto point = [&](IPoint& p) { return get(p.x) && get(p.y); };
    count = 3;
    fourPoint = false;
    angleFlags = 0;
    // From version 20 a byte names the form; before that only the record size tells. A version 15
    // record of 230 bytes has three points, and one of another size is read as four.
    if (version >= 20) {
        uint8_t kind = 0;
        if (!get(kind)) return false;
        fourPoint = kind == 1;
    } else {
        fourPoint = !IsOldThreePointSize(recordSize, version);
    }
    for (IPoint& p : points)
        if (!point(p)) return false;
    if (fourPoint) {
        count = 4;
        if (!point(point3)) return false;
        // Older records carry no arrow byte and keep the default of none. The limit afterwards
        // brings a stored value above 2 back into range.
        if (version >= 12 && !get(arrow)) return false;
        arrow = std::min<uint8_t>(arrow, 2);
    }
    // Records before version 19 have no flags, so their angles load without a marker.
    if (version >= 19) {
        uint32_t stored = 0;
        if (!get(stored)) return false;
        angleFlags = stored & 0xFF;
    }
    return true;
}

// Places the label at the vertex of a three-point angle or at the crossing of a four-point one, in
// view pixels with the label offset included. 0 means incomplete, with `anchors` left as it was.
int Angle::GetLabelAnchors(std::vector<IPoint>& anchors) const {
    auto [num, den] = Zoom();
    auto scaled = [&](IPoint p) {
        return IPoint{MulDiv(p.x + labelOffset.x, num, den), MulDiv(p.y + labelOffset.y, num, den)};
    };
    if (!fourPoint) {
        if (count != 3) return 0;
        anchors = {scaled(points[1])};
        return 1;
    }
    if (count != 4) return 0;
    DPoint cross;
    // Lines without a crossing, such as parallel ones, put the label at their first point.
    if (!Crossing(cross)) {
        anchors = {scaled(points[0])};
        return 4;
    }
    // Without a layer the limits are those of int32, so the conversion below starts from a
    // crossing inside that range.
    IRect image = layer ? layer->ImageRect() : IRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    if (cross.x >= image.left && cross.x <= image.right && cross.y >= image.top && cross.y <= image.bottom) {
        anchors = {{int32_t((cross.x + labelOffset.x) * num / den + 0.5),
                    int32_t((cross.y + labelOffset.y) * num / den + 0.5)}};
        return 4;
    }
    // With the crossing outside the image the label goes to whichever end of the first line is
    // nearer to it. `cross` is double, so the squares cannot overflow an int.
    auto d2 = [&](IPoint p) { return (p.x - cross.x) * (p.x - cross.x) + (p.y - cross.y) * (p.y - cross.y); };
    anchors = {scaled(d2(points[1]) < d2(points[0]) ? points[1] : points[0])};
    return 4;
}

void Angle::DrawGdi(wxDC& dc, uint32_t flags) {
    if (count < 2) return;
    auto [num, den] = Zoom();
    wxPen pen = CreateZoomedPen();
    if (!pen.IsOk()) return;
    auto scaled = [&](IPoint p) { return IPoint{MulDiv(p.x, num, den), MulDiv(p.y, num, den)}; };
    wxPen oldPen = dc.GetPen();
    dc.SetPen(pen);
    if (fourPoint) {
        DrawArrowLineGdi(dc, scaled(points[0]), scaled(points[1]), pen, logpen.colour, kArrowNone, arrow);
        if (count == 4)
            DrawArrowLineGdi(dc, scaled(points[2]), scaled(point3), pen, logpen.colour, kArrowNone, arrow);
    } else {
        IPoint a = scaled(points[0]), b = scaled(points[1]);
        dc.DrawLine(a.x, a.y, b.x, b.y);
        if (count == 3) {
            IPoint c = scaled(points[2]);
            dc.DrawLine(b.x, b.y, c.x, c.y);
        }
    }
    // The marks come back in view pixels already, so they must not be scaled again as the points
    // above were.
    const Marks marks = ComputeMarks(double(num) / den);
    const wxPen dotted = CreateScaledDotPen(logpen, {num, den});
    dc.SetPen(dotted);
    for (const auto& e : marks.extensions)
        dc.DrawLine(int(e[0].x + 0.5), int(e[0].y + 0.5), int(e[1].x + 0.5), int(e[1].y + 0.5));
    dc.SetPen(marks.dotted ? dotted : pen);
    if (marks.square) {
        auto round = [](DPoint q) { return wxPoint(int(q.x + 0.5), int(q.y + 0.5)); };
        dc.DrawLine(round(marks.q), round(marks.a1));
        dc.DrawLine(round(marks.q), round(marks.a2));
    }
    if (marks.arc) {
        const wxBrush oldBrush = dc.GetBrush();
        // DrawEllipticArc also fills the sector with the current brush; the transparent one leaves
        // only the curve.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // wxDC draws from the first angle counter-clockwise to the second, so a negative sweep has
        // its ends swapped. Start 90 with sweep -60 is drawn from 30 to 90.
        const double from = marks.sweep >= 0 ? marks.start : marks.start + marks.sweep;
        const double to = marks.sweep >= 0 ? marks.start + marks.sweep : marks.start;
        const int d = int(2 * marks.radius + 0.5);
        dc.DrawEllipticArc(int(marks.centre.x - marks.radius + 0.5), int(marks.centre.y - marks.radius + 0.5),
                           d, d, from, to);
        dc.SetBrush(oldBrush);
    }
    dc.SetPen(oldPen);
    DrawLabelGdi(dc, flags);
}

void Angle::DrawD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t flags) {
    if (count < 2) return;
    auto [num, den] = Zoom();
    double z = double(num) / den;
    // `brush` is handed back to the caller in the pen colour and is passed on to the label drawing
    // below.
    brush = ColourFromRef(logpen.colour);
    StrokeStyle stroke{PenStyleOfLogpen(logpen.style), GetStrokeWidth()};
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(brush, stroke.width, stroke.style)));
    auto at = [&](IPoint p) { return DPoint{p.x * z, p.y * z}; };
    if (fourPoint) {
        DrawArrowLineD2DF(gc, at(points[0]), at(points[1]), stroke, brush, logpen.colour, arrow);
        if (count == 4) DrawArrowLineD2DF(gc, at(points[2]), at(point3), stroke, brush, logpen.colour, arrow);
    } else {
        gc.StrokeLine(at(points[0]).x, at(points[0]).y, at(points[1]).x, at(points[1]).y);
        if (count == 3) gc.StrokeLine(at(points[1]).x, at(points[1]).y, at(points[2]).x, at(points[2]).y);
    }
    const Marks marks = ComputeMarks(z);
    const wxGraphicsPen solid = gc.CreatePen(wxGraphicsPenInfo(brush, stroke.width, stroke.style));
    const wxGraphicsPen dotted = gc.CreatePen(wxGraphicsPenInfo(brush, stroke.width, wxPENSTYLE_DOT));
    gc.SetPen(dotted);
    for (const auto& e : marks.extensions)
        gc.StrokeLine(e[0].x, e[0].y, e[1].x, e[1].y);
    gc.SetPen(marks.dotted ? dotted : solid);
    if (marks.square) {
        gc.StrokeLine(marks.q.x, marks.q.y, marks.a1.x, marks.a1.y);
        gc.StrokeLine(marks.q.x, marks.q.y, marks.a2.x, marks.a2.y);
    }
    if (marks.arc) {
        // Screen angles run counter-clockwise, the graphics context's clockwise (y grows downwards).
        const double from = -marks.start / kAngleMarkDegrees;
        // Negating both angles keeps the turning direction on the screen: start 0 and sweep 90 run
        // from 0 to -pi/2, which is upwards. Such an arc is not clockwise for AddArc, hence the
        // test for a negative sweep.
        const double to = -(marks.start + marks.sweep) / kAngleMarkDegrees;
        wxGraphicsPath path = gc.CreatePath();
        // Moving to the arc's first point beforehand keeps AddArc from adding a joining line.
        path.MoveToPoint(marks.centre.x + marks.radius * std::cos(from),
                         marks.centre.y + marks.radius * std::sin(from));
        path.AddArc(marks.centre.x, marks.centre.y, marks.radius, from, to, marks.sweep < 0);
        gc.StrokePath(path);
    }
    DrawLabelD2D(gc, brush, flags);
}

bool Angle::AppendLabelValues(std::string& text) {
    std::string v;
    // Bit 8 of `labelMix` switches the angle line on. It is appended before the base class adds
    // its own values, so it comes above them.
    if ((labelMix & (uint64_t(1) << 8)) && FormatAngle(v)) {
        AppendUnit(v, UnitKind::Angle);
        AppendLabelLine(text, v, "ids_angle");
    }
    Mobj::AppendLabelValues(text);
    return !text.empty();
}

bool Angle::FillResultRows(MobjPropertySet& set, bool) {
    if (set.request & MobjPropertySet::kAppearance) {
        AddNameRow(set);
        AddLabelRow(set);
        set.items.push_back({kItemLabelColour, labelColor, 0, 0, GetMeasureSettings().labelColour, {}});
        AddPenRows(set,
                   GetStyleDefaults(fourPoint ? StylePrefix::Angle4P : StylePrefix::Angle).logpen.colour);
        if (fourPoint) set.items.push_back({kItemArrowheadStyle, arrow, 0, 2, 0, {}});
        set.items.push_back({kItemMarker, angleFlags & 1, 0, 1, 0, {}});
    }
    if (set.request & MobjPropertySet::kMeasuredValues) {
        AddAngleRows(set);
        if (fourPoint && count == 4) {
            DPoint cross;
            IRect image = layer ? layer->ImageRect() : IRect{};
            // The && order matters: `cross` holds a result only once Crossing has succeeded.
            bool inside = Crossing(cross) && cross.x >= image.left && cross.x <= image.right &&
                          cross.y >= image.top && cross.y <= image.bottom;
            if (inside)
                AddPointRowD(set, lingo_string_utf8("ids_intersection"), cross);
            else
                set.AddResultRow(lingo_string_utf8("ids_intersection"), lingo_string_utf8("ids_na"), 13);
        }
    }
    if (set.request & MobjPropertySet::kControlPoints) {
        for (int i = 0; i < std::clamp(count, 0, 4); ++i)
            set.AddPoint(lingo_string_utf8("ids_pointname") + " " + std::to_string(i + 1), At(i));
    }
    return true;
}

// Rows 0 to 3 are the control points that FillResultRows lists as 1 to 4. False covers both a row
// out of range and an unchanged point, and neither sends a notification.
bool Angle::SetGeometryValue(int row, const MobjEdit& edit) {
    if (row < 0 || row > 3) return false;
    IPoint& target = At(row);
    if (target == edit.point) return false;
    target = edit.point;
    NotifyChanged();
    OnEdited(false, true);
    return true;
}

bool Angle::SetStyleValue(const MobjEdit& edit) {
    if (SetLabelItems(edit)) return true;
    // Stores a value and posts the event only when it differs from the current one, and returns
    // whether it did. The pen and label colour cases ignore that result and report the edit as
    // handled either way.
    auto change = [&](auto& field, auto value) {
        if (field == value) return false;
        field = value;
        NotifyChanged();
        PostMeasureEvent(13);
        return true;
    };
    switch (edit.kind) {
        case 38:
            change(labelColor, ColorRef(edit.value));
            return true;
        case 1:
            change(logpen.widthX, int32_t(std::clamp<int64_t>(edit.value, 0, 8)));
            return true;
        case 2:
            change(logpen.colour, ColorRef(edit.value));
            return true;
        case 3:
            change(logpen.style, uint32_t(std::clamp<int64_t>(edit.value, 0, 4)));
            return true;
        case 25:
            // Clamping in 64 bits comes before the narrowing: 300 becomes 2, whereas a plain cast
            // to uint8_t would give 44.
            return change(arrow, uint8_t(std::clamp<int64_t>(edit.value, 0, 2)));
        case 35:
            // Only bit 0 changes; the other flag bits were read from the record and are written
            // back.
            return change(angleFlags, edit.value ? (angleFlags | 1u) : (angleFlags & ~1u));
    }
    return false;
}

bool Angle::PushLuaTable(lua_State* L) const {
    // Checked before the base class is called, so an incomplete angle returns false without
    // touching the Lua stack here.
    if (!IsComplete()) return false;
    Mobj::PushLuaTable(L);
    LuaSetType(L, "angle");
    IPoint all[4] = {points[0], points[1], points[2], point3};
    LuaSetPointArray(L, all, fourPoint ? 4 : 3, "pt");
    LuaPushAngle(L, *this);
    return true;
}

void RegisterAngleCreator() {
    // The creator ignores its argument and makes the default three-point object, because the form
    // is known only once Read has seen the record.
    RegisterMobjCreator(MobjFamily::Angle,
                        [](uint32_t) -> std::unique_ptr<Mobj> { return std::make_unique<Angle>(); });
}
