// ObjectLabelDrawingTest.cpp - object and group labels drawn into a bitmap as the view paints them.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "LayerTestSupport.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MouseTool.h"
#include "measure/layers/sheet/SheetColumns.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/ObjectLabels.h"
#include "measure/objects/shapes/Point.h"
#include "measure/objects/shapes/Rect.h"
#include "measure/settings/MeasureTypes.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"

namespace {

// Paints object and group labels into a bitmap and checks their text, their place and when they
// are hidden, with masks from Bit choosing the values a label shows. LabelFixture resets the
// global unit and measure settings around each test and puts finished objects straight into a set,
// without going through the tools. Paint draws the set and also brings each drawn labelRect up to
// date, so a test has to paint before it reads one. The drawing tests colour labels red and count
// red pixels to find the text.
constexpr uint64_t Bit(int n) {
    return uint64_t(1) << n;
}

// Real objects on the current layer of a set over a 400 x 300 image, drawn into a bitmap the way
// the view's paint draws them.
class LabelFixture : public LayerFixture {
  protected:
    void SetUp() override {
        LayerFixture::SetUp();
        InitBuiltInLengthUnits();
        SetCurrentLengthUnit(0);
        GetUnitDisplaySettings() = {};
        // Without the suffix the expected texts are bare numbers; a test that needs the unit
        // switches it on.
        GetUnitDisplaySettings().appendUnit = false;
        GetMeasureSettings() = {};
        set.SetImageRect({0, 0, 400, 300});
        set.AddLayer(nullptr);
    }
    void TearDown() override {
        GetToolState() = {};
        // Tests put plain object pointers into these shared tools. They are cleared before the
        // base tears down, so no tool is left pointing at an object that has gone.
        for (CTool* tool : {GetToolForType(1), GetToolForType(5)})
            tool->held = nullptr;
        GetMeasureSettings() = {};
        GetUnitDisplaySettings() = {};
        LayerFixture::TearDown();
    }

    template <typename T>
    T* Add(std::unique_ptr<T> object) {
        // The plain pointer is taken before the move, after which object is empty; the set owns
        // the object from then on.
        T* raw = object.get();
        object->finished = true;
        set.AddObject(std::move(object));
        return raw;
    }
    Rect* AddRectangle(IRect r) {
        auto rect = std::make_unique<Rect>(kRectRectangle, IPoint{r.left, r.top});
        rect->bounds = r;
        return Add(std::move(rect));
    }

    // Paints every layer on white and answers the picture.
    wxImage Paint() {
        wxBitmap bitmap(400, 300);
        {
            // The device context lives in its own block so that it releases the bitmap before the
            // picture is converted.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            set.DrawForOutput(&dc, false, 0, 0);
        }
        return bitmap.ConvertToImage();
    }

    static bool IsRed(const wxImage& image, int x, int y) {
        // The limits leave room for smoothed text edges: (200, 100, 100) still counts as red,
        // while white and pure blue do not.
        return image.GetRed(x, y) > 180 && image.GetGreen(x, y) < 120 && image.GetBlue(x, y) < 120;
    }
    static int RedPixels(const wxImage& image, const IRect& r) {
        int count = 0;
        // The rectangle is clipped to the picture because pixels outside it cannot be read; its
        // right and bottom edges are not counted.
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, image.GetHeight()); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, image.GetWidth()); ++x)
                count += IsRed(image, x, y);
        return count;
    }
};

}  // namespace

TEST_F(LabelFixture, RectangleLabelIsDrawnAboveItsCornerAndItsRectangleIsHitByTheSelectTool) {
    Rect* rect = AddRectangle({40, 120, 140, 220});
    // A red label and a blue outline keep the two apart in the pixel counts.
    rect->labelColor = Rgb(255, 0, 0);
    rect->logpen.colour = Rgb(0, 0, 255);
    std::string text;
    ASSERT_TRUE(rect->FormatLabelText(text));
    // 100 by 100 pixels, with the length unit still at pixels.
    EXPECT_EQ(text, "10000.00");

    wxImage picture = Paint();
    // Placement mode 4: the text stands on the box's top-left corner.
    const IRect label = rect->labelRect;
    ASSERT_FALSE(label.IsEmpty());
    EXPECT_EQ(label.left, 40);
    EXPECT_EQ(label.bottom, 120);
    EXPECT_GT(RedPixels(picture, label), 10);
    // Two rows of slack are left above the label, and two below its bottom edge in the next check;
    // beyond them no red may appear.
    EXPECT_EQ(RedPixels(picture, {0, 0, 400, label.top - 2}), 0);
    EXPECT_EQ(RedPixels(picture, {0, 122, 400, 300}), 0);

    int part = -1;
    EXPECT_EQ(set.CurrentLayer()->HitTestObjectLabel({label.left + 2, label.bottom - 2}, part), rect);
    EXPECT_EQ(part, 0);
    // Five pixels below the label lies inside the rectangle itself, which must not count as a hit
    // on its label.
    EXPECT_EQ(set.CurrentLayer()->HitTestObjectLabel({label.left + 2, label.bottom + 5}, part), nullptr);

    // Scrolling moves the client rectangle with the next paint, with nothing marked dirty.
    set.labelsDirty = false;
    set.Selection()->originX = 30;
    Paint();
    EXPECT_EQ(rect->labelRect.left, label.left + 30);
    EXPECT_EQ(rect->labelRect.bottom, label.bottom);
}

TEST_F(LabelFixture, PointLabelAndTheOutputFontOfABurntInCopy) {
    Point* point = Add(std::make_unique<Point>(IPoint{100, 150}));
    point->labelColor = Rgb(255, 0, 0);
    std::string text;
    ASSERT_TRUE(point->FormatLabelText(text));
    EXPECT_EQ(text, "(100.00, 150.00)");

    // Burnt in with a large output font the label grows with it and no selection frame is drawn.
    set.Selection()->Select(point, false, false, false);
    wxBitmap small(400, 300), large(400, 300);
    auto burn = [&](wxBitmap& bitmap, int points) {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        set.DrawForOutput(&dc, true, points, 0);
    };
    burn(small, 6);
    burn(large, 24);
    // The region stops where the point's marker begins, so only the ink of the text is counted.
    const IRect above{0, 0, 400, 150 - point->markerSize};
    int smallInk = RedPixels(small.ConvertToImage(), above),
        largeInk = RedPixels(large.ConvertToImage(), above);
    EXPECT_GT(smallInk, 0);
    // The font is four times as large, but just a factor of two is asked for, since the exact ink
    // depends on the fonts installed.
    EXPECT_GT(largeInk, 2 * smallInk);
    // The output font exists only while drawing and must be gone afterwards, or later painting
    // would pick it up.
    EXPECT_EQ(set.OutputFont(), nullptr);
}

TEST_F(LabelFixture, LabelValuesCarryTheUnitOfTheCalibration) {
    Rect* rect = AddRectangle({0, 0, 100, 100});
    // Bit 9 gives the area and bit 3 the perimeter, each on its own line.
    rect->labelMix = Bit(9) | Bit(3);
    Point* point = Add(std::make_unique<Point>(IPoint{12, 34}));
    std::string text;

    GetUnitDisplaySettings().appendUnit = true;
    ASSERT_TRUE(point->FormatLabelText(text));
    EXPECT_EQ(text, "(12.00, 34.00)px");

    // Micrometres at 2e6 pixels per metre: two pixels per unit.
    SetCurrentLengthUnit(4);
    set.SetResolution(2e6);
    ASSERT_TRUE(rect->FormatLabelText(text));
    // A side of 100 pixels is 50 units, so the area is 2500 and the perimeter 200. The captions
    // come from the language table, which keeps the test independent of the language in use.
    const std::string area = lingo_string_utf8("ids_sheet4") + ": 2500.00um";
    EXPECT_EQ(text.substr(0, area.size()), area);
    EXPECT_NE(text.find("\n" + lingo_string_utf8("ids_perimeter") + ": 200.00um"), std::string::npos);

    GetUnitDisplaySettings().space = true;
    ASSERT_TRUE(point->FormatLabelText(text));
    // The point (12, 34) is halved by the calibration, and the space goes between the value and
    // the unit.
    EXPECT_EQ(text, "(6.00, 17.00) um");
}

TEST_F(LabelFixture, HiddenWhileMovingAndForMembersOfAGroupThatHidesThem) {
    Rect* a = AddRectangle({10, 10, 50, 50});
    Rect* b = AddRectangle({100, 100, 150, 150});
    EXPECT_TRUE(a->ShowsOwnLabel());

    // A creation tool holding the object, or a select-tool drag of the selection, hides the label
    // only with "HideMoving".
    GetToolForType(5)->held = a;
    // Being held is enough to count as edited; whether that hides the label depends on hideMoving
    // alone.
    EXPECT_TRUE(a->IsBeingEdited());
    EXPECT_TRUE(a->ShowsOwnLabel());
    GetMeasureSettings().hideMoving = true;
    EXPECT_FALSE(a->ShowsOwnLabel());
    GetToolForType(5)->held = nullptr;
    EXPECT_TRUE(a->ShowsOwnLabel());

    auto* select = static_cast<CSelectTool*>(GetToolForType(1));
    set.Selection()->Select(b, false, false, false);
    // The drag is imitated by setting the tool's fields. Mode 2 hides the label of the selected b
    // but not of a, which is not selected, and mode 1 hides neither although tracking is still on.
    select->tracking = true;
    select->mode = 2;
    EXPECT_FALSE(b->ShowsOwnLabel());
    EXPECT_TRUE(a->ShowsOwnLabel());
    select->mode = 1;
    EXPECT_TRUE(b->ShowsOwnLabel());
    select->tracking = false;

    ObjectGroup group;
    group.compoundType = "cell";
    group.complete = 1;
    // Zero hides the labels of both members, while the group's own label is still shown.
    group.memberLabelsShown = 0;
    group.members = {a, b};
    group.label = u"G";
    group.labelItems = {"name"};
    set.CurrentLayer()->AddGroup(group);
    EXPECT_FALSE(a->ShowsOwnLabel());
    EXPECT_FALSE(b->ShowsOwnLabel());
    EXPECT_TRUE(set.CurrentLayer()->groups[0].ShowsLabel());
}

TEST_F(LabelFixture, GroupLabelShowsForCompletedCompoundGroupsWithItems) {
    Rect* a = AddRectangle({10, 10, 50, 50});
    Rect* b = AddRectangle({100, 100, 150, 150});
    ObjectGroup group;
    group.compoundType = "cell";
    group.members = {a, b};
    group.labelItems = {"name"};
    group.labelColour = Rgb(255, 0, 0);
    group.label = u"Cell";

    EXPECT_FALSE(group.ShowsLabel());  // still being built
    group.complete = 1;
    EXPECT_TRUE(group.ShowsLabel());
    group.label.clear();
    EXPECT_FALSE(group.ShowsLabel());  // no name to show without "Auto_Name"
    group.labelItems = {"name", "lua-area"};
    // A script item is enough to show the label, even with no name and no value computed yet.
    EXPECT_TRUE(group.ShowsLabel());
    // The copy differs only in having no compound type, which is enough to suppress the label.
    ObjectGroup combined = group;
    combined.compoundType.clear();
    EXPECT_FALSE(combined.ShowsLabel());

    // Drawn at the members' mean reference point; the object labels stay off the picture.
    group.labelItems = {"name"};
    group.label = u"Cell";
    set.CurrentLayer()->AddGroup(group);
    a->labelMix = b->labelMix = 0;
    wxImage picture = Paint();
    // The rectangle is read from the layer's group, as that is the one that was painted, not the
    // local variable.
    const IRect& label = set.CurrentLayer()->groups[0].labelRect;
    // The members' top-left corners (10, 10) and (100, 100) average to (55, 55), where the label's
    // own corner is placed.
    EXPECT_EQ(label.left, 55);
    EXPECT_EQ(label.top, 55);
    EXPECT_GT(RedPixels(picture, label), 10);
    EXPECT_EQ(RedPixels(picture, {0, 0, 400, 54}), 0);
}

TEST_F(LabelFixture, GroupLabelJoinsItsNameAndScriptValues) {
    auto defs = std::make_unique<std::list<LuaMeasureDef>>();
    LuaMeasureDef area;
    area.guid = "def-area";
    area.draw = kMeasureCompound;
    area.compoundType = "cell";
    area.column = "col-area";
    // The copy keeps the type "cell" but loses its column, so its caption has to come from
    // quantity 4 and not from a user column.
    LuaMeasureDef count = area;
    count.guid = "def-count";
    count.column.clear();
    count.mtype = 4;
    LuaMeasureDef other = area;
    other.guid = "def-other";
    other.compoundType = "nucleus";
    defs->push_back(area);
    defs->push_back(count);
    defs->push_back(other);
    auto columns = std::make_unique<std::list<UserColumnDef>>();
    columns->push_back({"col-area", u"Area", true});
    // Swapping installs the test's lists and parks the previous ones in the local variables, so
    // the second swap at the end can put them back.
    std::swap(defs, LuaMeasureDefList);
    std::swap(columns, UserColumnList);

    ObjectGroup group;
    group.compoundType = "cell";
    group.complete = 1;
    group.members = {AddRectangle({10, 10, 50, 50})};
    group.label = u"Cell";
    group.labelItems = {"name", "def-area"};
    // The values are planted in the cache, so formatting has texts to show without a script being
    // run.
    group.valueCache["def-area"].text = "3.00";
    group.valueCache["def-count"].text = "7";
    group.valueCache["def-other"].text = "9";
    std::u16string text;
    CLayer& layer = *set.CurrentLayer();
    // One value of the group's own type: on the name's line, after "=".
    ASSERT_TRUE(layer.FormatGroupLabel(text, group));
    EXPECT_EQ(text, u"Cell=3.00");
    // More values: each on its own line with its column's caption; another type's value is left out.
    group.labelItems = {"name", "def-area", "def-count", "def-other"};
    ASSERT_TRUE(layer.FormatGroupLabel(text, group));
    EXPECT_EQ(text, u"Cell\nArea: 3.00\n" + std::u16string(lingo_string(QuantityCaptionKey(4))) + u": 7");
    // A single value without the name stands alone, with neither a caption nor "=".
    group.labelItems = {"def-count"};
    ASSERT_TRUE(layer.FormatGroupLabel(text, group));
    EXPECT_EQ(text, u"7");

    std::swap(defs, LuaMeasureDefList);
    std::swap(columns, UserColumnList);
}
