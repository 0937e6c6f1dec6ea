// MobjTestSupport.h - a rectangle-defined test object and a layer that records what objects ask.
#pragma once

#include <vector>

#include "measure/objects/Mobj.h"

// A rectangle-defined object: the base class's own behaviour with a shape of its own for values.
class BoxObject : public Mobj {
  public:
    explicit BoxObject(uint32_t code = 3, const IRect& r = {}) : Mobj(code, r) {}
    int32_t GetMeasureType() const override { return measureType; }
    void DrawD2D(wxGraphicsContext&, wxColour&, uint32_t) override {}
    void DrawGdi(wxDC&, uint32_t) override {}
    // While areas is empty this returns false and leaves a and b as they were, so a test can tell
    // "no value" from a pair of zeros.
    bool GetAreaPair(double& a, double& b) const override {
        if (!areas) return false;
        a = areas->first, b = areas->second;
        return true;
    }
    uint32_t GetSegmentLengthCount() const override { return uint32_t(segments.size()); }
    bool GetSegmentLength(int i, double& v) const override {
        // The sign is tested before the cast to size_t, and an index equal to the size is refused,
        // so v is written only for an existing segment.
        if (i < 0 || size_t(i) >= segments.size()) return false;
        v = segments[size_t(i)];
        return true;
    }
    bool GetAngle(double& v) const override {
        if (!angle) return false;
        v = *angle;
        return true;
    }
    // Set freely by a test and independent of the code given to the constructor.
    int32_t measureType = 4;
    std::optional<std::pair<double, double>> areas;
    std::optional<double> angle;
    std::vector<double> segments;
};

// A layer over a 1000 x 800 image that records what the objects asked of it.
class RecordingLayer : public MobjLayer {
  public:
    IRect ImageRect() const override { return image; }
    std::pair<int, int> Zoom() const override { return zoom; }
    IPoint Origin() const override { return origin; }
    double Resolution() const override { return resolution; }
    double UnitScale() const override { return unitScale; }
    bool IsVisible() const override { return true; }
    void InvalidateView() override { ++invalidations; }
    int RunChangeCallback() override { return ++changes; }
    // One entry per call, holding the flag that came with it, so the size of edits tells how many
    // changes were reported.
    void ObjectEdited(Mobj&, bool keepCaches) override { edits.push_back(keepCaches); }
    void PostMeasureEvent(Mobj&, int code) override { events.push_back(code); }
    bool IsSelected(const Mobj&) const override { return false; }
    // The layer does not own these objects. A test keeps them alive and picks their order, which
    // automatic names depend on.
    std::vector<const Mobj*> Objects() const override { return objects; }
    void EvaluateLuaColumn(Mobj&) override {}
    bool HasImage() const override { return true; }

    IRect image{0, 0, 1000, 800};
    std::pair<int, int> zoom{1, 1};
    IPoint origin;
    // Zero stands for an uncalibrated layer, where rows show pixels. With 2e6 and the unitScale
    // below, a pixel length is multiplied by 1e6 / 2e6, so 30 becomes 15.
    double resolution = 0;
    double unitScale = 1e6;
    int invalidations = 0, changes = 0;
    std::vector<bool> edits;
    std::vector<int> events;
    std::vector<const Mobj*> objects;
};
