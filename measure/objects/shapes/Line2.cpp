// Line-pair objects: variants, defaults, records, constructions, measured values and property rows.
#include "measure/objects/shapes/Line2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "measure/objects/Geometry.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjLua.h"
#include "measure/objects/MobjPropertyItem.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/MobjStyleDefaults.h"
#include "measure/settings/MeasureTypes.h"
#include "platform/lingo/Lingo.h"

namespace {

// One table row per variant: the type code that Line2VariantForType searches for, the class code
// GetKind returns, and the name PushLuaTable sets. The constructor takes the pen, label mix and
// cumulative default from the own prefix and the auxiliary pen from aux, so the two can come from
// different style groups.
struct Line2VariantInfo {
    int32_t measureType;
    int32_t classCode;
    StylePrefix own;
    StylePrefix aux;
    const char* luaType;
};

// Rows are indexed directly by variant, so their order must follow the kLine2 variant constants; a
// new row also means changing the literal 9 and 8 used as bounds further down. Both vertical rows
// share class code 9, so that code alone can't tell them apart.
constexpr Line2VariantInfo kLine2Variants[9] = {
    {kMeasureParallel4Points, 8, StylePrefix::Parallel, StylePrefix::Parallel, "parallel2"},
    {kMeasureVertical4Points, 9, StylePrefix::Vertical, StylePrefix::Vertical, "vertical4"},
    {kMeasureVertical3Points, 9, StylePrefix::Vertical, StylePrefix::Vertical, "vertical3"},
    {kMeasureParallel8Points, 14, StylePrefix::Parallel4, StylePrefix::Parallel4, "parallel4"},
    {kMeasureProfileDegree, 20, StylePrefix::ProfileDegree, StylePrefix::Parallel, "profiledegree"},
    {kMeasureFlatnessRatio, 23, StylePrefix::FlatnessRatio, StylePrefix::Parallel, "flatnessratio"},
    {kMeasureParallelArbitrary, 25, StylePrefix::ParallelAny, StylePrefix::ParallelAny, "parallelany"},
    {kMeasureParallel3Points, 27, StylePrefix::Parallel3, StylePrefix::Parallel3, "parallel3"},
    {kMeasureVerticalArbitrary, 28, StylePrefix::VerticalAny, StylePrefix::VerticalAny, "verticalany"},
};

// Copies the raw bytes and moves the cursor past them without a bounds check; the buffer must
// already have the room GetRecordSize reports. Callers name T explicitly, which fixes the width in
// the record whatever the type of the member.
template <typename T>
void Line2Put(uint8_t*& cursor, T value) {
    std::memcpy(cursor, &value, sizeof value);
    cursor += sizeof value;
}

DPoint Line2D(IPoint p) {
    return {double(p.x), double(p.y)};
}

DPoint Line2Mid(DPoint a, DPoint b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

std::string Line2Text(const char* key) {
    return lingo_string_utf8(key);
}

// The decimals setting is held to 0 to 6 before it becomes the precision: with 2, 3.14159 gives
// "3.14". Text longer than the buffer is cut off by snprintf rather than overrunning it.
std::string Line2Number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(GetMeasureSettings().decimals, 0, 6), v);
    return text;
}

// The slope text of a direction for the row of both slopes: "NA" for a vertical line.
std::string Line2SlopeText(double dx, double dy) {
    // Tested before the division, so a zero-length line also reads as not available.
    if (dx == 0) return Line2Text("ids_na");
    // The sign is flipped so that y falling while x grows counts as a positive slope: dx 4, dy -2
    // gives 0.5. The separate zero case keeps a flat line from printing as a negative zero.
    return Line2Number(dy == 0 ? 0.0 : -dy / dx);
}

}  // namespace

// The index found is itself the variant number to hand to the constructor; -1 means the type is
// not a line pair.
int Line2VariantForType(int32_t type) {
    for (int i = 0; i < 9; ++i)
        if (kLine2Variants[i].measureType == type) return i;
    return -1;
}

// Used by the registered creator, before Read fills the object. The auxiliary values set here
// matter for version 1 records, because Read takes those fields from the record only from version
// 2 on.
Line2::Line2() : Mobj(8) {
    const MobjStyleDefaults& aux = GetStyleDefaults(StylePrefix::Parallel);
    auxOn = aux.auxiliaryPenOn ? 1 : 0;
    auxPen = aux.auxiliaryPen;
}

// Starts an object at one point, with an empty rectangle there. A variant past the last one
// becomes kLine2Parallel2 before the table is indexed.
Line2::Line2(uint32_t v, IPoint c) : Mobj(8, IRect{c.x, c.y, c.x, c.y}), variant(v) {
    if (variant > kLine2VerticalAny) variant = kLine2Parallel2;
    const Line2VariantInfo& info = kLine2Variants[variant];
    if (IsList()) {
        anyPts = {c, c};
    } else {
        // Both ends of the first line start on the same point, so the line has no length or
        // direction until one of them moves.
        count = 2;
        pt[0] = pt[1] = c;
    }
    // This variant keeps the member defaults for the auxiliary pen; FillResultRows offers no
    // auxiliary rows for it either.
    if (variant != kLine2Parallel3) {
        const MobjStyleDefaults& aux = GetStyleDefaults(info.aux);
        auxOn = aux.auxiliaryPenOn ? 1 : 0;
        auxPen = aux.auxiliaryPen;
    }
    const MobjStyleDefaults& own = GetStyleDefaults(info.own);
    logpen = own.logpen;
    labelMix = own.labelMix;
    if (variant == kLine2ParallelAny && own.cumulative) options |= kLine2Cumulative;
    classCode = uint32_t(info.classCode);
    AddDefaultLabelItems();
}

int32_t Line2::GetKind() const {
    return variant <= kLine2VerticalAny ? kLine2Variants[variant].classCode : -1;
}

int32_t Line2::GetMeasureType() const {
    return variant <= kLine2VerticalAny ? kLine2Variants[variant].measureType : -1;
}

// PushLuaTable refuses an object until this holds. The thresholds are minimums, except that
// kLine2Parallel3 needs exactly 3 points. The list variants reach the default case and need the
// two base points plus at least one measured point.
bool Line2::IsComplete() const {
    switch (variant) {
        case kLine2Parallel2:
        case kLine2ProfileDegree:
        case kLine2FlatnessRatio:
            return count >= 4;
        case kLine2Parallel4:
            return count >= 8;
        case kLine2Vertical3:
            return count >= 3;
        case kLine2Vertical4:
            return count >= 2;
        case kLine2Parallel3:
            return count == 3;
        default:
            return anyPts.size() >= 3;
    }
}

// The first argument to OnEdited is true only if neither the move flag nor the nudge flag is set;
// either one alone makes it false.
void Line2::AfterChange(uint32_t flags) {
    NotifyChanged();
    OnEdited((flags & (kMouseMadeUpMove | kMouseNudge)) == 0, true);
}

// A kind of -1 tells the caller that no shape is described. List variants stay at -1 although
// their points are handed over, and a partly placed object or a kLine2Parallel3 keeps -1 as well.
void Line2::GetGeometry(ObjectGeometry& geometry) const {
    Mobj::GetGeometry(geometry);
    geometry.kind = -1;
    if (IsList()) {
        geometry.points = anyPts;
        return;
    }
    bool fourPoints =
        (variant == kLine2Parallel2 || variant == kLine2Vertical4 || variant == kLine2Vertical3 ||
         variant == kLine2ProfileDegree || variant == kLine2FlatnessRatio) &&
        count == 4;
    if (fourPoints) {
        geometry.kind = GetKind();
        geometry.points = {pt[0], pt[1], pt[2], pt[3]};
    } else if (variant == kLine2Parallel4 && count == 8) {
        // The same class code that the variant table holds for kLine2Parallel4; keep the two
        // equal.
        geometry.kind = 14;
        geometry.points = {pt[0], pt[1], pt[2], pt[3], pt2[0], pt2[1], pt2[2], pt2[3]};
    }
}

// The shift is subtracted: with dx 30, a point at x 100 moves to 70. Slots beyond count move too,
// which is harmless as they are not read as placed points. secondOffset stays put because it is a
// displacement from the line's midpoint, not a position.
void Line2::Translate(int dx, int dy) {
    Mobj::Translate(dx, dy);
    for (IPoint* p : {&pt[0], &pt[1], &pt[2], &pt[3], &pt2[0], &pt2[1], &pt2[2], &pt2[3]})
        p->x -= dx, p->y -= dy;
    for (IPoint& p : anyPts)
        p.x -= dx, p.y -= dy;
}

bool Line2::IsUprightBox() const {
    return false;
}

// Points are passed by reference, so the visitor can change them in place. It also sees the slots
// beyond count, and must not take a visit as proof that a point has been placed.
void Line2::VisitPoints(const std::function<void(IPoint&)>& visit) {
    Mobj::VisitPoints(visit);
    for (IPoint* p : {&pt[0], &pt[1], &pt[2], &pt[3], &pt2[0], &pt2[1], &pt2[2], &pt2[3]})
        visit(*p);
    for (IPoint& p : anyPts)
        visit(p);
}

// The fixed 104 bytes are 8 for variant and count, 64 for eight points, 20 for the auxiliary
// fields, 8 for secondOffset and 4 for options. A list adds a 4-byte length and 8 bytes per point,
// so 5 points take 148. Any field added to Write must be counted here.
uint32_t Line2::GetRecordSize() const {
    return Mobj::GetRecordSize() + (IsList() ? 108 + 8 * uint32_t(anyPts.size()) : 104);
}

// The field order is the file format and has to match Read step by step. The eight fixed point
// slots are written even for list variants, whose real points follow later behind their own
// length.
bool Line2::Write(uint8_t*& cursor, int originX, int originY) const {
    Mobj::Write(cursor, originX, originY);
    Line2Put<uint32_t>(cursor, variant);
    Line2Put<int32_t>(cursor, count);
    WriteRelativePoints(cursor, pt, originX, originY, false);
    WriteRelativePoints(cursor, pt2, originX, originY, false);
    Line2Put<uint32_t>(cursor, auxOn);
    Line2Put<uint32_t>(cursor, auxPen.style);
    Line2Put<int32_t>(cursor, auxPen.widthX);
    Line2Put<int32_t>(cursor, auxPen.widthY);
    Line2Put<uint32_t>(cursor, auxPen.colour);
    Line2Put<int32_t>(cursor, secondOffset.x);
    Line2Put<int32_t>(cursor, secondOffset.y);
    if (IsList()) {
        Line2Put<uint32_t>(cursor, uint32_t(anyPts.size()));
        WriteRelativePoints(cursor, anyPts, originX, originY, false);
    }
    // Comes after the variable-length list, so its position depends on the number of points.
    Line2Put<uint32_t>(cursor, options);
    return true;
}

bool Line2::Read(const uint8_t*& cursor, uint32_t recordSize, int version) {
    // The end is placed 8 bytes short of recordSize from the cursor, so the caller must pass a
    // cursor that already stands 8 bytes into what recordSize counts.
    const uint8_t* end = cursor + (recordSize - 8);
    if (!Mobj::Read(cursor, recordSize, version)) return false;
    // Reads one field if it fits. The pointer comparison comes first because a cursor already past
    // the end would give a negative difference, which turns into a huge size_t. Failure makes Read
    // return false with the fields read so far already overwritten.
    auto get = [&](auto& value) {
        if (cursor > end || size_t(end - cursor) < sizeof value) return false;
        std::memcpy(&value, cursor, sizeof value);
        cursor += sizeof value;
        return true;
    };
    auto point = [&](IPoint& p) { return get(p.x) && get(p.y); };
    // Checked at once because IsList, the count limit and the table lookup below depend on a valid
    // variant.
    if (!get(variant) || variant > kLine2VerticalAny) return false;
    if (!get(count)) return false;
    for (IPoint& p : pt)
        if (!point(p)) return false;
    // A count beyond the points an object can hold would index past them.
    count = std::clamp(count, 0, variant == kLine2Parallel4 ? 8 : 4);
    // Emptied up front so that an older record, which lacks these fields, leaves no points from
    // earlier use of the object.
    pt2 = {};
    anyPts.clear();
    if (version >= 2) {
        for (IPoint& p : pt2)
            if (!point(p)) return false;
        if (!get(auxOn) || !get(auxPen.style) || !get(auxPen.widthX) || !get(auxPen.widthY) ||
            !get(auxPen.colour))
            return false;
        // Brings the stored values into the ranges SetStyleValue enforces: a 0 or 1 switch, style
        // up to 4 and width 0 to 8.
        auxOn = auxOn ? 1 : 0;
        auxPen.style = std::min<uint32_t>(auxPen.style, 4);
        auxPen.widthX = std::clamp(auxPen.widthX, 0, 8);
    }
    if (version >= 4) {
        if (!point(secondOffset)) return false;
        if (IsList()) {
            uint32_t n = 0;
            if (!get(n)) return false;
            // The list must fit in what is left of the record.
            if (n > size_t(end - cursor) / 8) return false;
            // Allocation waits until the length has passed the check above. Dividing the remaining
            // bytes by 8, rather than multiplying n, avoids overflow: 40 bytes left allow at most
            // 5 points.
            anyPts.resize(n);
            for (IPoint& p : anyPts)
                if (!point(p)) return false;
        }
    }
    if (version >= 18 && !get(options)) return false;
    // List variants keep their points in anyPts alone; a zero count makes the methods that work on
    // the fixed slots, such as GetParallelCopy, return false for them.
    if (IsList()) count = 0;
    classCode = uint32_t(kLine2Variants[variant].classCode);
    return true;
}

// Finds the ends of the distance marker: s on the first line, e at the foot of its perpendicular
// on the second. Returns 0 if there is no marker, 1 for the default place at the first line's
// midpoint, and 2 if secondOffset has moved it. For kLine2Parallel4 the two lines are the centre
// lines of its pairs.
int Line2::GetDistanceMarker(DPoint& s, DPoint& e) const {
    DPoint b0, b1, t0, t1;
    if (variant == kLine2Parallel2 && count >= 4) {
        b0 = Line2D(pt[0]), b1 = Line2D(pt[1]), t0 = Line2D(pt[2]), t1 = Line2D(pt[3]);
    } else if (variant == kLine2Parallel4 && count >= 8) {
        if (!GetCentreLine(0, b0, b1) || !GetCentreLine(1, t0, t1)) return 0;
    } else {
        return 0;
    }
    s = Line2Mid(b0, b1);
    int result = 1;
    if (secondOffset.x != 0 || secondOffset.y != 0) {
        result = 2;
        double dx = b1.x - b0.x, dy = b1.y - b0.y;
        // Slides s along the first line, taking the offset on the longer axis and working out the
        // other coordinate. For a line from (0,0) to (10,5) with an x offset of 4, the midpoint
        // (5,2.5) becomes (9,4.5). Using the longer axis avoids dividing by a tiny difference, and
        // upright and level lines need no division.
        if (std::fabs(dx) < kFltEpsilon) {
            s.y += secondOffset.y;
        } else if (std::fabs(dy) < kFltEpsilon) {
            s.x += secondOffset.x;
        } else if (std::fabs(dx) > std::fabs(dy)) {
            s.x += secondOffset.x;
            s.y = b0.y + (s.x - b0.x) * dy / dx;
        } else {
            s.y += secondOffset.y;
            s.x = b0.x + (s.y - b0.y) * dx / dy;
        }
    }
    e = PerpendicularFoot(t0, t1, s);
    return result;
}

// Reduces four points, two lines of two, to the line midway between them; which 0 takes points 0
// to 3, any other value points 4 to 7. The ends must be paired properly: for (0,0)-(10,0) and
// (0,4)-(10,4), joining like ends gives (0,2)-(10,2), while crossing them would collapse both
// results to (5,2). The sign of SideProduct picks the pairing.
bool Line2::GetCentreLine(int which, DPoint& a, DPoint& b) const {
    if (variant != kLine2Parallel4) return false;
    int i = which == 0 ? 0 : 4;
    if (count < i + 4) return false;
    DPoint p0 = Line2D(Pt(i)), p1 = Line2D(Pt(i + 1)), p2 = Line2D(Pt(i + 2)), p3 = Line2D(Pt(i + 3));
    if (SideProduct(p0, p2, p1, p3) >= 0) {
        a = Line2Mid(p0, p2), b = Line2Mid(p1, p3);
    } else {
        a = Line2Mid(p0, p3), b = Line2Mid(p1, p2);
    }
    return true;
}

// Points 0 and 1 are the base line, so markers start at i = 2. Returns the measured point, its
// foot, and the base actually used, which GetSegmentLength then measures against.
bool Line2::GetListMarker(int i, DPoint& s, DPoint& e, DPoint& base0, DPoint& base1) const {
    if (!IsList() || i < 2 || size_t(i) >= anyPts.size()) return false;
    base0 = Line2D(anyPts[0]), base1 = Line2D(anyPts[1]);
    // Without the cumulative option, the base is moved so that its midpoint lies on the previous
    // point, and the marker spans the gap between neighbours. With base (0,0)-(10,0) and points
    // (5,4) and (5,9), marker 3 uses (0,4)-(10,4) and measures 5 instead of 9. Marker 2 has no
    // earlier measured point and keeps the original base.
    if (variant == kLine2ParallelAny && !(options & kLine2Cumulative) && i > 2) {
        DPoint q = Line2D(anyPts[size_t(i - 1)]), m = Line2Mid(base0, base1);
        base0 = {base0.x + q.x - m.x, base0.y + q.y - m.y};
        base1 = {base1.x + q.x - m.x, base1.y + q.y - m.y};
    }
    s = Line2D(anyPts[size_t(i)]);
    e = PerpendicularFoot(base0, base1, s);
    return true;
}

// Moves the first line, with its length and end order unchanged, so that its midpoint lies on the
// third point. A line (0,0)-(10,4) with third point (20,20) gives (15,18)-(25,22).
bool Line2::GetParallelCopy(DPoint& a, DPoint& b) const {
    if (count < 3) return false;
    DPoint m = Line2Mid(Line2D(pt[0]), Line2D(pt[1]));
    a = {pt[0].x + pt[2].x - m.x, pt[0].y + pt[2].y - m.y};
    b = {pt[1].x + pt[2].x - m.x, pt[1].y + pt[2].y - m.y};
    return true;
}

// Also centres a copy of the first line on the third point, but the ends need not keep their
// order: for a sloping line, a is the end with the larger x.
bool Line2::GetCentredCopy(DPoint& a, DPoint& b) const {
    if (count < 3) return false;
    double x0 = pt[0].x, y0 = pt[0].y, x1 = pt[1].x, y1 = pt[1].y;
    DPoint p2 = Line2D(pt[2]);
    if (pt[0].x == pt[1].x) {
        // Widened to 64 bits so the subtraction can't overflow. The division is a whole-number
        // one, so a length of 7 gives a half of 3 and a copy 6 long.
        double half = double((int64_t(pt[1].y) - pt[0].y) / 2);
        a = {p2.x, p2.y + half}, b = {p2.x, p2.y - half};
        return true;
    }
    if (pt[0].y == pt[1].y) {
        double half = double((int64_t(pt[1].x) - pt[0].x) / 2);
        a = {p2.x + half, p2.y}, b = {p2.x - half, p2.y};
        return true;
    }
    // Intersects the parallel through the third point with a circle around it whose radius is half
    // the line's length. For (0,0)-(6,8) and third point (10,10) the radius is 5, giving (13,14)
    // and (7,6). Upright lines had to be handled above because g would divide by zero.
    double g = (y1 - y0) / (x1 - x0), q = p2.y - g * p2.x;
    double len2 = (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
    double qa = g * g + 1, qb = 2 * g * (q - p2.y) - 2 * p2.x,
           qc = p2.x * p2.x + (q - p2.y) * (q - p2.y) - len2 / 4;
    double disc = qb * qb - 4 * qa * qc;
    // Written as a negated test so that a NaN is rejected too.
    if (!(disc > 0)) return false;
    double xa = (-qb + std::sqrt(disc)) / (2 * qa), xb = (-qb - std::sqrt(disc)) / (2 * qa);
    a = {xa, g * xa + q}, b = {xb, g * xb + q};
    return true;
}

// Computes where the perpendicular from the third point meets the first line. The fourth point
// must be placed, but its position does not enter the result.
bool Line2::GetCrossing(DPoint& out) const {
    if (variant != kLine2Vertical4 || count != 4) return false;
    DPoint a = Line2D(pt[0]), b = Line2D(pt[1]), c = Line2D(pt[2]);
    if (a.x == b.x) {
        out = {a.x, c.y};
    } else if (a.y == b.y) {
        out = {c.x, a.y};
    } else {
        // The perpendicular has slope -1/k and is written as y = m - x/k, then set equal to the
        // first line. For (0,0)-(10,10) and third point (10,0), k is 1 and m is 10, giving (5,5).
        // The branches above keep k from being infinite or zero.
        double k = (a.y - b.y) / (a.x - b.x), m = c.x / k + c.y;
        double x = (m - (a.y - k * a.x)) / (1 / k + k);
        out = {x, m - x / k};
    }
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// Stores the foot of the perpendicular from the third point in pt[3], with the same equations as
// GetCrossing. pt[3] is therefore derived: it must be recomputed after any of the first three
// points changes, or GetLength and the end points report the old foot.
void Line2::UpdateFoot() {
    if (variant != kLine2Vertical3 || count != 4) return;
    DPoint a = Line2D(pt[0]), b = Line2D(pt[1]), c = Line2D(pt[2]);
    if (a.x == b.x) {
        pt[3] = {pt[0].x, pt[2].y};
    } else if (a.y == b.y) {
        pt[3] = {pt[2].x, pt[0].y};
    } else {
        double k = (a.y - b.y) / (a.x - b.x), m = c.x / k + c.y;
        double x = (m - (a.y - k * a.x)) / (1 / k + k);
        // Drops the fraction toward zero, so -2.7 becomes -2. The limits are applied before the
        // cast because converting a double outside the int32_t range is undefined.
        auto whole = [](double v) { return int32_t(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)); };
        pt[3] = {whole(x), whole(m - x / k)};
    }
}

// Divides by the calibration scale and returns the number of points put in out, which is emptied
// first. kLine2Parallel4 gives the four ends of its two centre lines, not its eight placed points;
// variants not handled here give 0.
int Line2::GetCalibratedPoints(std::vector<DPoint>& out) const {
    double s = GetCalibrationScale();
    out.clear();
    if (variant == kLine2Parallel2 || variant == kLine2Vertical4 || variant == kLine2Vertical3) {
        for (int i = 0; i < std::clamp(count, 0, 4); ++i)
            out.push_back({pt[size_t(i)].x / s, pt[size_t(i)].y / s});
        return int(out.size());
    }
    DPoint a, b, c, d;
    if (variant == kLine2Parallel4 && count == 8 && GetCentreLine(0, a, b) && GetCentreLine(1, c, d)) {
        for (DPoint p : {a, b, c, d})
            out.push_back({p.x / s, p.y / s});
        return 4;
    }
    return 0;
}

bool Line2::GetLength(double& v) const {
    double s = GetCalibrationScale();
    switch (variant) {
        case kLine2Parallel2:
        case kLine2Vertical4:
        case kLine2ProfileDegree:
        case kLine2FlatnessRatio:
            if (count < 2) return false;
            v = PointDistance(pt[0], pt[1]) / s;
            return true;
        case kLine2Vertical3:
            // This variant's length runs from the third point to the foot. With three points and
            // pt[3] still equal to pt[2], there is no foot to measure to yet.
            if (count < 3 || (count == 3 && pt[3] == pt[2])) return false;
            v = PointDistance(pt[2], pt[3]) / s;
            return true;
        case kLine2VerticalAny:
            if (anyPts.size() < 2) return false;
            v = PointDistance(anyPts[0], anyPts[1]) / s;
            return true;
    }
    return false;
}

bool Line2::GetSecondLength(double& v) const {
    if (variant != kLine2Parallel2 && variant != kLine2Vertical4 && variant != kLine2ProfileDegree &&
        variant != kLine2FlatnessRatio)
        return false;
    if (count != 4) return false;
    v = PointDistance(pt[2], pt[3]) / GetCalibrationScale();
    return true;
}

// Uses the first line, or the base line of a list. The profile degree and flatness ratio variants
// have no angle, and FillResultRows leaves out their angle and slope rows to match.
bool Line2::GetAngle(double& v) const {
    if (variant == kLine2ProfileDegree || variant == kLine2FlatnessRatio) return false;
    if (IsList()) {
        if (anyPts.size() < 2) return false;
        v = LineInclination(anyPts[0], anyPts[1]);
        return true;
    }
    if (count < 2) return false;
    v = LineInclination(pt[0], pt[1]);
    return true;
}

bool Line2::GetSecondAngle(double& v) const {
    if ((variant != kLine2Vertical4 && variant != kLine2Vertical3) || count != 4) return false;
    v = LineInclination(pt[2], pt[3]);
    return true;
}

// The end points belong to the perpendicular of kLine2Vertical3: the first is the third placed
// point, the second the computed foot. Both need the foot to be in place, hence the count of 4.
bool Line2::GetEndPoint1(DPoint& p) const {
    if (variant != kLine2Vertical3 || count != 4) return false;
    double s = GetCalibrationScale();
    p = {pt[2].x / s, pt[2].y / s};
    return true;
}

bool Line2::GetEndPoint2(DPoint& p) const {
    if (variant != kLine2Vertical3 || count != 4) return false;
    double s = GetCalibrationScale();
    p = {pt[3].x / s, pt[3].y / s};
    return true;
}

bool Line2::GetDistance(double& v) const {
    double s = GetCalibrationScale();
    switch (variant) {
        case kLine2Parallel2:
            // A line whose ends coincide has no direction, so no parallel distance exists.
            if (count < 4 || pt[1] == pt[0] || pt[3] == pt[2]) return false;
            v = ParallelLineDistance(Line2D(pt[0]), Line2D(pt[1]), Line2D(pt[2]), Line2D(pt[3])) / s;
            return true;
        case kLine2Parallel4: {
            DPoint a, b, c, d;
            if (count < 8 || !GetCentreLine(0, a, b) || !GetCentreLine(1, c, d) || a == b || c == d)
                return false;
            // Centre line ends are midpoints of whole points and can fall on halves. Doubling
            // makes the coordinates whole again, and the result is halved to undo it.
            auto twice = [](DPoint p) { return DPoint{2 * p.x, 2 * p.y}; };
            v = ParallelLineDistance(twice(a), twice(b), twice(c), twice(d)) / 2 / s;
            return true;
        }
        case kLine2ParallelAny:
            // Measures the last point against the original base line, with or without the
            // cumulative option. If the points turn back, this differs from the sum of the segment
            // lengths.
            if (anyPts.size() < 3) return false;
            v = PointLineDistance(Line2D(anyPts.back()), Line2D(anyPts[0]), Line2D(anyPts[1])) / s;
            return true;
        case kLine2Parallel3:
            if (count != 3) return false;
            v = PointLineDistance(Line2D(pt[2]), Line2D(pt[0]), Line2D(pt[1])) / s;
            return true;
        case kLine2VerticalAny: {
            if (anyPts.size() < 4) return false;
            double sum = 0, one = 0;
            // GetSegmentLength has already applied the calibration scale, so the sum must not be
            // divided again. At least four points are needed, which means two segments or more.
            for (uint32_t i = 0; i < GetSegmentLengthCount(); ++i)
                if (GetSegmentLength(int(i), one)) sum += one;
            v = sum;
            return true;
        }
    }
    return false;
}

uint32_t Line2::GetSegmentLengthCount() const {
    return IsList() && anyPts.size() >= 3 ? uint32_t(anyPts.size() - 2) : 0;
}

// Segment i belongs to marker i + 2, because the first two points form the base line. Five points
// thus give segments 0 to 2.
bool Line2::GetSegmentLength(int i, double& v) const {
    DPoint s, e, b0, b1;
    if (i < 0 || uint32_t(i) >= GetSegmentLengthCount() || !GetListMarker(i + 2, s, e, b0, b1)) return false;
    v = PointLineDistance(s, b0, b1) / GetCalibrationScale();
    return true;
}

// For a list, a mean needs at least two segments. The other variants average their two line
// lengths, and fail if either is unavailable.
bool Line2::GetMeanSegmentLength(double& v) const {
    if (IsList()) {
        if (GetSegmentLengthCount() < 2) return false;
        return Mobj::GetMeanSegmentLength(v);
    }
    double a = 0, b = 0;
    if (!GetLength(a) || !GetSecondLength(b)) return false;
    v = (a + b) / 2;
    return true;
}

// Bits of labelMix choose the lines, and a value that can't be formed is left out instead of shown
// as missing. The lines added here come before those of the base class. The result tells whether
// text holds anything at the end, including what the caller passed in.
bool Line2::AppendLabelValues(std::string& text) {
    auto on = [&](int bit) { return (labelMix & (uint64_t(1) << bit)) != 0; };
    std::string v;
    if (variant == kLine2FlatnessRatio && on(18) && FormatFlatnessRatio(v))
        AppendLabelLine(text, v, "ids_fratio");
    if (variant == kLine2ProfileDegree && on(16) && FormatProfileDegree(v)) {
        AppendUnit(v, UnitKind::Percent);
        AppendLabelLine(text, v, "ids_pdegree");
    }
    if (IsList()) {
        double value = 0;
        if (on(2) && FormatLength(v)) {
            AppendUnit(v, UnitKind::Length);
            AppendLabelLine(text, v, "ids_sheet5");
        }
        if (on(21) && GetDistance(value)) {
            v = Line2Number(value);
            AppendUnit(v, UnitKind::Length);
            AppendLabelLine(text, v, "ids_ttldistance");
        }
        if (on(22) && GetMeanSegmentLength(value)) {
            v = Line2Number(value);
            AppendUnit(v, UnitKind::Length);
            AppendLabelLine(text, v, "ids_avgdistance");
        }
    }
    Mobj::AppendLabelValues(text);
    return !text.empty();
}

// The request bits are independent, so one call may fill several groups. A distance, flatness or
// profile value that can't be computed still gets its row, showing the not-available text.
bool Line2::FillResultRows(MobjPropertySet& set, bool) {
    const std::string na = Line2Text("ids_na");
    if (set.request & MobjPropertySet::kAppearance) {
        AddNameRow(set);
        AddLabelRow(set);
        set.items.push_back({kItemLabelColour, labelColor, 0, 0, GetMeasureSettings().labelColour, {}});
        // The index is limited to the last row so that an invalid variant can't read past the
        // table.
        StylePrefix colours = kLine2Variants[std::min<uint32_t>(variant, 8)].aux;
        if (variant == kLine2VerticalAny) colours = StylePrefix::ParallelAny;
        if (variant == kLine2Parallel3) {
            AddPenRows(set, GetStyleDefaults(StylePrefix::Parallel3).logpen.colour);
        } else if (variant == kLine2ProfileDegree || variant == kLine2FlatnessRatio) {
            AddPenRows(set, GetStyleDefaults(StylePrefix::Parallel4).logpen.colour);
        } else {
            const MobjStyleDefaults& d = GetStyleDefaults(colours);
            AddPenRows(set, d.logpen.colour);
            // The limits 8 and 4 in these rows repeat the clamps in SetStyleValue and Read; change
            // them together.
            set.items.push_back({kItemAuxLines, auxOn ? 1 : 0, 0, 1, 0, {}});
            set.items.push_back({kItemAuxPenWidth, auxPen.widthX, 0, 8, 0, {}});
            set.items.push_back({kItemAuxPenColour, auxPen.colour, 0, 0, d.auxiliaryPen.colour, {}});
            set.items.push_back({kItemAuxPenStyle, auxPen.style, 0, 4, 0, {}});
            if (variant == kLine2ParallelAny)
                set.items.push_back({kItemCumulative, (options & kLine2Cumulative) ? 1 : 0, 0, 1, 0, {}});
        }
    }
    if (set.request & MobjPropertySet::kMeasuredValues) {
        std::string text;
        auto distanceRow = [&](const char* key) {
            set.AddResultRow(Line2Text(key), FormatDistance(text) ? text : na, 10);
        };
        switch (variant) {
            case kLine2Vertical4: {
                AddLengthRow(set, Line2Text("ids_sheet5"));
                DPoint cross;
                if (GetCrossing(cross)) {
                    double s = GetCalibrationScale();
                    AddPointRowD(set, Line2Text("ids_foot"), {cross.x / s, cross.y / s});
                }
                break;
            }
            case kLine2Parallel3:
                distanceRow("ids_sheet9");
                break;
            case kLine2VerticalAny:
                AddLengthRow(set, Line2Text("ids_sheet5"));
                distanceRow("ids_ttldistance");
                break;
            case kLine2ParallelAny:
                distanceRow("ids_ttldistance");
                break;
            // Has no single length, so it must not reach the default case; its distance row is
            // added after the switch.
            case kLine2Parallel4:
                break;
            default:
                AddLengthRow(set, Line2Text("ids_sheet5"));
        }
        if (variant == kLine2FlatnessRatio)
            set.AddResultRow(Line2Text("ids_fratio"), FormatFlatnessRatio(text) ? text : na, 27);
        if (variant == kLine2ProfileDegree)
            set.AddResultRow(Line2Text("ids_pdegree"), FormatProfileDegree(text) ? text : na, 25);
        if (variant == kLine2Parallel2 || variant == kLine2Parallel4) distanceRow("ids_sheet9");
        if (IsList()) {
            AddMeanSegmentLengthRow(set, Line2Text("ids_avgdistance"));
            AddSegmentLengthStdDevRow(set);
            set.AddResultRow(Line2Text("ids_segdistance"), {}, 15);
        }
        if (variant != kLine2ProfileDegree && variant != kLine2FlatnessRatio) {
            AddAngleRows(set);
            // A list with fewer than two points yields zero points here, and enough then
            // suppresses the slope row.
            IPoint a = IsList() ? (anyPts.size() >= 2 ? anyPts[0] : IPoint{}) : pt[0];
            IPoint b = IsList() ? (anyPts.size() >= 2 ? anyPts[1] : IPoint{}) : pt[1];
            bool enough = IsList() ? anyPts.size() >= 2 : count >= 2;
            double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
            // With both lines in place, the two slopes share one row, separated by a comma;
            // otherwise the first line's slope gets an ordinary row.
            if ((variant == kLine2Vertical4 || variant == kLine2Vertical3) && count == 4) {
                std::string first = dx == 0 ? "NA, " : Line2SlopeText(dx, dy) + ", ";
                set.AddResultRow(Line2Text("ids_slope"),
                                 first + Line2SlopeText(double(pt[2].x) - pt[3].x, double(pt[2].y) - pt[3].y),
                                 3);
            } else if (enough) {
                AddSlopeRow(set, dx, dy);
            }
        }
    }
    if (set.request & MobjPropertySet::kControlPoints) {
        // Points are captioned in pairs, the name alternating between the two ends and the number
        // naming the line: k 0 and 1 get number 1, and k 5 gets the second name with number 3.
        auto lineCaption = [&](int k) {
            char text[160];
            std::snprintf(text, sizeof text, "%s.%d", Line2Text(k % 2 ? "ids_sheet8" : "ids_sheet7").c_str(),
                          k / 2 + 1);
            return std::string(text);
        };
        if (IsList()) {
            for (size_t i = 0; i < anyPts.size(); ++i)
                set.AddPoint(Line2Text("ids_pointname") + " " + std::to_string(i + 1), anyPts[i]);
        } else {
            // kLine2Parallel4 lists whole lines, so a count of 5 shows 4 points. The other
            // variants show each placed point.
            int n = variant == kLine2Parallel4 ? std::clamp(count, 0, 8) / 2 * 2 : std::clamp(count, 0, 4);
            for (int k = 0; k < n; ++k)
                set.AddPoint(k == 3 && variant == kLine2Vertical3 ? Line2Text("ids_foot") : lineCaption(k),
                             Pt(k));
        }
    }
    return true;
}

// Returns true if the edit was understood, even when the value was already set, and false if it
// does not apply to this object. The shared label and pen handlers get the edit first.
bool Line2::SetStyleValue(const MobjEdit& edit) {
    if (edit.kind == kItemLabelPosition && variant != kLine2Parallel2 && variant != kLine2Parallel4 &&
        !IsList())
        return false;
    if (SetLabelItems(edit) || SetLabelPosition(edit) || SetPenValue(edit)) return true;
    // An unchanged value returns early, so no notification or event goes out for it.
    auto change = [&](auto& field, auto value, int event) {
        if (field == value) return true;
        field = value;
        NotifyChanged();
        PostMeasureEvent(event);
        return true;
    };
    switch (edit.kind) {
        case 38:
            return change(labelColor, ColorRef(edit.value), 13);
        case 12:
            return change(auxOn, edit.value ? 1u : 0u, 13);
        case 13:
            // The clamp works on the 64-bit value before it is narrowed; narrowing first could
            // turn a huge value into one that seems in range.
            return change(auxPen.widthX, int32_t(std::clamp<int64_t>(edit.value, 0, 8)), 13);
        case 14:
            return change(auxPen.colour, ColorRef(edit.value), 13);
        case 15:
            return change(auxPen.style, uint32_t(std::clamp<int64_t>(edit.value, 0, 4)), 13);
        case 34:
            if (variant != kLine2ParallelAny) return false;
            // The toggle below is right only because equal states return here first.
            if (bool(options & kLine2Cumulative) == (edit.value != 0)) return true;
            options ^= kLine2Cumulative;
            NotifyChanged();
            PostMeasureEvent(13);
            // This option changes the base lines GetListMarker uses, and so the segment lengths as
            // well as the drawing; this second event is posted for no other edit here.
            PostMeasureEvent(20);
            return true;
    }
    return false;
}

bool Line2::PushLuaTable(lua_State* L) const {
    // Returns before anything is pushed, so the Lua stack is untouched for an incomplete object.
    if (!IsComplete()) return false;
    Mobj::PushLuaTable(L);
    LuaSetType(L, kLine2Variants[std::min<uint32_t>(variant, 8)].luaType);
    if (IsList()) {
        LuaSetPointArray(L, anyPts.data(), anyPts.size(), "pt");
    } else {
        // Joins the two point arrays into one run, since LuaSetPointArray takes a single pointer
        // and a length.
        IPoint all[8] = {pt[0], pt[1], pt[2], pt[3], pt2[0], pt2[1], pt2[2], pt2[3]};
        LuaSetPointArray(L, all, size_t(std::clamp(count, 0, 8)), "pt");
    }
    LuaPushLength(L, *this);
    LuaPushDistance(L, *this);
    LuaPushAngle(L, *this);
    return true;
}

// The creator ignores its argument and makes a default object; Read then sets the variant and
// class code from the record.
void RegisterLine2Creator() {
    RegisterMobjCreator(MobjFamily::Line2,
                        [](uint32_t) -> std::unique_ptr<Mobj> { return std::make_unique<Line2>(); });
}
