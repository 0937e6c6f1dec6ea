// Circle.h - circles, arcs, annuli, circle pairs and circle hollowness.
#pragma once

#include <array>

#include "measure/objects/Mobj.h"
#include "measure/objects/MobjStyleDefaults.h"

// Circles from two or three clicks, arcs, annuli, pairs of circles and the circle hollowness: one
// class whose subtype, fixed at construction, selects the points it needs and how it is measured.
enum CircleSubtype : uint32_t {
    kCircleCenterRim = 0,
    kCircleDiameter = 1,
    kCircleThreePoint = 2,
    kCircleArc = 3,
    kCircleAnnulus = 4,
    kCircleTwo2P = 5,
    kCircleTwo3P = 6,
    kCircleHollowness = 7,
    kCircleAnnulus3P = 8,
};

constexpr uint32_t kCircleDiameterLine = 0x1;
constexpr uint32_t kCircleCentreCross = 0x2;
// Bytes of a circle's record after the base part.
constexpr uint32_t kCircleTailSize = 76;

struct CircleShape {
    DPoint centre;
    double radius = 0;
};

// An arc: its circle, start and end point and the clockwise sweep from start to end.
struct ArcShape {
    CircleShape circle;
    IPoint start, end;
    double startAngle = 0, endAngle = 0, sweep = 0;
};

class Circle : public Mobj {
  public:
    Circle(uint32_t subtype, IPoint start);
    // An object for the record reader.
    Circle();

    int32_t GetKind() const override;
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
    bool Write(uint8_t*& cursor, int originX, int originY) const override;
    bool Read(const uint8_t*& cursor, uint32_t recordSize, int version) override;
    uint32_t GetRecordSize() const override;
    int GetLabelAnchors(std::vector<IPoint>& anchors) const override;
    IPoint GetReferencePoint() const override;
    bool GetAreaPair(double& a, double& b) const override;
    bool GetArea(double& v) const override;
    bool GetLength(double& v) const override;
    bool GetAngle(double& v) const override;
    bool GetEndPoint1(DPoint& p) const override;
    bool GetEndPoint2(DPoint& p) const override;
    bool GetCenter(DPoint& p) const override;
    bool GetCenterPair(DPoint& a, DPoint& b) const override;
    bool GetRadius(double& v) const override;
    bool GetRadiusPair(double& a, double& b) const override;
    bool GetSecondLength(double& v) const override;
    bool GetDistance(double& v) const override;
    bool GetIntensityStats(IntensityStats& stats) const override;
    bool FillResultRows(MobjPropertySet& set, bool useCache) override;
    bool SetGeometryValue(int row, const MobjEdit& edit) override;
    bool SetStyleValue(const MobjEdit& edit) override;
    bool IsComplete() const override;
    bool AppendLabelValues(std::string& text) override;
    bool PushLuaTable(lua_State* L) const override;
    void ResetOwnLabelRects() override;

    // Geometry of the placed points, image pixels; false while points are missing or collinear.
    bool GetCenterRadius(CircleShape& out) const;
    bool GetFirstCircle(CircleShape& out) const;
    bool GetSecondCircle(CircleShape& out) const;
    bool GetBothCircles(CircleShape& first, CircleShape& second) const;
    bool GetAnnulusCenter(DPoint& out) const;
    bool GetRadius1(double& r) const;
    bool GetRadius2(double& r) const;
    bool GetAnnulus(DPoint& centre, double& r1, double& r2) const;
    bool GetArc(ArcShape& out) const;
    // The circle through `firstPoints`, whatever the subtype.
    bool GetCircleThroughFirst(CircleShape& out) const;

    bool IsValidSubtype() const { return subtype <= kCircleAnnulus3P; }
    bool IsTwoCircle() const {
        return subtype == kCircleTwo2P || subtype == kCircleTwo3P || subtype == kCircleHollowness;
    }
    StylePrefix StyleFamily() const;
    // The point `index` of the placing sequence (first points, then second points).
    IPoint& SequencePoint(int index);
    const IPoint& SequencePoint(int index) const;

    uint32_t subtype = kCircleCenterRim;
    std::array<IPoint, 3> firstPoints{};
    uint32_t placedCount = 0;
    std::array<IPoint, 3> secondPoints{};
    std::array<IPoint, 2> extraLabelOffset{};
    std::array<IRect, 2> extraLabelRect{};
    uint32_t circleFlags = 0;

  private:
    void TakeDefaults();
    void AfterChange(uint32_t flags);
    // The points a whole-object move shifts and clamps by.
    std::vector<IPoint*> MovedPoints();
    std::vector<IPoint> ClampedPoints() const;
    // Clamps an offset by the `moved` points, unless one of `all` already lies outside the image.
    bool ClampOffsetBy(IPoint& offset, const std::vector<IPoint>& all,
                       const std::vector<IPoint>& moved) const;
    // The handle whose drag moves the whole object (0 for none), and the circle (0 or 1) a centre
    // handle of a two-circle object moves (-1 for a point handle).
    int WholeMoveHandle() const;
    int CircleMoveHandlePart(int handle) const;
    void ShiftPoints(const std::vector<IPoint*>& points, IPoint offset, uint32_t flags);
    // The points of circle `part` (0 first, 1 second) placed so far.
    std::vector<IPoint*> PartPoints(int part);
    bool HitCircle(const CircleShape& c, IPoint p, double t) const;
    bool HitPlacedPolyline(std::span<const IPoint> points, IPoint p) const;
    bool HitFirstPart(IPoint p, double t) const;
    bool HitSecondPart(IPoint p, double t) const;
    double BodyTolerance() const;
};

void RegisterCircleCreator();
