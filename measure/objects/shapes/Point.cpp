// Point.cpp - the point object: defaults, geometry, drawing as a cross, labels and records.
#include "measure/objects/shapes/Point.h"

#include <algorithm>
#include <cstring>

#include "measure/objects/DrawHelpers.h"
#include "measure/objects/Geometry.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjPropertyItem.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/MobjStyleDefaults.h"
#include "measure/objects/ObjectCoordinates.h"
#include "measure/objects/ObjectLabels.h"
#include "platform/lingo/Lingo.h"

// Models one marked position as a zero-size rectangle in `bounds`; drawing, hit tests and handles
// use that rectangle widened by `markerSize`. Moves by handle and edits by value both go through
// SetPoint, and only a real change goes on to NotifyChanged and OnEdited. Both constructors take
// the style defaults first, so an object created empty and then filled by Read still has a marker
// size when the record holds none. Drawing scales image coordinates by the zoom, while measured
// values divide them by the calibration scale.
Point::Point() : Mobj(0) {
    TakeDefaults();
}

Point::Point(IPoint at) : Mobj(0, IRect{at.x, at.y, at.x, at.y}) {
    TakeDefaults();
    AddDefaultLabelItems();
}

void Point::TakeDefaults() {
    const MobjStyleDefaults& d = GetStyleDefaults(StylePrefix::Point);
    markerSize = d.markerLength;
    // Only the colour comes from the point defaults; the reset leaves the other pen fields at
    // their LogPen values.
    logpen = LogPen{};
    logpen.colour = d.logpen.colour;
    labelMix = d.labelMix;
    MaskLabelMix(labelMix, 0);
}

int32_t Point::GetMeasureType() const {
    return 2;
}

void Point::DrawGdi(wxDC& dc, uint32_t flags) {
    auto [num, den] = Zoom();
    wxPen pen = CreateZoomedPen();
    if (!pen.IsOk()) return;
    int s = markerSize;
    int x0 = MulDiv(bounds.left - s, num, den), x1 = MulDiv(bounds.right + s, num, den);
    int y0 = MulDiv(bounds.top - s, num, den), y1 = MulDiv(bounds.bottom + s, num, den);
    // The centre is taken from the scaled edges, so the arms stay centred on the box actually
    // drawn. At zoom 1/2 a point at x = 100 with marker size 8 spans 46 to 54 and its centre is
    // 50.
    int cx = x0 + (x1 - x0) / 2, cy = y0 + (y1 - y0) / 2;
    wxPen old = dc.GetPen();
    dc.SetPen(pen);
    dc.DrawLine(cx, y0, cx, y1);
    dc.DrawLine(x0, cy, x1, cy);
    dc.SetPen(old);
    DrawLabelGdi(dc, flags);
}

void Point::DrawD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t flags) {
    auto [num, den] = Zoom();
    int s = markerSize;
    int x0 = MulDiv(bounds.left - s, num, den), x1 = MulDiv(bounds.right + s, num, den);
    int y0 = MulDiv(bounds.top - s, num, den), y1 = MulDiv(bounds.bottom + s, num, den);
    int cx = x0 + (x1 - x0) / 2, cy = y0 + (y1 - y0) / 2;
    // `brush` is also an output: the caller's colour is replaced by the pen colour before the
    // label is drawn with it.
    brush = ColourFromRef(logpen.colour);
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(brush, GetStrokeWidth(), PenStyleOfLogpen(logpen.style))));
    gc.StrokeLine(cx, y0, cx, y1);
    gc.StrokeLine(x0, cy, x1, cy);
    DrawLabelD2D(gc, brush, flags);
}

void Point::GetGeometry(ObjectGeometry& geometry) const {
    Mobj::GetGeometry(geometry);
    geometry.kind = 0;
    geometry.points = {At()};
}

int32_t Point::GetHandleCount() const {
    return 1;
}

std::optional<std::array<double, 4>> Point::GetHandleRect(int index) const {
    // Handles are numbered from 1, so 1 is the one valid index. The square returned is in unscaled
    // image coordinates.
    if (index != 1) return std::nullopt;
    double x = bounds.left, y = bounds.top, s = markerSize;
    return std::array<double, 4>{x - s, y - s, x + s, y + s};
}

// The whole square around the cross counts as a hit, edges included: with marker size 8 a point at
// x = 100 accepts 92 to 108.
bool Point::HitTest(IPoint p) const {
    IRect b = bounds.Normalised();
    return p.x >= b.left - markerSize && p.x <= b.right + markerSize && p.y >= b.top - markerSize &&
           p.y <= b.bottom + markerSize;
}

bool Point::IsInsideRect(const IRect& rect) const {
    IRect b = bounds.Normalised(), r = rect.Normalised();
    return b.left - markerSize >= r.left && b.right + markerSize <= r.right && b.top - markerSize >= r.top &&
           b.bottom + markerSize <= r.bottom;
}

bool Point::SetPoint(IPoint p) {
    if (p.x == bounds.left && p.y == bounds.top && bounds.right == p.x && bounds.bottom == p.y) return false;
    bounds = IRect{p.x, p.y, p.x, p.y};
    return true;
}

void Point::MoveHandle(int, IPoint p, uint32_t flags) {
    if (layer) {
        IRect image = layer->ImageRect();
        // std::clamp requires a low bound that is not above the high one; std::max keeps that true
        // when the image rectangle's right or bottom lies before its left or top.
        p.x = std::clamp(p.x, image.left, std::max(image.left, image.right));
        p.y = std::clamp(p.y, image.top, std::max(image.top, image.bottom));
    }
    if (p.x == bounds.left && p.y == bounds.top) return;
    SetPoint(p);
    NotifyChanged();
    // A move flagged kMouseMadeUpMove or kMouseNudge passes false as the first argument; an
    // ordinary drag passes true.
    OnEdited((flags & (kMouseMadeUpMove | kMouseNudge)) == 0, true);
}

wxStockCursor Point::GetHandleCursor(int) const {
    return wxCURSOR_SIZING;
}

uint32_t Point::GetRecordSize() const {
    // The 4 extra bytes are the marker size that Write appends after the base data, so the two
    // must change together.
    return Mobj::GetRecordSize() + 4;
}

bool Point::Write(uint8_t*& cursor, int originX, int originY) const {
    Mobj::Write(cursor, originX, originY);
    std::memcpy(cursor, &markerSize, 4);
    cursor += 4;
    return true;
}

bool Point::Read(const uint8_t*& cursor, uint32_t recordSize, int version) {
    const uint8_t* end = cursor + (recordSize - 8);
    if (!Mobj::Read(cursor, recordSize, version)) return false;
    // A record cut before its marker size keeps the default.
    if (end - cursor >= 4) {
        std::memcpy(&markerSize, cursor, 4);
        cursor += 4;
    }
    // A negative or oversized marker size rejects the record, although the fields have already
    // been overwritten by then.
    return markerSize >= 0 && markerSize <= kMaxObjectCoordinate;
}

int Point::GetLabelAnchors(std::vector<IPoint>& anchors) const {
    auto [num, den] = Zoom();
    anchors = {{MulDiv(bounds.left + labelOffset.x, num, den),
                MulDiv(bounds.top + labelOffset.y - markerSize, num, den)}};
    return 4;
}

IPoint Point::GetReferencePoint() const {
    return At();
}

int Point::GetCalibratedPoints(std::vector<DPoint>& points) const {
    double c = GetCalibrationScale();
    points = {{bounds.left / c, bounds.top / c}};
    return 1;
}

bool Point::GetCenter(DPoint& p) const {
    double c = GetCalibrationScale();
    p = {bounds.left / c, bounds.top / c};
    return true;
}

bool Point::FillResultRows(MobjPropertySet& set, bool) {
    if (set.request & MobjPropertySet::kAppearance) {
        AddNameRow(set);
        AddLabelRow(set);
        set.items.push_back({kItemLabelColour, labelColor, 0, 0, GetMeasureSettings().labelColour, {}});
        set.items.push_back({kItemMarkerSize, markerSize, 2, 16, 0, {}});
        set.items.push_back(
            {kItemPenColour, logpen.colour, 0, 0, GetStyleDefaults(StylePrefix::Point).logpen.colour, {}});
    }
    if (set.request & MobjPropertySet::kMeasuredValues)
        AddPointRow(set, lingo_string_utf8("ids_position"), At());
    if (set.request & MobjPropertySet::kControlPoints) set.AddPoint(std::string(), At());
    return true;
}

bool Point::SetGeometryValue(int, const MobjEdit& edit) {
    if (!SetPoint(edit.point)) return false;
    NotifyChanged();
    OnEdited(false, true);
    return true;
}

bool Point::SetStyleValue(const MobjEdit& edit) {
    if (SetLabelItems(edit)) return true;
    auto change = [&](auto& field, auto value) {
        // A value equal to the current one still returns true: the result says that the edit kind
        // was handled, not that something changed.
        if (field == value) return true;
        field = value;
        NotifyChanged();
        PostMeasureEvent(13);
        return true;
    };
    switch (edit.kind) {
        case 38:
            return change(labelColor, ColorRef(edit.value));
        case 0:
            // Clamped as 64-bit before narrowing, so a large value cannot wrap: 40 becomes 16 and
            // 0 becomes 2, the same limits FillResultRows gives for this row.
            return change(markerSize, int32_t(std::clamp<int64_t>(edit.value, 2, 16)));
        case 2:
            return change(logpen.colour, ColorRef(edit.value));
    }
    return false;
}

bool Point::AppendLabelValues(std::string& text) {
    std::string centre;
    if ((labelMix & 0x2) && FormatCenter(centre)) {
        AppendUnit(centre, UnitKind::Length);
        AppendLabelLine(text, centre, nullptr);
    }
    Mobj::AppendLabelValues(text);
    return !text.empty();
}

bool Point::IsComplete() const {
    return true;
}

void RegisterPointCreator() {
    RegisterMobjCreator(MobjFamily::Point,
                        [](uint32_t) -> std::unique_ptr<Mobj> { return std::make_unique<Point>(); });
}
