// Objects read from records at the edge of the coordinate range draw, hit-test, label and measure
// without overflow (UBSan aborts the test on any); records beyond the range are refused.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "MobjTestSupport.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/ObjectCoordinates.h"
#include "measure/objects/shapes/Angle.h"
#include "measure/objects/shapes/Circle.h"
#include "measure/objects/shapes/Point.h"
#include "measure/objects/shapes/Poly.h"
#include "measure/objects/shapes/Rect.h"
#include "measure/objects/shapes/Scalebar.h"
#include "measure/objects/shapes/Text.h"
#include "measure/settings/LuaMeasure.h"

namespace {

// Shapes are built with points at plus and minus this limit, written to records and read back
// through the normal loader. Whatever loads is then drawn, hit-tested, labelled and measured at
// several zooms. Most results are ignored there, because the point is that the arithmetic runs at
// all. The last test goes the other way and pushes single record fields past the limit, where
// loading has to fail. Creators for all the shapes used are registered before each test, since the
// loader depends on them.
constexpr int32_t kEdge = kMaxObjectCoordinate;

std::vector<uint8_t> RecordOf(const Mobj& o) {
    // The object states its size first, so the buffer is complete before Write moves the cursor
    // through it.
    std::vector<uint8_t> data(o.GetRecordSize());
    uint8_t* cursor = data.data();
    o.Write(cursor, 0, 0);
    return data;
}

std::unique_ptr<Mobj> ReadBack(const std::vector<uint8_t>& data, MobjLayer& layer) {
    // The loader advances the cursor it is given, so a local one is used and the caller's data can
    // be read again. A refused record comes back as a null pointer.
    const uint8_t* cursor = data.data();
    return CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer);
}

// Every object kind at the corners of the range, as records.
std::vector<std::vector<uint8_t>> EdgeRecords(RecordingLayer& layer) {
    std::vector<std::vector<uint8_t>> records;
    for (const IPoint at : {IPoint{kEdge, kEdge}, IPoint{-kEdge, -kEdge}, IPoint{kEdge, -kEdge}}) {
        Point p(at);
        p.layer = &layer;
        p.markerSize = 16;
        p.labelOffset = {-kEdge, kEdge};
        records.push_back(RecordOf(p));
    }
    for (uint32_t variant = kRectRectangle; variant <= kRectHLine3P; ++variant) {
        // The variant numbers have a gap inside the range, which holds no shape to build.
        if (variant == kRectUnused) continue;
        // The second rectangle has its left edge greater than its right, so mirrored bounds are
        // covered as well.
        for (const IRect r : {IRect{-kEdge, -kEdge, kEdge, kEdge}, IRect{kEdge, -kEdge, -kEdge, kEdge}}) {
            Rect o(variant, {r.left, r.top});
            o.layer = &layer;
            // Setting the bounds directly gets them to the limit without going through mouse
            // input. Three-point variants still need their third point before they are written.
            o.bounds = r;
            if (o.IsThreePoint()) o.AddPoint({kEdge, -kEdge}, 0);
            o.labelOffset = {kEdge, kEdge};
            records.push_back(RecordOf(o));
        }
    }
    return records;
}

// Circles, point lists, angles, texts and scale bars with every point on a corner of the range.
std::vector<std::vector<uint8_t>> EdgeRecordsOfShapes(RecordingLayer& layer) {
    const std::vector<IPoint> corners = {{-kEdge, -kEdge}, {kEdge, -kEdge}, {kEdge, kEdge},
                                         {-kEdge, kEdge},  {0, kEdge},      {-kEdge, 0}};
    std::vector<std::vector<uint8_t>> records;
    for (uint32_t subtype = kCircleCenterRim; subtype <= kCircleAnnulus3P; ++subtype) {
        Circle c(subtype, corners[0]);
        c.layer = &layer;
        // The index runs through the points of both circles in order, so six corners fill every
        // place whatever the subtype uses.
        for (size_t i = 0; i < corners.size(); ++i)
            c.SequencePoint(int(i)) = corners[i];
        // This relies on the numeric order of the subtypes: those up to kCircleDiameter keep the
        // count they already have, and the later ones are marked as having all six points.
        if (subtype > kCircleDiameter) c.placedCount = uint32_t(corners.size());
        c.labelOffset = {kEdge, -kEdge};
        records.push_back(RecordOf(c));
    }
    for (const uint32_t kind : {kPolyRect3P, kPolyEllipse, kPolyPolygon, kPolyFreeCurve, kPolyCurve,
                                kPolyMultiLine, kPolyHollowness, kPolyFreePolygon, kPolyNcr, kPolyFreeNcr}) {
        Poly p(kind, corners[0], 0);
        p.layer = &layer;
        // A three-point rectangle gets exactly three points and the other kinds five. The inner
        // outline is filled only for the kinds listed below.
        p.points = {corners.begin(), corners.begin() + (kind == kPolyRect3P ? 3 : 5)};
        if (kind == kPolyHollowness || kind == kPolyNcr || kind == kPolyFreeNcr)
            p.innerPoints = {corners[5], corners[1], corners[2]};
        // The points were assigned directly, so the fit and the bounds derived from them must be
        // brought up to date before the record is written.
        p.RecomputeFit();
        p.UpdateBounds();
        records.push_back(RecordOf(p));
    }
    for (const bool fourPoint : {false, true}) {
        Angle a(fourPoint, corners[0]);
        a.layer = &layer;
        // Starting at corners[1] replaces the constructor's point too, so the points used are all
        // different.
        for (int i = 0; i < (fourPoint ? 4 : 3); ++i)
            a.At(i) = corners[size_t(i + 1)];
        records.push_back(RecordOf(a));
    }
    Text t(IPoint{-kEdge, -kEdge});
    t.layer = &layer;
    t.bounds = {-kEdge, -kEdge, kEdge, kEdge};
    t.text = u"edge";
    records.push_back(RecordOf(t));
    Scalebar bar(IPoint{kEdge, kEdge});
    bar.layer = &layer;
    bar.lengthMetres = 1e3;
    records.push_back(RecordOf(bar));
    return records;
}

class ExtremeCoordinates : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        // wxWidgets can be started only once here, so the result is kept in a static and reused.
        static bool started = [] {
            wxApp::SetInstance(new wxApp);
            return wxEntryStart(argc, argv);
        }();
        ASSERT_TRUE(started);
    }
    // This runs before every test, so the creators are registered repeatedly in one process.
    void SetUp() override {
        RegisterPointCreator();
        RegisterRectCreator();
        RegisterCircleCreator();
        RegisterPolyCreator();
        RegisterAngleCreator();
        RegisterTextCreator();
        RegisterScalebarCreator();
    }
};

// Calls every drawing form, hit test and query on one object, whatever its kind. A query that does
// not apply may return false; its result is not looked at, and the output variables are reused
// freely.
void ExerciseEverything(Mobj& o) {
    wxBitmap bitmap(200, 200, 24);
    {
        wxMemoryDC dc(bitmap);
        o.DrawGdi(dc, 0);
        o.DrawHandlesGdi(dc, 0);
        o.DrawLabelGdi(dc, 0);
        o.DrawOwnLabelGdi(dc, true, 0);
        // The graphics context is made on the device context and declared after it, so it is
        // destroyed first.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        wxColour brush(*wxRED);
        o.DrawD2D(*gc, brush, 0);
        o.DrawHandlesD2D(*gc, brush, 0);
        o.DrawLabelD2D(*gc, brush, 0);
    }
    int part = 0;
    for (const IPoint p : {IPoint{0, 0}, IPoint{kEdge, kEdge}, IPoint{-kEdge, kEdge}, IPoint{5, -kEdge}}) {
        o.HitTest(p);
        o.HitTestPart(p);
        o.HitTestLabel(p, part);
    }
    o.IsInsideRect({-kEdge, -kEdge, kEdge, kEdge});
    std::vector<IPoint> anchors;
    o.GetLabelAnchors(anchors);
    std::vector<DPoint> points;
    o.GetCalibratedPoints(points);
    ObjectGeometry geometry;
    o.GetGeometry(geometry);
    std::string label;
    o.FormatLabelText(label);
    double a = 0, b = 0;
    DPoint p, q;
    o.GetAreaPair(a, b), o.GetArea(a), o.GetLength(a), o.GetAngle(a), o.GetEndPoint1(p), o.GetEndPoint2(p);
    o.GetCenter(p), o.GetCenterPair(p, q), o.GetRadius(a), o.GetRadiusPair(a, b), o.GetSecondLength(a);
    o.GetSecondAngle(a), o.GetDistance(a), o.GetWidth(a), o.GetHeight(a), o.GetEccentricity(a);
    // The counts are asked first, so the loop only uses indexes the object itself claims to have.
    for (uint32_t i = 0; i < o.GetSegmentLengthCount(); ++i)
        o.GetSegmentLength(int(i), a);
    for (uint32_t i = 0; i < o.GetSegmentAngleCount(); ++i)
        o.GetSegmentAngle(int(i), a);
    o.GetMeanSegmentLength(a), o.GetMeanSegmentAngle(a);
    // The script merely returns the number of objects, which is enough to send the object through
    // the conversion for Lua.
    RunLuaMeasure({&o}, "function main(objs) return #objs end", LuaUnits{"um", 1e6, 3e6});
}

TEST_F(ExtremeCoordinates, ObjectsAtTheRangeEdgeLoadAndRunEverything) {
    RecordingLayer layer;
    layer.resolution = 3e6;
    // The zooms cover no scaling, a ratio of 16 and its inverse. Records are built anew for each,
    // because the shapes are created on the layer with that zoom.
    for (const std::pair<int, int>& zoom : {std::pair{1, 1}, std::pair{16, 1}, std::pair{1, 16}}) {
        layer.zoom = zoom;
        for (const auto& record : EdgeRecords(layer)) {
            auto object = ReadBack(record, layer);
            ASSERT_TRUE(object);
            ExerciseEverything(*object);
        }
    }
}

TEST_F(ExtremeCoordinates, ShapesAtTheRangeEdgeLoadOrAreRefusedAndRunEverything) {
    RecordingLayer layer;
    layer.resolution = 3e6;
    for (const std::pair<int, int>& zoom : {std::pair{1, 1}, std::pair{16, 1}, std::pair{1, 16}}) {
        layer.zoom = zoom;
        for (const auto& record : EdgeRecordsOfShapes(layer)) {
            // A shape whose derived points (a fitted circle's rim, say) leave the range is refused.
            if (auto object = ReadBack(record, layer)) ExerciseEverything(*object);
        }
    }
}

TEST_F(ExtremeCoordinates, RecordsBeyondTheRangeAreRefused) {
    RecordingLayer layer;
    // The base part starts after the size and the class code: left, top, right, bottom, then style
    // fields up to the label offset at byte 61.
    struct Patch {
        size_t offset;
        int32_t value;
    };
    // Offsets 8 to 20 are left, top, right and bottom, and 61 and 65 are the two label offsets.
    // kEdge + 1 and -kEdge - 1 are the first values outside the range, while the others sit at or
    // near the ends of int32_t, where any further addition could overflow.
    const Patch patches[] = {{8, INT32_MAX - 3}, {12, INT32_MIN + 2}, {16, kEdge + 1},
                             {20, -kEdge - 1},   {61, INT32_MAX},     {65, INT32_MIN}};
    for (const auto& record : EdgeRecords(layer)) {
        for (const Patch& patch : patches) {
            std::vector<uint8_t> bad = record;
            // Offset 61 is not aligned for an int32_t, so the value is copied bytewise. Each copy
            // has one bad field, so a refusal can be traced to it.
            std::memcpy(&bad[patch.offset], &patch.value, 4);
            EXPECT_FALSE(ReadBack(bad, layer)) << patch.offset << " " << patch.value;
        }
        // The three-point lines keep their third point behind the base part.
        std::vector<uint8_t> third = record;
        const int32_t far = INT32_MAX - 1;
        auto object = ReadBack(record, layer);
        auto* rect = dynamic_cast<Rect*>(object.get());
        // Points and two-point rectangles have no third point. The cast gives null for other
        // classes, and also for a null object.
        if (!rect || !rect->IsThreePoint()) continue;
        // The search starts behind the 8 bytes of label offset at 61 and moves one byte at a time,
        // since the field need not be aligned. It looks for -kEdge, the y passed to AddPoint for
        // the third point, and replaces it with a value far outside the range.
        for (size_t at = 61 + 8; at + 4 <= third.size(); ++at) {
            int32_t value = 0;
            std::memcpy(&value, &third[at], 4);
            if (value != -kEdge) continue;
            std::vector<uint8_t> bad = third;
            std::memcpy(&bad[at], &far, 4);
            EXPECT_FALSE(ReadBack(bad, layer)) << at;
        }
    }
}

}  // namespace
