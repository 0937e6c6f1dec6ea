// Mobj.cpp - the base measurement object: handles, hit tests, moves, drawing and caches.
#include "measure/objects/Mobj.h"

#include <algorithm>
#include <cmath>

#include "measure/objects/DisplayScale.h"
#include "measure/objects/DrawHelpers.h"
#include "measure/objects/Geometry.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjDetach.h"
#include "measure/objects/MobjPropertyItem.h"
#include "measure/objects/ObjectLabels.h"
#include "platform/lingo/Utf.h"

namespace {

// Provides the behaviour measurement objects share, built on a box in image coordinates, with
// neutral answers for measures the base lacks. Mouse edits pass through MoveHandle or MoveBy,
// which clamp to the image, change the box, then call NotifyChanged for view and callback and
// OnEdited for the caches. Property edits go through the Set methods, which notify after a real
// change. View coordinates are image coordinates times the zoom pair, first over second; hit tests
// convert their tolerances the other way. The layer may be null, and the code then falls back to
// neutral values.
constexpr double kEpsilon = 2.220446049250313e-16;

// Styles 3 and 4 look the same, and 0 or an unknown number draws solid.
wxPenStyle PenStyle(uint32_t style) {
    switch (style) {
        case 1:
            return wxPENSTYLE_SHORT_DASH;
        case 2:
            return wxPENSTYLE_DOT;
        case 3:
        case 4:
            return wxPENSTYLE_DOT_DASH;
    }
    return wxPENSTYLE_SOLID;
}

// Accepted range of one coordinate: the span itself, widened to the minimum pick size.
bool WithinSpan(double low, double high, double v, double s) {
    double w = high - low;
    // Keeps thin shapes clickable: a span from 10 to 12 with a pick size of 6 is widened by 2 on
    // both sides and accepts 8 to 14.
    if (s > w) {
        low -= (s - w) / 2;
        high += (s - w) / 2;
    }
    return v >= low && v <= high;
}

// Converts the pick size from view to image units, so the target stays equally large on screen: 8
// at zoom 2/1 is 4 image pixels.
double PickSize(std::pair<int, int> zoom) {
    return GetDisplayScale().pickSize * zoom.second / zoom.first;
}

}  // namespace

Mobj::Mobj(uint32_t code) : classCode(code), labelColor(GetMeasureSettings().labelColour) {}

Mobj::Mobj(uint32_t code, const IRect& rect)
    : bounds(rect), classCode(code), labelColor(GetMeasureSettings().labelColour) {}

Mobj::~Mobj() {
    // Derived parts are already destroyed when this runs, so virtual calls made on the object from
    // here reach only the base versions.
    NotifyMobjDestroyed(this);
}

void Mobj::BeginHandleDrag(int, uint32_t) {}

void Mobj::GetGeometry(ObjectGeometry& geometry) const {
    std::string display;
    // Without a formatted name the geometry's name is left as it was.
    if (!FormatName(display)) return;
    geometry.name = Utf8ToUtf16(display).substr(0, ObjectGeometry::kMaxNameLength);
}

int32_t Mobj::GetKind() const {
    return int32_t(classCode);
}

// Empties the content without telling the layer.
void Mobj::ResetContent() {
    labelItems.clear();
    luaValues.clear();
    intensityCache.reset();
}

std::pair<int, int> Mobj::Zoom() const {
    if (!layer) return {1, 1};
    auto z = layer->Zoom();
    // Both members are used as divisors, in PickSize and in the drawing code, so a zero or
    // negative one falls back to 1/1.
    return z.first > 0 && z.second > 0 ? z : std::pair<int, int>{1, 1};
}

void Mobj::DrawHandlesGdi(wxDC& dc, uint32_t) {
    auto [num, den] = Zoom();
    int h = GetDisplayScale().handleHalfSize;
    std::vector<IPoint> drawn;
    wxRasterOperationMode oldMode = dc.GetLogicalFunction();
    wxBrush oldBrush = dc.GetBrush();
    bool prepared = false;
    for (int i = 1; i <= GetHandleCount(); ++i) {
        std::optional<DPoint> p = GetHandlePosition(i);
        if (!p) continue;
        IPoint at{int(p->x * num / den), int(p->y * num / den)};
        // Inverting the same square twice would erase it, so handles that land on the same pixel
        // are drawn once. In a box of zero width handles 1, 2 and 3 coincide.
        if (std::find(drawn.begin(), drawn.end(), at) != drawn.end()) continue;
        drawn.push_back(at);
        // The context is changed only when a first handle is really drawn, and restored under the
        // same flag.
        if (!prepared) {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetLogicalFunction(wxINVERT);
            prepared = true;
        }
        // The square is centred on the handle: a half size of 3 covers 7 pixels, from x - 3 to x +
        // 3.
        dc.DrawRectangle(at.x - h, at.y - h, 2 * h + 1, 2 * h + 1);
    }
    if (prepared) {
        dc.SetLogicalFunction(oldMode);
        dc.SetBrush(oldBrush);
    }
}

void Mobj::DrawHandlesD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t) {
    auto [num, den] = Zoom();
    double h = GetDisplayScale().handleHalfSize;
    // Handles take the object's pen colour here instead of inverting the picture.
    brush = ColourFromRef(logpen.colour);
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(brush, 1.0)));
    gc.SetBrush(wxNullGraphicsBrush);
    std::vector<DPoint> drawn;
    for (int i = 1; i <= GetHandleCount(); ++i) {
        std::optional<DPoint> p = GetHandlePosition(i);
        if (!p) continue;
        DPoint at{float(p->x * num / den), float(p->y * num / den)};
        if (std::find(drawn.begin(), drawn.end(), at) != drawn.end()) continue;
        drawn.push_back(at);
        // StrokeLines leaves its path open, so the first corner is repeated as the fifth point.
        gc.StrokeLines(5, std::array<wxPoint2DDouble, 5>{wxPoint2DDouble(at.x - h, at.y - h),
                                                         wxPoint2DDouble(at.x + h + 1, at.y - h),
                                                         wxPoint2DDouble(at.x + h + 1, at.y + h + 1),
                                                         wxPoint2DDouble(at.x - h, at.y + h + 1),
                                                         wxPoint2DDouble(at.x - h, at.y - h)}
                              .data());
    }
}

int32_t Mobj::GetHandleCount() const {
    return 8;
}

// Handles are numbered clockwise from 1 at the top left, with corners odd and edge middles even.
// MoveHandle and GetHandleCursor depend on this numbering.
std::optional<DPoint> Mobj::GetHandlePosition(int index) const {
    double l = bounds.left, t = bounds.top, r = bounds.right, b = bounds.bottom;
    double mx = l + (r - l) / 2, my = t + (b - t) / 2;
    switch (index) {
        case 1:
            return DPoint{l, t};
        case 2:
            return DPoint{mx, t};
        case 3:
            return DPoint{r, t};
        case 4:
            return DPoint{r, my};
        case 5:
            return DPoint{r, b};
        case 6:
            return DPoint{mx, b};
        case 7:
            return DPoint{l, b};
        case 8:
            return DPoint{l, my};
    }
    return std::nullopt;
}

std::optional<std::array<double, 4>> Mobj::GetHandleRect(int index) const {
    std::optional<DPoint> p = GetHandlePosition(index);
    if (!p) return std::nullopt;
    auto [num, den] = Zoom();
    // The handle size is fixed on screen, so it shrinks in image units as the zoom grows: 4 at
    // zoom 2/1 becomes 2.
    double h = double(GetDisplayScale().handleHalfSize) * den / num;
    return std::array<double, 4>{p->x - h, p->y - h, p->x + h, p->y + h};
}

bool Mobj::HitTest(IPoint point) const {
    return HitTestInflatedRect(bounds, point, logpen.widthX / 2, Zoom());
}

// Both boxes are normalised because dragging a handle past the opposite edge leaves left greater
// than right. Touching edges count as inside.
bool Mobj::IsInsideRect(const IRect& rect) const {
    IRect b = bounds.Normalised(), r = rect.Normalised();
    return b.left >= r.left && b.right <= r.right && b.top >= r.top && b.bottom <= r.bottom;
}

// Works in view coordinates against the rectangle last stored by UpdateLabelRectGdi. On a miss,
// part keeps its old value; part 0 is the label that ClampLabelPosition moves.
bool Mobj::HitTestLabel(IPoint clientPoint, int& part) const {
    if (labelRect.IsEmpty() || !labelRect.Contains(clientPoint)) return false;
    part = 0;
    return true;
}

int32_t Mobj::HitTestPart(IPoint) const {
    return -1;
}

bool Mobj::ClampMoveOffset(IPoint& offset) const {
    // Without a layer the box is its own limit, so the offset is clamped to zero and MoveBy does
    // nothing.
    IRect image = layer ? layer->ImageRect() : bounds.Normalised();
    return ClampOffsetToRect(offset, bounds.Normalised(), image);
}

void Mobj::MoveHandle(int handle, IPoint point, uint32_t flags) {
    if (layer) {
        IRect image = layer->ImageRect();
        // std::clamp requires its upper bound not to lie below the lower one; the inner max
        // ensures that for an empty or inverted image rectangle.
        point.x = std::clamp(point.x, image.left, std::max(image.left, image.right));
        point.y = std::clamp(point.y, image.top, std::max(image.top, image.bottom));
    }
    IRect before = bounds;
    switch (handle) {
        case 2:
            bounds.top = point.y;
            break;
        case 3:
            bounds.right = point.x, bounds.top = point.y;
            break;
        case 4:
            bounds.right = point.x;
            break;
        case 5:
            bounds.right = point.x, bounds.bottom = point.y;
            break;
        case 6:
            bounds.bottom = point.y;
            break;
        case 7:
            bounds.left = point.x, bounds.bottom = point.y;
            break;
        case 8:
            bounds.left = point.x;
            break;
        // Handle 1 and any number outside 2 to 8 move the top left corner.
        default:
            bounds.left = point.x, bounds.top = point.y;
            break;
    }
    if (!(bounds == before)) NotifyChanged();
    // Without either flag the cached values survive the step and are dropped later by FinishEdit;
    // with one of them they are dropped at once. The layer is told even when the box did not
    // change.
    OnEdited((flags & (kMouseMadeUpMove | kMouseNudge)) == 0, true);
}

void Mobj::TrackPoint(IPoint, uint32_t) {}

bool Mobj::AddPoint(IPoint, uint32_t) {
    return false;
}

void Mobj::MoveBy(IPoint offset, uint32_t flags) {
    if (offset.x == 0 && offset.y == 0) return;
    // The clamp may shorten the offset, and the shortened one is applied below. Nothing is
    // notified if no movement is left.
    if (!ClampMoveOffset(offset)) return;
    bounds.left += offset.x, bounds.right += offset.x;
    bounds.top += offset.y, bounds.bottom += offset.y;
    NotifyChanged();
    OnEdited((flags & (kMouseMadeUpMove | kMouseNudge)) == 0, true);
}

void Mobj::MovePart(IPoint, int, uint32_t) {}

// Moves the label by as much of the offset as keeps it over the image. labelRect is in view
// coordinates, so the image rectangle is brought there first: 0 to 400 at zoom 1/2 with origin 20
// becomes 20 to 220. Only labelOffset changes here; labelRect stays as it is.
void Mobj::ClampLabelPosition(IPoint offset, int part) {
    if (part != 0 || labelRect.IsEmpty() || !layer) return;
    auto [num, den] = Zoom();
    IRect image = layer->ImageRect();
    IPoint origin = layer->Origin();
    IRect limit{MulDiv(image.left, num, den) + origin.x, MulDiv(image.top, num, den) + origin.y,
                MulDiv(image.right, num, den) + origin.x, MulDiv(image.bottom, num, den) + origin.y};
    if (!ClampOffsetToRect(offset, labelRect, limit)) return;
    labelOffset.x += offset.x;
    labelOffset.y += offset.y;
    NotifyChanged();
}

wxStockCursor Mobj::GetHandleCursor(int handle) const {
    static const wxStockCursor kCursors[4] = {wxCURSOR_SIZENWSE, wxCURSOR_SIZENS, wxCURSOR_SIZENESW,
                                              wxCURSOR_SIZEWE};
    if (handle < 1 || handle > 8) return wxCURSOR_ARROW;
    // Opposite handles share a cursor: 1 and 5 both give index 0, 4 and 8 both give index 3.
    return kCursors[(handle - 1) % 4];
}

// Subtracts, unlike MoveBy: with dx 10 a left edge at 50 goes to 40. There is no clamping,
// notification or cache handling.
void Mobj::Translate(int dx, int dy) {
    bounds.left -= dx, bounds.right -= dx;
    bounds.top -= dy, bounds.bottom -= dy;
}

void Mobj::Transform(const PointMap& map) {
    // An upright box cannot hold a turned shape, so it keeps its size and only its centre follows
    // the map. With the centre at 15 mapped to 30.4, all points move by 15.
    if (IsUprightBox() && !map.KeepsUpright()) {
        const DPoint middle{(bounds.left + bounds.right) / 2.0, (bounds.top + bounds.bottom) / 2.0};
        const DPoint moved = map.Apply(middle);
        const IPoint offset{int32_t(std::lround(moved.x - middle.x)),
                            int32_t(std::lround(moved.y - middle.y))};
        VisitPoints([offset](IPoint& p) { p = {p.x + offset.x, p.y + offset.y}; });
    } else {
        VisitPoints([&map](IPoint& p) { p = map.Apply(p); });
    }
    // Comes after the points are final, so an override sees the new positions.
    PointsChanged();
    // The values measured on the pixels belong to the picture as it was.
    intensityCache.reset();
}

// Visits copies of two corners and writes them back afterwards. Points and SetPoints match points
// by position, so the visiting order must stay fixed.
void Mobj::VisitPoints(const std::function<void(IPoint&)>& visit) {
    IPoint a{bounds.left, bounds.top}, b{bounds.right, bounds.bottom};
    visit(a);
    visit(b);
    bounds = {a.x, a.y, b.x, b.y};
}

void Mobj::PointsChanged() {}

bool Mobj::IsUprightBox() const {
    return true;
}

std::vector<IPoint> Mobj::Points() {
    std::vector<IPoint> points;
    VisitPoints([&points](IPoint& p) { points.push_back(p); });
    return points;
}

bool Mobj::SetPoints(const std::vector<IPoint>& points) {
    // Checked before anything is written, so a list of the wrong length leaves the object
    // unchanged.
    if (Points().size() != points.size()) return false;
    size_t next = 0;
    VisitPoints([&](IPoint& p) { p = points[next++]; });
    PointsChanged();
    return true;
}

bool Mobj::EditInDialog() {
    return false;
}

// Leaves the anchor list as passed in; with an empty list the draw methods place no text.
int Mobj::GetLabelAnchors(std::vector<IPoint>&) const {
    return 0;
}

IPoint Mobj::GetReferencePoint() const {
    return {0, 0};
}

int Mobj::GetCalibratedPoints(std::vector<DPoint>&) const {
    return 0;
}

// For this and the measure queries below, false or a count of 0 means the object has no such
// value, and the output arguments stay untouched.
bool Mobj::GetAreaPair(double&, double&) const {
    return false;
}
bool Mobj::GetArea(double&) const {
    return false;
}
bool Mobj::GetLength(double&) const {
    return false;
}
bool Mobj::GetAngle(double&) const {
    return false;
}
bool Mobj::GetEndPoint1(DPoint&) const {
    return false;
}
bool Mobj::GetEndPoint2(DPoint&) const {
    return false;
}
bool Mobj::GetCenter(DPoint&) const {
    return false;
}
bool Mobj::GetCenterPair(DPoint&, DPoint&) const {
    return false;
}
bool Mobj::GetRadius(double&) const {
    return false;
}
bool Mobj::GetRadiusPair(double&, double&) const {
    return false;
}
bool Mobj::GetSecondLength(double&) const {
    return false;
}
bool Mobj::GetSecondAngle(double&) const {
    return false;
}
bool Mobj::GetDistance(double&) const {
    return false;
}
bool Mobj::GetWidth(double&) const {
    return false;
}
bool Mobj::GetHeight(double&) const {
    return false;
}
bool Mobj::GetEccentricity(double&) const {
    return false;
}
uint32_t Mobj::GetSegmentLengthCount() const {
    return 0;
}
bool Mobj::GetSegmentLength(int, double&) const {
    return false;
}
uint32_t Mobj::GetSegmentAngleCount() const {
    return 0;
}
bool Mobj::GetSegmentAngle(int, double&) const {
    return false;
}
bool Mobj::GetIntensityStats(IntensityStats&) const {
    return false;
}
bool Mobj::SetStyleValue(const MobjEdit&) {
    return false;
}
// Also keeps HasOwnValues false, so an object that does not override this shows no values of its
// own.
bool Mobj::IsComplete() const {
    return false;
}
bool Mobj::UsesCommonLabel() const {
    return true;
}
void Mobj::ResetOwnLabelRects() {}

// Row 0 sets the left top corner and row 1 the right bottom one. False means either an unknown row
// or an unchanged box, and in both cases nothing is notified.
bool Mobj::SetGeometryValue(int row, const MobjEdit& edit) {
    IRect before = bounds;
    if (row == 0)
        bounds.left = edit.point.x, bounds.top = edit.point.y;
    else if (row == 1)
        bounds.right = edit.point.x, bounds.bottom = edit.point.y;
    else
        return false;
    if (bounds == before) return false;
    NotifyChanged();
    OnEdited(false, true);
    return true;
}

float Mobj::GetStrokeWidth() const {
    if (logpen.widthX <= 0) return 1.0f;
    auto [num, den] = Zoom();
    // A stroke never gets thinner than one view pixel: width 3 at zoom 1/4 would be 0.75 and is
    // raised to 1.
    return std::max(1.0f, float(logpen.widthX) * float(num) / float(den));
}

wxPen Mobj::CreateZoomedPen() const {
    return CreateScaledPen(logpen, Zoom());
}

// Takes image coordinates, like GetHandleRect. Where handles overlap the lowest number wins, and 0
// can mean no hit because numbering starts at 1.
int Mobj::HitTestHandle(DPoint point) const {
    for (int i = 1; i <= GetHandleCount(); ++i) {
        std::optional<std::array<double, 4>> r = GetHandleRect(i);
        if (r && point.x >= (*r)[0] && point.x <= (*r)[2] && point.y >= (*r)[1] && point.y <= (*r)[3])
            return i;
    }
    return 0;
}

// Appends to labelItems without looking for keys already in it.
void Mobj::AddDefaultLabelItems() {
    const MeasureSettings& settings = GetMeasureSettings();
    int type = GetMeasureType();
    for (const UserColumn& column : settings.userColumns) {
        if (column.measureType != type) continue;
        for (const LabelPreset& preset : settings.labelPresets) {
            if (std::find(preset.measureTypes.begin(), preset.measureTypes.end(), type) ==
                preset.measureTypes.end())
                continue;
            if (FindNamedFlag(column.key, preset.items)) labelItems.push_back(column.key);
            // Only the first preset that lists this measure type counts, whether or not it added
            // the key.
            break;
        }
    }
}

// A hidden layer is not repainted, but its callback still runs and its result is returned; 0
// stands for no layer.
int Mobj::NotifyChanged() {
    if (!layer) return 0;
    if (layer->IsVisible()) layer->InvalidateView();
    return layer->RunChangeCallback();
}

void Mobj::OnEdited(bool keepCaches, bool notify) {
    if (!keepCaches) {
        // The object's values and those of its groups go before the layer is told, so that
        // anything it reads in response is not taken from these caches.
        luaValues.clear();
        intensityCache.reset();
        if (layer) layer->DropGroupValues(*this);
    }
    if (notify && layer) layer->ObjectEdited(*this, keepCaches);
}

void Mobj::PostMeasureEvent(int code) {
    if (layer) layer->PostMeasureEvent(*this, code);
}

void Mobj::InvalidateView() {
    if (layer) layer->InvalidateView();
}

bool Mobj::IsSelected() const {
    return layer && layer->IsSelected(*this);
}

void Mobj::FinishEdit(bool notify) {
    // Set before the notification, so the change callback already finds the object finished. The
    // caches are emptied before the event is posted.
    finished = true;
    if (notify) NotifyChanged();
    intensityCache.reset();
    luaValues.clear();
    PostMeasureEvent(25);
}

double Mobj::GetCalibrationScale() const {
    if (!layer) return 1;
    double resolution = layer->Resolution(), unit = layer->UnitScale();
    // Guards the division and gives the neutral factor 1. Otherwise a resolution of 0.5 with a
    // unit of 2 gives 0.25.
    if (resolution <= kEpsilon || unit <= 0) return 1;
    return resolution / unit;
}

void Mobj::AddNameRow(MobjPropertySet& set) const {
    set.items.push_back({kItemName, 0, 0, 0, 0, FormatTextPreview(name, false)});
}

void Mobj::AddLabelRow(MobjPropertySet& set) const {
    set.items.push_back({kItemLabelItems, int64_t(labelMix), GetKind(), GetMeasureType(), 0, {}});
}

void Mobj::AddPenRows(MobjPropertySet& set, ColorRef defaultColour) const {
    set.items.push_back({kItemPenWidth, logpen.widthX, 0, 8, 0, {}});
    set.items.push_back({kItemPenColour, logpen.colour, 0, 0, defaultColour, {}});
    set.items.push_back({kItemPenStyle, logpen.style, 0, 4, 0, {}});
}

void Mobj::AddBrushRows(MobjPropertySet& set, ColorRef defaultColour) const {
    set.items.push_back({kItemFill, bBrush, 0, 1, 0, {}});
    set.items.push_back({kItemBrushColour, logbrush.colour, 0, 0, defaultColour, {}});
}

// As in the setters below, true means the edit was of this setter's kind, even if the value was
// already set. Only a real change notifies and posts the event.
bool Mobj::SetLabelItems(const MobjEdit& edit) {
    if (edit.kind != kItemLabelItems) return false;
    if (edit.mix != labelMix || edit.labelItems != labelItems) {
        labelMix = edit.mix;
        labelItems = edit.labelItems;
        NotifyChanged();
        PostMeasureEvent(13);
    }
    return true;
}

bool Mobj::SetLabelPosition(const MobjEdit& edit) {
    if (edit.kind != kItemLabelPosition) return false;
    // Compared in the narrowed form that is stored, so setting the same value again is no change.
    if (uint8_t(edit.value) != labelpos) {
        labelpos = uint8_t(edit.value);
        NotifyChanged();
        PostMeasureEvent(13);
    }
    return true;
}

bool Mobj::SetPenValue(const MobjEdit& edit) {
    // Any kind other than width or colour reads the style here; kinds outside 1 to 3 are turned
    // away before the value is used.
    int64_t before = edit.kind == kItemPenWidth    ? logpen.widthX
                     : edit.kind == kItemPenColour ? logpen.colour
                                                   : logpen.style;
    if (edit.kind < 1 || edit.kind > 3) return false;
    if (edit.value != before) {
        if (edit.kind == kItemPenWidth) logpen.widthX = int32_t(edit.value);
        if (edit.kind == kItemPenColour) logpen.colour = ColorRef(edit.value);
        if (edit.kind == kItemPenStyle) logpen.style = uint32_t(edit.value);
        NotifyChanged();
        PostMeasureEvent(13);
    }
    return true;
}

bool Mobj::SetBrushValue(const MobjEdit& edit) {
    if (edit.kind == kItemFill) {
        // Compares truth values, so an edit value of 5 on a filled object changes nothing.
        if ((edit.value != 0) != (bBrush != 0)) {
            bBrush = edit.value != 0 ? 1 : 0;
            NotifyChanged();
            PostMeasureEvent(13);
        }
        return true;
    }
    if (edit.kind == kItemBrushColour) {
        if (ColorRef(edit.value) != logbrush.colour) {
            logbrush.colour = ColorRef(edit.value);
            NotifyChanged();
            PostMeasureEvent(13);
        }
        return true;
    }
    return false;
}

wxPenStyle PenStyleOfLogpen(uint32_t style) {
    return PenStyle(style);
}

wxPen CreatePenFromLogpen(const LogPen& pen) {
    // A width that scaled down to 0 still gives a visible line.
    wxPen out(ColourFromRef(pen.colour), std::max(1, pen.widthX), PenStyle(pen.style));
    // The default round cap would make a wide line reach past its end points.
    if (pen.widthX > 1) out.SetCap(wxCAP_BUTT);
    return out;
}

wxPen CreateScaledPen(LogPen pen, std::pair<int, int> ratio) {
    // pen is a copy, so the object's stored width is not scaled.
    pen.widthX = MulDiv(pen.widthX, ratio.first, ratio.second);
    return CreatePenFromLogpen(pen);
}

wxPen CreateScaledDotPen(LogPen pen, std::pair<int, int> ratio) {
    pen.style = 2;
    return CreateScaledPen(pen, ratio);
}

bool HitTestInflatedRect(const IRect& rect, IPoint point, int halfPen, std::pair<int, int> zoom) {
    // Normalised before inflating; on an inverted box the same steps would shrink it.
    IRect r = rect.Normalised();
    r.left -= halfPen, r.top -= halfPen, r.right += halfPen, r.bottom += halfPen;
    return HitTestRectMinSize(r, point, zoom);
}

bool HitTestRectMinSize(const IRect& rect, IPoint point, std::pair<int, int> zoom) {
    IRect r = rect.Normalised();
    double s = PickSize(zoom);
    return WithinSpan(r.left, r.right, point.x, s) && WithinSpan(r.top, r.bottom, point.y, s);
}

bool HitTestSegment(IPoint p0, IPoint p1, IPoint point, int halfPen, std::pair<int, int> zoom) {
    // The distance test below measures to the endless line, so the box test has to reject points
    // beyond the ends first.
    if (!HitTestInflatedRect(IRect{p0.x, p0.y, p1.x, p1.y}, point, halfPen, zoom)) return false;
    double dx = double(p1.x) - p0.x, dy = double(p0.y) - p1.y;
    double len2 = dx * dx + dy * dy;
    double s = PickSize(zoom);
    double limit = std::max(s * s, double(halfPen) * halfPen);
    // With both ends equal there is no direction to divide by, and the box test has already
    // decided.
    if (len2 == 0) return true;
    double cross = (double(point.x) - p0.x) * dy + (double(point.y) - p0.y) * dx;
    // The squared distance from the line, without a root. From (0,0) to (10,0) the point (5,3)
    // gives cross 30 and 900 / 100 = 9, a hit if the pick size or half pen is at least 3.
    return cross * cross / len2 <= limit;
}

bool HitTestSegmentD(DPoint p0, DPoint p1, DPoint point, int halfPen, std::pair<int, int> zoom) {
    double s = PickSize(zoom);
    // min and max put the ends in order, and the spans are widened by the half pen as in the
    // integer version.
    bool inside = WithinSpan(std::min(p0.x, p1.x) - halfPen, std::max(p0.x, p1.x) + halfPen, point.x, s) &&
                  WithinSpan(std::min(p0.y, p1.y) - halfPen, std::max(p0.y, p1.y) + halfPen, point.y, s);
    if (!inside) return false;
    double dx = p1.x - p0.x, dy = p0.y - p1.y;
    double len2 = dx * dx + dy * dy;
    if (len2 == 0) return true;
    double cross = (point.x - p0.x) * dy + (point.y - p0.y) * dx;
    return cross * cross / len2 <= std::max(s * s, double(halfPen) * halfPen);
}

bool ClampOffsetToRect(IPoint& offset, const IRect& rect, const IRect& limit) {
    // Joining limit and rectangle lets one that already sticks out stay where it is but go no
    // further. With limit 0 to 100 and rectangle 90 to 110, an offset of 5 becomes 0 while -5 is
    // kept.
    IRect u{std::min(limit.left, rect.left), std::min(limit.top, rect.top), std::max(limit.right, rect.right),
            std::max(limit.bottom, rect.bottom)};
    // Left and right are both tried because the rectangle may be inverted.
    int dxLow = std::max(u.left - rect.left, u.left - rect.right);
    int dxHigh = std::min(u.right - rect.right, u.right - rect.left);
    int dyLow = std::max(u.top - rect.top, u.top - rect.bottom);
    int dyHigh = std::min(u.bottom - rect.bottom, u.bottom - rect.top);
    offset.x = std::clamp(offset.x, std::min(dxLow, dxHigh), std::max(dxLow, dxHigh));
    offset.y = std::clamp(offset.y, std::min(dyLow, dyHigh), std::max(dyLow, dyHigh));
    // False tells callers that no movement is left, so they can skip the update.
    return offset.x != 0 || offset.y != 0;
}

std::string FormatTextPreview(const std::u16string& text, bool trim) {
    std::u16string t = text;
    if (trim) {
        auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
        while (!t.empty() && space(t.back()))
            t.pop_back();
        size_t first = 0;
        while (first < t.size() && space(t[first]))
            ++first;
        t.erase(0, first);
    }
    // Text that was empty or trimmed away shows as dots alone.
    if (t.empty()) return "...";
    // The shortened form takes four characters itself, so "Area" stays whole while "Length"
    // becomes "L...".
    if (t.size() <= 4) return Utf16ToUtf8(t);
    return Utf16ToUtf8(t.substr(0, 1)) + "...";
}
