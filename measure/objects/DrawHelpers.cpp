// DrawHelpers.cpp - arrow heads, point markers, centre crosses and lines across rectangles.
#include "measure/objects/DrawHelpers.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "measure/objects/DisplayScale.h"
#include "measure/objects/Geometry.h"

namespace {

// Draws arrow lines, point markers, a centre cross and perpendiculars clipped to a rectangle, for
// a device context or a graphics context. An arrow line takes one head vector from ArrowVector,
// gets the base of each head from it and hands both to the head routine of its surface; the
// graphics-context heads meet in DrawHeadF, which fills through D2DDrawPolygonPath. The
// device-context heads and markers put the old pen back, while the graphics-context routines leave
// their last pen set, so a routine sets its own pen before it strokes.
int Toward(int from, int to, int step) {
    return from + (to > from ? step : to < from ? -step : 0);
}

// The step must not be negative. Equal coordinates give no step, and a step longer than the gap
// runs past `to`. From 10 towards 4 by 3 gives 7.
double TowardF(double from, double to, double step) {
    return from + (to > from ? step : to < from ? -step : 0);
}

wxPoint Wx(IPoint p) {
    return {p.x, p.y};
}

bool HasOpenHead(int style) {
    return style == kArrowOpen || style == kArrowOpenBar;
}
bool HasFilledHead(int style) {
    return style == kArrowFilled || style == kArrowFilledBar;
}
bool HasBar(int style) {
    return style == kArrowBar || style == kArrowOpenBar || style == kArrowFilledBar;
}

void StrokeLine(wxGraphicsContext& gc, DPoint a, DPoint b) {
    gc.StrokeLine(a.x, a.y, b.x, b.y);
}

// Butt caps end a stroke exactly at its end points; another cap would push thick lines past the
// tip and the corners.
void SetStroke(wxGraphicsContext& gc, const wxColour& colour, const StrokeStyle& stroke) {
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(colour, stroke.width, stroke.style).Cap(wxCAP_BUTT)));
}

// Corners and bar of a head in reals, from the head vector halved in floats.
void DrawHeadF(int style, DPoint tip, DPoint base, wxGraphicsContext& gc, double ux, double uy,
               const wxColour& brush, const StrokeStyle& stroke, ColorRef headColour) {
    if (style == kArrowNone) return;
    // Halved in reals, so an odd component keeps its half: 11 gives 5.5 here and 5 in
    // DrawArrowHeadGdi.
    double hx = ux * 0.5, hy = uy * 0.5;
    // (hy, -hx) is the half vector turned by a quarter, which puts the corners on both sides of
    // the base at right angles to the segment. With u = (16, 0) they lie 8 above and 8 below the
    // base.
    DPoint c1{base.x + hy, base.y - hx}, c2{base.x - hy, base.y + hx};
    SetStroke(gc, brush, stroke);
    if (HasOpenHead(style)) {
        StrokeLine(gc, c1, tip);
        StrokeLine(gc, c2, tip);
    }
    if (HasFilledHead(style)) {
        DPoint head[3] = {tip, c1, c2};
        // The triangle is filled in the head colour but outlined in the line's colour, so the two
        // may differ.
        D2DDrawPolygonPath(gc, stroke, brush, head, true, headColour);
        SetStroke(gc, brush, stroke);
    }
    // The bar runs through the tip, parallel to the back of the head and as wide as it.
    if (HasBar(style)) StrokeLine(gc, {tip.x + hy, tip.y - hx}, {tip.x - hy, tip.y + hx});
}

}  // namespace

// Red is in the lowest byte, then green, then blue: 0xFF8040 gives red 0x40, green 0x80 and blue
// 0xFF. Bits above the third byte are ignored.
wxColour ColourFromRef(ColorRef c) {
    return wxColour(uint8_t(c & 0xFF), uint8_t(c >> 8 & 0xFF), uint8_t(c >> 16 & 0xFF));
}

std::optional<IPoint> ArrowVector(IPoint p1, IPoint p2) {
    // The vector points from p2 to p1. Both ends can share it because MakeArrowHead takes only its
    // magnitude for the base, and a turned sign merely swaps the two corners.
    int dx = p1.x - p2.x, dy = p1.y - p2.y;
    // The squares are formed in doubles, as they could overflow an int on long segments.
    int length = int(std::sqrt(double(dx) * dx + double(dy) * dy));
    if (length == 0) return std::nullopt;
    // For p1 = (0, 0) and p2 = (30, 40) the length is 50, and -480/50 and -640/50 truncate to (-9,
    // -12).
    return IPoint{dx * 16 / length, dy * 16 / length};
}

ArrowHead MakeArrowHead(IPoint tip, IPoint other, IPoint u) {
    ArrowHead h;
    h.tip = tip;
    // The base lies one head vector from the tip towards the other end. Tip (30, 40), other end
    // (0, 0) and u = (-9, -12) give the base (21, 28).
    h.base = {Toward(tip.x, other.x, std::abs(u.x)), Toward(tip.y, other.y, std::abs(u.y))};
    // Integer halving truncates toward zero, so (-9, -12) becomes (-4, -6) and the corners for the
    // base (21, 28) are (15, 32) and (27, 24).
    int hx = u.x / 2, hy = u.y / 2;
    h.corner1 = {h.base.x + hy, h.base.y - hx};
    h.corner2 = {h.base.x - hy, h.base.y + hx};
    h.bar1 = {tip.x + hy, tip.y - hx};
    h.bar2 = {tip.x - hy, tip.y + hx};
    return h;
}

void DrawArrowHeadGdi(int style, IPoint tip, IPoint base, int ux, int uy, wxDC& dc, const wxBrush& brush,
                      const wxPen& pen) {
    if (style == kArrowNone) return;
    // This must halve as MakeArrowHead does, or the drawn corners and bar would differ from the
    // points in ArrowHead.
    int hx = ux / 2, hy = uy / 2;
    wxPoint c1(base.x + hy, base.y - hx), c2(base.x - hy, base.y + hx);
    wxPen oldPen = dc.GetPen();
    dc.SetPen(pen);
    if (HasOpenHead(style)) {
        dc.DrawLine(c1, Wx(tip));
        dc.DrawLine(c2, Wx(tip));
    }
    if (HasFilledHead(style)) {
        // The brush is swapped only for a filled head and put back at once; the pen is put back at
        // the end for every style that draws.
        wxBrush oldBrush = dc.GetBrush();
        dc.SetBrush(brush);
        wxPoint head[3] = {Wx(tip), c1, c2};
        dc.DrawPolygon(3, head);
        dc.SetBrush(oldBrush);
    }
    if (HasBar(style)) dc.DrawLine(tip.x + hy, tip.y - hx, tip.x - hy, tip.y + hx);
    dc.SetPen(oldPen);
}

void DrawArrowLineGdi(wxDC& dc, IPoint p1, IPoint p2, const wxPen& headPen, ColorRef headColour,
                      int startStyle, int endStyle) {
    std::optional<IPoint> u = ArrowVector(p1, p2);
    // Coinciding ends have no direction, so neither line nor heads are drawn.
    if (!u) return;
    // The shaft uses the pen already selected in the device context; `headPen` applies to the
    // heads alone.
    dc.DrawLine(Wx(p1), Wx(p2));
    if (startStyle == kArrowNone && endStyle == kArrowNone) return;
    wxBrush brush(ColourFromRef(headColour));
    if (endStyle != kArrowNone)
        DrawArrowHeadGdi(endStyle, p2, MakeArrowHead(p2, p1, *u).base, u->x, u->y, dc, brush, headPen);
    if (startStyle != kArrowNone)
        DrawArrowHeadGdi(startStyle, p1, MakeArrowHead(p1, p2, *u).base, u->x, u->y, dc, brush, headPen);
}

void DrawArrowHeadD2D(int style, IPoint tip, IPoint base, wxGraphicsContext& gc, int ux, int uy,
                      const wxColour& brush, const StrokeStyle& stroke, ColorRef headColour) {
    // The points become reals but ux and uy arrive as integers, so only the halving can bring in
    // fractions.
    DrawHeadF(style, {double(tip.x), double(tip.y)}, {double(base.x), double(base.y)}, gc, ux, uy, brush,
              stroke, headColour);
}

void DrawArrowLineD2D(wxGraphicsContext& gc, IPoint p1, IPoint p2, const StrokeStyle& stroke,
                      const wxColour& brush, ColorRef headColour, int startStyle, int endStyle) {
    std::optional<IPoint> u = ArrowVector(p1, p2);
    if (!u) return;
    // This pen is for the shaft; each head sets its own again.
    SetStroke(gc, brush, stroke);
    gc.StrokeLine(p1.x, p1.y, p2.x, p2.y);
    if (endStyle != kArrowNone)
        DrawArrowHeadD2D(endStyle, p2, MakeArrowHead(p2, p1, *u).base, gc, u->x, u->y, brush, stroke,
                         headColour);
    if (startStyle != kArrowNone)
        DrawArrowHeadD2D(startStyle, p1, MakeArrowHead(p1, p2, *u).base, gc, u->x, u->y, brush, stroke,
                         headColour);
}

void DrawArrowHeadD2DF(int style, DPoint tip, DPoint base, wxGraphicsContext& gc, double ux, double uy,
                       const wxColour& brush, const StrokeStyle& stroke, ColorRef headColour) {
    DrawHeadF(style, tip, base, gc, ux, uy, brush, stroke, headColour);
}

void DrawArrowLineD2DF(wxGraphicsContext& gc, DPoint p1, DPoint p2, const StrokeStyle& stroke,
                       const wxColour& brush, ColorRef headColour, int endStyle) {
    double dx = p1.x - p2.x, dy = p1.y - p2.y;
    // Truncating the sum and the root imitates the integer length of ArrowVector. A segment
    // shorter than one unit therefore has length 0 and draws nothing.
    double length = std::floor(std::sqrt(std::trunc(dx * dx + dy * dy)));
    if (length == 0) return;
    // The head vector is cut to whole units although the ends are reals, which keeps head sizes in
    // step with the integer form.
    double ux = std::trunc(dx * 16 / length), uy = std::trunc(dy * 16 / length);
    DPoint base{TowardF(p2.x, p1.x, std::fabs(ux)), TowardF(p2.y, p1.y, std::fabs(uy))};
    SetStroke(gc, brush, stroke);
    StrokeLine(gc, p1, p2);
    // With kArrowNone the head routine returns at once and only the shaft remains.
    DrawArrowHeadD2DF(endStyle, p2, base, gc, ux, uy, brush, stroke, headColour);
}

void DrawPointMarkersGdi(wxDC& dc, std::span<const IPoint> points, ColorRef penColour) {
    int r = GetDisplayScale().handleHalfSize;
    wxPen oldPen = dc.GetPen();
    dc.SetPen(wxPen(ColourFromRef(penColour), 1, wxPENSTYLE_SOLID));
    for (IPoint p : points) {
        // A device-context line leaves out its last pixel, so the far end goes one further. With r
        // = 3 the line runs from -3 to +4 and paints -3 to +3, centred on the point.
        dc.DrawLine(p.x - r, p.y - r, p.x + r + 1, p.y + r + 1);
        dc.DrawLine(p.x + r, p.y - r, p.x - r - 1, p.y + r + 1);
    }
    dc.SetPen(oldPen);
}

void DrawPointMarkersD2D(wxGraphicsContext& gc, const wxColour& brush, std::span<const DPoint> points) {
    double r = GetDisplayScale().handleHalfSize;
    SetStroke(gc, brush, StrokeStyle{});
    for (DPoint p : points) {
        // The far ends keep the extra unit of the device-context form.
        StrokeLine(gc, {p.x - r, p.y - r}, {p.x + r + 1, p.y + r + 1});
        StrokeLine(gc, {p.x + r, p.y - r}, {p.x - r - 1, p.y + r + 1});
    }
}

void DrawCentreCrossGdi(wxDC& dc, const IRect& b) {
    // Drawn with the pen the caller has selected; the middle is an integer division, so odd sums
    // lose their half.
    dc.DrawLine(b.left, (b.top + b.bottom) / 2, b.right, (b.top + b.bottom) / 2);
    dc.DrawLine((b.left + b.right) / 2, b.top, (b.left + b.right) / 2, b.bottom);
}

std::optional<std::array<IPoint, 3>> LineAcrossRect(const IRect& r, IPoint a, IPoint b, int index) {
    int dx = a.x - b.x, dy = a.y - b.y;
    // Both differences serve as divisors below, so an axis-parallel ab has to leave here.
    if (dx == 0 || dy == 0) return std::nullopt;
    IPoint p = index == 0 ? a : b;
    // The products are 64-bit because a nearly axis-parallel ab puts some crossings very far off,
    // where a squared distance exceeds 32 bits.
    auto dist = [p](IPoint q) { return int64_t(q.x - p.x) * (q.x - p.x) + int64_t(q.y - p.y) * (q.y - p.y); };
    // The perpendicular has the slope -dx/dy, and the next four points are where it meets the
    // extended edges. For r from (0, 0) to (100, 100), a = (60, 60), b = (50, 40) and index 0,
    // they are left (0, 90), right (100, 40), top (180, 0) and bottom (-20, 100).
    IPoint left{r.left, p.y + MulDiv(dx, p.x - r.left, dy)};
    IPoint right{r.right, p.y + MulDiv(dx, p.x - r.right, dy)};
    IPoint top{p.x + MulDiv(dy, p.y - r.top, dx), r.top};
    IPoint bottom{p.x + MulDiv(dy, p.y - r.bottom, dx), r.bottom};
    // With dx and dy of equal sign the line falls to the left on screen, so its left half can meet
    // the bottom edge, not the top one. After the swap `top` holds the crossing that competes with
    // `left`.
    if ((dx <= 0 ? -1 : 1) * (dy <= 0 ? -1 : 1) >= 0) std::swap(top, bottom);
    // For a point inside r the nearer crossing is where the line leaves the rectangle. In the
    // example left (0, 90) beats (-20, 100), and right (100, 40) beats (180, 0).
    IPoint start = dist(left) <= dist(top) ? left : top;
    IPoint end = dist(right) <= dist(bottom) ? right : bottom;
    return std::array<IPoint, 3>{start, p, end};
}

std::optional<std::array<DPoint, 3>> LineAcrossRectF(const IRect& r, DPoint a, DPoint b, int index) {
    double dx = a.x - b.x, dy = a.y - b.y;
    if (dx == 0 || dy == 0) return std::nullopt;
    DPoint p = index == 0 ? a : b;
    auto dist = [p](DPoint q) { return (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y); };
    // The same crossings as in LineAcrossRect, but left unrounded.
    DPoint left{double(r.left), p.y + dx * (p.x - r.left) / dy};
    DPoint right{double(r.right), p.y + dx * (p.x - r.right) / dy};
    DPoint top{p.x + dy * (p.y - r.top) / dx, double(r.top)};
    DPoint bottom{p.x + dy * (p.y - r.bottom) / dx, double(r.bottom)};
    // Pairs each side edge with the horizontal edge on the same half of the line, as in the
    // integer form.
    if ((dx <= 0 ? -1 : 1) * (dy <= 0 ? -1 : 1) >= 0) std::swap(top, bottom);
    DPoint start = dist(left) <= dist(top) ? left : top;
    DPoint end = dist(right) <= dist(bottom) ? right : bottom;
    return std::array<DPoint, 3>{start, p, end};
}

void DrawLineAcrossRectGdi(wxDC& dc, const IRect& r, IPoint a, IPoint b, int index) {
    auto line = LineAcrossRect(r, a, b, index);
    if (!line) return;
    // Two strokes meeting at the point make the line pass exactly through it even though the outer
    // ends were rounded.
    dc.DrawLine(Wx((*line)[0]), Wx((*line)[1]));
    dc.DrawLine(Wx((*line)[1]), Wx((*line)[2]));
}

void DrawLineAcrossRectD2D(wxGraphicsContext& gc, const wxColour& brush, const IRect& r, DPoint a, DPoint b,
                           int index) {
    auto line = LineAcrossRectF(r, a, b, index);
    if (!line) return;
    // One unit wide and dotted, whatever pen the context had before.
    SetStroke(gc, brush, StrokeStyle{wxPENSTYLE_DOT, 1.0});
    StrokeLine(gc, (*line)[0], (*line)[1]);
    StrokeLine(gc, (*line)[1], (*line)[2]);
}

void D2DDrawPolygonPath(wxGraphicsContext& gc, const StrokeStyle& stroke, const wxColour& brush,
                        std::span<const DPoint> points, bool fill, ColorRef fillColour) {
    // The path starts at points[0], so an empty outline has to leave first.
    if (points.empty()) return;
    wxGraphicsPath path = gc.CreatePath();
    path.MoveToPoint(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        path.AddLineToPoint(points[i].x, points[i].y);
    path.CloseSubpath();
    if (fill) {
        gc.SetBrush(gc.CreateBrush(wxBrush(ColourFromRef(fillColour))));
        gc.FillPath(path, wxWINDING_RULE);
        // The context is left without a brush, so later shapes are not filled until a caller sets
        // one.
        gc.SetBrush(wxNullGraphicsBrush);
    }
    // Stroked after filling, as the fill would otherwise cover the inner half of the outline.
    SetStroke(gc, brush, stroke);
    gc.StrokePath(path);
}
