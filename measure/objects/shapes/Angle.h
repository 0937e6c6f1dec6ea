// Angle.h - angle measurement objects of three and four points.
#pragma once

#include <array>
#include <vector>

#include "measure/objects/Mobj.h"

// An angle: the three-point form measures at the vertex (point 1) between the arms to points 0
// and 2; the four-point form measures between the directed lines 0→1 and 2→3.
class Angle : public Mobj {
  public:
    Angle(bool fourPoint, IPoint start);
    // An object for the record reader.
    Angle();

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
    int GetCalibratedPoints(std::vector<DPoint>& points) const override;
    bool GetAngle(double& v) const override;
    bool GetEndPoint1(DPoint& p) const override;
    bool GetEndPoint2(DPoint& p) const override;
    bool GetCenter(DPoint& p) const override;
    bool FillResultRows(MobjPropertySet& set, bool useCache) override;
    bool SetGeometryValue(int row, const MobjEdit& edit) override;
    bool SetStyleValue(const MobjEdit& edit) override;
    bool IsComplete() const override;
    bool AppendLabelValues(std::string& text) override;
    bool PushLuaTable(lua_State* L) const override;

    // Point i, 0..3.
    IPoint& At(int i) { return i < 3 ? points[size_t(i)] : point3; }
    const IPoint& At(int i) const { return i < 3 ? points[size_t(i)] : point3; }
    // The crossing of the two lines of a complete four-point angle.
    bool Crossing(DPoint& out) const;

    // The marker and the extension lines in view pixels at zoom `z`: a square mark (corner Q and
    // the points A1 and A2 on the arms) or an arc (centre, radius, start and sweep in degrees,
    // counter-clockwise on the screen), and for four points the dotted extensions that reach the
    // crossing of lines that do not meet.
    struct Marks {
        std::vector<std::array<DPoint, 2>> extensions;
        bool dotted = false;  // the marker in the dotted pen: a line needed an extension
        bool square = false;
        DPoint q, a1, a2;
        bool arc = false;
        DPoint centre;
        double radius = 0, start = 0, sweep = 0;
    };
    Marks ComputeMarks(double z) const;

    std::array<IPoint, 3> points{};
    int32_t count = 3;
    bool fourPoint = false;
    IPoint point3;
    uint8_t arrow = 0;        // 0 none, 1 open, 2 filled
    uint32_t angleFlags = 0;  // bit 0: marker

  private:
    void AfterChange(uint32_t flags);
};

void RegisterAngleCreator();
