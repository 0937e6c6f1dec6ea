// RectDraw.cpp - drawing, label anchors and result rows of the two- and three-point shapes.
#include <algorithm>
#include <cmath>
#include <optional>

#include "measure/objects/DisplayScale.h"
#include "measure/objects/DrawHelpers.h"
#include "measure/objects/Geometry.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjPropertyItem.h"
#include "measure/objects/shapes/Rect.h"
#include "platform/lingo/Lingo.h"

namespace {

// Adding a half before the truncating cast rounds to the nearest pixel for coordinates of zero and
// above: 2.6 becomes 3 and 2.4 becomes 2.
IPoint Rounded(DPoint p) {
    return {int32_t(p.x + 0.5), int32_t(p.y + 0.5)};
}

// The segments a three-point line draws besides its dimension line, in image pixels, and the
// dimension line itself; one segment P1P2 when the third point lies on that line.
struct ThreePointSegments {
    std::vector<std::pair<DPoint, DPoint>> extensions;
    std::pair<DPoint, DPoint> dimension;
};

// Works wholly in image pixels, so both renderers share it and scale the result themselves. `o` is
// how far each extension line runs past the dimension line, also in image pixels. Vertical and
// horizontal P1P2 are settled by comparing coordinates; other slopes go through DimensionPoints().
ThreePointSegments LayoutThreePoint(const Rect& r, double o) {
    DPoint a{double(r.bounds.left), double(r.bounds.top)}, b{double(r.bounds.right), double(r.bounds.bottom)};
    DPoint t{double(r.thirdPoint.x), double(r.thirdPoint.y)};
    ThreePointSegments out;
    if (a.x == b.x) {
        // Moves a point level with itself to `o` beyond the third point, on the side facing away
        // from the measured line. With a = (10,0), b = (10,50), t = (40,20) and o = 7, the
        // extensions end at x = 47 and the dimension line runs from (40,0) to (40,50).
        auto over = [&](DPoint p) { return DPoint{p.x < t.x ? t.x + o : t.x - o, p.y}; };
        out.extensions = {{a, over(a)}, {b, over(b)}};
        out.dimension = {{t.x, a.y}, {t.x, b.y}};
        return out;
    }
    if (a.y == b.y) {
        auto over = [&](DPoint p) { return DPoint{p.x, p.y < t.y ? t.y + o : t.y - o}; };
        out.extensions = {{a, over(a)}, {b, over(b)}};
        out.dimension = {{a.x, t.y}, {b.x, t.y}};
        return out;
    }
    auto [d1, d2] = r.DimensionPoints();
    double l = std::hypot(d1.x - a.x, d1.y - a.y);
    // A third point on the slanted line gives no direction to extend in, and the divisions by `l`
    // below would fail, so only the measured segment is returned.
    if (l < kFltEpsilon) {
        out.dimension = {a, b};
        return out;
    }
    // Lengthens each offset by `o` along its own direction. From a = (0,0) to d1 = (3,4), l is 5,
    // so o = 10 ends the extension at (9,12), which is 15 away. The second line is divided by the
    // same `l`, so it relies on both offsets being equally long.
    out.extensions = {{a, {d1.x + o * (d1.x - a.x) / l, d1.y + o * (d1.y - a.y) / l}},
                      {b, {d2.x + o * (d2.x - b.x) / l, d2.y + o * (d2.y - b.y) / l}}};
    out.dimension = {d1, d2};
    return out;
}

// The perpendiculars to P1P2 through P1 and P2 across the image, in image pixels.
std::vector<std::pair<DPoint, DPoint>> Perpendiculars(const Rect& r, const IRect& image) {
    IPoint a = r.P1(), b = r.P2();
    // This test comes first so that two coinciding points end here as two equal horizontal lines,
    // and the slope below is never computed as zero over zero.
    if (a.x == b.x)
        return {{{double(image.left), double(a.y)}, {double(image.right), double(a.y)}},
                {{double(image.left), double(b.y)}, {double(image.right), double(b.y)}}};
    if (a.y == b.y)
        return {{{double(a.x), double(image.top)}, {double(a.x), double(image.bottom)}},
                {{double(b.x), double(image.top)}, {double(b.x), double(image.bottom)}}};
    // The negative reciprocal of the slope of P1P2; equal y values were handled above, so the
    // divisor is not zero. For (10,10) and (30,20) it is 20 / -10 = -2, and the line through the
    // first point is y = 30 - 2x.
    double q = double(b.x - a.x) / double(a.y - b.y);
    auto across = [&](IPoint p) {
        double f = p.y - p.x * q;
        return std::pair<DPoint, DPoint>{{0, f}, {double(image.right), q * image.right + f}};
    };
    return {across(a), across(b)};
}

}  // namespace

// Geometry is kept in image pixels and scaled by num/den just before each call. Without a usable
// pen it returns before touching the device context, so the label is left out too.
void Rect::DrawGdi(wxDC& dc, uint32_t flags) {
    auto [num, den] = Zoom();
    auto scale = [&](IPoint p) { return IPoint{MulDiv(p.x, num, den), MulDiv(p.y, num, den)}; };
    auto scaleD = [&](DPoint p) { return Rounded({p.x * num / den, p.y * num / den}); };
    wxPen pen = CreateZoomedPen();
    if (!pen.IsOk()) return;
    // Arrowheads get a pen of their own when the line style is not 0; a line of style 0 shares one
    // pen with its heads.
    wxPen headPen = logpen.style != 0 ? CreateScaledDotPen(logpen, Zoom()) : pen;
    wxPen oldPen = dc.GetPen();
    wxBrush oldBrush = dc.GetBrush();
    dc.SetPen(pen);
    dc.SetBrush(bBrush ? wxBrush(ColourFromRef(logbrush.colour)) : *wxTRANSPARENT_BRUSH);
    IPoint a = scale(P1()), b = scale(P2());
    // The corners can lie in any order after a drag, while the width and height passed below have
    // to be non-negative.
    IRect box = IRect{a.x, a.y, b.x, b.y}.Normalised();
    switch (variant) {
        case kRectRectangle:
        case kRectEllipse:
            if (variant == kRectRectangle)
                dc.DrawRectangle(box.left, box.top, box.right - box.left, box.bottom - box.top);
            else
                dc.DrawEllipse(box.left, box.top, box.right - box.left, box.bottom - box.top);
            if (extraFlags & kRectCentreCross) DrawCentreCrossGdi(dc, box);
            break;
        case kRectLine:
        case kRectVLine:
        case kRectHLine:
            DrawArrowLineGdi(dc, a, b, headPen, logpen.colour, startArrow, endArrow);
            if (extraFlags & kRectMidpointMarker) {
                // Sums in 64 bits and divides once, so neither overflow nor an early halving
                // spoils the midpoint. For left 3 and right 4 at zoom 2/1 this gives 7 * 2 / 2 =
                // 7, where halving first would give 6.
                IPoint mid{int32_t((int64_t(bounds.left) + bounds.right) * num / (2 * den)),
                           int32_t((int64_t(bounds.top) + bounds.bottom) * num / (2 * den))};
                DrawPointMarkersGdi(dc, std::span<const IPoint>(&mid, 1), logpen.colour);
            }
            break;
        case kRectArrow:
            // SetStyleValue clamps endArrow of this variant to 0..1, so the shift passes head
            // style 1 or 2. The start has no head, whatever startArrow holds.
            DrawArrowLineGdi(dc, a, b, headPen, logpen.colour, kArrowNone, endArrow + 1);
            break;
        case kRectLine3P:
        case kRectVLine3P:
        case kRectHLine3P:
            // The perpendiculars need the layer for the image extent. With two points and no
            // layer, or with fewer than two points, none of the shape's own lines are drawn.
            if (pointCount == 2 && layer) {
                for (auto [s, e] : Perpendiculars(*this, layer->ImageRect())) {
                    IPoint s2 = scaleD(s), e2 = scaleD(e);
                    dc.DrawLine(s2.x, s2.y, e2.x, e2.y);
                }
                DrawArrowLineGdi(dc, a, b, headPen, logpen.colour, startArrow, endArrow);
            } else if (pointCount >= 3) {
                // Dividing the overshoot by the zoom here cancels the scaling in scaleD, so it
                // keeps its size on screen. If Scale(7) returns 7, zoom 2/1 gives 3.5 image
                // pixels, drawn as 7.
                ThreePointSegments parts =
                    LayoutThreePoint(*this, GetDisplayScale().Scale(7) * double(den) / num);
                for (auto [s, e] : parts.extensions) {
                    IPoint s2 = scaleD(s), e2 = scaleD(e);
                    dc.DrawLine(s2.x, s2.y, e2.x, e2.y);
                }
                DrawArrowLineGdi(dc, scaleD(parts.dimension.first), scaleD(parts.dimension.second), headPen,
                                 logpen.colour, startArrow, endArrow);
            }
            break;
    }
    // The previous pen and brush go back before the label is drawn, so DrawLabelGdi does not
    // inherit those of the shape.
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
    DrawLabelGdi(dc, flags);
}

// Mirrors DrawGdi case by case, so a change to a variant usually belongs in both. Scaled positions
// may stay fractional here, except for the corners and arrow line ends, which are whole pixels.
void Rect::DrawD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t flags) {
    auto [num, den] = Zoom();
    double z = double(num) / den;
    // `brush` belongs to the caller: it is set to the line colour, passed on to the arrow, marker
    // and label helpers, and keeps what they leave in it on return.
    brush = ColourFromRef(logpen.colour);
    StrokeStyle stroke{PenStyleOfLogpen(logpen.style), GetStrokeWidth()};
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(brush, stroke.width, stroke.style)));
    auto at = [&](DPoint p) { return DPoint{p.x * z, p.y * z}; };
    IPoint a{MulDiv(bounds.left, num, den), MulDiv(bounds.top, num, den)};
    IPoint b{MulDiv(bounds.right, num, den), MulDiv(bounds.bottom, num, den)};
    IRect box = IRect{a.x, a.y, b.x, b.y}.Normalised();
    switch (variant) {
        case kRectRectangle:
        case kRectEllipse: {
            // A null brush leaves the inside unfilled; setting it also replaces a fill that an
            // earlier object may have left in the context.
            gc.SetBrush(bBrush ? gc.CreateBrush(wxBrush(ColourFromRef(logbrush.colour)))
                               : wxNullGraphicsBrush);
            double w = box.right - box.left, h = box.bottom - box.top;
            if (variant == kRectRectangle) {
                gc.DrawRectangle(box.left, box.top, w, h);
            } else {
                double cx = box.left + (box.right - box.left) / 2, cy = box.top + (box.bottom - box.top) / 2;
                gc.DrawEllipse(cx - w / 2, cy - h / 2, w, h);
            }
            if (extraFlags & kRectCentreCross) {
                double cx = box.left + w / 2, cy = box.top + h / 2;
                // The arm lengths are in device pixels, so the cross keeps its size at every zoom.
                gc.StrokeLine(cx - 4, cy, cx + 5, cy);
                gc.StrokeLine(cx, cy - 4, cx, cy + 5);
            }
            break;
        }
        case kRectLine:
        case kRectVLine:
        case kRectHLine:
            DrawArrowLineD2D(gc, a, b, stroke, brush, logpen.colour, startArrow, endArrow);
            if (extraFlags & kRectMidpointMarker) {
                DPoint mid =
                    at({(double(bounds.left) + bounds.right) / 2, (double(bounds.top) + bounds.bottom) / 2});
                DrawPointMarkersD2D(gc, brush, std::span<const DPoint>(&mid, 1));
            }
            break;
        case kRectArrow:
            DrawArrowLineD2D(gc, a, b, stroke, brush, logpen.colour, kArrowNone, endArrow + 1);
            break;
        case kRectLine3P:
        case kRectVLine3P:
        case kRectHLine3P:
            if (pointCount == 2 && layer) {
                for (auto [s, e] : Perpendiculars(*this, layer->ImageRect()))
                    gc.StrokeLine(at(s).x, at(s).y, at(e).x, at(e).y);
                DrawArrowLineD2D(gc, a, b, stroke, brush, logpen.colour, startArrow, endArrow);
            } else if (pointCount >= 3) {
                // The overshoot is divided by the zoom for the same reason as in DrawGdi, because
                // at() multiplies it back.
                ThreePointSegments parts = LayoutThreePoint(*this, GetDisplayScale().Scale(7) / z);
                for (auto [s, e] : parts.extensions)
                    gc.StrokeLine(at(s).x, at(s).y, at(e).x, at(e).y);
                DrawArrowLineD2D(gc, Rounded(at(parts.dimension.first)), Rounded(at(parts.dimension.second)),
                                 stroke, brush, logpen.colour, startArrow, endArrow);
            }
            break;
    }
    DrawLabelD2D(gc, brush, flags);
}

// Picks one anchor in image pixels, adds the label offset and only then scales to device pixels.
// The result is the placement mode, 4 or 7, or 0 when there is nothing to attach a label to.
int Rect::GetLabelAnchors(std::vector<IPoint>& anchors) const {
    auto [num, den] = Zoom();
    IRect box = bounds.Normalised();
    IPoint centre{box.left + (box.right - box.left) / 2, box.top + (box.bottom - box.top) / 2};
    int dx4 = GetDisplayScale().Scale(4);
    IPoint anchor;
    int mode = 4;
    switch (variant) {
        case kRectRectangle:
        case kRectUnused:
            anchor = {box.left, box.top};
            break;
        case kRectEllipse:
            anchor = {box.left, centre.y};
            break;
        case kRectHLine:
            // Unlike the other two-point lines, this variant keeps mode 4 at its centre and so
            // gets no sideways gap.
            anchor = labelpos == 1 ? P1() : centre;
            break;
        case kRectLine:
        case kRectVLine:
        case kRectArrow:
            if (labelpos == 1) {
                anchor = P1();
            } else {
                anchor = centre;
                mode = 7;
            }
            break;
        default:
            // The three-point variants end up here. With fewer than two points `anchors` is left
            // as the caller passed it, so the 0 must be checked before reading it.
            if (pointCount < 2) return 0;
            mode = 7;
            if (pointCount == 2) {
                anchor = centre;
            } else {
                // With the third point set, the label follows the middle of the dimension line
                // instead of the measured segment.
                auto [d1, d2] = DimensionPoints();
                anchor = Rounded({(d1.x + d2.x) / 2, (d1.y + d2.y) / 2});
            }
            break;
    }
    // The user's offset is in image pixels and grows with the zoom, while the gap added below is
    // in device pixels and does not. Anchor x 100 with offset 10 at zoom 1/2 gives 55, then 59 in
    // mode 7 if Scale(4) is 4.
    anchor = {MulDiv(anchor.x + labelOffset.x, num, den), MulDiv(anchor.y + labelOffset.y, num, den)};
    if (mode == 7) anchor.x += dx4;
    anchors = {anchor};
    return mode;
}

// Each request bit adds its own group of rows independently of the others, so one call can fill
// several. The row kinds offered per variant should agree with what SetStyleValue accepts for it.
bool Rect::FillResultRows(MobjPropertySet& set, bool) {
    auto text = [](const char* key) { return lingo_string_utf8(key); };
    if (set.request & MobjPropertySet::kAppearance) {
        AddNameRow(set);
        if (variant != kRectArrow) {
            AddLabelRow(set);
            set.items.push_back({kItemLabelColour, labelColor, 0, 0, GetMeasureSettings().labelColour, {}});
        }
        const MobjStyleDefaults& d = GetStyleDefaults(StyleFamily());
        if (variant == kRectRectangle || variant == kRectEllipse) {
            AddPenRows(set, d.logpen.colour);
            AddBrushRows(set, d.logbrush.colour);
            set.items.push_back({kItemCentreCross, (extraFlags & kRectCentreCross) ? 1 : 0, 0, 1, 0, {}});
        } else if (IsLine()) {
            set.items.push_back({kItemLabelPosition, labelpos, 0, 0, 0, {}});
            AddPenRows(set, d.logpen.colour);
            // The limits 0 and 5 repeat the clamp in SetStyleValue; widening one without the other
            // would offer values that are then cut back. The same holds for the 0..1 and 0..2
            // arrowhead rows below.
            set.items.push_back({kItemStartArrow, startArrow, 0, 5, 0, {}});
            set.items.push_back({kItemEndArrow, endArrow, 0, 5, 0, {}});
            set.items.push_back(
                {kItemMidpointMarker, (extraFlags & kRectMidpointMarker) ? 1 : 0, 0, 1, 0, {}});
            set.items.push_back({kItemAuxLines, (extraFlags & kRectAuxiliaryLines) ? 1 : 0, 0, 1, 0, {}});
        } else if (variant == kRectArrow) {
            set.items.push_back({kItemPenWidth, logpen.widthX, 0, 8, 0, {}});
            set.items.push_back({kItemPenColour, logpen.colour, 0, 0, d.logpen.colour, {}});
            set.items.push_back({kItemArrowhead, endArrow, 0, 1, 0, {}});
        } else if (IsThreePoint()) {
            AddPenRows(set, d.logpen.colour);
            set.items.push_back({kItemArrowheadStyle, endArrow, 0, 2, 0, {}});
        }
    }
    if (set.request & MobjPropertySet::kMeasuredValues) {
        if (variant == kRectRectangle) {
            AddWidthRow(set);
            AddHeightRow(set);
            AddLengthRow(set, text("ids_perimeter"));
            AddAreaRow(set);
        } else if (variant == kRectEllipse) {
            AddCenterRow(set, text("ids_sheet2"));
            std::string axes;
            // The condition runs first and fills `axes`. When no diameter can be formatted the row
            // still appears, with the ids_na text.
            set.AddResultRow(text("ids_axes"), FormatDiameter(axes) ? axes : text("ids_na"), 11);
            AddLengthRow(set, text("ids_perimeter"));
            AddAreaRow(set);
            AddEccentricityRow(set);
        } else if (IsLine() || IsThreePoint()) {
            AddPointRow(set, text("ids_sheet7"), P1());
            AddPointRow(set, text("ids_sheet8"), P2());
            AddLengthRow(set, text("ids_sheet5"));
            // Converting to double before subtracting keeps far-apart coordinates from overflowing
            // 32 bits.
            AddSlopeRow(set, double(bounds.left) - bounds.right, double(bounds.top) - bounds.bottom);
            AddAngleRows(set);
        }
        if (variant == kRectRectangle || variant == kRectEllipse) AddIntensityRows(set);
    }
    if (set.request & MobjPropertySet::kControlPoints) {
        set.AddPoint(text("ids_sheet7"), P1());
        set.AddPoint(text("ids_sheet8"), P2());
        // The third point is listed once it has been placed; until then its coordinates mean
        // nothing.
        if (IsThreePoint() && pointCount >= 3) set.AddPoint("3", thirdPoint);
    }
    return true;
}

// The result says whether the edit belongs to this shape, not whether anything changed: setting a
// value it already has returns true without any notification. Label items get the first chance,
// then the colour shared by all variants, then the items of the variant.
bool Rect::SetStyleValue(const MobjEdit& edit) {
    if (SetLabelItems(edit)) return true;
    auto change = [&](auto& field, auto value) {
        if (field == value) return true;
        field = value;
        NotifyChanged();
        PostMeasureEvent(13);
        return true;
    };
    auto flag = [&](uint32_t bit) {
        return change(extraFlags, edit.value ? extraFlags | bit : extraFlags & ~bit);
    };
    // An empty optional means the kind is not a pen item, so the caller goes on to its other
    // kinds; a plain false could not be told from a finished answer.
    auto penItem = [&]() -> std::optional<bool> {
        switch (edit.kind) {
            case 1:
                return change(logpen.widthX, int32_t(edit.value));
            case 2:
                return change(logpen.colour, ColorRef(edit.value));
            case 3:
                return change(logpen.style, uint32_t(std::clamp<int64_t>(edit.value, 0, 4)));
        }
        return std::nullopt;
    };
    if (edit.kind == kItemLabelColour) return change(labelColor, ColorRef(edit.value));
    if (variant == kRectRectangle || variant == kRectEllipse) {
        if (auto done = penItem()) return *done;
        if (edit.kind == kItemFill) return change(bBrush, uint32_t(edit.value != 0));
        if (edit.kind == kItemBrushColour) return change(logbrush.colour, ColorRef(edit.value));
        if (edit.kind == kItemCentreCross) return flag(kRectCentreCross);
        return false;
    }
    if (IsLine()) {
        if (auto done = penItem()) return *done;
        if (edit.kind == kItemLabelPosition) return change(labelpos, uint8_t(edit.value));
        if (edit.kind == kItemMidpointMarker) return flag(kRectMidpointMarker);
        if (edit.kind == kItemAuxLines) return flag(kRectAuxiliaryLines);
        if (edit.kind == kItemStartArrow)
            return change(startArrow, int32_t(std::clamp<int64_t>(edit.value, 0, 5)));
        if (edit.kind == kItemEndArrow)
            return change(endArrow, int32_t(std::clamp<int64_t>(edit.value, 0, 5)));
        return false;
    }
    if (variant == kRectArrow) {
        if (auto done = penItem()) return *done;
        if (edit.kind == kItemArrowhead)
            return change(endArrow, int32_t(std::clamp<int64_t>(edit.value, 0, 1)));
        return false;
    }
    if (IsThreePoint()) {
        if (auto done = penItem()) return *done;
        if (edit.kind == kItemArrowheadStyle) {
            int32_t v = int32_t(std::clamp<int64_t>(edit.value, 0, 2));
            // One item drives both ends, so they are compared and set together and a single
            // notification goes out. Two calls of change() could send two.
            if (startArrow == v && endArrow == v) return true;
            startArrow = endArrow = v;
            NotifyChanged();
            PostMeasureEvent(13);
            return true;
        }
    }
    return false;
}

// The order of the calls is the order of the lines in the label. Values appended by the base class
// come last, and the result is true if `text` holds anything at all, including what the caller had
// put there.
bool Rect::AppendLabelValues(std::string& text) {
    // The 64-bit one is needed for bit numbers above 31, where shifting a plain int would be
    // undefined.
    auto on = [&](int bit) { return (labelMix & (uint64_t(1) << bit)) != 0; };
    std::string v;
    // One quantity line, its value with the unit of its kind when it has one.
    auto line = [&](int bit, bool ok, const char* key, std::optional<UnitKind> unit) {
        // The Format call is an argument and has already run and filled `v` by now; a cleared bit
        // or a failed format just drops the line.
        if (!on(bit) || !ok) return;
        if (unit) AppendUnit(v, *unit);
        AppendLabelLine(text, v, key);
    };
    if (variant == kRectRectangle || variant == kRectEllipse) {
        line(9, FormatArea(v), "ids_sheet4", UnitKind::Area);
        line(3, FormatLength(v), "ids_perimeter", UnitKind::Length);
        if (variant == kRectRectangle) {
            // Bit 10 switches width and height together.
            line(10, FormatWidth(v), "ids_width", UnitKind::Length);
            line(10, FormatHeight(v), "ids_height", UnitKind::Length);
        } else {
            line(5, FormatDiameter(v), "ids_labelaxis", UnitKind::Length);
            line(12, FormatEccentricity(v), "ids_ecce", std::nullopt);
        }
        // The outer test keeps the mean intensity from being computed for labels that do not show
        // it, since arguments are evaluated before line() looks at the bit.
        if (on(19)) line(19, FormatMeanIntensity(v, true), "ids_meanintensity", std::nullopt);
    } else if (IsLine() || IsThreePoint()) {
        line(2, FormatLength(v), "ids_sheet5", UnitKind::Length);
    }
    Mobj::AppendLabelValues(text);
    return !text.empty();
}
