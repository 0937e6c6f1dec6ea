// Line-pair objects: point-by-point creation, hit-testing, handles, moves and coordinate edits.
#include <algorithm>
#include <cmath>

#include "measure/objects/Geometry.h"
#include "measure/objects/shapes/Line2.h"

namespace {

// Builds and edits line pairs and lists point by point while keeping each pair parallel or
// perpendicular. During creation the last point follows the mouse through TrackPoint, and AddPoint
// fixes it and appends the next one. Later changes come through handles, whole moves, part moves
// or typed coordinates. Each path first sets the raw point and then corrects one end with a
// projection helper, or refits the foot with UpdateFoot, before it announces the change. A Ctrl
// drag of a fixed-point variant also depends on BeginHandleDrag having saved the starting points.
constexpr uint32_t kLine2Shift = 0x4;
constexpr uint32_t kLine2Ctrl = 0x8;

// The points of the object at the start of a Ctrl handle drag.
std::array<IPoint, 8> g_line2DragSnapshot{};

int32_t Line2Whole(double v) {
    // Clamping before the cast matters because nearly parallel input can give huge values, and
    // converting a double that does not fit int32_t is undefined.
    return int32_t(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

int32_t Line2Round(double v) {
    // Rounds values from zero up to the nearest whole pixel: 2.4 gives 2 and 2.5 gives 3.
    return Line2Whole(v + 0.5);
}

DPoint Line2Dbl(IPoint p) {
    return {double(p.x), double(p.y)};
}

bool Line2Outside(IPoint p, const IRect& r) {
    // Points exactly on an edge count as inside, right and bottom included.
    return p.x < r.left || p.x > r.right || p.y < r.top || p.y > r.bottom;
}

}  // namespace

void Line2::ProjectOntoPartnerParallel(int k) {
    int r = k < 2 ? 2 : 0;
    IPoint a = Pt(r), b = Pt(r + 1), p = Pt(k ^ 1);
    IPoint& q = Pt(k);
    // Vertical and horizontal references are handled apart because the general formula divides by
    // the slope. Two coincident reference points also end up here and count as vertical.
    if (a.x == b.x) {
        q.x = p.x;
    } else if (a.y == b.y) {
        q.y = p.y;
    } else {
        // Drops point k at a right angle onto the line through its partner with the reference
        // slope. For reference (0,0)-(10,10), partner (0,20) and point (10,40): m = 50, o = (50 -
        // 20) / 2 = 15, so the point becomes (15,35) on y = x + 20.
        double l = (double(b.y) - a.y) / (double(b.x) - a.x);
        double m = q.x / l + q.y, o = (m - (p.y - l * p.x)) / (1 / l + l);
        q = {Line2Round(o), Line2Round(m - o / l)};
    }
}

void Line2::KeepParallel(int k) {
    ProjectOntoPartnerParallel(k);
}

void Line2::KeepPerpendicular(int k) {
    int r = k < 2 ? 2 : 0;
    IPoint a = Pt(r), b = Pt(r + 1), p = Pt(k ^ 1);
    IPoint& q = Pt(k);
    // A vertical reference needs a horizontal own line, so the point takes over the partner's y; a
    // horizontal one needs the same x.
    if (a.x == b.x) {
        q.y = p.y;
    } else if (a.y == b.y) {
        q.x = p.x;
    } else {
        // Slides point k in the reference direction until it meets the perpendicular through its
        // partner. For reference (0,0)-(10,10), partner (0,20) and point (5,5): h = 0, l = 20 / 2
        // = 10, giving (10,10), and (0,20)-(10,10) is at a right angle to the reference.
        double g = (double(b.y) - a.y) / (double(b.x) - a.x), h = q.y - g * q.x;
        double l = (p.x / g + p.y - h) / (1 / g + g);
        q = {Line2Round(l), Line2Round(l * g + h)};
    }
}

void Line2::ConstrainFourthPoint() {
    // Only these two variants tie the fourth point to the first line; in the others it stays where
    // it was put.
    if (variant == kLine2Parallel2) {
        ProjectOntoPartnerParallel(3);
    } else if (variant == kLine2Vertical4) {
        IPoint a = pt[0], b = pt[1], c = pt[2];
        if (a.x == b.x) {
            pt[3].y = c.y;
        } else if (a.y == b.y) {
            pt[3].x = c.x;
        } else {
            double e = (double(b.y) - a.y) / (double(b.x) - a.x), f = pt[3].y - e * pt[3].x;
            double g = (c.x / e + c.y - f) / (1 / e + e);
            pt[3] = {Line2Round(g), Line2Round(g * e + f)};
        }
    }
}

void Line2::RealignParallels(int k) {
    // The line of point k sets the new direction, and the other lines are turned to match it.
    IPoint moved = Pt(k), partner = Pt(k ^ 1);
    for (int line = 0; line < 8; line += 2) {
        if (line == (k & ~1)) continue;
        // On each other line the end with the same parity as k moves and the opposite end is the
        // pivot. For k = 3 the line starting at 4 moves point 5 and keeps point 4.
        int same = line + (k & 1), other = line + ((k & 1) ^ 1);
        IPoint& q = Pt(same);
        IPoint p = Pt(other);
        if (moved.x == partner.x) {
            q.x = p.x;
        } else if (moved.y == partner.y) {
            q.y = p.y;
        } else {
            double f = (double(moved.y) - partner.y) / (double(moved.x) - partner.x), g = 1 / f + f;
            double m = q.x / f + q.y, o = (m - (p.y - f * p.x)) / g;
            q = {Line2Round(o), Line2Round(m - o / f)};
        }
    }
}

void Line2::TrackPoint(IPoint q, uint32_t flags) {
    bool ctrl = (flags & kLine2Ctrl) != 0, shift = (flags & kLine2Shift) != 0;
    // A made-up move announces the change even if the point did not move.
    bool force = (flags & kMouseMadeUpMove) != 0;
    if (IsList()) {
        if (anyPts.empty()) return;
        // Ctrl makes the reference line horizontal and Shift makes it vertical. This applies only
        // while its second end is being placed; later list points are free.
        if (anyPts.size() == 2) {
            if (ctrl)
                q.y = anyPts[0].y;
            else if (shift)
                q.x = anyPts[0].x;
        }
        if (anyPts.back() == q && !force) return;
        anyPts.back() = q;
        AfterChange(flags);
        return;
    }
    // Kept for the comparison at the end: after a constraint the points may come out as before,
    // and then no change is announced.
    std::array<IPoint, 4> before = pt, before2 = pt2;
    if (count == 2) {
        if (ctrl)
            q.y = pt[0].y;
        else if (shift)
            q.x = pt[0].x;
        pt[1] = q;
    } else if (variant == kLine2Parallel4) {
        if (count < 3 || count > 8) return;
        Pt(count - 1) = q;
        if (count % 2 == 0) ProjectOntoPartnerParallel(count - 1);
    } else if (count == 3 && (variant == kLine2Vertical3 || variant == kLine2Parallel3)) {
        pt[2] = q;
        if (variant == kLine2Vertical3) {
            // UpdateFoot works on the four-point form, so the count is raised just for the call.
            // It goes back to 3 because the third point is still following the mouse.
            count = 4;
            UpdateFoot();
            count = 3;
        }
    } else if (count == 4 && variant != kLine2Vertical3) {
        pt[3] = q;
        ConstrainFourthPoint();
    } else {
        return;
    }
    if (before == pt && before2 == pt2 && !force) return;
    AfterChange(flags);
}

bool Line2::AddPoint(IPoint q, uint32_t flags) {
    bool ctrl = (flags & kLine2Ctrl) != 0, shift = (flags & kLine2Shift) != 0;
    if (IsList()) {
        if (anyPts.size() == 2) {
            IPoint d = q;
            // The click gets the same axis lock as the tracking before it, so the fixed point
            // matches the line seen while moving.
            if (ctrl)
                d.y = anyPts[0].y;
            else if (shift)
                d.x = anyPts[0].x;
            anyPts[1] = d;
            q = d;
        }
        // The appended point is a duplicate that follows the mouse from now on. A list has no last
        // step of its own, so this branch returns true each time.
        anyPts.push_back(q);
        AfterChange(flags | kMouseMadeUpMove);
        return true;
    }
    if (variant == kLine2Parallel4) {
        // The eighth point already follows the mouse when the count is 8, so the next click adds
        // nothing and false ends the creation.
        if (count < 2 || count >= 8) return false;
        if (count == 2) {
            if (ctrl)
                q.y = pt[0].y;
            else if (shift)
                q.x = pt[0].x;
        }
        int k = count;
        // The click fixes point k - 1 and starts point k at the same place; the count then
        // includes the following point.
        Pt(k - 1) = q;
        Pt(k) = q;
        count = k + 1;
        int projected = k <= 2 ? -1 : k <= 4 ? 3 : k <= 6 ? 5 : 7;
        if (projected >= 0) ProjectOntoPartnerParallel(projected);
        if (count == 8) {
            pt2[3] = q;
            ProjectOntoPartnerParallel(7);
        }
        AfterChange(flags);
        return true;
    }
    if (count == 2) {
        if (ctrl)
            q.y = pt[0].y;
        else if (shift)
            q.x = pt[0].x;
        // Point 2 starts on top of point 1, so it has a valid position before the first mouse
        // move.
        pt[1] = pt[2] = q;
        count = 3;
        if (variant == kLine2Vertical3) {
            count = 4;
            UpdateFoot();
            count = 3;
        }
        AfterChange(flags);
        return true;
    }
    if (count == 3) {
        pt[2] = q;
        // The third point completes this variant, so the count stays at 3 and false tells that no
        // further point is expected.
        if (variant == kLine2Parallel3) {
            AfterChange(flags);
            return false;
        }
        pt[3] = q;
        count = 4;
        // The fourth point is computed as the foot, not clicked, so this variant also ends with
        // the third click, but at count 4.
        if (variant == kLine2Vertical3) {
            UpdateFoot();
            AfterChange(flags);
            return false;
        }
        AfterChange(flags);
        return true;
    }
    // The last click is constrained once more, because it overwrites the position corrected during
    // tracking.
    if (count == 4) {
        pt[3] = q;
        ConstrainFourthPoint();
        AfterChange(flags);
    }
    return false;
}

bool Line2::HitTest(IPoint p) const {
    int half = logpen.widthX / 2;
    auto zoom = Zoom();
    auto seg = [&](IPoint a, IPoint b) { return HitTestSegment(a, b, p, half, zoom); };
    auto segD = [&](DPoint a, DPoint b) { return HitTestSegmentD(a, b, Line2Dbl(p), half, zoom); };
    if (IsList()) {
        if (anyPts.size() < 2) return false;
        if (seg(anyPts[0], anyPts[1])) return true;
        DPoint a0 = Line2Dbl(anyPts[0]), a1 = Line2Dbl(anyPts[1]);
        // Rebuilds the parallels with the same midpoint shift as the drawing code. The two must
        // stay in step, or clicks would miss the visible lines.
        DPoint m{(a0.x + a1.x) / 2, (a0.y + a1.y) / 2};
        for (size_t i = 2; i < anyPts.size(); ++i) {
            DPoint q = Line2Dbl(anyPts[i]);
            if (variant == kLine2ParallelAny) {
                if (segD({a0.x + q.x - m.x, a0.y + q.y - m.y}, {a1.x + q.x - m.x, a1.y + q.y - m.y}))
                    return true;
            } else if (segD(q, PerpendicularFoot(a0, a1, q))) {
                return true;
            }
        }
        return false;
    }
    if (variant == kLine2Parallel3) {
        if (count < 2) return false;
        if (seg(pt[0], pt[1])) return true;
        DPoint a, b;
        if (count == 3 && GetParallelCopy(a, b) &&
            (segD(a, b) ||
             segD(Line2Dbl(pt[2]), PerpendicularFoot(Line2Dbl(pt[0]), Line2Dbl(pt[1]), Line2Dbl(pt[2])))))
            return true;
        return false;
    }
    if (variant == kLine2Parallel4) {
        for (int i = 0; i < count - 1 && i < 8; i += 2)
            if (seg(Pt(i), Pt(i + 1))) return true;
        DPoint a, b;
        // Centre lines can be hit only while the auxiliary lines are shown.
        if (auxOn && count > 3 && GetCentreLine(0, a, b) && segD(a, b)) return true;
        if (auxOn && count == 8 && GetCentreLine(1, a, b) && segD(a, b)) return true;
        return false;
    }
    // With three points just the first line is tested, since the second has no fixed end yet.
    if (count != 3 && count != 4) return false;
    return (count == 4 && seg(pt[2], pt[3])) || seg(pt[0], pt[1]);
}

int32_t Line2::HitTestPart(IPoint p) const {
    int half = logpen.widthX / 2;
    auto zoom = Zoom();
    if (variant == kLine2Parallel4) {
        // Part numbers 0 to 3 are the lines, 10 and 11 the two centre lines. MovePart relies on
        // the same numbers, so both must change together.
        for (int i = 0; i < count - 1 && i < 8; i += 2)
            if (HitTestSegment(Pt(i), Pt(i + 1), p, half, zoom)) return i / 2;
        DPoint a, b;
        if (auxOn && count > 3 && GetCentreLine(0, a, b) && HitTestSegmentD(a, b, Line2Dbl(p), half, zoom))
            return 10;
        if (auxOn && count == 8 && GetCentreLine(1, a, b) && HitTestSegmentD(a, b, Line2Dbl(p), half, zoom))
            return 11;
        return -1;
    }
    // Only the reference line of a list is a movable part; the other points are moved through
    // their handles.
    if (IsList()) return anyPts.size() >= 2 && HitTestSegment(anyPts[0], anyPts[1], p, half, zoom) ? 0 : -1;
    if (count != 3 && count != 4) return -1;
    if (HitTestSegment(pt[0], pt[1], p, half, zoom)) return 0;
    // The drop line of the foot variant is no part of its own, because its lower end is computed.
    if (count == 4 && variant != kLine2Vertical3 && HitTestSegment(pt[2], pt[3], p, half, zoom)) return 1;
    return -1;
}

bool Line2::IsInsideRect(const IRect& r) const {
    if (IsList()) {
        // An empty list passes, as there is no point to fall outside.
        for (IPoint p : anyPts)
            if (Line2Outside(p, r)) return false;
        return true;
    }
    if (variant == kLine2Parallel4 || variant == kLine2Parallel3) {
        for (int i = 0; i < std::clamp(count, 0, 8); ++i)
            if (Line2Outside(Pt(i), r)) return false;
        return true;
    }
    if (count < 2) return true;
    if (Line2Outside(pt[0], r) || Line2Outside(pt[1], r)) return false;
    if (count == 4 && Line2Outside(pt[2], r)) return false;
    if (count == 4 && variant == kLine2Vertical4 && Line2Outside(pt[3], r)) return false;
    return true;
}

int32_t Line2::GetHandleCount() const {
    return IsList() ? int32_t(anyPts.size()) : std::clamp(count, 0, 8);
}

std::optional<DPoint> Line2::GetHandlePosition(int n) const {
    // Handles are numbered from 1 and points from 0, so handle n is point n - 1.
    if (n < 1 || n > GetHandleCount()) return std::nullopt;
    IPoint p = IsList() ? anyPts[size_t(n - 1)] : Pt(n - 1);
    return Line2Dbl(p);
}

wxStockCursor Line2::GetHandleCursor(int) const {
    return wxCURSOR_SIZING;
}

void Line2::BeginHandleDrag(int n, uint32_t keyFlags) {
    // Only a Ctrl drag of a fixed-point variant reads the snapshot, so nothing is saved otherwise.
    // The array is shared by all these objects and holds one drag at a time.
    if (!(keyFlags & kLine2Ctrl) || IsList()) return;
    if (variant == kLine2Parallel4) {
        for (int i = 0; i < 8; ++i)
            g_line2DragSnapshot[size_t(i)] = Pt(i);
        return;
    }
    // The counterpart is the matching end on the other line: handle 1 pairs with point 2, handle 2
    // with point 3, and the reverse.
    static constexpr int kCounterpart[4] = {2, 3, 0, 1};
    int k = n >= 1 && n <= 4 ? kCounterpart[n - 1] : std::clamp(n - 1, 0, 7);
    g_line2DragSnapshot[size_t(k)] = Pt(k);
}

void Line2::MoveHandle(int n, IPoint q, uint32_t flags) {
    bool ctrl = (flags & kLine2Ctrl) != 0, shift = (flags & kLine2Shift) != 0;
    if (layer) {
        IRect image = layer->ImageRect();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow.
        q.x = std::clamp(q.x, image.left, std::max(image.left, image.right));
        q.y = std::clamp(q.y, image.top, std::max(image.top, image.bottom));
    }
    if (IsList()) {
        if (n < 1) return;
        if (n > 2) {
            if (size_t(n) > anyPts.size() || anyPts[size_t(n - 1)] == q) return;
            anyPts[size_t(n - 1)] = q;
        } else {
            if (anyPts.size() < 2) return;
            // Maps handle 1 to point 1 and handle 2 to point 0, the opposite end of the reference
            // line. Ctrl takes that end's y and Shift its x.
            IPoint other = anyPts[size_t(2 - n)];
            IPoint d = ctrl ? IPoint{q.x, other.y} : shift ? IPoint{other.x, q.y} : q;
            if (anyPts[size_t(n - 1)] == d) return;
            anyPts[size_t(n - 1)] = d;
        }
        AfterChange(flags);
        return;
    }
    if (variant == kLine2Parallel4) {
        if (n < 1 || n > 8 || Pt(n - 1) == q) return;
        if (ctrl) {
            // Each move starts again from the saved points instead of the last result, so rounding
            // does not add up over a long drag. The lines then turn to follow the dragged one.
            for (int i = 0; i < 8; ++i)
                Pt(i) = g_line2DragSnapshot[size_t(i)];
            Pt(n - 1) = q;
            RealignParallels(n - 1);
        } else {
            Pt(n - 1) = q;
            // Without Ctrl the line keeps its direction: the dragged end is projected back, so
            // only its length changes.
            ProjectOntoPartnerParallel(n - 1);
        }
        AfterChange(flags);
        return;
    }
    // Handles beyond the points placed so far are refused, and an unchanged position causes no
    // update.
    if (n < 1 || n > std::min(count, 4) || pt[size_t(n - 1)] == q) return;
    if (variant == kLine2Vertical3) {
        if (n <= 3) {
            pt[size_t(n - 1)] = q;
            UpdateFoot();
        } else {
            IPoint before = pt[3];
            if (pt[0].x == pt[1].x) {
                pt[3] = {pt[0].x, q.y};
            } else if (pt[0].y == pt[1].y) {
                pt[3] = {q.x, pt[0].y};
            } else {
                double w = (double(pt[1].y) - pt[0].y) / (double(pt[1].x) - pt[0].x);
                double a = (q.x / w + q.y - (pt[0].y - w * pt[0].x)) / (1 / w + w);
                pt[3] = {Line2Round(a), Line2Round(q.x / w + q.y - a / w)};
            }
            pt[2].x += pt[3].x - before.x;
            pt[2].y += pt[3].y - before.y;
        }
        AfterChange(flags);
        return;
    }
    int k = n - 1;
    pt[size_t(k)] = q;
    bool constrained = variant == kLine2Parallel2 || variant == kLine2Vertical4;
    if (ctrl) {
        static constexpr int kCounterpart[4] = {2, 3, 0, 1};
        int c = kCounterpart[k];
        // The counterpart goes back to its starting place before it is corrected, so it is always
        // derived from the same point. The other line thus turns with the dragged one around its
        // remaining end.
        pt[size_t(c)] = g_line2DragSnapshot[size_t(c)];
        if (constrained && count == 4) variant == kLine2Parallel2 ? KeepParallel(c) : KeepPerpendicular(c);
    } else if (constrained && count == 4) {
        // Here the dragged point itself is corrected and the other line stays still.
        variant == kLine2Parallel2 ? KeepParallel(k) : KeepPerpendicular(k);
    }
    AfterChange(flags);
}

bool Line2::ClampPartOffset(IPoint& offset, std::initializer_list<int> moved) const {
    // Without a layer there is no image to stay in, so the offset passes as it is. The result
    // tells whether there is anything left to move.
    if (!layer) return offset.x != 0 || offset.y != 0;
    IRect image = layer->ImageRect();
    std::vector<IPoint> all;
    if (IsList())
        all = anyPts;
    else
        for (int i = 0; i < std::clamp(count, 0, 8); ++i)
            all.push_back(Pt(i));
    // If a point of the object already lies outside the image, the limit is dropped, so the object
    // can still be moved freely. All placed points are checked, not just those being moved.
    for (IPoint p : all)
        if (Line2Outside(p, image)) return offset.x != 0 || offset.y != 0;
    // The allowed range is the overlap of the ranges of the moved points, in 64 bits to avoid
    // overflow. With an image from 0 to 100 and x values 20 and 70 the range is -20 to 30, so an
    // offset of 50 becomes 30.
    int64_t loX = INT32_MIN, hiX = INT32_MAX, loY = INT32_MIN, hiY = INT32_MAX;
    for (int i : moved) {
        IPoint p = IsList() ? anyPts[size_t(i)] : Pt(i);
        loX = std::max<int64_t>(loX, int64_t(image.left) - p.x);
        hiX = std::min<int64_t>(hiX, int64_t(image.right) - p.x);
        loY = std::max<int64_t>(loY, int64_t(image.top) - p.y);
        hiY = std::min<int64_t>(hiY, int64_t(image.bottom) - p.y);
    }
    offset.x = int32_t(std::clamp<int64_t>(offset.x, loX, std::max(loX, hiX)));
    offset.y = int32_t(std::clamp<int64_t>(offset.y, loY, std::max(loY, hiY)));
    return offset.x != 0 || offset.y != 0;
}

bool Line2::ClampMoveOffset(IPoint& offset) const {
    std::vector<int> idx;
    if (IsList()) {
        for (size_t i = 0; i < anyPts.size(); ++i)
            idx.push_back(int(i));
    } else {
        int n = std::clamp(count, 0, variant == kLine2Parallel4 ? 8 : 4);
        // Points that do not limit the move are left out: a third point still following the mouse,
        // and the computed foot of a finished foot variant.
        if (variant != kLine2Parallel4 && variant != kLine2Parallel3) {
            if (count == 3) n = 2;
            if (variant == kLine2Vertical3 && count == 4) n = 3;
        }
        for (int i = 0; i < n; ++i)
            idx.push_back(i);
    }
    if (!layer) return offset.x != 0 || offset.y != 0;
    IRect image = layer->ImageRect();
    // As with parts, an object partly outside the image may move without a limit.
    for (int i : idx)
        if (Line2Outside(IsList() ? anyPts[size_t(i)] : Pt(i), image)) return true;
    int64_t loX = INT32_MIN, hiX = INT32_MAX, loY = INT32_MIN, hiY = INT32_MAX;
    for (int i : idx) {
        IPoint p = IsList() ? anyPts[size_t(i)] : Pt(i);
        loX = std::max<int64_t>(loX, int64_t(image.left) - p.x);
        hiX = std::min<int64_t>(hiX, int64_t(image.right) - p.x);
        loY = std::max<int64_t>(loY, int64_t(image.top) - p.y);
        hiY = std::min<int64_t>(hiY, int64_t(image.bottom) - p.y);
    }
    offset.x = int32_t(std::clamp<int64_t>(offset.x, loX, std::max(loX, hiX)));
    offset.y = int32_t(std::clamp<int64_t>(offset.y, loY, std::max(loY, hiY)));
    return offset.x != 0 || offset.y != 0;
}

void Line2::MoveBy(IPoint offset, uint32_t flags) {
    // The clamp changes the offset in place, so the shift below uses the reduced value. Nothing is
    // announced when no movement remains.
    if ((offset.x == 0 && offset.y == 0) || !ClampMoveOffset(offset)) return;
    auto shift = [&](IPoint& p) { p.x += offset.x, p.y += offset.y; };
    if (IsList()) {
        for (IPoint& p : anyPts)
            shift(p);
    } else {
        int n = std::clamp(count, 0, variant == kLine2Parallel4 ? 8 : 4);
        // The third point is still under the mouse, so only the finished line moves and the foot
        // is computed again afterwards.
        if (variant == kLine2Vertical3 && count == 3) n = 2;
        for (int i = 0; i < n; ++i)
            shift(Pt(i));
        UpdateFoot();
    }
    AfterChange(flags);
}

void Line2::MovePart(IPoint offset, int part, uint32_t flags) {
    if (offset.x == 0 && offset.y == 0) return;
    auto shift = [&](std::initializer_list<int> moved) {
        for (int i : moved) {
            IPoint& p = IsList() ? anyPts[size_t(i)] : Pt(i);
            p.x += offset.x, p.y += offset.y;
        }
        // The foot is refitted after the points have moved and before the change is announced, so
        // listeners see a consistent object.
        UpdateFoot();
        AfterChange(flags);
    };
    if (IsList()) {
        if (part == 0 && anyPts.size() >= 2) shift({0, 1});
        return;
    }
    if (variant == kLine2Parallel4) {
        // A line can move only when both its ends exist: part 2 uses points 4 and 5 and needs a
        // count of at least 6. Both ends take the same step, so the line stays parallel and only
        // its distances change.
        if (part >= 0 && part <= 3 && count >= 2 * part + 2) {
            if (ClampPartOffset(offset, {2 * part, 2 * part + 1})) shift({2 * part, 2 * part + 1});
        } else if (part == 10 && count >= 4) {
            // Dragging a centre line moves both lines it is computed from, which keeps their
            // spacing.
            if (ClampPartOffset(offset, {0, 1, 2, 3})) shift({0, 1, 2, 3});
        } else if (part == 11 && count == 8) {
            if (ClampPartOffset(offset, {4, 5, 6, 7})) shift({4, 5, 6, 7});
        }
        return;
    }
    if (part == 0) {
        if (ClampPartOffset(offset, {0, 1})) shift({0, 1});
    } else if (count == 4) {
        if (ClampPartOffset(offset, {2, 3})) shift({2, 3});
    }
}

bool Line2::SetConstrainedCoordinate(int k, IPoint q, bool xEdited, bool perpendicular) {
    int r = k < 2 ? 2 : 0;
    if (variant == kLine2Parallel4 && k >= 2) r = 0;
    IPoint a = Pt(r), b = Pt(r + 1), p = Pt(k ^ 1);
    IPoint& target = Pt(k);
    // Noted before the target changes, since the comparison with the partner has to describe the
    // old line.
    bool ownVertical = target.x == p.x, ownHorizontal = target.y == p.y;
    bool refOblique = a.x != b.x && a.y != b.y;
    if (refOblique) {
        // The typed coordinate is kept exactly, and the other one is computed so that the point
        // stays on a line through its partner. With reference slope 1, partner (0,20) and x = 15
        // the parallel case gives y = 35; the perpendicular case has slope -1 and gives y = 5.
        double refSlope = (double(b.y) - a.y) / (double(b.x) - a.x);
        double l = perpendicular ? -1 / refSlope : refSlope, m = p.y - l * p.x;
        if (xEdited)
            target = {q.x, Line2Round(q.x * l + m)};
        else
            target = {Line2Round((q.y - m) / l), q.y};
        return true;
    }
    // An axis-parallel own line: along it only the point moves, across it the whole line.
    IPoint d{xEdited ? q.x - target.x : 0, xEdited ? 0 : q.y - target.y};
    bool along = (ownVertical && !xEdited) || (ownHorizontal && xEdited);
    target.x += d.x, target.y += d.y;
    // Moving one end across the line would tilt it, so the partner takes the same step. A vertical
    // line given a new x shifts sideways as a whole.
    if (!along) {
        Pt(k ^ 1).x += d.x;
        Pt(k ^ 1).y += d.y;
    }
    return true;
}

bool Line2::SetGeometryValue(int row, const MobjEdit& edit) {
    IPoint q = edit.point;
    if (IsList()) {
        if (row < 0 || size_t(row) >= anyPts.size()) return false;
        if (anyPts[size_t(row)] == q) return true;
        anyPts[size_t(row)] = q;
        NotifyChanged();
        OnEdited(false, true);
        return true;
    }
    int full = variant == kLine2Parallel4 ? 8 : 4;
    // Typed values are accepted only for a complete set of points, because the constraints read
    // the other line.
    if (count != full || row < 0 || row >= count) return false;
    IPoint& target = Pt(row);
    if (target == q) return true;
    // One call edits one coordinate. If x differs it counts as the edited one, and y is considered
    // only when x is unchanged.
    bool xEdited = target.x != q.x;
    switch (variant) {
        case kLine2Parallel2:
        case kLine2Parallel4:
            SetConstrainedCoordinate(row, q, xEdited, false);
            break;
        case kLine2Vertical4:
            SetConstrainedCoordinate(row, q, xEdited, true);
            break;
        case kLine2Vertical3:
            // The first three points may take any position; the foot is then fitted to them.
            if (row < 3) {
                target = q;
                UpdateFoot();
            } else {
                IPoint before = pt[3];
                double x0 = pt[0].x, y0 = pt[0].y;
                if (pt[0].x == pt[1].x) {
                    pt[3] = xEdited ? IPoint{pt[0].x, pt[2].y} : IPoint{pt[0].x, q.y};
                } else if (pt[0].y == pt[1].y) {
                    pt[3] = xEdited ? IPoint{q.x, pt[0].y} : IPoint{pt[2].x, pt[0].y};
                } else {
                    double u = (double(pt[1].y) - y0) / (double(pt[1].x) - x0);
                    pt[3] = xEdited ? IPoint{q.x, Line2Round(y0 - u * x0 + u * q.x)}
                                    : IPoint{Line2Round((q.y - (y0 - u * x0)) / u), q.y};
                }
                // Point 2 takes the same step as the foot, so the measured length survives the
                // edit.
                pt[2].x += pt[3].x - before.x;
                pt[2].y += pt[3].y - before.y;
            }
            break;
        default:
            // The variants without a constraint take the point as typed.
            target = q;
    }
    NotifyChanged();
    OnEdited(false, true);
    return true;
}
