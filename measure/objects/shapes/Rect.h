// Rect.h - the measurement objects two points define, and the three-point dimension lines.
#pragma once

#include <optional>

#include "measure/objects/Mobj.h"
#include "measure/objects/MobjStyleDefaults.h"

// The shapes two points define (rectangle, inscribed ellipse, lines, arrow) and the three-point
// lines that show the distance of two points as a dimension line placed by a third point.
// P1 is (left, top) of `bounds`, P2 (right, bottom); neither is normalised.
enum RectVariant : uint32_t {
    kRectRectangle = 0,
    kRectUnused = 1,
    kRectEllipse = 2,
    kRectLine = 3,
    kRectVLine = 4,
    kRectHLine = 5,
    kRectArrow = 6,
    kRectLine3P = 7,
    kRectVLine3P = 8,
    kRectHLine3P = 9,
};

constexpr uint32_t kRectMidpointMarker = 0x1;
constexpr uint32_t kRectAuxiliaryLines = 0x2;
constexpr uint32_t kRectCentreCross = 0x4;

class Rect : public Mobj {
  public:
    // A new object of `variant` with P1 = P2 = `start`, with the variant's defaults.
    Rect(uint32_t variant, IPoint start);
    // An object for the record reader.
    Rect();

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
    bool ClampMoveOffset(IPoint& offset) const override;
    void MoveHandle(int handle, IPoint point, uint32_t flags) override;
    void TrackPoint(IPoint point, uint32_t flags) override;
    bool AddPoint(IPoint point, uint32_t flags) override;
    void MoveBy(IPoint offset, uint32_t flags) override;
    wxStockCursor GetHandleCursor(int handle) const override;
    void Translate(int dx, int dy) override;
    void Transform(const PointMap& map) override;
    void VisitPoints(const std::function<void(IPoint&)>& visit) override;
    bool IsUprightBox() const override;
    bool Write(uint8_t*& cursor, int originX, int originY) const override;
    bool Read(const uint8_t*& cursor, uint32_t recordSize, int version) override;
    uint32_t GetRecordSize() const override;
    int GetLabelAnchors(std::vector<IPoint>& anchors) const override;
    IPoint GetReferencePoint() const override;
    int GetCalibratedPoints(std::vector<DPoint>& points) const override;
    bool GetArea(double& v) const override;
    bool GetLength(double& v) const override;
    bool GetAngle(double& v) const override;
    bool GetEndPoint1(DPoint& p) const override;
    bool GetEndPoint2(DPoint& p) const override;
    bool GetCenter(DPoint& p) const override;
    bool GetRadiusPair(double& a, double& b) const override;
    bool GetWidth(double& v) const override;
    bool GetHeight(double& v) const override;
    bool GetEccentricity(double& v) const override;
    bool GetIntensityStats(IntensityStats& stats) const override;
    bool FillResultRows(MobjPropertySet& set, bool useCache) override;
    bool SetGeometryValue(int row, const MobjEdit& edit) override;
    bool SetStyleValue(const MobjEdit& edit) override;
    bool IsComplete() const override;
    bool UsesCommonLabel() const override;
    bool AppendLabelValues(std::string& text) override;
    bool PushLuaTable(lua_State* L) const override;

    // The family whose defaults the variant takes.
    StylePrefix StyleFamily() const;
    bool IsThreePoint() const { return variant >= kRectLine3P && variant <= kRectHLine3P; }
    bool IsLine() const { return variant >= kRectLine && variant <= kRectHLine; }
    IPoint P1() const { return {bounds.left, bounds.top}; }
    IPoint P2() const { return {bounds.right, bounds.bottom}; }
    // The feet of the perpendiculars from P1 and P2 on the parallel to P1P2 through the third point.
    std::pair<DPoint, DPoint> DimensionPoints() const;

    // First-pass and second-pass sums over the box and over the inscribed ellipse.
    bool SumRectIntensity(IntensityStats& stats) const;
    bool SumEllipseIntensity(IntensityStats& stats) const;

    uint32_t variant = kRectRectangle;
    int32_t startArrow = 0;
    int32_t endArrow = 0;
    IPoint thirdPoint;
    int32_t pointCount = 0;
    uint32_t extraFlags = 0;

  private:
    // Label mix, pen, fill, arrows and flags of a new object from its family's defaults.
    void TakeDefaults();
    void AfterChange(uint32_t flags);
    bool HitTestThreePoint(IPoint point) const;
};

// Registers the record reader of class code 3 without the polygon mark.
void RegisterRectCreator();
