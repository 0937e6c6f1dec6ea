// Point-list objects: point entry while drawing, vertex removal, handles, moves and grid edits.
#include <algorithm>
#include <cmath>

#include "measure/objects/Geometry.h"
#include "measure/objects/MobjStyleDefaults.h"
#include "measure/objects/shapes/Poly.h"

namespace {

constexpr uint32_t kPolyShiftKey = 0x4;
constexpr uint32_t kPolyCtrlKey = 0x8;

bool PolyPointOutside(IPoint p, const IRect& r) {
    return p.x < r.left || p.x > r.right || p.y < r.top || p.y > r.bottom;
}

}  // namespace

void Poly::AfterChange(uint32_t flags) {
    NotifyChanged();
    OnEdited((flags & (kMouseMadeUpMove | kMouseNudge)) == 0, true);
}

void Poly::BoundsAfterPointMove(IPoint p) {
    IRect b = bounds.Normalised();
    if (p.x < b.left || p.x > b.right || p.y < b.top || p.y > b.bottom) {
        bounds = IRect{std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x),
                       std::max(b.bottom, p.y)};
        return;
    }
    UpdateBounds();
}

bool Poly::AddPoint(IPoint q, uint32_t flags) {
    std::vector<IPoint>& list = ActiveList();
    size_t n = list.size();
    bool shift = (flags & kPolyShiftKey) != 0, ctrl = (flags & kPolyCtrlKey) != 0;
    IPoint d = q;
    if ((kind == kPolyPolygon || kind == kPolyCurve) && !editingInner) {
        if (n == 2 && shift)
            d.x = list[0].x;
        else if (n > 2 && shift)
            d = SnapPerpendicular(list[n - 3], list[n - 2], q);
        else if (n == 2 && ctrl)
            d.y = list[0].y;
        else if (n > 2 && ctrl)
            d = SnapToLine(list[n - 3], list[n - 2], q);
    } else if ((kind == kPolyHollowness || kind == kPolyNcr) && n == 2 && shift) {
        d.x = list[0].x;
    } else if (kind == kPolyMultiLine && n >= 2) {
        if (n == 2) {
            if (shift)
                d.x = list[0].x;
            else if (ctrl)
                d.y = list[0].y;
            list[1] = d;
        } else {
            d = SnapToLine(list[0], list[1], q);
            list[n - 1] = d;
        }
    }
    if (kind == kPolyMultiLine && n > 1) {
        IPoint p0 = list[0], p1 = list[1];
        list.push_back(p0.y == p1.y   ? IPoint{d.x, p0.y}
                       : p0.x == p1.x ? IPoint{p0.x, d.y}
                                      : SnapToLine(p0, p1, d));
        UpdateBounds();
        NotifyChanged();
        OnEdited(false, true);
        return false;
    }
    if (IsFreehand() && !(flags & kMouseMadeUpMove) && !list.empty()) {
        int spacing = GetStyleDefaults(StylePrefix::Poly).freehandSpacing;
        double dx = double(d.x) - list.back().x, dy = double(d.y) - list.back().y;
        if (dx * dx + dy * dy < double(spacing) * spacing) return false;
    }
    if (IsFreehand() && (flags & kMouseMadeUpMove) && kind != kPolyFreeNcr)
        points.push_back(d);
    else
        list.push_back(d);
    if (!UpdateBounds()) NotifyChanged();
    RecomputeFit();
    OnEdited(false, true);
    return true;
}

void Poly::TrackPoint(IPoint q, uint32_t flags) {
    std::vector<IPoint>& list = ActiveList();
    if (list.empty()) return;
    size_t n = list.size();
    if (q == list.back() && !(flags & kMouseMadeUpMove)) return;
    bool shift = (flags & kPolyShiftKey) != 0, ctrl = (flags & kPolyCtrlKey) != 0;
    IPoint d = q;
    if (kind == kPolyMultiLine) {
        if (n == 2 && shift)
            d.x = list[0].x;
        else if (n == 2 && ctrl)
            d.y = list[0].y;
        else if (n >= 3)
            d = SnapToLine(list[0], list[1], q);
    } else if (kind == kPolyPolygon || kind == kPolyCurve) {
        if (n == 2 && shift)
            d.x = list[0].x;
        else if (n >= 3 && shift)
            d = SnapPerpendicular(list[n - 3], list[n - 2], q);
        else if (n == 2 && ctrl)
            d.y = list[0].y;
        else if (n > 2 && ctrl)
            d = SnapToLine(list[n - 3], list[n - 2], q);
    } else if (kind == kPolyRect3P || (kind == kPolyEllipse && (polyFlags & kPolyThreePointEllipse))) {
        if (n > 2) d = SnapPerpendicular(list[0], list[1], q);
    } else if ((kind == kPolyHollowness || kind == kPolyNcr) && ctrl && n > 2) {
        d = SnapToLine(list[n - 3], list[n - 2], q);
    }
    list.back() = d;
    BoundsAfterPointMove(d);
    RecomputeFit();
    AfterChange(flags);
}

bool Poly::RemoveLastPoint() {
    size_t n = points.size();
    if (kind == kPolyEllipse) {
        if (polyFlags & kPolyThreePointEllipse) return true;
        if (n < 3) return false;
        fitValid = false;
        points.pop_back();
    } else if (kind == kPolyRect3P) {
        if (n < 3) return false;
        points.pop_back();
    } else if (HasInnerList() && editingInner) {
        if (innerPoints.size() < 4) {
            innerPoints.clear();
            UpdateBounds();
            NotifyChanged();
            return false;
        }
        innerPoints.pop_back();
    } else {
        if (n < 4) return false;
        points.pop_back();
        if (HasInnerList()) editingInner = !editingInner;
    }
    UpdateBounds();
    NotifyChanged();
    OnEdited(false, true);
    return true;
}

void Poly::DeletePointAt(int index, bool inner) {
    std::vector<IPoint>& list = inner ? innerPoints : points;
    if (index < 0 || size_t(index) >= list.size() || list.size() <= 3) return;
    list.erase(list.begin() + index);
    UpdateBounds();
    NotifyChanged();
    OnEdited(false, true);
}

void Poly::InsertPointAfter(int after, IPoint point, bool inner) {
    std::vector<IPoint>& list = inner ? innerPoints : points;
    if (after < 0 || size_t(after) >= list.size()) return;
    list.insert(list.begin() + after + 1, point);
    if (!UpdateBounds()) NotifyChanged();
    OnEdited(false, true);
}

void Poly::MoveHandle(int k, IPoint q, uint32_t flags) {
    size_t n = points.size();
    if (k < 1 || size_t(k) > n + innerPoints.size()) return;
    if (layer) {
        IRect image = layer->ImageRect();
        q.x = std::clamp(q.x, image.left, std::max(image.left, image.right));
        q.y = std::clamp(q.y, image.top, std::max(image.top, image.bottom));
    }
    std::optional<DPoint> at = GetHandlePosition(k);
    if (at && at->x == q.x && at->y == q.y) return;
    size_t i = size_t(k - 1);
    if (kind == kPolyMultiLine && n >= 3 && i < n) {
        IPoint r = points[0], s = points[1];
        if (k == 1)
            r = points[n - 1], s = points[1];
        else if (k == 2)
            r = points[0], s = points[n - 1];
        if (r.y == s.y)
            q = {q.x, r.y};
        else if (r.x == s.x)
            q = {r.x, q.y};
        else
            q = {q.x, int32_t(std::trunc(r.y + double(s.y - r.y) / (s.x - r.x) * (q.x - r.x) + 0.5))};
        points[i] = q;
    } else if (i >= n) {
        innerPoints[i - n] = q;
    } else {
        points[i] = q;
        bool rightAngle =
            kind == kPolyRect3P || (kind == kPolyEllipse && (polyFlags & kPolyThreePointEllipse));
        if (rightAngle && n >= 3) points[2] = SnapPerpendicular(points[0], points[1], points[2]);
    }
    if (kind == kPolyEllipse)
        RecomputeFit();
    else
        BoundsAfterPointMove(q);
    AfterChange(flags);
}

bool Poly::ClampMoveOffset(IPoint& offset) const {
    if (!layer || points.empty()) return offset.x != 0 || offset.y != 0;
    IRect image = layer->ImageRect();
    for (const std::vector<IPoint>* list : {&points, &innerPoints})
        for (IPoint p : *list)
            if (PolyPointOutside(p, image)) return true;
    int64_t loX = INT32_MIN, hiX = INT32_MAX, loY = INT32_MIN, hiY = INT32_MAX;
    for (IPoint p : points) {
        loX = std::max<int64_t>(loX, int64_t(image.left) - p.x);
        hiX = std::min<int64_t>(hiX, int64_t(image.right) - p.x);
        loY = std::max<int64_t>(loY, int64_t(image.top) - p.y);
        hiY = std::min<int64_t>(hiY, int64_t(image.bottom) - p.y);
    }
    offset.x = int32_t(std::clamp<int64_t>(offset.x, loX, std::max(loX, hiX)));
    offset.y = int32_t(std::clamp<int64_t>(offset.y, loY, std::max(loY, hiY)));
    return offset.x != 0 || offset.y != 0;
}

void Poly::MoveBy(IPoint offset, uint32_t flags) {
    if ((offset.x == 0 && offset.y == 0) || !ClampMoveOffset(offset)) return;
    for (std::vector<IPoint>* list : {&points, &innerPoints})
        for (IPoint& p : *list)
            p.x += offset.x, p.y += offset.y;
    bounds.left += offset.x, bounds.right += offset.x;
    bounds.top += offset.y, bounds.bottom += offset.y;
    RecomputeFit();
    AfterChange(flags);
}

void Poly::MovePart(IPoint offset, int part, uint32_t flags) {
    if (!HasInnerList() || (offset.x == 0 && offset.y == 0) || !ClampMoveOffset(offset)) return;
    for (IPoint& p : part == 0 ? points : innerPoints)
        p.x += offset.x, p.y += offset.y;
    UpdateBounds();
    AfterChange(flags);
}

bool Poly::SetGeometryValue(int row, const MobjEdit& edit) {
    if (kind != kPolyRect3P && kind != kPolyEllipse) return false;
    if (row < 0 || size_t(row) >= points.size() || points[size_t(row)] == edit.point) return false;
    points[size_t(row)] = edit.point;
    NotifyChanged();
    RecomputeFit();
    if (kind == kPolyRect3P && points.size() >= 3)
        points[2] = SnapPerpendicular(points[0], points[1], points[2]);
    OnEdited(false, true);
    return true;
}
