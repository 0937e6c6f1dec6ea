// Mobj.h - the root class of every measurement object and its mouse-flag bits.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <wx/cursor.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "measure/objects/MobjLayer.h"
#include "measure/objects/MobjPoint.h"
#include "measure/objects/MobjTypes.h"
#include "measure/objects/ObjectGeometry.h"
#include "measure/objects/PointMap.h"
#include "measure/settings/LuaMeasure.h"

// Mouse-flag bits beyond the key state: a move made up when Shift or Ctrl changes while measuring
// (and freehand points), a keyboard nudge, a release made up when the tools are cancelled.
constexpr uint32_t kMouseMadeUpMove = 0x1000;
constexpr uint32_t kMouseNudge = 0x2000;
constexpr uint32_t kMouseCancelRelease = 0x4000;

// The root of every measurement object: its defining rectangle, appearance, label settings, name
// and caches, the operations through which views, tools, the sheet, the property grid and the
// record writer handle any object, and the behaviour of an object defined by its rectangle.
class Mobj : public LuaObject {
  public:
    explicit Mobj(uint32_t classCode);
    Mobj(uint32_t classCode, const IRect& rect);
    Mobj(const Mobj&) = delete;
    Mobj& operator=(const Mobj&) = delete;

    virtual void BeginHandleDrag(int handle, uint32_t keyFlags);
    virtual ~Mobj();
    virtual int32_t GetKind() const;
    virtual void ResetContent();
    virtual int32_t GetMeasureType() const = 0;
    // The base writes the display name only; classes add their kind and points.
    virtual void GetGeometry(ObjectGeometry& geometry) const;
    virtual void DrawD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t flags) = 0;
    virtual void DrawGdi(wxDC& dc, uint32_t flags) = 0;
    virtual void DrawHandlesD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t flags);
    virtual void DrawHandlesGdi(wxDC& dc, uint32_t flags);
    virtual int32_t GetHandleCount() const;
    virtual std::optional<DPoint> GetHandlePosition(int index) const;
    virtual std::optional<std::array<double, 4>> GetHandleRect(int index) const;
    virtual bool HitTest(IPoint point) const;
    virtual bool IsInsideRect(const IRect& rect) const;
    virtual bool HitTestLabel(IPoint clientPoint, int& part) const;
    virtual int32_t HitTestPart(IPoint point) const;
    virtual bool ClampMoveOffset(IPoint& offset) const;
    virtual void MoveHandle(int handle, IPoint point, uint32_t flags);
    virtual void TrackPoint(IPoint point, uint32_t flags);
    virtual bool AddPoint(IPoint point, uint32_t flags);
    virtual void MoveBy(IPoint offset, uint32_t flags);
    virtual void MovePart(IPoint offset, int part, uint32_t flags);
    virtual void ClampLabelPosition(IPoint offset, int part);
    virtual wxStockCursor GetHandleCursor(int handle) const;
    virtual void Translate(int dx, int dy);
    // Moves every point of the object by the map the picture went through.
    virtual void Transform(const PointMap& map);
    // Every defining point of the object, in an order that stays while the object keeps its shape kind.
    virtual void VisitPoints(const std::function<void(IPoint&)>& visit);
    // Recomputes what the object derives from its points.
    virtual void PointsChanged();
    // The object is a box whose sides stay upright: a free turn moves it by its middle and keeps its size.
    virtual bool IsUprightBox() const;
    std::vector<IPoint> Points();
    // Puts back points taken by Points(); false (nothing changed) when their number differs.
    bool SetPoints(const std::vector<IPoint>& points);
    virtual bool Write(uint8_t*& cursor, int originX, int originY) const;
    virtual bool Read(const uint8_t*& cursor, uint32_t recordSize, int version);
    virtual uint32_t GetRecordSize() const;
    virtual bool EditInDialog();
    virtual int GetLabelAnchors(std::vector<IPoint>& anchors) const;
    virtual IPoint GetReferencePoint() const;
    virtual int GetCalibratedPoints(std::vector<DPoint>& points) const;
    virtual bool GetAreaPair(double& a, double& b) const;
    virtual bool GetArea(double& v) const;
    virtual bool GetLength(double& v) const;
    virtual bool GetAngle(double& v) const;
    virtual bool GetEndPoint1(DPoint& p) const;
    virtual bool GetEndPoint2(DPoint& p) const;
    virtual bool GetCenter(DPoint& p) const;
    virtual bool GetCenterPair(DPoint& a, DPoint& b) const;
    virtual bool GetRadius(double& v) const;
    virtual bool GetRadiusPair(double& a, double& b) const;
    virtual bool GetSecondLength(double& v) const;
    virtual bool GetSecondAngle(double& v) const;
    virtual bool GetDistance(double& v) const;
    virtual bool GetWidth(double& v) const;
    virtual bool GetHeight(double& v) const;
    virtual bool GetEccentricity(double& v) const;
    virtual uint32_t GetSegmentLengthCount() const;
    virtual bool GetSegmentLength(int index, double& v) const;
    virtual uint32_t GetSegmentAngleCount() const;
    virtual bool GetSegmentAngle(int index, double& v) const;
    virtual bool GetMeanSegmentLength(double& v) const;
    virtual bool GetMeanSegmentAngle(double& v) const;
    virtual bool GetSegmentLengthStdDev(double& v) const;
    virtual bool GetSegmentAngleStdDev(double& v) const;
    virtual bool GetIntensityStats(IntensityStats& stats) const;
    // The object's table for measurement scripts: the base gives the name and the sheet row of the
    // compound group holding the object; a class adds its type, points and values, or pushes
    // nothing and answers false when a script cannot see it.
    bool PushLuaTable(lua_State* L) const override;
    virtual bool FillResultRows(MobjPropertySet& set, bool useCache);
    virtual bool SetGeometryValue(int row, const MobjEdit& edit);
    virtual bool SetStyleValue(const MobjEdit& edit);
    virtual bool IsComplete() const;
    virtual bool UsesCommonLabel() const;
    virtual void ResetOwnLabelRects();
    virtual float GetStrokeWidth() const;
    virtual wxPen CreateZoomedPen() const;
    // The value lines of the label: a class's quantity lines, then the user-column lines.
    virtual bool AppendLabelValues(std::string& text);
    // The object's label; `flags` bit 0 marks drawing for output (no selection frame).
    virtual void DrawLabelD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t flags);
    virtual void DrawLabelGdi(wxDC& dc, uint32_t flags);
    // The value part of a label a class places itself; with `measure` set it only stores its rectangles.
    virtual void DrawOwnLabelD2D(wxGraphicsContext* gc, wxColour* brush, bool measure, uint32_t flags);
    virtual void DrawOwnLabelGdi(wxDC& dc, bool measure, uint32_t flags);

    // The common label: whether it shows, its text, and one line of it.
    bool ShowsOwnLabel() const;
    bool FormatLabelText(std::string& out);
    void AppendLabelLine(std::string& text, const std::string& value, const char* captionKey) const;
    // One label text at an anchor (view pixels) in a placement mode, framed in dotted blue while
    // the object is selected and the drawing is not for output.
    void DrawLabelTextGdi(wxDC& dc, const std::string& text, IPoint anchor, int mode, bool forOutput);
    void DrawLabelTextD2D(wxGraphicsContext& gc, wxColour& brush, const wxFont& font, const std::string& text,
                          IPoint anchor, int mode, bool forOutput);
    // Recomputes `labelRect` (client pixels) without drawing: measured on the device context, or
    // in the shared label font.
    void UpdateLabelRectGdi(wxDC& dc);
    void UpdateLabelRectD2D();
    // A creation tool holds the object, or the select tool drags it.
    bool IsBeingEdited() const;
    // The unit suffix of a label value, as the layer's set shows units.
    void AppendUnit(std::string& text, UnitKind kind) const;

    // Appends the keys of the user columns of this object's type that its type's label preset
    // shows; subclass constructors call it last.
    void AddDefaultLabelItems();

    // The first handle 1..n whose rectangle holds the image point (edges included), 0 for none.
    int HitTestHandle(DPoint point) const;

    // Change notification and state.
    int NotifyChanged();
    void OnEdited(bool keepCaches, bool notify);
    void PostMeasureEvent(int code);
    void InvalidateView();
    bool IsSelected() const;
    void FinishEdit(bool notify);
    double GetCalibrationScale() const;

    // Appearance rows and their setters for the property grid.
    void AddNameRow(MobjPropertySet& set) const;
    void AddLabelRow(MobjPropertySet& set) const;
    void AddPenRows(MobjPropertySet& set, ColorRef defaultColour) const;
    void AddBrushRows(MobjPropertySet& set, ColorRef defaultColour) const;
    bool SetLabelItems(const MobjEdit& edit);
    bool SetLabelPosition(const MobjEdit& edit);
    bool SetPenValue(const MobjEdit& edit);
    bool SetBrushValue(const MobjEdit& edit);

    // Measured-value texts: true when a value was written, else an empty text.
    bool FormatArea(std::string& out) const;
    bool FormatArea1(std::string& out) const;
    bool FormatArea2(std::string& out) const;
    bool FormatLength(std::string& out) const;
    bool FormatAngle(std::string& out) const;
    bool FormatEndPoint1(std::string& out) const;
    bool FormatEndPoint2(std::string& out) const;
    bool FormatCenter(std::string& out) const;
    bool FormatRadius(std::string& out) const;
    bool FormatDiameter(std::string& out) const;
    bool FormatRadius1(std::string& out) const;
    bool FormatRadius2(std::string& out) const;
    bool FormatDiameter1(std::string& out) const;
    bool FormatDiameter2(std::string& out) const;
    bool FormatDistance(std::string& out) const;
    bool FormatWidth(std::string& out) const;
    bool FormatHeight(std::string& out) const;
    bool FormatEccentricity(std::string& out) const;
    bool FormatMeanSegmentLength(std::string& out) const;
    bool FormatSegmentLengthStdDev(std::string& out) const;
    bool FormatMeanSegmentAngle(std::string& out) const;
    bool FormatSegmentAngleStdDev(std::string& out) const;
    bool FormatHollowness(std::string& out) const;
    bool FormatNcr(std::string& out) const;
    bool FormatProfileDegree(std::string& out) const;
    bool FormatFlatnessRatio(std::string& out) const;
    bool FormatMeanIntensity(std::string& out, bool useCache);
    bool FormatSideCount(std::string& out) const;
    bool FormatSegmentCount(std::string& out) const;
    bool FormatTotalLength(std::string& out) const;
    bool FormatPerimeter(std::string& out) const;
    bool FormatName(std::string& out) const;
    bool GetMeanIntensity(double& value, bool useCache);

    // Result rows.
    void AddLengthRow(MobjPropertySet& set, const std::string& caption) const;
    void AddAreaRow(MobjPropertySet& set) const;
    void AddAngleRows(MobjPropertySet& set) const;
    void AddWidthRow(MobjPropertySet& set) const;
    void AddHeightRow(MobjPropertySet& set) const;
    void AddCenterRow(MobjPropertySet& set, const std::string& caption) const;
    void AddRadiusRow(MobjPropertySet& set) const;
    void AddDiameterRow(MobjPropertySet& set) const;
    void AddEccentricityRow(MobjPropertySet& set) const;
    void AddDistanceRow(MobjPropertySet& set, const std::string& caption) const;
    void AddPointRow(MobjPropertySet& set, const std::string& caption, IPoint p) const;
    void AddPointRowD(MobjPropertySet& set, const std::string& caption, DPoint p) const;
    void AddLastSegmentLengthRow(MobjPropertySet& set, const std::string& caption) const;
    void AddAngleObjectRow(MobjPropertySet& set) const;
    void AddMeanSegmentLengthRow(MobjPropertySet& set, const std::string& caption) const;
    void AddMeanSegmentAngleRow(MobjPropertySet& set) const;
    void AddSegmentLengthStdDevRow(MobjPropertySet& set) const;
    void AddSegmentAngleStdDevRow(MobjPropertySet& set) const;
    void AddSegmentCountRow(MobjPropertySet& set, const std::string& caption) const;
    void AddHollownessRow(MobjPropertySet& set) const;
    void AddIntensityRows(MobjPropertySet& set);

    // Fields, in record order.
    IRect bounds;
    MobjLayer* layer = nullptr;
    uint32_t classCode;
    uint32_t bPen = 0;
    LogPen logpen;
    uint32_t bBrush = 0;
    LogBrush logbrush;
    IPoint labelOffset;
    uint64_t labelMix = 0;
    uint8_t labelpos = 0;
    ColorRef labelColor;
    std::u16string name;  // at most 63 units
    IRect labelRect;
    bool finished = false;
    std::vector<std::string> labelItems;
    std::optional<IntensityStats> intensityCache;
    std::map<std::string, LuaCell> luaValues;  // script cells by the definition's guid

  protected:
    // The zoom of the layer's selection, 1:1 without a layer.
    std::pair<int, int> Zoom() const;
};

// Shared pens, hit tests and move limits of the measurement objects.
// The line style of a record's pen style 0..4.
wxPenStyle PenStyleOfLogpen(uint32_t style);
wxPen CreatePenFromLogpen(const LogPen& pen);
wxPen CreateScaledPen(LogPen pen, std::pair<int, int> ratio);
wxPen CreateScaledDotPen(LogPen pen, std::pair<int, int> ratio);
// `halfPen` is half the pen width (integer), `zoom` the view's ratio.
bool HitTestInflatedRect(const IRect& rect, IPoint point, int halfPen, std::pair<int, int> zoom);
bool HitTestRectMinSize(const IRect& rect, IPoint point, std::pair<int, int> zoom);
bool HitTestSegment(IPoint p0, IPoint p1, IPoint point, int halfPen, std::pair<int, int> zoom);
bool HitTestSegmentD(DPoint p0, DPoint p1, DPoint point, int halfPen, std::pair<int, int> zoom);
bool ClampOffsetToRect(IPoint& offset, const IRect& rect, const IRect& limit);
// Samples for owner-drawn lists of pen styles (0..4) and arrow styles (0..5).
void DrawLineStyleSample(wxDC& dc, const wxRect& rect, ColorRef colour, ColorRef background, int style);
void DrawArrowSample(wxDC& dc, const wxRect& rect, ColorRef colour, ColorRef background, int style);
// The slope row of a direction (row id 3).
void AddSlopeRow(MobjPropertySet& set, double dx, double dy);
// Whether an angle shows as a right angle in the current unit and decimals.
bool IsDisplayedRightAngle(double radians);
// A short preview of a text for a property row: "..." when empty, whole up to 4 characters,
// else its first character and "...".
std::string FormatTextPreview(const std::u16string& text, bool trim);
