// Rectangles and points of the view in integer pixels, right and bottom exclusive.
#pragma once

#include <algorithm>

// Plain value types for view arithmetic, compared member by member. ViewRect's operations return
// new rectangles and leave the original untouched, and its exclusive far edges make width a simple
// difference.
struct ViewPoint {
    int x = 0, y = 0;
    friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

struct ViewSize {
    int cx = 0, cy = 0;
    friend bool operator==(const ViewSize&, const ViewSize&) = default;
};

struct ViewRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    ViewRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    ViewRect Intersect(const ViewRect& o) const {
        ViewRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                   std::min(bottom, o.bottom)};
        // Disjoint and merely touching rectangles both collapse to all zeros, so an empty result
        // compares equal to ViewRect{} wherever the inputs lay.
        return r.IsEmpty() ? ViewRect{} : r;
    }
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};
