// GroupPropertiesFrameTest.cpp - a compound group of three rectangles in the property grid of the real
// main frame: drawn with its Custom measurement, selected whole, its label settings edited in the grid.
#include <list>
#include <memory>

#include "ChromeFrameFixture.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/Layer.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/properties/PropertyList.h"
#include "measure/layers/properties/PropertyPane.h"
#include "measure/layers/sheet/MeasurementSheetPane.h"
#include "measure/layers/sheet/SheetRows.h"
#include "measure/objects/Mobj.h"
#include "measure/settings/SettingsLists.h"

namespace {

// The measurement type of a rectangle from two points.
constexpr int kRectangleType = 6;

}  // namespace

// Draws a custom measurement of three rectangles with real mouse clicks and checks how the
// resulting group appears in the property grid and in the measurement sheet. The custom type is
// put into the global type list for each test, and the user's list is set aside and given back
// afterwards. Clicks are given in picture pixels, which works because SetUp sets the zoom to 100%.
// Edits in the grid are checked on the layer's group itself.
class GroupPropertiesFrameTest : public ChromeFrameTest {
  protected:
    void SetUp() override {
        StartMainFrame();
        saved_ = std::move(UserMeasureTypeList);
        UserMeasureTypeList = std::make_unique<std::list<UserMeasureType>>();
        UserMeasureType type;
        type.guid = "6c1f0000-0000-4000-8000-000000000044";
        type.name = u"Three Boxes";
        // Three parts mean that the group is complete after the third rectangle, that is after six
        // clicks.
        type.parts = {kRectangleType, kRectangleType, kRectangleType};
        UserMeasureTypeList->push_back(type);
        view_ = OpenPicture(400, 300, "group.png");
        ASSERT_NE(view_, nullptr);
        // ScreenAt adds picture pixels to screen pixels one to one, which holds only at this zoom.
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "100%"}));
        main_->GetMenuBar()->UpdateMenus();
        GuiSettle();
    }

    void TearDown() override {
        // Set before the base class closes the frame, so that a yes/no question asked on closing
        // gets No.
        answers_.yesNoAnswer = wxID_NO;
        ChromeFrameTest::TearDown();
        // The current tool and the type list are global: left as they are, they would carry the
        // custom measurement into the next test.
        SetCurrentToolType(0);
        UserMeasureTypeList = std::move(saved_);
    }

    wxPoint ScreenAt(int x, int y) {
        const ViewRect display = view_->GetImageDisplayRect();
        return view_->ClientToScreen(wxPoint(display.left + x, display.top + y));
    }

    // Null when there is no property pane or the global holds a pane of another class; callers
    // check before use.
    CPropertyList* Grid() {
        auto* pane = dynamic_cast<CPropertyPane*>(g_propertyPane);
        return pane ? pane->List() : nullptr;
    }

    std::unique_ptr<std::list<UserMeasureType>> saved_;
    CScopeView* view_ = nullptr;
};

TEST_F(GroupPropertiesFrameTest, TheWholeGroupSelectedShowsAndEditsItsLabelSettings) {
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Custom", "Three Boxes"}));
    main_->Raise();
    GuiSettle();
    // Each pair is a top left corner and the second click lies 80 right and 60 down: 30,30 to
    // 110,90, then 150,60 to 230,120, then 250,150 to 330,210. The boxes do not overlap and stay
    // inside the 400 by 300 picture.
    for (const auto& [left, top] : {std::pair{30, 30}, std::pair{150, 60}, std::pair{250, 150}}) {
        ClickAt(ScreenAt(left, top));
        ClickAt(ScreenAt(left + 80, top + 60));
    }
    CLayer* layer = view_->Layers().CurrentLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->Objects().size(), 3u);
    ASSERT_EQ(layer->groups.size(), 1u);
    ASSERT_TRUE(layer->groups[0].complete);

    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Object Select"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Edit", "Select All"}));
    CPropertyList* grid = Grid();
    ASSERT_NE(grid, nullptr);
    // Item 38, the label colour, serves as the sign that the grid shows the group; it is gone
    // again after Select None.
    ASSERT_TRUE(GuiWaitFor([&] { return grid->AppearanceItem(38) != nullptr; }));
    // No single object is shown: the grid is on the group and not on one of its rectangles.
    EXPECT_EQ(grid->ShownObject(), nullptr);
    EXPECT_NE(grid->AppearanceItem(17), nullptr);
    EXPECT_EQ(grid->AppearanceItem(2), nullptr);  // no pen of its own

    wxVariant green;
    green << wxColour(0, 255, 0);
    grid->ChangePropertyValue(grid->AppearanceItem(38), green);
    GuiSettle();
    // Pure green reads the same whether red or blue comes first in the packed value, so the check
    // does not depend on the channel order.
    EXPECT_EQ(layer->groups[0].labelColour, 0x00FF00u);
    grid->ChangePropertyValue(grid->AppearanceItem(37), false);
    GuiSettle();
    EXPECT_EQ(layer->groups[0].memberLabelsShown, 0);
    EXPECT_TRUE(SaveWindowShot(main_, "group-properties.png"));

    // With nothing selected the grid leaves the group.
    ASSERT_TRUE(ClickFrameMenu(main_, {"Edit", "Select None"}));
    ASSERT_TRUE(GuiWaitFor([&] { return grid->AppearanceItem(38) == nullptr; }));
}

TEST_F(GroupPropertiesFrameTest, TheSheetsShowSubObjectsButtonListsTheMembersBesideTheGroup) {
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Custom", "Three Boxes"}));
    main_->Raise();
    GuiSettle();
    for (const auto& [left, top] : {std::pair{30, 30}, std::pair{150, 60}, std::pair{250, 150}}) {
        ClickAt(ScreenAt(left, top));
        ClickAt(ScreenAt(left + 80, top + 60));
    }
    CMeasureList* sheet = MeasurementSheet();
    ASSERT_NE(sheet, nullptr);
    // The setting may start either way, so the test works from the value found: one click must
    // invert it and a second must bring it back.
    const bool before = GetSheetSettings().showSubobjects;
    // One row for the group alone, or the three rectangles and the group.
    const auto rows = [](bool members) { return members ? 4 : 1; };
    ASSERT_TRUE(GuiWaitFor([&] { return sheet->GetItemCount() == rows(before); }));
    auto* pane = dynamic_cast<CMeasurementPane*>(sheet->GetParent());
    ASSERT_NE(pane, nullptr);
    ClickControl(pane->FindWindow(kCmdSheetShowSubobjects));
    EXPECT_EQ(GetSheetSettings().showSubobjects, !before);
    EXPECT_TRUE(GuiWaitFor([&] { return sheet->GetItemCount() == rows(!before); }));
    EXPECT_TRUE(SaveWindowShot(main_, "sheet-sub-objects.png"));
    // This click also puts the shared sheet setting back for whatever runs next.
    ClickControl(pane->FindWindow(kCmdSheetShowSubobjects));
    EXPECT_EQ(GetSheetSettings().showSubobjects, before);
    EXPECT_TRUE(GuiWaitFor([&] { return sheet->GetItemCount() == rows(before); }));
}
