// Point-list objects: drawing in both renderers, labels, property rows and the script table.
#include <algorithm>
#include <cmath>
#include <optional>

#include "measure/objects/DisplayScale.h"
#include "measure/objects/DrawHelpers.h"
#include "measure/objects/Geometry.h"
#include "measure/objects/LabelFont.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjLayer.h"
#include "measure/objects/MobjLua.h"
#include "measure/objects/MobjPropertyItem.h"
#include "measure/objects/ObjectLabels.h"
#include "measure/objects/shapes/Poly.h"
#include "platform/lingo/Lingo.h"

namespace {

// Draws point-list objects and turns their measurements into labels, result rows and a Lua table,
// branching on `kind` throughout. Both draw methods scale stored image points by Zoom(), draw the
// shape, then the segment labels, then the object's label. The ellipse is drawn from the cached
// `fit` rather than its points, and only while `fitValid` is set. SetStyleValue writes the pen,
// brush and `polyFlags` state that drawing and FillResultRows read, so a new kind needs a decision
// in each switch or kind test, or it is treated as an open line.
constexpr double kPolyDrawPi = 3.141592653589793;

std::string PolyText(const char* key) {
    return lingo_string_utf8(key);
}

// The single-list kinds that DrawD2D strokes as a closed path and may fill. The ellipse and the
// two-list kinds are absent because DrawD2D gives them cases of their own.
bool IsClosedKind(uint32_t kind) {
    return kind == kPolyRect3P || kind == kPolyPolygon || kind == kPolyFreePolygon;
}

// Bit position in `labelMix`, not a mask: the test shifts a 64-bit one by 13, giving 0x2000.
constexpr int kPolySegmentLabelBit = 13;
// The draw flag that reaches the segment label methods as `forOutput`; the object's own label
// receives the whole flags word instead.
constexpr uint32_t kPolyForOutput = 0x1;

}  // namespace

// Both renderers take their labels from here, so text and anchors are decided once, in image
// pixels, and each caller applies the zoom. An empty result means there is nothing to draw: an
// unfinished object, the label bit off, another kind, or fewer than two points.
std::vector<Poly::SegmentLabel> Poly::SegmentLabels() const {
    std::vector<SegmentLabel> labels;
    const size_t n = points.size();
    if (!IsComplete() || !(labelMix & (uint64_t(1) << kPolySegmentLabelBit)) ||
        (kind != kPolyCurve && kind != kPolyMultiLine) || n < 2)
        return labels;
    for (size_t j = 1; j < n; ++j) {
        double value = 0;
        // Segment j - 1 runs from point j - 1 to point j, so four points give at most three
        // labels. A segment without a finite length is skipped and the rest still get theirs,
        // which means a label's position in the result need not equal its segment index.
        if (!GetSegmentLength(int(j - 1), value) || !std::isfinite(value)) continue;
        char buffer[64];
        // The clamp keeps an out-of-range decimals setting from reaching the format: 9 prints six
        // places, -1 prints none.
        std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(GetMeasureSettings().decimals, 0, 6), value);
        std::string text = buffer;
        AppendUnit(text, UnitKind::Length);
        const IPoint a = points[j - 1], b = points[j];
        // With `labelpos` 1 the label sits on the segment's first point, otherwise at its midpoint
        // in whole pixels: (10,10) to (21,20) gives (15,15).
        labels.push_back({text, labelpos == 1 ? a : IPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}});
    }
    return labels;
}

void Poly::DrawSegmentLabelsGdi(wxDC& dc, bool forOutput) {
    const std::vector<SegmentLabel> labels = SegmentLabels();
    // The layer's font takes precedence over the general label font. With neither, the method
    // returns before it touches the DC.
    const wxFont* font = layer && layer->LabelFont() ? layer->LabelFont() : GetLabelFont();
    if (labels.empty() || !font) return;
    auto [num, den] = Zoom();
    // The gap is added after zooming, so it follows the display scale but stays the same at every
    // zoom level.
    const int shift = GetDisplayScale().Scale(4);
    wxFont previousFont = dc.GetFont();
    wxColour previousColour = dc.GetTextForeground();
    dc.SetFont(*font);
    dc.SetTextForeground(ColourFromRef(labelColor));
    // The GDI labels move with the object's label offset.
    for (const SegmentLabel& label : labels) {
        const IPoint at{MulDiv(label.at.x + labelOffset.x, num, den) + shift,
                        MulDiv(label.at.y + labelOffset.y, num, den)};
        DrawLabelTextGdi(dc, label.text, at, kLabelCentred, forOutput);
    }
    // The caller goes on to draw the object's label on the same DC, so font and text colour are
    // put back first.
    dc.SetFont(previousFont);
    dc.SetTextForeground(previousColour);
}

void Poly::DrawSegmentLabelsD2D(wxGraphicsContext& gc, wxColour& brush, bool forOutput) {
    const std::vector<SegmentLabel> labels = SegmentLabels();
    const wxFont* font = layer && layer->LabelFont() ? layer->LabelFont() : GetLabelFont();
    if (labels.empty() || !font) return;
    auto [num, den] = Zoom();
    const int shift = GetDisplayScale().Scale(4);
    for (const SegmentLabel& label : labels) {
        const IPoint at{MulDiv(label.at.x, num, den) + shift, MulDiv(label.at.y, num, den)};
        DrawLabelTextD2D(gc, brush, *font, label.text, at, kLabelCentred, forOutput);
    }
}

// The two early returns come before the DC's pen and brush are replaced, so they leave nothing to
// restore. An object without a usable pen draws no labels either.
void Poly::DrawGdi(wxDC& dc, uint32_t flags) {
    if (points.empty()) return;
    auto [num, den] = Zoom();
    wxPen pen = CreateZoomedPen();
    if (!pen.IsOk()) return;
    wxPen oldPen = dc.GetPen();
    wxBrush oldBrush = dc.GetBrush();
    dc.SetPen(pen);
    dc.SetBrush(bBrush ? wxBrush(ColourFromRef(logbrush.colour)) : *wxTRANSPARENT_BRUSH);
    // Zooms a list into device points, rounding each to whole pixels; the DC calls below take
    // these and not image coordinates.
    auto scaled = [&](const std::vector<IPoint>& list) {
        std::vector<wxPoint> out;
        out.reserve(list.size());
        for (IPoint p : list)
            out.emplace_back(MulDiv(p.x, num, den), MulDiv(p.y, num, den));
        return out;
    };
    std::vector<wxPoint> p = scaled(points);
    // Reads `p`, which is already zoomed, so the markers land on the drawn vertices and must not
    // be scaled again.
    auto markers = [&]() {
        std::vector<IPoint> at;
        for (const wxPoint& q : p)
            at.push_back({q.x, q.y});
        DrawPointMarkersGdi(dc, at, logpen.colour);
    };
    switch (kind) {
        case kPolyRect3P:
            if (p.size() >= 3) {
                // The fourth corner completes the parallelogram: (0,0), (10,0), (10,5) give (10,5)
                // + (0,0) - (10,0) = (0,5). It is built from zoomed points, so it agrees with the
                // three corners drawn beside it.
                wxPoint c = p[2] + p[0] - p[1];
                wxPoint corners[4] = {p[0], p[1], p[2], c};
                dc.DrawPolygon(4, corners);
                if (polyFlags & kPolyCentreCross) {
                    auto mid = [](wxPoint a, wxPoint b) { return wxPoint((a.x + b.x) / 2, (a.y + b.y) / 2); };
                    // The cross joins the midpoints of opposite sides, so it follows the
                    // rectangle's rotation without needing an angle.
                    dc.DrawLine(mid(p[0], c), mid(p[2], p[1]));
                    dc.DrawLine(mid(p[2], c), mid(p[0], p[1]));
                }
            } else if (p.size() == 2) {
                dc.DrawLine(p[0], p[1]);
            }
            break;
        case kPolyEllipse:
            // Markers do not depend on the fit, so the points stay visible while no ellipse can be
            // drawn through them.
            markers();
            if (fitValid) {
                // The rotated ellipse as a polygon of transformed points.
                double z = double(num) / den, a = fit.a * z, b = fit.b * z;
                double cx = fit.centre.x * z, cy = fit.centre.y * z;
                double cs = std::cos(fit.theta), sn = std::sin(fit.theta);
                // The number of outline points follows the zoomed semi-axis `a`, so larger
                // ellipses stay smooth: 10 gives 32 points, 200 gives 200, and anything above 720
                // gives 720.
                int steps = int(std::clamp(a, 32.0, 720.0));
                std::vector<wxPoint> outline;
                for (int i = 0; i < steps; ++i) {
                    double t = 2 * kPolyDrawPi * i / steps, x = a * std::cos(t), y = b * std::sin(t);
                    // Rotates the axis-aligned point (x, y) by `theta` and moves it to the centre.
                    // At i = 0 it is (a, 0), which lands at the end of the first axis, where the
                    // centre cross line also ends.
                    outline.emplace_back(int(cx + x * cs - y * sn), int(cy + x * sn + y * cs));
                }
                dc.DrawPolygon(int(outline.size()), outline.data());
                if (polyFlags & kPolyCentreCross) {
                    dc.DrawLine(int(cx - a * cs), int(cy - a * sn), int(cx + a * cs), int(cy + a * sn));
                    dc.DrawLine(int(cx + b * sn), int(cy - b * cs), int(cx - b * sn), int(cy + b * cs));
                }
            }
            break;
        case kPolyPolygon:
        case kPolyFreePolygon:
            dc.DrawPolygon(int(p.size()), p.data());
            if (kind == kPolyPolygon && (polyFlags & kPolyConnectionPoints)) markers();
            break;
        case kPolyHollowness:
        case kPolyNcr:
        case kPolyFreeNcr: {
            // Both outlines are drawn unfilled whatever `bBrush` says, so the inner one is never
            // covered. SetStyleValue likewise refuses fill edits for these kinds.
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawPolygon(int(p.size()), p.data());
            std::vector<wxPoint> inner = scaled(innerPoints);
            if (!inner.empty()) dc.DrawPolygon(int(inner.size()), inner.data());
            break;
        }
        default:
            // A line strip needs two points, so a curve that has only its first point draws no
            // line, though its marker can still appear.
            if (p.size() > 1) dc.DrawLines(int(p.size()), p.data());
            if (kind == kPolyMultiLine || (polyFlags & kPolyConnectionPoints)) markers();
            break;
    }
    // The DC gets its own pen and brush back before any label is drawn, so label drawing does not
    // start with the shape's pen and brush selected.
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
    DrawSegmentLabelsGdi(dc, (flags & kPolyForOutput) != 0);
    DrawLabelGdi(dc, flags);
}

void Poly::DrawD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t flags) {
    if (points.empty()) return;
    auto [num, den] = Zoom();
    double z = double(num) / den;
    brush = ColourFromRef(logpen.colour);
    // The same stroke feeds the context's pen, used for lines and the ellipse, and the polygon
    // path helper, so both get one width and style.
    StrokeStyle stroke{PenStyleOfLogpen(logpen.style), GetStrokeWidth()};
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(brush, stroke.width, stroke.style)));
    // Clears any brush left in the context; DrawEllipse would otherwise fill with it when `bBrush`
    // is off.
    gc.SetBrush(wxNullGraphicsBrush);
    // Scales in floating point, so vertices keep fractional positions instead of snapping to whole
    // pixels as in DrawGdi.
    auto scaled = [&](const std::vector<IPoint>& list) {
        std::vector<DPoint> out;
        for (IPoint p : list)
            out.push_back({p.x * z, p.y * z});
        return out;
    };
    std::vector<DPoint> p = scaled(points);
    std::vector<IPoint> corners = points;
    if (kind == kPolyRect3P && points.size() >= 3) {
        // Exactly three stored points are kept before the computed corner is added, so the path
        // always has four vertices. The work is done on a copy; `points` must not gain the derived
        // corner.
        corners.resize(3);
        corners.push_back(Corner3());
        p = scaled(corners);
    }
    switch (kind) {
        case kPolyEllipse:
            DrawPointMarkersD2D(gc, brush, p);
            if (fitValid) {
                // Moving the origin to the centre and rotating lets the ellipse and its cross be
                // drawn axis-aligned. The saved transform has to be restored before the labels, or
                // they would be shifted and rotated too.
                wxGraphicsMatrix saved = gc.GetTransform();
                gc.Translate(fit.centre.x * z, fit.centre.y * z);
                gc.Rotate(fit.theta);
                if (bBrush) gc.SetBrush(gc.CreateBrush(wxBrush(ColourFromRef(logbrush.colour))));
                // DrawEllipse takes a corner and a size, not a centre and radii: semi-axes 50 and
                // 20 at zoom 2 give a box at (-100,-40) of 200 by 80.
                gc.DrawEllipse(-fit.a * z, -fit.b * z, 2 * fit.a * z, 2 * fit.b * z);
                if (polyFlags & kPolyCentreCross) {
                    gc.StrokeLine(-fit.a * z, 0, fit.a * z, 0);
                    gc.StrokeLine(0, -fit.b * z, 0, fit.b * z);
                }
                gc.SetTransform(saved);
            }
            break;
        case kPolyHollowness:
        case kPolyNcr:
        case kPolyFreeNcr:
            D2DDrawPolygonPath(gc, stroke, brush, p, false, 0);
            if (!innerPoints.empty()) D2DDrawPolygonPath(gc, stroke, brush, scaled(innerPoints), false, 0);
            break;
        default:
            // A three-point rectangle with only two points has no area yet, so it falls through to
            // the plain line branch.
            if (IsClosedKind(kind) && (kind != kPolyRect3P || points.size() >= 3)) {
                D2DDrawPolygonPath(gc, stroke, brush, p, bBrush != 0, logbrush.colour);
            } else {
                for (size_t i = 1; i < p.size(); ++i)
                    gc.StrokeLine(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y);
            }
            if (kind == kPolyMultiLine || (kind != kPolyRect3P && (polyFlags & kPolyConnectionPoints)))
                DrawPointMarkersD2D(gc, brush, p);
            break;
    }
    DrawSegmentLabelsD2D(gc, brush, (flags & kPolyForOutput) != 0);
    DrawLabelD2D(gc, brush, flags);
}

// The formatting calls write into the shared `v`, and `line` then reads it. They run as arguments
// of `line`, so the value is computed before its label bit is tested.
bool Poly::AppendLabelValues(std::string& text) {
    auto on = [&](int bit) { return (labelMix & (uint64_t(1) << bit)) != 0; };
    std::string v;
    auto line = [&](int bit, bool ok, const char* key, std::optional<UnitKind> unit) {
        if (!on(bit) || !ok) return;
        if (unit) AppendUnit(v, *unit);
        AppendLabelLine(text, v, key);
    };
    // Clears `v` first, so a failed or non-finite value leaves no text from the previous line
    // behind.
    auto number = [&](bool ok, double value) {
        v.clear();
        if (!ok || !std::isfinite(value)) return false;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(GetMeasureSettings().decimals, 0, 6), value);
        v = buffer;
        return true;
    };
    // Three different bits can ask for the length. `line` tests a single bit, so the length lines
    // are appended by hand to appear once even when several are set.
    bool lengthOn = on(3) || on(2) || on(14);
    double value = 0;
    switch (kind) {
        case kPolyRect3P:
        case kPolyEllipse:
        case kPolyPolygon:
        case kPolyFreePolygon:
            line(9, FormatArea(v), "ids_sheet4", UnitKind::Area);
            if (lengthOn && FormatLength(v)) {
                AppendUnit(v, UnitKind::Length);
                AppendLabelLine(text, v, kind == kPolyFreePolygon ? "ids_sheet5" : "ids_perimeter");
            }
            if (kind == kPolyRect3P) {
                line(10, number(GetWidth(value), value), "ids_width", UnitKind::Length);
                line(10, number(GetHeight(value), value), "ids_height", UnitKind::Length);
            }
            if (kind == kPolyEllipse) {
                line(5, FormatDiameter(v), "ids_labelaxis", UnitKind::Length);
                line(12, number(GetEccentricity(value), value), "ids_ecce", std::nullopt);
            }
            // The outer test looks redundant, but it avoids computing the mean intensity when its
            // line is off, since `line` checks the bit only after its arguments have been
            // evaluated.
            if (on(19)) line(19, FormatMeanIntensity(v, true), "ids_meanintensity", std::nullopt);
            break;
        case kPolyHollowness:
            line(17, FormatHollowness(v), "ids_hollowness", UnitKind::Percent);
            break;
        case kPolyNcr:
        case kPolyFreeNcr:
            line(23, FormatNcr(v), "ids_ncr", std::nullopt);
            break;
        default:
            if (lengthOn && FormatLength(v)) {
                AppendUnit(v, UnitKind::Length);
                AppendLabelLine(text, v, "ids_ttllength");
            }
            line(15, number(GetMeanSegmentLength(value), value), "ids_avglength", UnitKind::Length);
            break;
    }
    // The base class's lines follow the shape's own. The result tells whether `text` holds
    // anything at all, including what the caller passed in.
    Mobj::AppendLabelValues(text);
    return !text.empty();
}

// `set.request` selects the groups, and several can be filled in one call. The brush, connection
// point and centre cross rows are offered for the same kinds that SetStyleValue accepts edits for;
// keep the two in step.
bool Poly::FillResultRows(MobjPropertySet& set, bool) {
    if (set.request & MobjPropertySet::kAppearance) {
        AddNameRow(set);
        AddLabelRow(set);
        set.items.push_back({kItemLabelColour, labelColor, 0, 0, GetMeasureSettings().labelColour, {}});
        AddPenRows(set, logpen.colour);
        if (kind == kPolyRect3P || kind == kPolyEllipse || kind == kPolyPolygon)
            AddBrushRows(set, logbrush.colour);
        if (kind == kPolyPolygon || kind == kPolyCurve || kind == kPolyFreeCurve)
            set.items.push_back(
                {kItemConnectionPoints, (polyFlags & kPolyConnectionPoints) ? 1 : 0, 0, 1, 0, {}});
        if (kind == kPolyRect3P || kind == kPolyEllipse)
            set.items.push_back({kItemCentreCross, (polyFlags & kPolyCentreCross) ? 1 : 0, 0, 1, 0, {}});
    }
    if (set.request & MobjPropertySet::kMeasuredValues) {
        switch (kind) {
            case kPolyRect3P:
                AddWidthRow(set);
                AddHeightRow(set);
                AddLengthRow(set, PolyText("ids_perimeter"));
                AddAreaRow(set);
                AddIntensityRows(set);
                break;
            case kPolyEllipse:
                AddCenterRow(set, PolyText("ids_center"));
                AddLengthRow(set, PolyText("ids_perimeter"));
                AddAreaRow(set);
                AddEccentricityRow(set);
                AddIntensityRows(set);
                break;
            case kPolyPolygon:
                AddSegmentCountRow(set, PolyText("ids_edgecount"));
                AddLengthRow(set, PolyText("ids_perimeter"));
                AddAreaRow(set);
                AddMeanSegmentLengthRow(set, PolyText("ids_edgelen"));
                AddMeanSegmentAngleRow(set);
                AddIntensityRows(set);
                break;
            case kPolyFreePolygon:
                AddLengthRow(set, PolyText("ids_sheet5"));
                AddAreaRow(set);
                break;
            case kPolyHollowness:
                AddAreaRow(set);
                AddHollownessRow(set);
                break;
            case kPolyNcr:
            case kPolyFreeNcr: {
                std::string v;
                AddAreaRow(set);
                // The row is added even when the ratio can't be formatted, with the "ids_na" text
                // in place of a number.
                set.AddResultRow(PolyText("ids_ncr"), FormatNcr(v) ? v : PolyText("ids_na"), 27);
                break;
            }
            default:
                AddLengthRow(set, PolyText("ids_ttllength"));
                // A freehand curve lists only its total length. The multi-line adds segment count
                // and mean length, and the click curve also gets the mean angle.
                if (kind != kPolyFreeCurve) {
                    AddSegmentCountRow(set, PolyText("ids_segcount"));
                    AddMeanSegmentLengthRow(set, PolyText("ids_seglength"));
                }
                if (kind == kPolyCurve) AddMeanSegmentAngleRow(set);
                break;
        }
    }
    if (set.request & MobjPropertySet::kControlPoints) {
        // Only the two kinds defined by a few placed points list them, numbered from 1, so
        // `points[0]` appears as "1".
        for (size_t i = 0; i < points.size() && (kind == kPolyRect3P || kind == kPolyEllipse); ++i)
            set.AddPoint(std::to_string(i + 1), points[i]);
    }
    return true;
}

// True means the edit was recognised for this kind, even if the value was already set; false
// leaves the object unchanged by the cases below.
bool Poly::SetStyleValue(const MobjEdit& edit) {
    if (SetLabelItems(edit)) return true;
    // An equal value returns before the notifications, so reapplying a style raises no event. The
    // comparison sees the clamped value: a pen width of 12 becomes 8 and counts as no change if
    // the width is 8 already.
    auto change = [&](auto& field, auto value) {
        if (field == value) return true;
        field = value;
        NotifyChanged();
        PostMeasureEvent(13);
        return true;
    };
    // Changes one bit and keeps the others: switching the centre cross on for a three-point
    // ellipse takes `polyFlags` from 0x2 to 0x6, and off again back to 0x2. PushLuaTable depends
    // on that surviving bit for the type name.
    auto flag = [&](uint32_t bit) {
        return change(polyFlags, edit.value ? polyFlags | bit : polyFlags & ~bit);
    };
    bool fills = kind == kPolyRect3P || kind == kPolyEllipse || kind == kPolyPolygon;
    switch (edit.kind) {
        case 38:
            return change(labelColor, ColorRef(edit.value));
        case 1:
            return change(logpen.widthX, int32_t(std::clamp<int64_t>(edit.value, 0, 8)));
        case 2:
            return change(logpen.colour, ColorRef(edit.value));
        case 3:
            return change(logpen.style, uint32_t(std::clamp<int64_t>(edit.value, 0, 4)));
        case 4:
            // The kind test short-circuits, so a kind without a fill returns false and its brush
            // field is not written.
            return fills && change(bBrush, uint32_t(edit.value != 0));
        case 5:
            return fills && change(logbrush.colour, ColorRef(edit.value));
        case 31:
            return (kind == kPolyPolygon || kind == kPolyCurve || kind == kPolyFreeCurve) &&
                   flag(kPolyConnectionPoints);
        case 36:
            return (kind == kPolyRect3P || kind == kPolyEllipse) && flag(kPolyCentreCross);
    }
    return false;
}

bool Poly::PushLuaTable(lua_State* L) const {
    static const std::pair<uint32_t, const char*> kTypes[] = {
        {kPolyPolygon, "poly"},        {kPolyFreeCurve, "curve1"},          {kPolyCurve, "curve2"},
        {kPolyMultiLine, "linemulti"}, {kPolyHollowness, "polyhollowness"}, {kPolyNcr, "ncr"},
        {kPolyFreeNcr, "ncr"}};
    const char* type = nullptr;
    for (auto [k, name] : kTypes)
        if (k == kind) type = name;
    // The ellipse is not in the table because its name depends on how it was made, which
    // `polyFlags` records.
    if (kind == kPolyEllipse) type = (polyFlags & kPolyThreePointEllipse) ? "ellipse3p" : "ellipse5p";
    // Kinds without a script name, the three-point rectangle and the freehand polygon, leave here
    // before anything is pushed on the Lua stack.
    if (!type) return false;
    Mobj::PushLuaTable(L);
    LuaSetType(L, type);
    LuaSetPointArray(L, points.data(), points.size(), "pt");
    // Two-list kinds export a pair of areas instead of one area and a length, so they return
    // before the single-shape values.
    if (HasInnerList()) {
        LuaPushAreaPair(L, *this);
        if (kind == kPolyHollowness) LuaPushHollowness(L, *this);
        return true;
    }
    LuaPushArea(L, *this);
    LuaPushLength(L, *this);
    if (kind == kPolyEllipse) {
        LuaPushEccentricity(L, *this);
        LuaPushRadiusPair(L, *this);
    }
    return true;
}
