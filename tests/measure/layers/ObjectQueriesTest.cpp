// ObjectQueriesTest.cpp - batch edits of dragged objects, the focused object's geometry, area statistics.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/window.h>

#include "LayerTestSupport.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/MouseTool.h"
#include "measure/layers/ToolEvents.h"
#include "measure/objects/IntensityScan.h"
#include "measure/objects/shapes/Point.h"
#include "measure/objects/shapes/Rect.h"
#include "platform/picfile/DibLayout.h"

namespace {

// The tools' view over a set whose application callback records the object-edit payloads.
class QueryFixture : public ToolFixture {
  protected:
    // The callback copies each payload into edits, so the tests can look at it after the event is
    // over. It captures this fixture, which is why TearDown has to take it out again.
    void SetUp() override {
        ToolFixture::SetUp();
        GetMeasureEventHooks().application = [this](int code, wxWindow*, const void* payload) {
            if (code == kEventObjectEdited && payload)
                edits.push_back(*static_cast<const MeasureEventInfo*>(payload));
        };
    }
    void TearDown() override {
        // The hooks are cleared before the base tears down, so an event raised on the way cannot
        // reach this fixture.
        GetMeasureEventHooks() = {};
        ToolFixture::TearDown();
    }

    // No tool is involved, so finished is set by hand; the returned pointer is good for as long as
    // the set keeps the object.
    Rect* AddRect(uint32_t variant, IRect r) {
        auto rect = std::make_unique<Rect>(variant, IPoint{r.left, r.top});
        rect->bounds = r;
        rect->finished = true;
        Rect* raw = rect.get();
        set.AddObject(std::move(rect));
        return raw;
    }

    std::vector<MeasureEventInfo> edits;
};

}  // namespace

TEST_F(QueryFixture, DraggingSeveralObjectsEndsWithOneBatchEditForAllRows) {
    Rect* a = AddRect(kRectRectangle, {10, 10, 50, 50});
    Rect* b = AddRect(kRectLine, {100, 100, 150, 120});
    ObjectGroup group;
    group.members = {a, b};
    // A value planted in the cache lets the test see that the drag throws it away.
    group.valueCache["def-area"].text = "1.00";
    Layer().AddGroup(group);
    set.Selection()->Select(a, false, false, false);
    // The third argument adds to the selection; with false there, as in the call above, the new
    // object replaces what was selected.
    set.Selection()->Select(b, false, true, false);
    SetCurrentToolType(1);

    // A press on the rectangle's left edge, away from its handles, moves the whole selection.
    Mouse(wxEVT_LEFT_DOWN, 10, 20, true);
    Mouse(wxEVT_MOTION, 15, 30, true);
    // Edits reported during the motion are discarded, so only what the release sends is counted.
    edits.clear();
    Mouse(wxEVT_LEFT_UP, 15, 30);
    EXPECT_EQ(a->bounds, (IRect{15, 20, 55, 60}));
    EXPECT_EQ(b->bounds, (IRect{105, 110, 155, 130}));
    // The objects' own edits stay silent; one block names how many moved, no layer and no rows.
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].argument, 0);
    EXPECT_EQ(edits[0].count, 2);
    EXPECT_EQ(edits[0].layerIndex, -1);
    EXPECT_TRUE(edits[0].positions.empty());
    // The objects' script values, and those of their group, are computed again after the drag.
    EXPECT_TRUE(Layer().groups[0].valueCache.empty());

    // A single object reports its own row.
    set.Selection()->Select(b, false, false, false);
    // The line now runs from (105, 110) to (155, 130), so this is its midpoint, well away from
    // both end handles.
    Mouse(wxEVT_LEFT_DOWN, 130, 120, true);
    Mouse(wxEVT_MOTION, 131, 120, true);
    edits.clear();
    Mouse(wxEVT_LEFT_UP, 131, 120);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].count, 1);
    EXPECT_EQ(edits[0].layerIndex, 0);
    // The line was added second, so its row in layer 0 is 1.
    EXPECT_EQ(edits[0].positions, std::vector<int32_t>{1});
}

TEST_F(QueryFixture, FocusedObjectGivesItsKindPointsAndName) {
    Rect* line = AddRect(kRectLine, {10, 20, 110, 70});
    line->name = u"Profile";
    auto point = std::make_unique<Point>(IPoint{7, 9});
    Point* p = point.get();
    set.AddObject(std::move(point));
    Rect* ellipse = AddRect(kRectEllipse, {0, 0, 40, 20});
    Rect* unused = AddRect(kRectUnused, {0, 0, 4, 4});

    ObjectGeometry geometry;
    EXPECT_EQ(set.GetFocusedObjectGeometry(geometry), -1);  // nothing focused
    set.Selection()->Select(p, false, false, false);
    set.Selection()->Select(line, false, true, false);
    set.Selection()->focus = 1;
    // The result is the place in the selection and not in the layer: the line was added first but
    // selected second. In the same way the point gives 0 below, although it is the layer's second
    // object.
    EXPECT_EQ(set.GetFocusedObjectGeometry(geometry), 1);
    EXPECT_EQ(geometry.kind, 2);
    EXPECT_EQ(geometry.points, (std::vector<IPoint>{{10, 20}, {110, 70}}));
    EXPECT_EQ(geometry.name, u"Profile");

    set.Selection()->focus = 0;
    EXPECT_EQ(set.GetFocusedObjectGeometry(geometry), 0);
    EXPECT_EQ(geometry.kind, 0);
    EXPECT_EQ(geometry.points, (std::vector<IPoint>{{7, 9}}));
    // The same geometry is passed in again, so the line's name has to be wiped for an object that
    // has none.
    EXPECT_TRUE(geometry.name.empty());

    ellipse->GetGeometry(geometry);
    EXPECT_EQ(geometry.kind, 5);
    // The object's own GetGeometry is called directly here, so the ellipse's data is cleared first
    // and cannot be mistaken for a result of the unused variant.
    geometry.Clear();
    unused->GetGeometry(geometry);
    EXPECT_EQ(geometry.kind, -1);
    EXPECT_TRUE(geometry.points.empty());

    // Two objects are selected, so a focus of 2 is just past the end.
    set.Selection()->focus = 2;
    EXPECT_EQ(set.GetFocusedObjectGeometry(geometry), -1);
    // Without a current layer there is no geometry to give, even though the focus is set to 0
    // again.
    set.SetCurrentLayer(-1);
    set.Selection()->Select(p, false, false, false);
    set.Selection()->focus = 0;
    EXPECT_EQ(set.GetFocusedObjectGeometry(geometry), -1);
}

TEST_F(QueryFixture, AreaStatisticsReadTheImageTheSetWasGiven) {
    // A 24-bit grey image whose pixel value is its column number.
    DibBuffer image = AllocateDib(300, 200, 24);
    ASSERT_TRUE(image);
    const BitmapInfoHeader& header = *DibHeader(image.get());
    for (int row = 0; row < 200; ++row)
        for (int x = 0; x < 300; ++x) {
            // Rows are stepped by the stride because they may be padded. All rows hold the same
            // values, so it does not matter which one is stored first.
            uint8_t* p = DibPixels(image.get()) + size_t(row) * DibStride(header) + 3 * size_t(x);
            // The value wraps to 0 at column 256, far from the columns 10 to 19 that the rectangle
            // covers.
            p[0] = p[1] = p[2] = uint8_t(x);
        }
    Rect* rect = AddRect(kRectRectangle, {10, 10, 20, 30});
    IntensityStats stats;
    EXPECT_FALSE(rect->GetIntensityStats(stats));  // no image yet

    set.SetImage(image.get());
    ASSERT_TRUE(rect->GetIntensityStats(stats));
    // The tables are built here because the test itself calls LumaOf for the values it expects.
    BuildLumaTables();
    double sum = 0;
    for (uint32_t x = 10; x < 20; ++x)
        sum += LumaOf(x, x, x);
    // The right and bottom edges are left out: 10 columns by 20 rows. As all rows are equal, the
    // mean over one row, sum / 10, is also the mean of the whole area.
    EXPECT_EQ(stats.count, 200u);
    EXPECT_DOUBLE_EQ(stats.mean, sum / 10);
    EXPECT_DOUBLE_EQ(stats.minimum, LumaOf(10, 10, 10));
    EXPECT_DOUBLE_EQ(stats.maximum, LumaOf(19, 19, 19));
    // The set was given a plain pointer to this test's local buffer, so it is taken back before
    // the buffer is freed.
    set.SetImage(nullptr);
}
