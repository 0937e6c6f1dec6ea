// Circle objects: placing points while creating, handles, moves and property-grid edits.
#include <algorithm>
#include <cmath>

#include "measure/objects/Geometry.h"

#include "measure/objects/MobjPropertyItem.h"
#include "measure/objects/shapes/Circle.h"

namespace {

// Edits the points that define a circle object, in the three ways a user can change them: placing
// with the mouse, dragging handles and typing into the property grid. While creating, TrackPoint
// keeps rewriting the newest counted point and AddPoint fixes it and opens the next, with
// placedCount as the shared state between them. Afterwards a handle number is resolved to a
// whole-object move, a move of one circle of a pair, or a single point. Group moves first have
// their offset limited to the layer's image, then shift the stored points together. Changes to the
// points end in NotifyChanged followed by OnEdited.
constexpr uint32_t kCircleShiftKey = 0x4;
constexpr uint32_t kCircleCtrlKey = 0x8;

// The second point of a circle against its first: Shift a vertical pair, Ctrl a horizontal one.
IPoint PairConstrained(IPoint anchor, IPoint p, uint32_t flags, bool ctrlWins) {
    bool shift = (flags & kCircleShiftKey) != 0, ctrl = (flags & kCircleCtrlKey) != 0;
    // With both keys down one constraint must give way, or the point would collapse onto the
    // anchor. For anchor (10,20) and p (50,60), ctrlWins gives (50,20) and otherwise the result is
    // (10,60).
    if (shift && ctrl) (ctrlWins ? shift : ctrl) = false;
    if (shift) p.x = anchor.x;
    if (ctrl) p.y = anchor.y;
    return p;
}

IPoint ClampIntoRect(IPoint p, const IRect& r) {
    // std::clamp needs its low bound not above its high one, so an inverted rectangle is treated
    // as having no width or height and yields its left or top edge.
    return {std::clamp(p.x, r.left, std::max(r.left, r.right)),
            std::clamp(p.y, r.top, std::max(r.top, r.bottom))};
}

// Points lying exactly on an edge count as inside, which matches the inclusive limits used when
// clamping.
bool OutsideRect(IPoint p, const IRect& r) {
    return p.x < r.left || p.x > r.right || p.y < r.top || p.y > r.bottom;
}

}  // namespace

void Circle::AfterChange(uint32_t flags) {
    NotifyChanged();
    // The first argument becomes false when either flag bit is set, so made-up moves and nudges
    // are reported differently from ordinary mouse edits.
    OnEdited((flags & (kMouseMadeUpMove | kMouseNudge)) == 0, true);
}

// placedCount includes the point still following the mouse, so with n == 2 it is firstPoints[1]
// that gets rewritten. The count itself is left alone here; AddPoint advances it.
void Circle::TrackPoint(IPoint p, uint32_t flags) {
    const int n = int(placedCount);
    IPoint* target = nullptr;
    IPoint q = p;
    auto third = [&](IPoint a, IPoint b) {
        // Shift is tested first, so it wins over Ctrl when an annulus has both held.
        if (flags & kCircleShiftKey) return SnapPerpendicular(a, b, p);
        if (subtype == kCircleAnnulus && (flags & kCircleCtrlKey)) return SnapToLine(a, b, p);
        return p;
    };
    switch (subtype) {
        case kCircleCenterRim:
        case kCircleDiameter:
            q = PairConstrained(firstPoints[0], p, flags, true);
            // A made-up move goes on to AfterChange even when the point is unchanged; a real move
            // to the same place is dropped.
            if (q == firstPoints[1] && (flags & kMouseMadeUpMove) == 0) return;
            firstPoints[1] = q;
            AfterChange(flags);
            return;
        case kCircleThreePoint:
        case kCircleArc:
        case kCircleAnnulus:
        case kCircleAnnulus3P:
        case kCircleTwo3P:
        case kCircleHollowness:
            if (n == 2) {
                target = &firstPoints[1], q = PairConstrained(firstPoints[0], p, flags, false);
            } else if (n == 3) {
                target = &firstPoints[2], q = third(firstPoints[0], firstPoints[1]);
            } else if (subtype == kCircleAnnulus3P && n == 4) {
                target = &secondPoints[0];
            } else if (IsTwoCircle() && n >= 4 && n <= 6) {
                // Counts 4, 5 and 6 map to secondPoints 0, 1 and 2. The fourth point starts the
                // second circle and is free; the fifth is constrained against it, as the second
                // point is against the first.
                target = &secondPoints[size_t(n - 4)];
                if (n == 5) q = PairConstrained(secondPoints[0], p, flags, false);
                if (n == 6 && (flags & kCircleShiftKey))
                    q = SnapPerpendicular(secondPoints[0], secondPoints[1], p);
            }
            break;
        case kCircleTwo2P:
            if (n == 2) {
                target = &firstPoints[1], q = PairConstrained(firstPoints[0], p, flags, false);
            } else if (n == 3) {
                // With two points per circle, the third point already opens the second circle, so
                // it has no anchor to be constrained to.
                target = &secondPoints[0];
            } else if (n == 4) {
                target = &secondPoints[1], q = PairConstrained(secondPoints[0], p, flags, false);
            }
            break;
    }
    // No target means the count has no point to track for this subtype. Unlike the two-point
    // circles above, an unchanged point ends here even for a made-up move.
    if (!target || *target == q) return;
    *target = q;
    AfterChange(flags);
}

// Returns true while another point is still to be placed. False means either that the last point
// was just stored, or that the subtype or count takes no point here, in which case nothing changes
// and AfterChange is not called.
bool Circle::AddPoint(IPoint p, uint32_t flags) {
    const int n = int(placedCount);
    auto perpendicular = [&](IPoint a, IPoint b) {
        if (flags & kCircleShiftKey) return SnapPerpendicular(a, b, p);
        if (subtype == kCircleAnnulus && (flags & kCircleCtrlKey)) return SnapToLine(a, b, p);
        return p;
    };
    bool more = false;
    switch (subtype) {
        case kCircleThreePoint:
        case kCircleArc:
        case kCircleAnnulus:
        case kCircleAnnulus3P:
        case kCircleTwo3P:
        case kCircleHollowness:
            if (n == 2) {
                // The next point starts as a copy of this one, so that once placedCount includes
                // it, it has a sensible position before the mouse moves again.
                firstPoints[1] = firstPoints[2] = PairConstrained(firstPoints[0], p, flags, false);
                placedCount = 3;
                more = true;
            } else if (n == 3) {
                firstPoints[2] = perpendicular(firstPoints[0], firstPoints[1]);
                // The other subtypes in this group are complete with three points, so they leave
                // placedCount at 3 and more at false.
                if (subtype == kCircleAnnulus3P || IsTwoCircle()) {
                    secondPoints[0] = firstPoints[2];
                    placedCount = 4;
                    more = true;
                }
            } else if (IsTwoCircle() && (n == 4 || n == 5)) {
                IPoint q = n == 5 ? PairConstrained(secondPoints[0], p, flags, false) : p;
                // Fixes the current point and seeds its successor: n == 4 writes secondPoints 0
                // and 1, n == 5 writes 1 and 2. The sixth point needs its own branch because it
                // has no successor to seed.
                secondPoints[size_t(n - 4)] = secondPoints[size_t(n - 3)] = q;
                placedCount = uint32_t(n + 1);
                more = true;
            } else if (IsTwoCircle() && n == 6) {
                secondPoints[2] =
                    (flags & kCircleShiftKey) ? SnapPerpendicular(secondPoints[0], secondPoints[1], p) : p;
            } else {
                return false;
            }
            break;
        case kCircleTwo2P:
            if (n == 2) {
                firstPoints[1] = secondPoints[0] = PairConstrained(firstPoints[0], p, flags, false);
                placedCount = 3;
                more = true;
            } else if (n == 3) {
                secondPoints[0] = secondPoints[1] = p;
                placedCount = 4;
                more = true;
            } else if (n == 4) {
                secondPoints[1] = PairConstrained(secondPoints[0], p, flags, false);
            } else {
                return false;
            }
            break;
        default:
            return false;
    }
    AfterChange(flags);
    return more;
}

int32_t Circle::GetHandleCount() const {
    CircleShape c;
    switch (subtype) {
        case kCircleCenterRim:
            return 2;
        case kCircleDiameter:
            return 3;
        case kCircleThreePoint:
            // The computed centre is an extra handle after the three points, present when the
            // points determine a circle.
            return GetCenterRadius(c) ? 4 : int32_t(placedCount);
        case kCircleArc:
        case kCircleAnnulus:
            return int32_t(placedCount);
        case kCircleTwo2P:
            return int32_t(std::min(placedCount, 4u));
        case kCircleTwo3P:
        case kCircleHollowness: {
            // Each circle contributes its points plus a centre if one can be computed. With five
            // points placed and the first circle solved, that is 4 + 2 = 6 handles; with both
            // solved it is 8.
            int first = GetFirstCircle(c) ? 4 : int(std::min(placedCount, 3u));
            int second = GetSecondCircle(c) ? 4 : std::max(int(placedCount) - 3, 0);
            return first + second;
        }
        case kCircleAnnulus3P: {
            bool centre = placedCount > 2 && GetCircleThroughFirst(c);
            return int32_t(placedCount) + (centre ? 1 : 0);
        }
    }
    return 0;
}

// Handle numbers start at 1, and an unknown number or a centre that can't be computed gives
// nullopt. Point handles are not checked against placedCount, so callers should stay within
// GetHandleCount.
std::optional<DPoint> Circle::GetHandlePosition(int n) const {
    auto at = [](IPoint p) { return std::optional<DPoint>(DPoint{double(p.x), double(p.y)}); };
    CircleShape c;
    // The circle getter passed as the argument runs before this body, so c is already filled when
    // its centre is read.
    auto centreOf = [&](bool ok) { return ok ? std::optional<DPoint>(c.centre) : std::nullopt; };
    if (n < 1) return std::nullopt;
    switch (subtype) {
        case kCircleCenterRim:
            return n <= 2 ? at(firstPoints[size_t(n - 1)]) : std::nullopt;
        case kCircleDiameter:
            if (n <= 2) return at(firstPoints[size_t(n - 1)]);
            return n == 3 ? centreOf(GetCenterRadius(c)) : std::nullopt;
        case kCircleThreePoint:
            if (n <= 3) return at(firstPoints[size_t(n - 1)]);
            return n == 4 ? centreOf(GetCenterRadius(c)) : std::nullopt;
        case kCircleArc:
        case kCircleAnnulus:
            return n <= 3 ? at(firstPoints[size_t(n - 1)]) : std::nullopt;
        case kCircleTwo2P:
            return n <= 4 ? at(SequencePoint(n - 1)) : std::nullopt;
        case kCircleTwo3P:
        case kCircleHollowness: {
            if (n <= 3) return at(firstPoints[size_t(n - 1)]);
            // The first circle's centre takes number 4 when it exists and pushes the second circle
            // up by one. Handle 6 is then secondPoints[1]; without that centre it is
            // secondPoints[2]. MoveHandle and CircleMoveHandlePart must follow the same numbering.
            int base = 3;
            if (GetFirstCircle(c)) {
                if (n == 4) return c.centre;
                base = 4;
            }
            if (n - base <= 3) return at(secondPoints[size_t(n - base - 1)]);
            return n - base == 4 ? centreOf(GetSecondCircle(c)) : std::nullopt;
        }
        case kCircleAnnulus3P:
            if (n <= 3) return at(firstPoints[size_t(n - 1)]);
            if (n == 4) return at(secondPoints[0]);
            return n == 5 ? centreOf(GetCircleThroughFirst(c)) : std::nullopt;
    }
    return std::nullopt;
}

// The numbers must agree with GetHandlePosition. Zero means no handle moves the whole object,
// which is why callers also test n >= 1.
int Circle::WholeMoveHandle() const {
    switch (subtype) {
        case kCircleCenterRim:
        case kCircleAnnulus:
            return 1;
        case kCircleDiameter:
            return 3;
        case kCircleThreePoint:
            return 4;
        case kCircleAnnulus3P:
            return 5;
    }
    return 0;
}

// Returns 0 or 1 for the circle that the handle drags as a unit, or -1 if it does not drag one.
// Pairs with two points per circle use each circle's first point for this; the three-point pairs
// use the computed centres.
int Circle::CircleMoveHandlePart(int n) const {
    CircleShape c;
    if (subtype == kCircleTwo2P) return n == 1 ? 0 : n == 3 ? 1 : -1;
    if (subtype != kCircleTwo3P && subtype != kCircleHollowness) return -1;
    bool first = GetFirstCircle(c);
    if (first && n == 4) return 0;
    if (n == (first ? 8 : 7)) return 1;
    return -1;
}

wxStockCursor Circle::GetHandleCursor(int n) const {
    if (n >= 1 && (n == WholeMoveHandle() || CircleMoveHandlePart(n) >= 0 ||
                   (IsTwoCircle() && subtype != kCircleTwo2P && n == 8)))
        return wxCURSOR_HAND;
    return wxCURSOR_SIZING;
}

void Circle::MoveHandle(int n, IPoint p, uint32_t flags) {
    auto offsetTo = [&](DPoint centre) {
        // Centres can be fractional while points are whole pixels, so the distance is converted by
        // adding a half and truncating: 12 - 8.5 = 3.5 becomes 4.
        return IPoint{int32_t(std::trunc(p.x - centre.x + 0.5)), int32_t(std::trunc(p.y - centre.y + 0.5))};
    };
    if (n >= 1 && n == WholeMoveHandle()) {
        std::optional<DPoint> centre = GetHandlePosition(n);
        if (centre) MoveBy(offsetTo(*centre), flags);
        // Returns even when no centre is available, so a move handle never falls through to the
        // single-point code.
        return;
    }
    int part = CircleMoveHandlePart(n);
    if (part >= 0) {
        std::optional<DPoint> centre = GetHandlePosition(n);
        if (!centre) return;
        IPoint offset = offsetTo(*centre);
        std::vector<IPoint*> points = PartPoints(part);
        std::vector<IPoint> moved;
        for (IPoint* q : points)
            moved.push_back(*q);
        // The whole object decides whether clamping applies, but the limits come from the dragged
        // circle alone, so the other circle's position does not restrict it.
        if (!ClampOffsetBy(offset, ClampedPoints(), moved)) return;
        ShiftPoints(points, offset, flags);
        return;
    }
    IPoint* target = nullptr;
    CircleShape c;
    switch (subtype) {
        case kCircleCenterRim:
        case kCircleDiameter:
            // Handle 1 of a centre-and-rim circle was already taken as a whole move, whereas both
            // ends of a diameter can be dragged separately.
            if (n == 2 || (subtype == kCircleDiameter && n == 1)) target = &firstPoints[size_t(n - 1)];
            break;
        case kCircleThreePoint:
        case kCircleArc:
        case kCircleAnnulus:
            if (n <= 3 && n <= int(placedCount)) target = &firstPoints[size_t(n - 1)];
            break;
        case kCircleTwo2P:
            if (n == 2 || n == 4) target = &SequencePoint(n - 1);
            break;
        case kCircleTwo3P:
        case kCircleHollowness: {
            if (n <= 3) {
                target = &firstPoints[size_t(n - 1)];
                break;
            }
            int base = GetFirstCircle(c) ? 4 : 3;
            if (n - base <= 3) target = &secondPoints[size_t(n - base - 1)];
            break;
        }
        case kCircleAnnulus3P:
            if (n <= 3)
                target = &firstPoints[size_t(n - 1)];
            else if (n == 4)
                target = &secondPoints[0];
            break;
    }
    if (!target || n < 1) return;
    // Clamping comes before the comparison, so pushing further against an image edge causes no
    // repeated change notices. Without a layer the point is unrestricted.
    if (layer) p = ClampIntoRect(p, layer->ImageRect());
    if (*target == p) return;
    *target = p;
    AfterChange(flags);
}

// Returns pointers to the live points so ShiftPoints can change them in place. The two-circle
// subtypes include points not yet placed; the three-point and annulus subtypes stop at
// placedCount.
std::vector<IPoint*> Circle::MovedPoints() {
    std::vector<IPoint*> points;
    switch (subtype) {
        case kCircleCenterRim:
        case kCircleDiameter:
            return {&firstPoints[0], &firstPoints[1]};
        case kCircleTwo2P:
            return {&firstPoints[0], &firstPoints[1], &secondPoints[0], &secondPoints[1]};
        case kCircleTwo3P:
        case kCircleHollowness:
            for (int i = 0; i < 6; ++i)
                points.push_back(&SequencePoint(i));
            return points;
        case kCircleAnnulus3P:
            for (uint32_t i = 0; i < std::min(placedCount, 3u); ++i)
                points.push_back(&firstPoints[i]);
            if (placedCount > 3) points.push_back(&secondPoints[0]);
            return points;
    }
    for (uint32_t i = 0; i < std::min(placedCount, 3u); ++i)
        points.push_back(&firstPoints[i]);
    return points;
}

std::vector<IPoint> Circle::ClampedPoints() const {
    std::vector<IPoint> points;
    if (subtype == kCircleCenterRim || subtype == kCircleDiameter) return {firstPoints[0], firstPoints[1]};
    if (subtype == kCircleAnnulus3P && placedCount >= 4)
        return {firstPoints[0], firstPoints[1], firstPoints[2], secondPoints[0]};
    // Uses placed points alone, so positions that are not yet set cannot limit a move.
    uint32_t limit = std::min(placedCount, IsTwoCircle() ? (subtype == kCircleTwo2P ? 4u : 6u) : 3u);
    for (uint32_t i = 0; i < limit; ++i)
        points.push_back(SequencePoint(int(i)));
    return points;
}

bool Circle::ClampOffsetBy(IPoint& offset, const std::vector<IPoint>& all,
                           const std::vector<IPoint>& moved) const {
    // Without an image there is nothing to clamp to, and the result just says whether there is
    // anything to move.
    if (!layer || moved.empty()) return !moved.empty() && (offset.x != 0 || offset.y != 0);
    IRect image = layer->ImageRect();
    // If any point is already outside the image, the offset is accepted as given, since no clamped
    // range would describe a shape that starts out of bounds.
    for (IPoint p : all)
        if (OutsideRect(p, image)) return true;
    // The limits are 64-bit so that subtracting coordinates cannot overflow. For an image spanning
    // 0 to 100 and points at x = 20 and 90, the range is -20 to 10, so an offset of 25 becomes 10
    // and the spacing between points is kept.
    int64_t loX = INT32_MIN, hiX = INT32_MAX, loY = INT32_MIN, hiY = INT32_MAX;
    for (IPoint p : moved) {
        loX = std::max<int64_t>(loX, int64_t(image.left) - p.x);
        hiX = std::min<int64_t>(hiX, int64_t(image.right) - p.x);
        loY = std::max<int64_t>(loY, int64_t(image.top) - p.y);
        hiY = std::min<int64_t>(hiY, int64_t(image.bottom) - p.y);
    }
    offset.x = int32_t(std::clamp<int64_t>(offset.x, loX, std::max(loX, hiX)));
    offset.y = int32_t(std::clamp<int64_t>(offset.y, loY, std::max(loY, hiY)));
    return offset.x != 0 || offset.y != 0;
}

bool Circle::ClampMoveOffset(IPoint& offset) const {
    std::vector<IPoint> points = ClampedPoints();
    return ClampOffsetBy(offset, points, points);
}

void Circle::ShiftPoints(const std::vector<IPoint*>& points, IPoint offset, uint32_t flags) {
    for (IPoint* p : points)
        p->x += offset.x, p->y += offset.y;
    // Called once after the whole group has shifted, so listeners never see a half-moved circle.
    AfterChange(flags);
}

void Circle::MoveBy(IPoint offset, uint32_t flags) {
    if (!ClampMoveOffset(offset)) return;
    ShiftPoints(MovedPoints(), offset, flags);
}

// Part 0 is the first circle and any other value the second. With three points per circle and five
// placed, part 0 gives three points and part 1 gives two. Single-circle subtypes give an empty
// list.
std::vector<IPoint*> Circle::PartPoints(int part) {
    std::vector<IPoint*> points;
    if (!IsTwoCircle()) return points;
    int perCircle = subtype == kCircleTwo2P ? 2 : 3;
    int placed = int(placedCount);
    int from = part == 0 ? 0 : perCircle;
    int count = part == 0 ? std::min(placed, perCircle) : std::clamp(placed - perCircle, 0, perCircle);
    for (int i = 0; i < count; ++i)
        points.push_back(&SequencePoint(from + i));
    return points;
}

void Circle::MovePart(IPoint offset, int part, uint32_t flags) {
    std::vector<IPoint*> points = PartPoints(part);
    if (points.empty()) return;
    std::vector<IPoint> moved;
    for (IPoint* p : points)
        moved.push_back(*p);
    if (!ClampOffsetBy(offset, ClampedPoints(), moved)) return;
    ShiftPoints(points, offset, flags);
}

// Rows count from 0 and cover defining points, not computed centres, so they differ from handle
// numbers. Typed coordinates are stored without clamping to the image. Returns false if the row
// has no point or the value is unchanged.
bool Circle::SetGeometryValue(int row, const MobjEdit& edit) {
    IPoint* target = nullptr;
    switch (subtype) {
        case kCircleCenterRim:
        case kCircleDiameter:
            if (row == 0 || row == 1) target = &firstPoints[size_t(row)];
            break;
        case kCircleThreePoint:
        case kCircleArc:
        case kCircleAnnulus:
            if (row >= 0 && row < int(std::min(placedCount, 3u))) target = &firstPoints[size_t(row)];
            break;
        case kCircleTwo2P:
            if (row >= 0 && row < int(std::min(placedCount, 4u))) target = &SequencePoint(row);
            break;
        case kCircleTwo3P:
        case kCircleHollowness:
            if (row >= 0 && row < 6) target = &SequencePoint(row);
            break;
        case kCircleAnnulus3P:
            if (row >= 0 && row < 3)
                target = &firstPoints[size_t(row)];
            else if (row == 3 && placedCount == 4)
                target = &secondPoints[0];
            break;
    }
    if (!target || *target == edit.point) return false;
    *target = edit.point;
    NotifyChanged();
    OnEdited(false, true);
    return true;
}

// Returns true when the edit kind is accepted, even if the value was already set; in that case no
// notification is sent. The checks run from properties shared by all subtypes to those of a few,
// so their order decides what each subtype accepts.
bool Circle::SetStyleValue(const MobjEdit& edit) {
    if (SetLabelItems(edit)) return true;
    auto change = [&](auto& field, auto value) {
        if (field == value) return true;
        field = value;
        NotifyChanged();
        PostMeasureEvent(13);
        return true;
    };
    if (edit.kind == kItemLabelColour) return change(labelColor, ColorRef(edit.value));
    switch (edit.kind) {
        case 1:
            // Clamped while still 64-bit, before narrowing, so a huge value ends at 8 instead of
            // wrapping.
            return change(logpen.widthX, int32_t(std::clamp<int64_t>(edit.value, 0, 8)));
        case 2:
            return change(logpen.colour, ColorRef(edit.value));
        case 3:
            return change(logpen.style, uint32_t(std::clamp<int64_t>(edit.value, 0, 4)));
    }
    if (subtype == kCircleArc || subtype == kCircleHollowness) return false;
    bool annulus = subtype == kCircleAnnulus || subtype == kCircleAnnulus3P;
    auto fillChange = [&](auto& field, auto value) {
        // Must be worked out before change() overwrites the field, or the comparison would always
        // find them equal.
        bool changed = field != value;
        change(field, value);
        // An annulus's area depends on its fill.
        if (changed && annulus) OnEdited(false, true);
        return true;
    };
    if (edit.kind == kItemFill) return fillChange(bBrush, uint32_t(edit.value != 0));
    if (edit.kind == kItemBrushColour) return fillChange(logbrush.colour, ColorRef(edit.value));
    // Relies on the numeric order of the subtypes: those valued above kCircleThreePoint have none
    // of the settings below, so a new subtype's value matters here.
    if (subtype > kCircleThreePoint) return false;
    auto flag = [&](uint32_t bit) {
        // Builds the full flags word with one bit set or cleared, so the other bits survive and
        // setting a bit that is already set counts as no change.
        return change(circleFlags, edit.value ? circleFlags | bit : circleFlags & ~bit);
    };
    if (edit.kind == kItemLabelPosition) return change(labelpos, uint8_t(edit.value != 0));
    if (edit.kind == kItemDiameterLine) return flag(kCircleDiameterLine);
    if (edit.kind == kItemCircleCentreCross) return flag(kCircleCentreCross);
    return false;
}
