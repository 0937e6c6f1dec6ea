// Line2.h - line-pair measurement objects: parallels, perpendiculars, the profile ratios and the lists.
#pragma once

#include <array>
#include <vector>

#include "measure/objects/Mobj.h"

// The geometry a line-pair object measures, fixed at creation.
enum Line2Variant : uint32_t {
    kLine2Parallel2 = 0,
    kLine2Vertical4 = 1,
    kLine2Vertical3 = 2,
    kLine2Parallel4 = 3,
    kLine2ProfileDegree = 4,
    kLine2FlatnessRatio = 5,
    kLine2ParallelAny = 6,
    kLine2Parallel3 = 7,
    kLine2VerticalAny = 8,
};

// Option bit of the list of parallels: every parallel measured from the reference line.
constexpr uint32_t kLine2Cumulative = 0x1;

// The variant a measurement type builds, -1 for a type that is no line pair.
int Line2VariantForType(int32_t type);

// Two or more straight lines measured against each other. The fixed-point variants keep up to
// eight points (`pt` then `pt2`); the list variants keep a reference line and one point per
// parallel or perpendicular in `anyPts`.
class Line2 : public Mobj {
  public:
    Line2(uint32_t variant, IPoint start);
    // An object for the record reader.
    Line2();

    int32_t GetKind() const override;
    int32_t GetMeasureType() const override;
    void GetGeometry(ObjectGeometry& geometry) const override;
    void DrawD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t flags) override;
    void DrawGdi(wxDC& dc, uint32_t flags) override;
    void BeginHandleDrag(int handle, uint32_t keyFlags) override;
    int32_t GetHandleCount() const override;
    std::optional<DPoint> GetHandlePosition(int index) const override;
    bool HitTest(IPoint point) const override;
    bool IsInsideRect(const IRect& rect) const override;
    bool HitTestLabel(IPoint clientPoint, int& part) const override;
    int32_t HitTestPart(IPoint point) const override;
    bool ClampMoveOffset(IPoint& offset) const override;
    void MoveHandle(int handle, IPoint point, uint32_t flags) override;
    void TrackPoint(IPoint point, uint32_t flags) override;
    bool AddPoint(IPoint point, uint32_t flags) override;
    void MoveBy(IPoint offset, uint32_t flags) override;
    void MovePart(IPoint offset, int part, uint32_t flags) override;
    void ClampLabelPosition(IPoint offset, int part) override;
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
    bool GetLength(double& v) const override;
    bool GetSecondLength(double& v) const override;
    bool GetAngle(double& v) const override;
    bool GetSecondAngle(double& v) const override;
    bool GetEndPoint1(DPoint& p) const override;
    bool GetEndPoint2(DPoint& p) const override;
    bool GetDistance(double& v) const override;
    uint32_t GetSegmentLengthCount() const override;
    bool GetSegmentLength(int index, double& v) const override;
    bool GetMeanSegmentLength(double& v) const override;
    bool FillResultRows(MobjPropertySet& set, bool useCache) override;
    bool SetGeometryValue(int row, const MobjEdit& edit) override;
    bool SetStyleValue(const MobjEdit& edit) override;
    bool IsComplete() const override;
    bool UsesCommonLabel() const override;
    void ResetOwnLabelRects() override;
    bool AppendLabelValues(std::string& text) override;
    void DrawOwnLabelD2D(wxGraphicsContext* gc, wxColour* brush, bool measure, uint32_t flags) override;
    void DrawOwnLabelGdi(wxDC& dc, bool measure, uint32_t flags) override;
    bool PushLuaTable(lua_State* L) const override;

    bool IsList() const { return variant == kLine2ParallelAny || variant == kLine2VerticalAny; }
    // Point k (0..7) of a fixed-point variant.
    IPoint& Pt(int k) { return k < 4 ? pt[size_t(k & 3)] : pt2[size_t(k & 3)]; }
    const IPoint& Pt(int k) const { return k < 4 ? pt[size_t(k & 3)] : pt2[size_t(k & 3)]; }

    // Constructions shared by values, drawing and editing (image pixels).
    // The distance marker of a complete parallel pair or four parallels: 0 none, 1, or 2 shifted.
    int GetDistanceMarker(DPoint& start, DPoint& end) const;
    // Centre line 0 (lines 1 and 2) or 1 (lines 3 and 4) of four parallels.
    bool GetCentreLine(int which, DPoint& a, DPoint& b) const;
    // The base line of list point i (i >= 2) and the marker from it to its foot on that line.
    bool GetListMarker(int i, DPoint& start, DPoint& end, DPoint& base0, DPoint& base1) const;
    // Line 1 moved so that its midpoint lies on point 2.
    bool GetParallelCopy(DPoint& a, DPoint& b) const;
    // The segment through point 2 parallel to line 1, as long as it and centred on point 2.
    bool GetCentredCopy(DPoint& a, DPoint& b) const;
    // The crossing of the two lines of a four-point perpendicular pair.
    bool GetCrossing(DPoint& out) const;
    // The foot of point 2 on line 1 into point 3 (four-point foot variant).
    void UpdateFoot();

    std::array<IPoint, 4> pt{};
    int32_t count = 0;
    uint32_t variant = kLine2Parallel2;
    std::array<IPoint, 4> pt2{};
    std::vector<IPoint> anyPts;
    uint32_t options = 0;
    uint32_t auxOn = 0;
    LogPen auxPen;
    IPoint secondOffset;
    IRect secondLabelRect;

  private:
    void AfterChange(uint32_t flags);
    void ProjectOntoPartnerParallel(int k);
    void KeepParallel(int k);
    void KeepPerpendicular(int k);
    void ConstrainFourthPoint();
    void RealignParallels(int k);
    bool ClampPartOffset(IPoint& offset, std::initializer_list<int> moved) const;
    bool SetConstrainedCoordinate(int index, IPoint point, bool xEdited, bool perpendicular);
    // The label text of a value under a quantity, with the name when the name quantity is set.
    std::string OwnLabelText(bool ok, double value, int quantity, bool withName) const;
    // Each own label: its text, anchor (view pixels) and placement mode; `second` marks the
    // second length of the perpendicular pair.
    struct OwnLabel {
        std::string text;
        IPoint anchor;
        int mode;
        bool second;
    };
    std::vector<OwnLabel> OwnLabels() const;
    // The segment lengths written beside the list markers.
    std::vector<OwnLabel> ListSegmentLabels() const;
};

void RegisterLine2Creator();
