// AreaGeometry.cpp - handle hit tests, moves and resizes of rectangles and the calibration line.
#include "view/geometry/AreaGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The square is half open: with cx = 10 and half = 4 it covers x from 6 to 13, so it is exactly 2
// * half pixels wide.
bool AreaHandleHit(ViewPoint p, int cx, int cy, int half) {
    return p.x >= cx - half && p.x < cx + half && p.y >= cy - half && p.y < cy + half;
}

// Which edges a handle moves.
struct AreaEdges {
    bool left, top, right, bottom;
};

// Odd handles are corners and move two edges, even ones move a single edge. Handle 3, for example,
// sets top and right.
AreaEdges EdgesOfHandle(int handle) {
    return {handle == 1 || handle == 7 || handle == 8, handle == 1 || handle == 2 || handle == 3,
            handle == 3 || handle == 4 || handle == 5, handle == 5 || handle == 6 || handle == 7};
}

// Each edge is clamped to the image on its own and may pass its opposite edge. The callers deal
// with that afterwards, by a minimum size or by swapping, and they rule out empty limits before
// the clamp.
void MoveAreaEdges(const AreaEdges& e, double dx, double dy, AreaRect& r, double width, double height) {
    if (e.left) r.left = std::clamp(r.left + dx, 0.0, width);
    if (e.right) r.right = std::clamp(r.right + dx, 0.0, width);
    if (e.top) r.top = std::clamp(r.top + dy, 0.0, height);
    if (e.bottom) r.bottom = std::clamp(r.bottom + dy, 0.0, height);
}

int MirrorHandle(int handle, bool horizontal, bool vertical) {
    // Columns: horizontal cross, vertical cross, both.
    static constexpr int kMirror[9][3] = {{0, 0, 0}, {3, 7, 5}, {2, 6, 6}, {1, 5, 7}, {8, 4, 8},
                                          {7, 3, 1}, {6, 2, 2}, {5, 1, 3}, {4, 8, 4}};
    // The handle is the row index, so row 0 is only a filler. Handle 3 crossed in both directions
    // gives 7, the opposite corner.
    if (handle < 1 || handle > 8) return handle;
    if (horizontal && vertical) return kMirror[handle][2];
    if (horizontal) return kMirror[handle][0];
    if (vertical) return kMirror[handle][1];
    return handle;
}

}  // namespace

int HitTestAreaHandle(ViewPoint p, const ViewRect& a, const ViewRect& display, int half, bool coversLimits) {
    const int midX = a.left + a.Width() / 2;
    const int midY = a.top + a.Height() / 2;
    const ViewPoint centres[8] = {{a.left, a.top},     {midX, a.top},    {a.right, a.top},   {a.right, midY},
                                  {a.right, a.bottom}, {midX, a.bottom}, {a.left, a.bottom}, {a.left, midY}};
    // Handles are tested before the inside and in number order, so on a small rectangle with
    // overlapping squares the lowest number wins.
    for (int i = 0; i < 8; ++i)
        if (AreaHandleHit(p, centres[i].x, centres[i].y, half)) return i + 1;
    // An area at least as large as the display offers its handles but no inside to drag.
    if (a.Width() >= display.Width() && a.Height() >= display.Height()) return -1;
    // The inside is inset by the handle half-size, so the strip along an edge between two handles
    // counts as nothing.
    if (p.x < a.left + half || p.x >= a.right - half || p.y < a.top + half || p.y >= a.bottom - half)
        return -1;
    return coversLimits ? -1 : 0;
}

bool OffsetAreaRect(double dx, double dy, AreaRect& r, double width, double height) {
    if (width <= 0 || height <= 0) return false;
    // The shift is shortened instead of the edges being clamped, which keeps the size. With width
    // 100, a rectangle from 70 to 90 and dx = 25, dx becomes 10 and the result is 80 to 100.
    if (r.left + dx < 0) dx = -r.left;
    if (r.right + dx > width) dx = width - r.right;
    if (r.top + dy < 0) dy = -r.top;
    if (r.bottom + dy > height) dy = height - r.bottom;
    if (dx == 0 && dy == 0) return false;
    r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    return true;
}

bool ResizeAreaRect(double dx, double dy, int handle, AreaRect& r, double minWidth, double width,
                    double height) {
    if (width <= 0 || height <= 0) return false;
    // An unknown handle leaves the rectangle as it is but still returns true; false is kept for
    // empty limits.
    if (handle < 1 || handle > 8) return true;
    constexpr double kMinHeight = 32;
    const AreaEdges e = EdgesOfHandle(handle);
    MoveAreaEdges(e, dx, dy, r, width, height);
    // The dragged edge gives way and the opposite one stays put. With right = 200, minWidth = 32
    // and the left edge dragged to 195, left goes back to 168.
    if (e.left && r.right - r.left < minWidth) r.left = r.right - minWidth;
    if (e.right && r.right - r.left < minWidth) r.right = r.left + minWidth;
    if (e.top && r.bottom - r.top < kMinHeight) r.top = r.bottom - kMinHeight;
    if (e.bottom && r.bottom - r.top < kMinHeight) r.bottom = r.top + kMinHeight;
    return true;
}

bool ResizeAreaRectFlip(double dx, double dy, int& handle, AreaRect& r, double width, double height) {
    if (width <= 0 || height <= 0) return false;
    if (handle < 1 || handle > 8) return true;
    MoveAreaEdges(EdgesOfHandle(handle), dx, dy, r, width, height);
    // Dragging handle 4 of a rectangle from 50 to 80 by -60 puts right at 20. The swap gives 20 to
    // 50 and the handle becomes 8, so the next move continues with the edge under the mouse. Edges
    // that merely meet do not flip.
    const bool horizontal = r.left > r.right;
    const bool vertical = r.top > r.bottom;
    if (horizontal) std::swap(r.left, r.right);
    if (vertical) std::swap(r.top, r.bottom);
    handle = MirrorHandle(handle, horizontal, vertical);
    return true;
}

void MoveCalibrationLine(int part, double dx, double dy, double line[4], double width, double height) {
    if (width < 1 || height < 1) return;
    if (part == 0 || part == 1) {
        // Part 0 addresses elements 0 and 1, part 1 elements 2 and 3.
        line[2 * part] = std::clamp(line[2 * part] + dx, 0.0, width);
        line[2 * part + 1] = std::clamp(line[2 * part + 1] + dy, 0.0, height);
        return;
    }
    // The shift is cut before it is applied, so both ends move equally: x0 = 10, x1 = 60, dx = 70
    // and width 100 give dx = 40 and a line from 50 to 100.
    if (line[0] + dx < 0)
        dx = -line[0];
    else if (line[2] + dx > width)
        dx = width - line[2];
    if (line[1] + dy < 0)
        dy = -line[1];
    else if (line[3] + dy > height)
        dy = height - line[3];
    // Even elements are x and odd ones y. The clamp keeps each coordinate in the image whichever
    // way the line runs.
    for (int i = 0; i < 4; ++i)
        line[i] = std::clamp(line[i] + (i % 2 ? dy : dx), 0.0, i % 2 ? height : width);
}
