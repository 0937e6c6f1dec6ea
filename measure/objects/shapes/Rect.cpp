// Rect.cpp - the two-point shapes and three-point lines: handles, hit tests, moves, records.
#include "measure/objects/shapes/Rect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "measure/objects/DisplayScale.h"
#include "measure/objects/Geometry.h"
#include "measure/objects/IntensityScan.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/MobjStyleDefaults.h"
#include "measure/objects/ObjectCoordinates.h"

namespace {

template <typename T>
void PutField(uint8_t*& cursor, T value) {
    std::memcpy(cursor, &value, sizeof value);
    cursor += sizeof value;
}

// Reads within the record's stated end only.
struct TailReader {
    const uint8_t*& cursor;
    const uint8_t* end;
    template <typename T>
    bool Get(T& value) {
        if (size_t(end - cursor) < sizeof value) return false;
        std::memcpy(&value, cursor, sizeof value);
        cursor += sizeof value;
        return true;
    }
    bool Skip(size_t n) {
        if (size_t(end - cursor) < n) return false;
        cursor += n;
        return true;
    }
};

double PickTolerance(std::pair<int, int> zoom) {
    return GetDisplayScale().pickSize * zoom.second / zoom.first;
}

}  // namespace

Rect::Rect() : Mobj(3) {}

Rect::Rect(uint32_t v, IPoint start) : Mobj(3, IRect{start.x, start.y, start.x, start.y}), variant(v) {
    TakeDefaults();
    AddDefaultLabelItems();
}

StylePrefix Rect::StyleFamily() const {
    switch (variant) {
        case kRectRectangle:
        case kRectUnused:
            return StylePrefix::Rectangle;
        case kRectEllipse:
            return StylePrefix::Ellipse;
        case kRectArrow:
            return StylePrefix::Arrow;
    }
    return IsThreePoint() ? StylePrefix::Line3P : StylePrefix::Line;
}

void Rect::TakeDefaults() {
    if (variant == kRectRectangle || variant == kRectEllipse) {
        const MobjStyleDefaults& d =
            GetStyleDefaults(variant == kRectRectangle ? StylePrefix::Rectangle : StylePrefix::Ellipse);
        labelMix = d.labelMix;
        logpen = d.logpen;
        bBrush = d.bBrush ? 1 : 0;
        logbrush = d.logbrush;
        if (d.bCross) extraFlags = kRectCentreCross;
    } else if (IsLine()) {
        const MobjStyleDefaults& d = GetStyleDefaults(StylePrefix::Line);
        labelMix = d.labelMix;
        labelpos = d.labelpos;
        logpen = d.logpen;
        startArrow = d.arrow1;
        endArrow = d.arrow2;
        extraFlags = (d.midpoint ? kRectMidpointMarker : 0) | (d.auxiliary ? kRectAuxiliaryLines : 0);
    } else if (variant == kRectArrow) {
        // The arrow shows name, coordinates and length; its head is an index drawn as style + 1.
        const MobjStyleDefaults& d = GetStyleDefaults(StylePrefix::Arrow);
        labelMix = 11;
        logpen = LogPen{};
        logpen.widthX = d.logpen.widthX;
        logpen.colour = d.logpen.colour;
        endArrow = d.arrow1;
    } else if (IsThreePoint()) {
        const MobjStyleDefaults& d = GetStyleDefaults(StylePrefix::Line3P);
        labelMix = d.labelMix;
        logpen = d.logpen;
        startArrow = endArrow = d.arrow1;
        pointCount = 2;
    }
}

int32_t Rect::GetKind() const {
    switch (variant) {
        case kRectRectangle:
            return 3;
        case kRectEllipse:
            return 5;
        case kRectArrow:
            return 18;
        case kRectUnused:
            return -1;
    }
    return 2;
}

void Rect::ResetContent() {}

int32_t Rect::GetMeasureType() const {
    static constexpr int32_t kTypes[] = {6, 5, 7, 5, 19, 20, 26, 27, 28, 29};
    return variant < 10 ? kTypes[variant] : 5;
}

void Rect::GetGeometry(ObjectGeometry& geometry) const {
    Mobj::GetGeometry(geometry);
    if (variant == kRectUnused) return;
    geometry.kind = GetKind();
    geometry.points = {P1(), P2()};
}

int32_t Rect::GetHandleCount() const {
    if (variant == kRectRectangle || variant == kRectEllipse || variant == kRectUnused) return 8;
    if (IsThreePoint()) return pointCount;
    return 2;
}

std::optional<DPoint> Rect::GetHandlePosition(int index) const {
    if (IsThreePoint() && index == 3) return DPoint{double(thirdPoint.x), double(thirdPoint.y)};
    if (variant >= kRectLine && index == 2) return Mobj::GetHandlePosition(5);
    return Mobj::GetHandlePosition(index);
}

std::pair<DPoint, DPoint> Rect::DimensionPoints() const {
    IPoint a = P1(), b = P2();
    DPoint t{double(thirdPoint.x), double(thirdPoint.y)};
    if (a.x == b.x) return {{t.x, double(a.y)}, {t.x, double(b.y)}};
    if (a.y == b.y) return {{double(a.x), t.y}, {double(b.x), t.y}};
    double m = double(a.y - b.y) / double(a.x - b.x), q = -1 / m;
    double f = t.y - t.x * m;
    auto foot = [&](IPoint p) {
        double g = p.y - p.x * q;
        double x = (g - f) / (m - q);
        return DPoint{x, m * x + f};
    };
    return {foot(a), foot(b)};
}

bool Rect::HitTest(IPoint p) const {
    auto zoom = Zoom();
    double tol = PickTolerance(zoom);
    IRect box = bounds.Normalised();
    int halfPen = logpen.widthX / 2;
    if (variant == kRectRectangle || variant == kRectUnused) {
        if (bBrush) {
            return p.x >= box.left - halfPen && p.x <= box.right + halfPen && p.y >= box.top - halfPen &&
                   p.y <= box.bottom + halfPen;
        }
        double t = std::max(logpen.widthX / 2.0, tol);
        bool inGrown =
            p.x >= box.left - t && p.x <= box.right + t && p.y >= box.top - t && p.y <= box.bottom + t;
        return inGrown &&
               (p.x < box.left + t || p.x > box.right - t || p.y < box.top + t || p.y > box.bottom - t);
    }
    if (variant == kRectEllipse) {
        double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
        double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
        auto sum = [&](double ax, double ay) {
            return ((p.y - cy) / ay) * ((p.y - cy) / ay) + ((p.x - cx) / ax) * ((p.x - cx) / ax);
        };
        if (bBrush) return sum(rx + halfPen, ry + halfPen) <= 1;
        if (box.IsEmpty()) return false;
        double t = std::max(tol, double(halfPen));
        if (sum(rx + t, ry + t) > 1) return false;
        if (rx - t < 0 || ry - t < 0) return true;
        return sum(rx - t, ry - t) >= 1;
    }
    if (IsThreePoint()) return HitTestThreePoint(p);
    return HitTestSegment(P1(), P2(), p, halfPen, zoom);
}

bool Rect::HitTestThreePoint(IPoint point) const {
    if (pointCount < 3) return false;
    auto zoom = Zoom();
    int halfPen = logpen.widthX / 2;
    double o = GetDisplayScale().Scale(7);
    DPoint a{double(bounds.left), double(bounds.top)}, b{double(bounds.right), double(bounds.bottom)};
    DPoint t{double(thirdPoint.x), double(thirdPoint.y)}, q{double(point.x), double(point.y)};
    auto hit = [&](DPoint s, DPoint e) { return HitTestSegmentD(s, e, q, halfPen, zoom); };
    if (a.x == b.x) {
        auto over = [&](DPoint p) { return DPoint{p.x < t.x ? t.x + o : t.x - o, p.y}; };
        return hit(a, over(a)) || hit(b, over(b)) || hit({t.x, a.y}, {t.x, b.y});
    }
    if (a.y == b.y) {
        auto over = [&](DPoint p) { return DPoint{p.x, p.y < t.y ? t.y + o : t.y - o}; };
        return hit(a, over(a)) || hit(b, over(b)) || hit({a.x, t.y}, {b.x, t.y});
    }
    auto [d1, d2] = DimensionPoints();
    double l = std::hypot(d1.x - a.x, d1.y - a.y);
    if (l < kFltEpsilon) return hit(a, b);
    DPoint e1{d1.x + o * (d1.x - a.x) / l, d1.y + o * (d1.y - a.y) / l};
    DPoint e2{d2.x + o * (d2.x - b.x) / l, d2.y + o * (d2.y - b.y) / l};
    return hit(a, e1) || hit(b, e2) || hit(d1, d2);
}

bool Rect::IsInsideRect(const IRect& rect) const {
    if (!Mobj::IsInsideRect(rect)) return false;
    if (!IsThreePoint() || pointCount < 3) return true;
    return thirdPoint.x >= rect.left && thirdPoint.x <= rect.right && thirdPoint.y >= rect.top &&
           thirdPoint.y <= rect.bottom;
}

bool Rect::ClampMoveOffset(IPoint& offset) const {
    if (IsThreePoint() && pointCount >= 3 && layer) {
        IRect image = layer->ImageRect();
        bool outside = thirdPoint.x < image.left || thirdPoint.x > image.right || thirdPoint.y < image.top ||
                       thirdPoint.y > image.bottom;
        if (outside) return true;
        offset.x =
            std::clamp(offset.x, image.left - thirdPoint.x, std::max(image.left, image.right) - thirdPoint.x);
        offset.y =
            std::clamp(offset.y, image.top - thirdPoint.y, std::max(image.top, image.bottom) - thirdPoint.y);
        if (offset.x == 0 && offset.y == 0) return false;
    }
    return Mobj::ClampMoveOffset(offset);
}

void Rect::AfterChange(uint32_t flags) {
    NotifyChanged();
    OnEdited((flags & (kMouseMadeUpMove | kMouseNudge)) == 0, true);
}

void Rect::MoveHandle(int handle, IPoint q, uint32_t flags) {
    if (variant == kRectVLine || variant == kRectHLine) {
        bool horizontal = variant == kRectHLine;
        bool ctrl = (flags & 0x0008) != 0;
        IPoint moved = q, other = handle == 1 ? P2() : P1();
        if (ctrl) {
            if (horizontal)
                other.y = q.y;
            else
                other.x = q.x;
        } else if (horizontal) {
            moved.y = other.y;
        } else {
            moved.x = other.x;
        }
        IPoint p1 = handle == 1 ? moved : other, p2 = handle == 1 ? other : moved;
        bounds = IRect{p1.x, p1.y, p2.x, p2.y};
        AfterChange(flags);
        return;
    }
    if (IsThreePoint() && handle == 3) {
        if (thirdPoint == q) return;
        thirdPoint = q;
        AfterChange(flags);
        return;
    }
    if (variant >= kRectLine && handle == 2) handle = 5;
    Mobj::MoveHandle(handle, q, flags);
}

void Rect::TrackPoint(IPoint q, uint32_t flags) {
    if (IsThreePoint() && pointCount >= 3) {
        if (thirdPoint == q) return;
        thirdPoint = q;
        AfterChange(flags);
        return;
    }
    if (q == P2() && (flags & kMouseMadeUpMove) == 0) return;
    bounds.right = q.x, bounds.bottom = q.y;
    if (variant == kRectHLine || variant == kRectHLine3P || (flags & 0x0008))
        bounds.bottom = bounds.top;
    else if (variant == kRectVLine || variant == kRectVLine3P || (flags & 0x0004))
        bounds.right = bounds.left;
    AfterChange(flags);
}

bool Rect::AddPoint(IPoint q, uint32_t flags) {
    if (!IsThreePoint() || pointCount != 2) return false;
    thirdPoint = q;
    pointCount = 3;
    AfterChange(flags);
    return true;
}

void Rect::MoveBy(IPoint offset, uint32_t flags) {
    if (offset.x == 0 && offset.y == 0) return;
    if (!ClampMoveOffset(offset)) return;
    bounds.left += offset.x, bounds.right += offset.x;
    bounds.top += offset.y, bounds.bottom += offset.y;
    if (IsThreePoint() && pointCount >= 3) thirdPoint.x += offset.x, thirdPoint.y += offset.y;
    AfterChange(flags);
}

wxStockCursor Rect::GetHandleCursor(int handle) const {
    if (IsLine() || IsThreePoint()) return wxCURSOR_SIZING;
    return Mobj::GetHandleCursor(handle);
}

void Rect::Translate(int dx, int dy) {
    Mobj::Translate(dx, dy);
    thirdPoint.x -= dx, thirdPoint.y -= dy;
}

bool Rect::IsUprightBox() const {
    return variant != kRectLine && variant != kRectArrow && variant != kRectLine3P;
}

void Rect::VisitPoints(const std::function<void(IPoint&)>& visit) {
    Mobj::VisitPoints(visit);
    visit(thirdPoint);
}

void Rect::Transform(const PointMap& map) {
    Mobj::Transform(map);
    if (!map.SwapsAxes()) return;
    // A quarter turn makes a horizontal line vertical and the other way round.
    switch (variant) {
        case kRectVLine:
            variant = kRectHLine;
            break;
        case kRectHLine:
            variant = kRectVLine;
            break;
        case kRectVLine3P:
            variant = kRectHLine3P;
            break;
        case kRectHLine3P:
            variant = kRectVLine3P;
            break;
        default:
            break;
    }
}

uint32_t Rect::GetRecordSize() const {
    return Mobj::GetRecordSize() + (IsThreePoint() ? 24 : 16);
}

bool Rect::Write(uint8_t*& cursor, int originX, int originY) const {
    Mobj::Write(cursor, originX, originY);
    PutField<uint32_t>(cursor, variant);
    PutField<int32_t>(cursor, startArrow);
    PutField<int32_t>(cursor, endArrow);
    if (IsThreePoint()) {
        PutField<int32_t>(cursor, thirdPoint.x - originX);
        PutField<int32_t>(cursor, thirdPoint.y - originY);
    }
    PutField<uint32_t>(cursor, extraFlags);
    return true;
}

bool Rect::Read(const uint8_t*& cursor, uint32_t recordSize, int version) {
    const uint8_t* end = cursor + (recordSize - 8);
    if (!Mobj::Read(cursor, recordSize, version)) return false;
    TailReader in{cursor, end};
    if (!in.Get(variant)) return false;
    if (version < 4 && !in.Skip(8)) return false;
    int32_t start = 0, finish = 0;
    if (!in.Get(start) || !in.Get(finish)) return false;
    if (variant >= kRectLine && variant <= kRectHLine) startArrow = std::clamp(start, 0, 5);
    if (IsThreePoint()) startArrow = endArrow = std::clamp(start, 0, 2);
    if (variant >= kRectLine && variant <= kRectArrow)
        endArrow = std::clamp(finish, 0, variant == kRectArrow ? 2 : 5);
    if (version > 3 && version < 15 && !in.Skip(16)) return false;
    if (IsThreePoint()) {
        if (!in.Get(thirdPoint.x) || !in.Get(thirdPoint.y)) return false;
        if (!ObjectCoordinateInRange(thirdPoint.x) || !ObjectCoordinateInRange(thirdPoint.y)) return false;
        pointCount = 3;
    }
    if (version > 15 && !in.Get(extraFlags)) return false;
    return true;
}

IPoint Rect::GetReferencePoint() const {
    return P1();
}

int Rect::GetCalibratedPoints(std::vector<DPoint>& points) const {
    double s = GetCalibrationScale();
    if (IsThreePoint()) {
        if (pointCount < 3) return 0;
        auto [d1, d2] = DimensionPoints();
        points = {{d1.x / s, d1.y / s}, {d2.x / s, d2.y / s}};
        return 2;
    }
    points = {{bounds.left / s, bounds.top / s}, {bounds.right / s, bounds.bottom / s}};
    return 2;
}

bool Rect::GetArea(double& v) const {
    double s = GetCalibrationScale();
    double w = std::abs(double(bounds.right) - bounds.left), h = std::abs(double(bounds.bottom) - bounds.top);
    if (variant == kRectRectangle) {
        v = w * h / (s * s);
        return true;
    }
    if (variant == kRectEllipse) {
        v = std::abs(w * h * kPi / 4) / (s * s);
        return true;
    }
    return false;
}

bool Rect::GetLength(double& v) const {
    double s = GetCalibrationScale();
    double w = std::abs(double(bounds.right) - bounds.left), h = std::abs(double(bounds.bottom) - bounds.top);
    switch (variant) {
        case kRectRectangle:
            v = 2 * (w + h) / s;
            return true;
        case kRectEllipse:
            if (bounds.left == bounds.right)
                v = 2 * h / s;
            else if (bounds.top == bounds.bottom)
                v = 2 * w / s;
            else
                v = EllipsePerimeter(w / (2 * s), h / (2 * s));
            return true;
        case kRectLine:
        case kRectVLine:
        case kRectHLine:
        case kRectLine3P:
        case kRectVLine3P:
        case kRectHLine3P:
            v = std::sqrt(w * w + h * h) / s;
            return true;
    }
    return false;
}

bool Rect::GetAngle(double& v) const {
    if (!IsLine() && !IsThreePoint()) return false;
    v = LineInclination(P1(), P2());
    return true;
}

bool Rect::GetEndPoint1(DPoint& p) const {
    double s = GetCalibrationScale();
    if (IsThreePoint()) {
        if (pointCount < 3) return false;
        DPoint d = DimensionPoints().first;
        p = {d.x / s, d.y / s};
        return true;
    }
    if (variant == kRectEllipse || variant == kRectUnused) return false;
    p = {bounds.right / s, bounds.bottom / s};
    return true;
}

bool Rect::GetEndPoint2(DPoint& p) const {
    double s = GetCalibrationScale();
    if (IsThreePoint()) {
        if (pointCount < 3) return false;
        DPoint d = DimensionPoints().second;
        p = {d.x / s, d.y / s};
        return true;
    }
    if (variant == kRectEllipse || variant == kRectUnused) return false;
    p = {bounds.left / s, bounds.top / s};
    return true;
}

bool Rect::GetCenter(DPoint& p) const {
    double s = GetCalibrationScale();
    if (IsThreePoint()) {
        if (pointCount < 3) return false;
        auto [d1, d2] = DimensionPoints();
        p = {(d1.x + d2.x) / 2 / s, (d1.y + d2.y) / 2 / s};
        return true;
    }
    if (variant == kRectUnused) return false;
    p = {(double(bounds.left) + bounds.right) / 2 / s, (double(bounds.top) + bounds.bottom) / 2 / s};
    return true;
}

bool Rect::GetRadiusPair(double& a, double& b) const {
    if (variant != kRectEllipse) return false;
    double s = GetCalibrationScale();
    a = std::abs(double(bounds.right) - bounds.left) / (2 * s);
    b = std::abs(double(bounds.bottom) - bounds.top) / (2 * s);
    return true;
}

bool Rect::GetWidth(double& v) const {
    if (variant != kRectRectangle) return false;
    v = std::abs(double(bounds.right) - bounds.left) / GetCalibrationScale();
    return true;
}

bool Rect::GetHeight(double& v) const {
    if (variant != kRectRectangle) return false;
    v = std::abs(double(bounds.bottom) - bounds.top) / GetCalibrationScale();
    return true;
}

bool Rect::GetEccentricity(double& v) const {
    if (variant != kRectEllipse) return false;
    double w = std::abs(double(bounds.right) - bounds.left), h = std::abs(double(bounds.bottom) - bounds.top);
    if (w == 0 || h == 0) return false;
    double r = (w / h) * (w / h);
    if (r > 1) r = 1 / r;
    v = std::sqrt(1 - r);
    return true;
}

bool Rect::SumRectIntensity(IntensityStats& stats) const {
    IRect box = bounds.Normalised();
    DibLumaReader image;
    if (box.IsEmpty() || !finished || !layer || !image.Attach(layer->ImageDib())) return false;
    return ComputeIntensityStats(
        image, box, [](int, int) { return true; }, stats);
}

bool Rect::SumEllipseIntensity(IntensityStats& stats) const {
    IRect box = bounds.Normalised();
    DibLumaReader image;
    if (box.IsEmpty() || !finished || !layer || !image.Attach(layer->ImageDib())) return false;
    double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
    double rx = (double(box.right) - box.left) / 2, ry = (double(box.bottom) - box.top) / 2;
    auto inside = [=](int x, int y) {
        double dy = (y - cy) / ry, dx = (x - cx) / rx;
        return dy * dy + dx * dx <= 1;
    };
    return ComputeIntensityStats(image, box, inside, stats);
}

bool Rect::GetIntensityStats(IntensityStats& stats) const {
    if (variant == kRectRectangle) return SumRectIntensity(stats);
    if (variant == kRectEllipse) return SumEllipseIntensity(stats);
    return false;
}

bool Rect::SetGeometryValue(int row, const MobjEdit& edit) {
    if (row == 2) {
        if (!IsThreePoint() || thirdPoint == edit.point) return false;
        thirdPoint = edit.point;
        NotifyChanged();
        OnEdited(false, true);
        return true;
    }
    if (row > 2) return false;
    if (variant != kRectVLine && variant != kRectHLine) return Mobj::SetGeometryValue(row, edit);
    // A vertical line only takes its ends' y, a horizontal one only their x.
    if (variant == kRectVLine)
        (row == 0 ? bounds.top : bounds.bottom) = edit.point.y;
    else
        (row == 0 ? bounds.left : bounds.right) = edit.point.x;
    NotifyChanged();
    OnEdited(false, true);
    return true;
}

bool Rect::IsComplete() const {
    return variant != kRectArrow;
}

bool Rect::UsesCommonLabel() const {
    return variant != kRectArrow && variant != kRectUnused;
}

void RegisterRectCreator() {
    RegisterMobjCreator(MobjFamily::Rect,
                        [](uint32_t) -> std::unique_ptr<Mobj> { return std::make_unique<Rect>(); });
}
