// Circle objects: drawing in both renderers, hit tests, labels, property rows, geometry and scripts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <lua.hpp>

#include "measure/objects/DisplayScale.h"
#include "measure/objects/DrawHelpers.h"
#include "measure/objects/Geometry.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjLua.h"
#include "measure/objects/MobjPropertyItem.h"
#include "measure/objects/shapes/Circle.h"
#include "platform/lingo/Lingo.h"

namespace {

constexpr double kCircleDrawPi = 3.141592653589793;

std::string CircleText(const char* key) {
    return lingo_string_utf8(key);
}

// "caption.n", or the caption's own "%d" filled with n.
std::string NumberedCaption(const char* key, int n) {
    std::string caption = CircleText(key);
    size_t at = caption.find("%d");
    // Replaces the first "%d" by plain text substitution. The caption never serves as a printf
    // format, so other percent signs in a translation stay as they are.
    if (at != std::string::npos) return caption.replace(at, 2, std::to_string(n));
    return caption + "." + std::to_string(n);
}

// Infinite and NaN values become the "ids_na" text, which callers use for results such as the
// slope of a vertical line. The decimals setting is held to 0 to 6, so 3.14159 with 2 decimals
// gives "3.14". A number too long for the buffer is cut off by snprintf, not written past it.
std::string CircleNumber(double v) {
    if (!std::isfinite(v)) return CircleText("ids_na");
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(GetMeasureSettings().decimals, 0, 6), v);
    return text;
}

// A ring as two closed outlines, `steps` points each, in view pixels.
std::vector<wxPoint> RingOutline(DPoint c, double r, int steps) {
    // Each call builds one outline around a centre and radius already in view pixels. The first
    // point is not repeated at the end, because the polygon call closes the figure itself.
    std::vector<wxPoint> points;
    points.reserve(size_t(steps));
    for (int i = 0; i < steps; ++i) {
        double a = 2 * kCircleDrawPi * i / steps;
        points.emplace_back(int(c.x + r * std::cos(a)), int(c.y + r * std::sin(a)));
    }
    return points;
}

// One step per pixel of radius makes the segments about 2π, or 6.3, pixels long. The limits keep
// small circles round and large ones affordable: a radius of 5 gives 16 steps, 100.7 gives 100 and
// 5000 gives 720.
int RingSteps(double r) {
    return int(std::clamp(r, 16.0, 720.0));
}

}  // namespace

// The scaled 4 is a distance on screen, and den / num turns it into image pixels, so the reach of
// the mouse feels the same at every zoom. If Scale returns 4, a zoom of 2:1 gives 2 image pixels.
// A pen whose half width is larger widens the reach to the whole stroke.
double Circle::BodyTolerance() const {
    auto [num, den] = Zoom();
    double p = GetDisplayScale().Scale(4);
    return std::max(p * den / num, double(logpen.widthX / 2));
}

// With a brush the whole interior counts as a hit; without one, only a band around the rim does.
// The band excludes its limit: with radius 10 and t = 4, a distance of 13 hits and 14 does not.
bool Circle::HitCircle(const CircleShape& c, IPoint p, double t) const {
    double dx = p.x - c.centre.x, dy = p.y - c.centre.y;
    double d2 = dx * dx + dy * dy;
    if (bBrush && d2 <= c.radius * c.radius) return true;
    return std::abs(std::sqrt(d2) - c.radius) < t;
}

bool Circle::HitPlacedPolyline(std::span<const IPoint> points, IPoint p) const {
    // Starting at 1 means that no points or a single point give no hit, as there is no segment to
    // test.
    for (size_t i = 1; i < points.size(); ++i)
        if (HitTestSegment(points[i - 1], points[i], p, logpen.widthX / 2, Zoom())) return true;
    return false;
}

// Falls back to the segments between the placed points while no circle can be fitted, which
// matches what the drawing methods show. That also covers three points on a line.
bool Circle::HitFirstPart(IPoint p, double t) const {
    CircleShape c;
    if (GetFirstCircle(c)) return HitCircle(c, p, t);
    // An unfinished pair of this subtype is drawn without connecting segments, so there is nothing
    // to hit.
    if (subtype == kCircleTwo2P) return false;
    return HitPlacedPolyline(std::span<const IPoint>(firstPoints.data(), std::min(placedCount, 3u)), p);
}

bool Circle::HitSecondPart(IPoint p, double t) const {
    CircleShape c;
    if (GetSecondCircle(c)) return HitCircle(c, p, t);
    // placedCount is unsigned, so this test must come before the subtraction below: with 2 points
    // placed, placedCount - 3 would wrap to a huge length.
    if (subtype == kCircleTwo2P || placedCount <= 3) return false;
    return HitPlacedPolyline(std::span<const IPoint>(secondPoints.data(), placedCount - 3), p);
}

bool Circle::HitTest(IPoint p) const {
    if (!IsValidSubtype()) return false;
    // A point outside the image never hits, even where the circle itself reaches beyond the edge.
    // The right and bottom limits still count as inside.
    if (layer) {
        IRect image = layer->ImageRect();
        if (p.x < image.left || p.x > image.right || p.y < image.top || p.y > image.bottom) return false;
    }
    double t = BodyTolerance();
    CircleShape c, c2;
    // placedCount runs up to 6 for pairs, so it is capped at the three slots of this array.
    std::span<const IPoint> placed(firstPoints.data(), std::min(placedCount, 3u));
    switch (subtype) {
        case kCircleCenterRim:
        case kCircleDiameter:
        case kCircleThreePoint:
            if (GetCenterRadius(c)) return HitCircle(c, p, t);
            return HitPlacedPolyline(placed, p);
        case kCircleArc: {
            ArcShape arc;
            if (!GetArc(arc)) return HitPlacedPolyline(placed, p);
            double d = std::hypot(p.x - arc.circle.centre.x, p.y - arc.circle.centre.y);
            // The distance to the rim is tested before the angle. The brush plays no part, since
            // an arc has no interior to hit.
            if (std::abs(d - arc.circle.radius) >= t) return false;
            double a = std::atan2(p.y - arc.circle.centre.y, p.x - arc.circle.centre.x);
            // GetArc gives a start angle above the end angle when the arc crosses the jump at ±π,
            // and then the angle must pass either limit instead of both. For an arc from 3π/4 to
            // -3π/4, angles 3.0 and -3.0 hit while 0 does not.
            if (arc.startAngle <= arc.endAngle) return a >= arc.startAngle && a <= arc.endAngle;
            return a >= arc.startAngle || a <= arc.endAngle;
        }
        case kCircleAnnulus:
        case kCircleAnnulus3P: {
            DPoint centre;
            double r1 = 0, r2 = 0;
            bool both = GetAnnulus(centre, r1, r2);
            // An annulus still being placed is tested with what it has. A kCircleAnnulus without a
            // radius is reduced to its centre by r1 = 0, so it can be hit within the tolerance of
            // that point.
            if (!both) {
                if (!GetAnnulusCenter(centre)) return false;
                if (!GetRadius1(r1)) {
                    if (subtype == kCircleAnnulus3P) return false;
                    r1 = 0;
                }
            }
            double d = std::hypot(p.x - centre.x, p.y - centre.y);
            if (!both) return std::abs(d - r1) < t;
            // A filled annulus is hit on the ring between its radii, edges included, but not in
            // the hole. The minimum and maximum are needed because either radius may be the
            // larger.
            if (bBrush) return d >= std::min(r1, r2) && d <= std::max(r1, r2);
            return std::abs(d - r2) < t || std::abs(d - r1) < t;
        }
        case kCircleTwo2P:
        case kCircleTwo3P:
        case kCircleHollowness:
            // Once both circles exist, the segment between their centres also belongs to the
            // object. HitTestPart answers -1 for a point on that segment alone, as it is part of
            // neither circle.
            if (HitFirstPart(p, t) || HitSecondPart(p, t)) return true;
            if (GetFirstCircle(c) && GetSecondCircle(c2))
                return HitTestSegmentD(c.centre, c2.centre, {double(p.x), double(p.y)}, logpen.widthX / 2,
                                       Zoom());
            return false;
    }
    return false;
}

// Tells which circle of a pair lies under the point. Where the two overlap the first one wins,
// because it is tested first.
int32_t Circle::HitTestPart(IPoint p) const {
    if (!IsTwoCircle()) return -1;
    double t = BodyTolerance();
    if (HitFirstPart(p, t)) return 0;
    if (HitSecondPart(p, t)) return 1;
    return -1;
}

// Tests the placed points, not the extent of the circle. A centre-rim circle with points (50, 50)
// and (60, 50) is inside a rectangle that contains those two, although its rim reaches up to y =
// 40.
bool Circle::IsInsideRect(const IRect& rect) const {
    auto inside = [&](IPoint p) {
        return p.x >= rect.left && p.x <= rect.right && p.y >= rect.top && p.y <= rect.bottom;
    };
    std::vector<IPoint> tested;
    switch (subtype) {
        case kCircleCenterRim:
        case kCircleDiameter:
            tested = {firstPoints[0], firstPoints[1]};
            break;
        case kCircleTwo2P:
            // Pairs contribute whole circles: with three points placed, the lone third one is left
            // out of the test.
            if (placedCount >= 2) tested = {firstPoints[0], firstPoints[1]};
            if (placedCount >= 4) tested.insert(tested.end(), {secondPoints[0], secondPoints[1]});
            break;
        case kCircleTwo3P:
        case kCircleHollowness:
            if (placedCount >= 3) tested.assign(firstPoints.begin(), firstPoints.end());
            if (placedCount >= 6) tested.insert(tested.end(), secondPoints.begin(), secondPoints.end());
            break;
        case kCircleAnnulus3P:
            // The point that sets the second radius is the fourth in placing order but is stored
            // in the other array, so it is added separately.
            tested.assign(firstPoints.begin(), firstPoints.begin() + std::min(placedCount, 3u));
            if (placedCount >= 4) tested.push_back(secondPoints[0]);
            break;
        default:
            tested.assign(firstPoints.begin(), firstPoints.begin() + std::min(placedCount, 3u));
            break;
    }
    // An empty list passes, so a pair without a complete first circle counts as inside.
    return std::all_of(tested.begin(), tested.end(), inside);
}

void Circle::DrawGdi(wxDC& dc, uint32_t flags) {
    auto [num, den] = Zoom();
    double z = double(num) / den;
    wxPen pen = CreateZoomedPen();
    // An unusable pen ends the drawing here, label included, before the device context has been
    // changed.
    if (!pen.IsOk()) return;
    wxPen oldPen = dc.GetPen();
    wxBrush oldBrush = dc.GetBrush();
    // DrawEllipse fills with whatever brush is selected, so an unfilled object has to select a
    // transparent one.
    wxBrush fill = bBrush ? wxBrush(ColourFromRef(logbrush.colour)) : *wxTRANSPARENT_BRUSH;
    dc.SetPen(pen);
    dc.SetBrush(fill);
    auto scaled = [&](IPoint p) { return wxPoint(MulDiv(p.x, num, den), MulDiv(p.y, num, den)); };
    auto circle = [&](const CircleShape& c) {
        // Both edges are scaled and truncated, and the size is their difference. Centre 10.5,
        // radius 3 and zoom 2 give edges 15 and 27 and a width of 12.
        int x0 = int((c.centre.x - c.radius) * z), y0 = int((c.centre.y - c.radius) * z);
        int x1 = int((c.centre.x + c.radius) * z), y1 = int((c.centre.y + c.radius) * z);
        dc.DrawEllipse(x0, y0, x1 - x0, y1 - y0);
    };
    auto polyline = [&](std::span<const IPoint> points) {
        for (size_t i = 1; i < points.size(); ++i)
            dc.DrawLine(scaled(points[i - 1]), scaled(points[i]));
    };
    auto line = [&](DPoint a, DPoint b) {
        dc.DrawLine(int(a.x * z), int(a.y * z), int(b.x * z), int(b.y * z));
    };
    // Fills the ring first and then outlines it with two true ellipses, so the polygon used for
    // the fill never shows as a jagged border.
    auto ring = [&](DPoint centre, double r1, double r2) {
        if (bBrush) {
            DPoint c{centre.x * z, centre.y * z};
            int steps = RingSteps(std::max(r1, r2) * z);
            std::vector<wxPoint> outer = RingOutline(c, std::max(r1, r2) * z, steps);
            std::vector<wxPoint> inner = RingOutline(c, std::min(r1, r2) * z, steps);
            // DrawPolyPolygon expects the points of both outlines in one array, with their lengths
            // in counts. Using the same number of steps for both keeps the two lengths equal.
            outer.insert(outer.end(), inner.begin(), inner.end());
            int counts[2] = {steps, steps};
            dc.SetPen(*wxTRANSPARENT_PEN);
            // Under the odd-even rule the inner disc is enclosed twice and stays empty. The pen is
            // transparent meanwhile, or the polygon edges would be stroked too.
            dc.DrawPolyPolygon(2, counts, outer.data(), 0, 0, wxODDEVEN_RULE);
            dc.SetPen(pen);
        }
        // Without this the two ellipses would be filled and would cover the hole. The fill brush
        // is put back afterwards for later shapes.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        circle({centre, r1});
        circle({centre, r2});
        dc.SetBrush(fill);
    };
    CircleShape c, c2;
    std::span<const IPoint> placed(firstPoints.data(), std::min(placedCount, 3u));
    switch (subtype) {
        case kCircleCenterRim:
        case kCircleDiameter:
        case kCircleThreePoint:
            if (!GetCenterRadius(c)) {
                polyline(placed);
                break;
            }
            circle(c);
            if (circleFlags & kCircleDiameterLine) {
                // The line ends at the point placed last. A diameter circle already has both ends;
                // otherwise the far end is the rim point mirrored through the centre: centre (10,
                // 10) and rim (13, 14) give (7, 6).
                IPoint rim = subtype == kCircleThreePoint ? firstPoints[2] : firstPoints[1];
                DPoint from = subtype == kCircleDiameter
                                  ? DPoint{double(firstPoints[0].x), double(firstPoints[0].y)}
                                  : DPoint{2 * c.centre.x - rim.x, 2 * c.centre.y - rim.y};
                line(from, {double(rim.x), double(rim.y)});
            }
            if (circleFlags & kCircleCentreCross) {
                // The arms grow with the zoomed pen width, so a thick outline on a small circle
                // does not swallow the cross.
                int h = MulDiv(logpen.widthX, num, den) + GetDisplayScale().handleHalfSize;
                int x = int(c.centre.x * z + 0.5), y = int(c.centre.y * z + 0.5);
                // DrawLine leaves out its last pixel, hence the extra 1 that makes both arms
                // equally long.
                dc.DrawLine(x - h, y, x + h + 1, y);
                dc.DrawLine(x, y - h, x, y + h + 1);
            }
            break;
        case kCircleArc: {
            ArcShape arc;
            if (!GetArc(arc)) {
                polyline(placed);
                break;
            }
            // DrawArc fills the sector with the current brush, which an arc must not show.
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            // The device context turns anticlockwise on screen: from the arc's end back to its start.
            dc.DrawArc(scaled(arc.end), scaled(arc.start),
                       wxPoint(int(arc.circle.centre.x * z), int(arc.circle.centre.y * z)));
            break;
        }
        case kCircleAnnulus:
        case kCircleAnnulus3P: {
            DPoint centre;
            double r1 = 0, r2 = 0;
            // The branches go from the most complete shape to the least: both circles, the first
            // circle alone, then the segments between the placed points. Three points on a line
            // end up in the last branch, because the fit fails for them.
            if (GetAnnulus(centre, r1, r2)) {
                ring(centre, r1, r2);
            } else if (subtype == kCircleAnnulus && GetAnnulusCenter(centre) && GetRadius1(r1)) {
                circle({centre, r1});
            } else if (subtype == kCircleAnnulus3P && placedCount >= 3 && GetCircleThroughFirst(c)) {
                circle(c);
            } else if (subtype == kCircleAnnulus3P) {
                polyline(placed);
            }
            break;
        }
        case kCircleTwo2P:
        case kCircleTwo3P:
        case kCircleHollowness: {
            // The circles are resolved independently, so a finished first circle is drawn while
            // the points of the second are still being placed.
            bool first = GetFirstCircle(c), second = GetSecondCircle(c2);
            if (first)
                circle(c);
            else if (subtype != kCircleTwo2P)
                polyline(placed);
            if (second)
                circle(c2);
            else if (subtype != kCircleTwo2P && placedCount > 3)
                polyline(std::span<const IPoint>(secondPoints.data(), placedCount - 3));
            // Coincident centres leave no line to draw, and a hollowness object is shown without
            // one.
            if (first && second && subtype != kCircleHollowness && c.centre != c2.centre)
                line(c.centre, c2.centre);
            break;
        }
    }
    // The caller's pen and brush are restored before the label is drawn, so the label code starts
    // from the state the caller had set.
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
    DrawLabelGdi(dc, flags);
}

void Circle::DrawD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t flags) {
    auto [num, den] = Zoom();
    double z = double(num) / den;
    // Writes through the caller's reference: the pen colour stays in brush after the call, and the
    // same variable goes to the label drawing at the end.
    brush = ColourFromRef(logpen.colour);
    wxGraphicsPen pen =
        gc.CreatePen(wxGraphicsPenInfo(brush, GetStrokeWidth(), PenStyleOfLogpen(logpen.style)));
    wxColour fillColour = ColourFromRef(logbrush.colour);
    gc.SetPen(pen);
    // No brush is selected by default. Code that fills sets one and clears it straight afterwards,
    // so later outlines do not fill by accident.
    gc.SetBrush(wxNullGraphicsBrush);
    auto circle = [&](const CircleShape& c, bool filled) {
        // Coordinates stay in floating point, without the truncation to whole pixels that the
        // other renderer needs.
        double r = c.radius * z;
        if (filled) gc.SetBrush(gc.CreateBrush(wxBrush(fillColour)));
        gc.DrawEllipse(c.centre.x * z - r, c.centre.y * z - r, 2 * r, 2 * r);
        gc.SetBrush(wxNullGraphicsBrush);
    };
    auto polyline = [&](std::span<const IPoint> points) {
        for (size_t i = 1; i < points.size(); ++i)
            gc.StrokeLine(points[i - 1].x * z, points[i - 1].y * z, points[i].x * z, points[i].y * z);
    };
    auto line = [&](DPoint a, DPoint b) { gc.StrokeLine(a.x * z, a.y * z, b.x * z, b.y * z); };
    CircleShape c, c2;
    std::span<const IPoint> placed(firstPoints.data(), std::min(placedCount, 3u));
    switch (subtype) {
        case kCircleCenterRim:
        case kCircleDiameter:
        case kCircleThreePoint:
            if (!GetCenterRadius(c)) {
                polyline(placed);
                break;
            }
            circle(c, bBrush != 0);
            if (circleFlags & kCircleDiameterLine) {
                IPoint rim = subtype == kCircleThreePoint ? firstPoints[2] : firstPoints[1];
                DPoint from = subtype == kCircleDiameter
                                  ? DPoint{double(firstPoints[0].x), double(firstPoints[0].y)}
                                  : DPoint{2 * c.centre.x - rim.x, 2 * c.centre.y - rim.y};
                line(from, {double(rim.x), double(rim.y)});
            }
            if (circleFlags & kCircleCentreCross) {
                double h = logpen.widthX * num / den + GetDisplayScale().handleHalfSize;
                double x = c.centre.x * z, y = c.centre.y * z;
                // The cross uses a line of width 1 whatever the object's pen, which is then
                // selected again.
                gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(brush, 1.0)));
                gc.StrokeLine(x - h, y, x + h + 1, y);
                gc.StrokeLine(x, y - h, x, y + h + 1);
                gc.SetPen(pen);
            }
            break;
        case kCircleArc: {
            ArcShape arc;
            if (!GetArc(arc)) {
                polyline(placed);
                break;
            }
            wxGraphicsPath path = gc.CreatePath();
            // AddArc joins the current point to the beginning of the arc. Starting at the arc's
            // own start makes that joining line vanishingly short.
            path.MoveToPoint(arc.start.x * z, arc.start.y * z);
            // The end angle is start plus sweep, not endAngle, which may be the smaller number. An
            // arc from 3π/4 to -3π/4 is passed as 3π/4 to 5π/4, the same direction without the
            // jump.
            path.AddArc(arc.circle.centre.x * z, arc.circle.centre.y * z, arc.circle.radius * z,
                        arc.startAngle, arc.startAngle + arc.sweep, true);
            gc.StrokePath(path);
            break;
        }
        case kCircleAnnulus:
        case kCircleAnnulus3P: {
            DPoint centre;
            double r1 = 0, r2 = 0;
            if (GetAnnulus(centre, r1, r2)) {
                // Both circles go into one path, and the odd-even rule leaves the inner one empty.
                // The fill comes before the outlines so that it cannot cover half of their
                // strokes.
                if (bBrush) {
                    wxGraphicsPath path = gc.CreatePath();
                    path.AddCircle(centre.x * z, centre.y * z, std::max(r1, r2) * z);
                    path.AddCircle(centre.x * z, centre.y * z, std::min(r1, r2) * z);
                    gc.SetBrush(gc.CreateBrush(wxBrush(fillColour)));
                    gc.FillPath(path, wxODDEVEN_RULE);
                    gc.SetBrush(wxNullGraphicsBrush);
                }
                circle({centre, r2}, false);
                circle({centre, r1}, false);
            } else if (subtype == kCircleAnnulus && GetAnnulusCenter(centre) && GetRadius1(r1)) {
                circle({centre, r1}, false);
            } else if (subtype == kCircleAnnulus3P && placedCount >= 3 && GetCircleThroughFirst(c)) {
                circle(c, false);
            }
            break;
        }
        case kCircleTwo2P:
        case kCircleTwo3P:
        case kCircleHollowness: {
            bool first = GetFirstCircle(c), second = GetSecondCircle(c2);
            // A hollowness object compares two outlines, so it is left unfilled here even when
            // bBrush is set.
            bool filled = bBrush != 0 && subtype != kCircleHollowness;
            if (first)
                circle(c, filled);
            else if (subtype != kCircleTwo2P)
                polyline(placed);
            if (second)
                circle(c2, filled);
            else if (subtype != kCircleTwo2P && placedCount > 3)
                polyline(std::span<const IPoint>(secondPoints.data(), placedCount - 3));
            if (first && second && subtype != kCircleHollowness && c.centre != c2.centre)
                line(c.centre, c2.centre);
            break;
        }
    }
    // Drawn last, so that the label lies on top of the shape.
    DrawLabelD2D(gc, brush, flags);
}

// Gives one anchor in view pixels. The label offset is added before zooming, so it is a distance
// in the image and keeps its place relative to the shape: a coordinate of 10 with offset 5 at zoom
// 2 becomes 30.
int Circle::GetLabelAnchors(std::vector<IPoint>& anchors) const {
    auto [num, den] = Zoom();
    double z = double(num) / den;
    auto integer = [&](IPoint a) {
        return IPoint{MulDiv(a.x + labelOffset.x, num, den), MulDiv(a.y + labelOffset.y, num, den)};
    };
    // Used for fitted centres: the fraction is kept until after the zoom, where it is cut off
    // once. Rounding the centre first would shift the label by up to a pixel times the zoom.
    auto real = [&](DPoint a) {
        return IPoint{int32_t((a.x + labelOffset.x) * z), int32_t((a.y + labelOffset.y) * z)};
    };
    CircleShape c, c2;
    switch (subtype) {
        case kCircleCenterRim:
        case kCircleArc:
        case kCircleHollowness:
            anchors = {integer(firstPoints[0])};
            return 4;
        case kCircleDiameter:
            // Label position 1 means the first point; other values mean the midpoint. That
            // midpoint uses integer division, so x values 3 and 6 give 4.
            anchors = {integer(labelpos == 1 ? firstPoints[0]
                                             : IPoint{(firstPoints[0].x + firstPoints[1].x) / 2,
                                                      (firstPoints[0].y + firstPoints[1].y) / 2})};
            return 4;
        case kCircleThreePoint:
            if (labelpos == 1)
                anchors = {integer(firstPoints[0])};
            else if (GetCenterRadius(c))
                anchors = {real(c.centre)};
            else
                anchors = {integer({(firstPoints[0].x + firstPoints[1].x + firstPoints[2].x) / 3,
                                    (firstPoints[0].y + firstPoints[1].y + firstPoints[2].y) / 3})};
            return 4;
        case kCircleAnnulus:
            anchors = {integer(firstPoints[0])};
            return 1;
        case kCircleAnnulus3P:
            // If no circle passes through the points, the anchor falls back to the image origin
            // plus the label offset.
            anchors = {GetCircleThroughFirst(c) ? real(c.centre) : integer({0, 0})};
            return 1;
        case kCircleTwo2P:
        case kCircleTwo3P:
            // The label sits halfway between the centres once both circles exist, and at the first
            // point until then.
            if (GetFirstCircle(c) && GetSecondCircle(c2))
                anchors = {integer(
                    {int32_t((c.centre.x + c2.centre.x) / 2), int32_t((c.centre.y + c2.centre.y) / 2)})};
            else
                anchors = {integer(firstPoints[0])};
            return 7;
    }
    anchors = {integer(firstPoints[0])};
    return 4;
}

bool Circle::AppendLabelValues(std::string& text) {
    // The 1 is widened to 64 bits before shifting, because a plain int could not reach the upper
    // bits of a 64-bit mask.
    auto on = [&](int bit) { return (labelMix & (uint64_t(1) << bit)) != 0; };
    std::string v;
    // The Format call among the arguments has filled v by the time this body runs, so v can be
    // read here. The bit decides only whether the line is appended, not whether the value is
    // computed.
    auto line = [&](int bit, bool ok, const char* key, std::optional<UnitKind> unit) {
        if (!on(bit) || !ok) return;
        if (unit) AppendUnit(v, *unit);
        AppendLabelLine(text, v, key);
    };
    double r1 = 0;
    switch (subtype) {
        case kCircleCenterRim:
        case kCircleDiameter:
        case kCircleThreePoint:
            line(9, FormatArea(v), "ids_sheet4", UnitKind::Area);
            line(3, FormatLength(v), "ids_perimeter", UnitKind::Length);
            line(7, FormatDiameter(v), "ids_sheet3", UnitKind::Length);
            line(6, FormatRadius(v), "ids_radius", UnitKind::Length);
            // The outer test avoids work: arguments are evaluated before line can check the bit,
            // so the mean intensity would be computed even when it is not shown.
            if (on(19)) line(19, FormatMeanIntensity(v, true), "ids_meanintensity", std::nullopt);
            break;
        case kCircleArc:
            line(2, FormatLength(v), "ids_sheet5", UnitKind::Length);
            line(7, FormatDiameter(v), "ids_sheet3", UnitKind::Length);
            line(6, FormatRadius(v), "ids_radius", UnitKind::Length);
            line(8, FormatAngle(v), "ids_angle", UnitKind::Angle);
            break;
        case kCircleAnnulus:
        case kCircleAnnulus3P:
            // Without a first radius there is nothing to list. Leaving the switch still lets the
            // base class add its lines.
            if (!GetRadius1(r1)) break;
            line(9, FormatArea(v), "ids_sheet4", UnitKind::Area);
            line(3, FormatLength(v), "ids_perimeter", UnitKind::Length);
            line(7, FormatDiameter(v), "ids_sheet3", UnitKind::Length);
            line(6, FormatRadius(v), "ids_radius", UnitKind::Length);
            if (on(19)) line(19, FormatMeanIntensity(v, false), "ids_meanintensity", std::nullopt);
            break;
        case kCircleTwo2P:
        case kCircleTwo3P:
            line(4, FormatDistance(v), "ids_sheet9", UnitKind::Length);
            break;
        case kCircleHollowness:
            line(17, FormatHollowness(v), "ids_hollowness", UnitKind::Percent);
            break;
    }
    // The base class lines follow those of the shape. The result tells whether text holds
    // anything, including what the caller had put there before.
    Mobj::AppendLabelValues(text);
    return !text.empty();
}

void Circle::ResetOwnLabelRects() {
    extraLabelRect = {};
}

// Builds up to three independent groups of rows according to the request bits, and a request may
// combine them. The cache argument is not used.
bool Circle::FillResultRows(MobjPropertySet& set, bool) {
    if (set.request & MobjPropertySet::kAppearance) {
        AddNameRow(set);
        AddLabelRow(set);
        set.items.push_back({kItemLabelColour, labelColor, 0, 0, GetMeasureSettings().labelColour, {}});
        const MobjStyleDefaults& d = GetStyleDefaults(StyleFamily());
        if (subtype <= kCircleThreePoint) set.items.push_back({kItemLabelPosition, labelpos, 0, 0, 0, {}});
        AddPenRows(set, d.logpen.colour);
        // The same two subtypes that TakeDefaults leaves without a fill get no brush rows.
        if (subtype != kCircleArc && subtype != kCircleHollowness) AddBrushRows(set, d.logbrush.colour);
        if (subtype <= kCircleThreePoint) {
            set.items.push_back(
                {kItemDiameterLine, (circleFlags & kCircleDiameterLine) ? 1 : 0, 0, 1, 0, {}});
            set.items.push_back(
                {kItemCircleCentreCross, (circleFlags & kCircleCentreCross) ? 1 : 0, 0, 1, 0, {}});
        }
    }
    if (set.request & MobjPropertySet::kMeasuredValues) {
        const std::string na = CircleText("ids_na");
        // Text must be taken by reference. Callers pass a Format call and v in one argument list,
        // whose order of evaluation is not fixed; a copy could be made before v is filled, while a
        // reference is read after all arguments are done. A failed value keeps its row and shows
        // "ids_na".
        auto row = [&](const std::string& caption, bool ok, const std::string& text, int id) {
            set.AddResultRow(caption, ok ? text : na, id);
        };
        std::string v;
        double s = GetCalibrationScale();
        if (subtype != kCircleArc && subtype != kCircleHollowness) AddIntensityRows(set);
        if (subtype == kCircleArc) {
            AddCenterRow(set, CircleText("ids_center"));
            AddDiameterRow(set);
            AddRadiusRow(set);
            row(CircleText("ids_arclength"), FormatLength(v), v, 0);
            AddAngleRows(set);
        } else if (IsTwoCircle()) {
            CircleShape c1, c2;
            // The circles are tracked separately, so the values of the first appear while the
            // second still shows "ids_na". Averages need both.
            bool one = GetFirstCircle(c1), two = GetSecondCircle(c2), both = one && two;
            double r1 = c1.radius, r2 = c2.radius;
            auto numbered = [&](const char* key, bool ok1, double v1, bool ok2, double v2, int id) {
                row(NumberedCaption(key, 1), ok1, CircleNumber(v1), id);
                row(NumberedCaption(key, 2), ok2, CircleNumber(v2), id);
            };
            if (subtype != kCircleHollowness) {
                row(NumberedCaption("ids_center", 1), FormatEndPoint1(v), v, 6);
                row(NumberedCaption("ids_center", 2), FormatEndPoint2(v), v, 6);
            }
            numbered("ids_sheet3", one, 2 * r1 / s, two, 2 * r2 / s, 8);
            if (both && subtype != kCircleHollowness)
                set.AddResultRow(CircleText("ids_avg"), CircleNumber((r1 + r2) / s), 20);
            numbered("ids_radius", one, r1 / s, two, r2 / s, 7);
            if (both && subtype != kCircleHollowness)
                set.AddResultRow(CircleText("ids_avg"), CircleNumber((r1 + r2) / (2 * s)), 21);
            if (subtype != kCircleHollowness) {
                numbered("ids_perimeter", one, 2 * kCircleDrawPi * r1 / s, two, 2 * kCircleDrawPi * r2 / s,
                         0);
                if (both)
                    set.AddResultRow(CircleText("ids_avg"), CircleNumber(kCircleDrawPi * (r1 + r2) / s), 17);
            }
            numbered("ids_sheet4", one, kCircleDrawPi * r1 * r1 / (s * s), two,
                     kCircleDrawPi * r2 * r2 / (s * s), 1);
            if (subtype == kCircleHollowness) {
                AddHollownessRow(set);
            } else {
                // This is the mean of the two areas, not the area for the mean radius: radii 10
                // and 20 at scale 1 give 250π, whereas radius 15 would give 225π.
                if (both)
                    set.AddResultRow(CircleText("ids_avg"),
                                     CircleNumber(kCircleDrawPi * (r1 * r1 + r2 * r2) / (2 * s * s)), 19);
                AddDistanceRow(set, CircleText("ids_sheet9"));
                bool slope = false;
                double dx = 0, dy = 0;
                // Fitted pairs take the slope from the computed centres, two-point pairs from the
                // clicked ones. Those are converted to double before subtracting, so the
                // difference cannot overflow.
                if (subtype == kCircleTwo3P && both) {
                    dx = c1.centre.x - c2.centre.x, dy = c1.centre.y - c2.centre.y;
                    slope = true;
                } else if (subtype == kCircleTwo2P && placedCount >= 4) {
                    dx = double(firstPoints[0].x) - secondPoints[0].x,
                    dy = double(firstPoints[0].y) - secondPoints[0].y;
                    slope = true;
                }
                if (slope) {
                    // The sign is reversed because image y grows downwards: dx = 4 and dy = -2
                    // give 0.5. Testing dy first avoids 0 / 0 for coincident centres. A vertical
                    // line divides by zero, and CircleNumber turns the infinite result into
                    // "ids_na".
                    set.AddResultRow(CircleText("ids_slope"),
                                     dy == 0 ? CircleNumber(0) : CircleNumber(-dy / dx), 3);
                    AddAngleRows(set);
                } else if (subtype == kCircleTwo3P) {
                    set.AddResultRow(CircleText("ids_slope"), na, 3);
                    set.AddResultRow(CircleText("ids_angle"), na, 2);
                }
            }
        } else {
            AddCenterRow(set, CircleText("ids_center"));
            AddDiameterRow(set);
            AddRadiusRow(set);
            row(CircleText("ids_perimeter"), FormatLength(v), v, 0);
            AddAreaRow(set);
        }
    }
    if (set.request & MobjPropertySet::kControlPoints) {
        // The coordinates of the point that SetGeometryValue moves for the same row.
        auto point = [&](std::string caption, int id) {
            // Picks the point by its place in the placing sequence. The clamp keeps the lookup
            // inside the array even for ids above 2, which pairs and the three-point annulus then
            // replace from their second array.
            IPoint at = firstPoints[size_t(std::clamp(id, 0, 2))];
            if (subtype == kCircleTwo2P || subtype == kCircleTwo3P || subtype == kCircleHollowness)
                at = SequencePoint(id);
            else if (subtype == kCircleAnnulus3P && id == 3)
                at = secondPoints[0];
            set.AddPoint(std::move(caption), at);
        };
        // These two subtypes list a fixed pair of points and do not look at placedCount, which the
        // constructor leaves at 0 for them.
        if (subtype == kCircleCenterRim) {
            point(CircleText("ids_center"), 0);
            point(CircleText("ids_point"), 1);
        } else if (subtype == kCircleDiameter) {
            point(NumberedCaption("ids_pointname", 1), 0);
            point(NumberedCaption("ids_pointname", 2), 1);
        } else if (subtype == kCircleAnnulus) {
            point(CircleText("ids_center"), 0);
            // Index 0 is the centre and has its own caption, so the numbering of the other points
            // starts at 1 and equals their index.
            for (int i = 1; i < int(placedCount); ++i)
                point(NumberedCaption("ids_pointname", i), i);
        } else {
            for (int i = 0; i < int(placedCount); ++i)
                point(NumberedCaption("ids_pointname", i + 1), i);
        }
    }
    return true;
}

void Circle::GetGeometry(ObjectGeometry& geometry) const {
    // Clearing first means that an incomplete object or an unknown subtype leaves an empty result,
    // not the data of an earlier call.
    geometry.Clear();
    if (!IsComplete() || !IsValidSubtype()) return;
    Mobj::GetGeometry(geometry);
    // Damaged or degenerate circles (three points almost on a line) give values past the int
    // range: they saturate instead of converting out of range.
    auto toInt = [](double v) -> int32_t {
        // NaN has to be caught first: clamp would pass it through, and converting it to an integer
        // is undefined.
        if (std::isnan(v)) return 0;
        return int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
    };
    auto truncated = [&](DPoint p) { return IPoint{toInt(p.x), toInt(p.y)}; };
    // Radii travel as the x of a point after the centres.
    auto radius = [&](double r) { return IPoint{toInt(r), 0}; };
    CircleShape c, c2;
    DPoint centre;
    double r1 = 0, r2 = 0;
    // Stays -1 when the object counts as complete but has no full shape. A kCircleTwo3P with three
    // points is such a case: IsComplete accepts it, but GetBothCircles fails.
    geometry.kind = -1;
    if (subtype <= kCircleThreePoint && GetCenterRadius(c)) {
        geometry.kind = 10;
        geometry.points = {truncated(c.centre), radius(c.radius)};
    } else if (subtype == kCircleArc && placedCount == 3) {
        geometry.kind = 11;
        geometry.points = {firstPoints[0], firstPoints[1], firstPoints[2]};
    } else if ((subtype == kCircleAnnulus || subtype == kCircleAnnulus3P) && GetAnnulus(centre, r1, r2)) {
        geometry.kind = 12;
        geometry.points = {truncated(centre), radius(r2)};
    } else if (IsTwoCircle() && GetBothCircles(c, c2)) {
        geometry.kind = subtype == kCircleHollowness ? 21 : 13;
        geometry.points = {truncated(c.centre), truncated(c2.centre), radius(c2.radius)};
    }
}

bool Circle::PushLuaTable(lua_State* L) const {
    // Indexed by subtype, so the order must follow CircleSubtype. The validity test below has to
    // come before the lookup.
    static const char* const kTypes[] = {"circle",    "circle",    "circle",           "arc",    "annulus",
                                         "twocircle", "twocircle", "circlehollowness", "annulus"};
    if (!IsValidSubtype() || !IsComplete()) return false;
    CircleShape c, c2;
    DPoint centre;
    double r1 = 0, r2 = 0;
    // The shape is resolved before anything is pushed, so a false result leaves the Lua stack as
    // it was. An annulus passes with its first radius alone.
    bool shaped = subtype <= kCircleArc ? GetCenterRadius(c)
                  : IsTwoCircle()       ? GetBothCircles(c, c2)
                                        : GetAnnulusCenter(centre) && GetRadius1(r1);
    if (!shaped) return false;
    Mobj::PushLuaTable(L);
    LuaSetType(L, kTypes[subtype]);
    std::vector<IPoint> points;
    // Centre-rim and diameter circles have two points whatever placedCount says. For the others
    // the count is capped at the slots that SequencePoint can tell apart; beyond them it would
    // repeat the last point.
    int count =
        subtype <= kCircleDiameter ? 2 : int(std::min(placedCount, subtype == kCircleTwo2P ? 4u : 6u));
    for (int i = 0; i < count; ++i)
        points.push_back(SequencePoint(i));
    LuaSetPointArray(L, points.data(), points.size(), "pt");
    double v = 0;
    DPoint p;
    if (!IsTwoCircle()) {
        // A finished annulus exports both radii. Plain circles, arcs and an annulus with one
        // radius fail here and export a single "radius".
        if (GetRadiusPair(r1, r2)) {
            LuaPushRadiusPair(L, *this);
        } else if (GetRadius(v)) {
            lua_pushnumber(L, v);
            // After the push the table lies one below the top, hence -2. Setting the field pops
            // the number, which leaves the table on top for the calls that follow.
            lua_setfield(L, -2, "radius");
        }
        if (GetCenter(p)) LuaSetNumberPair(L, p.x, p.y, "center");
        LuaPushArea(L, *this);
        LuaPushLength(L, *this);
        if (subtype == kCircleArc) LuaPushAngle(L, *this);
    } else {
        LuaPushRadiusPair(L, *this);
        LuaPushAreaPair(L, *this);
        if (subtype == kCircleHollowness)
            LuaPushHollowness(L, *this);
        else
            LuaPushDistance(L, *this);
    }
    return true;
}
