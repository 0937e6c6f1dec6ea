// The coordinate range check of objects read from outside.
#include "measure/objects/ObjectCoordinates.h"

#include <cmath>

#include "measure/objects/Mobj.h"
#include "measure/objects/ObjectGeometry.h"

// Checks that a measurement object's coordinates lie within kMaxObjectCoordinate of the origin,
// both ends included. MobjCoordinatesInRange tests bounds, label offset, geometry points, outline
// lists and handles in turn, and the first value out of range ends it with false.
bool ObjectCoordinateInRange(int64_t value) {
    return value >= -int64_t(kMaxObjectCoordinate) && value <= kMaxObjectCoordinate;
}

namespace {

bool PointInObjectRange(IPoint p) {
    return ObjectCoordinateInRange(p.x) && ObjectCoordinateInRange(p.y);
}

}  // namespace

bool MobjCoordinatesInRange(const Mobj& object) {
    const IRect& b = object.bounds;
    if (!PointInObjectRange({b.left, b.top}) || !PointInObjectRange({b.right, b.bottom}) ||
        !PointInObjectRange(object.labelOffset))
        return false;
    ObjectGeometry geometry;
    object.GetGeometry(geometry);
    for (IPoint p : geometry.points)
        if (!PointInObjectRange(p)) return false;
    for (const auto& list : geometry.lists)
        for (IPoint p : list)
            if (!PointInObjectRange(p)) return false;
    for (int i = 0; i < object.GetHandleCount(); ++i) {
        const auto p = object.GetHandlePosition(i);
        // A handle without a position is skipped. The negated comparison also rejects a coordinate
        // that is not a number, since such a comparison is false.
        if (p && !(std::abs(p->x) <= kMaxObjectCoordinate && std::abs(p->y) <= kMaxObjectCoordinate))
            return false;
    }
    return true;
}
