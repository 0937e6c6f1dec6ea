// ObjectGeometry.h - the shape an object reports to view commands: kind, points and name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "measure/objects/MobjPoint.h"

// What an object tells view commands (the line profile and the like) about its shape: its kind,
// its points in image pixels and its display name.
struct ObjectGeometry {
    static constexpr size_t kMaxFixedPoints = 9;  // the record's 72 bytes of fixed points
    static constexpr size_t kMaxNameLength = 255;

    int32_t kind = -1;  // -1: the object offers no geometry
    std::vector<IPoint> points;
    // Kinds drawn point by point or freehand carry their outline here: one list, or two for the
    // hollowness and nucleus-to-cytoplasm kinds.
    std::vector<std::vector<IPoint>> lists;
    std::u16string name;

    void Clear() {
        kind = -1;
        points.clear();
        lists.clear();
        name.clear();
    }
};
