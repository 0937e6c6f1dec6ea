// Poly.h - polygons, curves and other point-list measurement objects.
#pragma once

#include <vector>

#include "measure/objects/GeometricFits.h"
#include "measure/objects/Mobj.h"
#include "measure/objects/MobjStyleDefaults.h"

// Shapes defined by a list of points, the class code naming the kind: polygons and curves by
// clicks or freehand, the multi-line, the three-point rectangle, fitted ellipses, and the
// two-polygon hollowness and nucleus-to-cytoplasm measurements with their inner list.
enum PolyKind : uint32_t {
    kPolyRect3P = 3,
    kPolyEllipse = 5,
    kPolyPolygon = 6,
    kPolyFreeCurve = 16,
    kPolyCurve = 17,
    kPolyMultiLine = 19,
    kPolyHollowness = 22,
    kPolyFreePolygon = 26,
    kPolyNcr = 29,
    kPolyFreeNcr = 30,
};

constexpr uint32_t kPolyConnectionPoints = 0x1;
constexpr uint32_t kPolyThreePointEllipse = 0x2;
constexpr uint32_t kPolyCentreCross = 0x4;
// The most points a record may hold in one list.
constexpr uint32_t kPolyMaxRecordPoints = 32768;

class Poly : public Mobj {
  public:
    // A new object of `kind` at `start` with the kind's defaults; `flags` 2 for the three-point ellipse.
    Poly(uint32_t kind, IPoint start, uint32_t flags);
    // An object for the record reader.
    explicit Poly(uint32_t kind);

    int32_t GetKind() const override;
    void ResetContent() override;
    int32_t GetMeasureType() const override;
    void GetGeometry(ObjectGeometry& geometry) const override;
    void DrawD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t flags) override;
    void DrawGdi(wxDC& dc, uint32_t flags) override;
    int32_t GetHandleCount() const override;
    std::optional<DPoint> GetHandlePosition(int index) const override;
    bool HitTest(IPoint point) const override;
    bool IsInsideRect(const IRect& rect) const override;
    int32_t HitTestPart(IPoint point) const override;
    bool ClampMoveOffset(IPoint& offset) const override;
    void MoveHandle(int handle, IPoint point, uint32_t flags) override;
    void TrackPoint(IPoint point, uint32_t flags) override;
    bool AddPoint(IPoint point, uint32_t flags) override;
    void MoveBy(IPoint offset, uint32_t flags) override;
    void MovePart(IPoint offset, int part, uint32_t flags) override;
    wxStockCursor GetHandleCursor(int handle) const override;
    void Translate(int dx, int dy) override;
    void VisitPoints(const std::function<void(IPoint&)>& visit) override;
    bool IsUprightBox() const override;
    void PointsChanged() override;
    bool Write(uint8_t*& cursor, int originX, int originY) const override;
    bool Read(const uint8_t*& cursor, uint32_t recordSize, int version) override;
    uint32_t GetRecordSize() const override;
    int GetLabelAnchors(std::vector<IPoint>& anchors) const override;
    IPoint GetReferencePoint() const override;
    bool GetAreaPair(double& a, double& b) const override;
    bool GetArea(double& v) const override;
    bool GetLength(double& v) const override;
    bool GetAngle(double& v) const override;
    bool GetCenter(DPoint& p) const override;
    bool GetRadiusPair(double& a, double& b) const override;
    bool GetWidth(double& v) const override;
    bool GetHeight(double& v) const override;
    bool GetEccentricity(double& v) const override;
    uint32_t GetSegmentLengthCount() const override;
    bool GetSegmentLength(int index, double& v) const override;
    uint32_t GetSegmentAngleCount() const override;
    bool GetSegmentAngle(int index, double& v) const override;
    bool GetIntensityStats(IntensityStats& stats) const override;
    bool FillResultRows(MobjPropertySet& set, bool useCache) override;
    bool SetGeometryValue(int row, const MobjEdit& edit) override;
    bool SetStyleValue(const MobjEdit& edit) override;
    bool IsComplete() const override;
    bool AppendLabelValues(std::string& text) override;
    bool PushLuaTable(lua_State* L) const override;

    // Takes back the floating point when drawing ends; false when too few points would remain.
    bool RemoveLastPoint();
    // Removes point `index` of a list holding more than three points.
    void DeletePointAt(int index, bool inner);
    // Inserts `point` after vertex `after` (0-based) of a list.
    void InsertPointAfter(int after, IPoint point, bool inner);
    // The bounding box of both lists into `bounds`; true when it changed.
    bool UpdateBounds();
    // The fitted ellipse of kind 5 from its points.
    void RecomputeFit();

    bool HasInnerList() const { return kind == kPolyHollowness || kind == kPolyNcr || kind == kPolyFreeNcr; }
    bool IsFreehand() const {
        return kind == kPolyFreeCurve || kind == kPolyFreePolygon || kind == kPolyFreeNcr;
    }
    // The fourth corner of the three-point rectangle.
    IPoint Corner3() const;
    std::vector<IPoint>& ActiveList() { return editingInner && HasInnerList() ? innerPoints : points; }

    // The length label of every segment of a finished click curve or multi-line whose label shows
    // segment lengths: text and anchor in image pixels.
    struct SegmentLabel {
        std::string text;
        IPoint at;
    };
    std::vector<SegmentLabel> SegmentLabels() const;
    void DrawSegmentLabelsGdi(wxDC& dc, bool forOutput);
    void DrawSegmentLabelsD2D(wxGraphicsContext& gc, wxColour& brush, bool forOutput);

    uint32_t kind;
    std::vector<IPoint> points;
    std::vector<IPoint> innerPoints;
    bool editingInner = false;
    bool fitValid = false;
    EllipseFit fit;
    uint32_t polyFlags = 0;

  private:
    void TakeDefaults();
    void AfterChange(uint32_t flags);
    // Extends the bounds by a moved point, or recomputes them when it lay inside.
    void BoundsAfterPointMove(IPoint p);
    bool HitOutline(const std::vector<IPoint>& list, IPoint p, bool closed) const;
};

// The kind a stored class code reads as: every code the kinds do not name is a polygon.
uint32_t PolyKindOfCode(uint32_t code);
// The interior angle at b between a and c, 0 to π; 0 when two of the points coincide.
double VertexAngle(IPoint a, IPoint b, IPoint c);

void RegisterPolyCreator();
