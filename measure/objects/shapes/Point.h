// Point.h - the point measurement object, one marked image position drawn as a cross.
#pragma once

#include "measure/objects/Mobj.h"

// One marked image position, held in `bounds` as a rectangle of zero size, drawn as a cross.
class Point : public Mobj {
  public:
    explicit Point(IPoint at);
    Point();

    int32_t GetMeasureType() const override;
    void GetGeometry(ObjectGeometry& geometry) const override;
    void DrawD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t flags) override;
    void DrawGdi(wxDC& dc, uint32_t flags) override;
    int32_t GetHandleCount() const override;
    std::optional<std::array<double, 4>> GetHandleRect(int index) const override;
    bool HitTest(IPoint point) const override;
    bool IsInsideRect(const IRect& rect) const override;
    void MoveHandle(int handle, IPoint point, uint32_t flags) override;
    wxStockCursor GetHandleCursor(int handle) const override;
    bool Write(uint8_t*& cursor, int originX, int originY) const override;
    bool Read(const uint8_t*& cursor, uint32_t recordSize, int version) override;
    uint32_t GetRecordSize() const override;
    int GetLabelAnchors(std::vector<IPoint>& anchors) const override;
    IPoint GetReferencePoint() const override;
    int GetCalibratedPoints(std::vector<DPoint>& points) const override;
    bool GetCenter(DPoint& p) const override;
    bool FillResultRows(MobjPropertySet& set, bool useCache) override;
    bool SetGeometryValue(int row, const MobjEdit& edit) override;
    bool SetStyleValue(const MobjEdit& edit) override;
    bool IsComplete() const override;
    bool AppendLabelValues(std::string& text) override;
    bool PushLuaTable(lua_State* L) const override;

    IPoint At() const { return {bounds.left, bounds.top}; }

    int32_t markerSize = 8;

  private:
    // Marker size, pen colour and label mix of a new point from the point defaults.
    void TakeDefaults();
    // The four edges of `bounds` set to `p`; false when it is already there.
    bool SetPoint(IPoint p);
};

void RegisterPointCreator();
