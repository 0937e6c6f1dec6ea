// The compound tool: steps drawn with their own tools into one group, cancelling, and the menu of types.
#include <gtest/gtest.h>

#include <wx/menu.h>

#include <memory>

#include "LayerTestSupport.h"
#include "commands/CommandNames.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/MouseTool.h"
#include "measure/objects/shapes/Point.h"
#include "measure/objects/shapes/Rect.h"
#include "measure/settings/MeasureRecords.h"
#include "measure/settings/SettingsLists.h"

// A user type list of one line-then-point type, restored afterwards.
class CompoundToolTest : public ToolFixture {
  protected:
    void SetUp() override {
        ToolFixture::SetUp();
        saved_ = std::move(UserMeasureTypeList);
        UserMeasureTypeList = std::make_unique<std::list<UserMeasureType>>();
        UserMeasureType type;
        type.guid = "6c1f0000-0000-4000-8000-000000000001";
        type.name = u"Line & Point";
        type.parts = {5, 2};
        type.showsublabel = false;
        type.label = {{"name", true}};
        UserMeasureTypeList->push_back(type);
    }
    void TearDown() override {
        ToolFixture::TearDown();
        UserMeasureTypeList = std::move(saved_);
    }

    void DrawLine() {
        Mouse(wxEVT_LEFT_DOWN, 10, 20, true);
        Mouse(wxEVT_LEFT_UP, 10, 20);
        Mouse(wxEVT_MOTION, 60, 80);
        Mouse(wxEVT_LEFT_DOWN, 60, 80, true);
        Mouse(wxEVT_LEFT_UP, 60, 80);
    }

    std::unique_ptr<std::list<UserMeasureType>> saved_;
};

TEST_F(CompoundToolTest, LineThenPointMakesOneCompletedGroup) {
    ASSERT_TRUE(ChooseCompoundType(0));
    EXPECT_EQ(GetToolState().currentType, 44);
    DrawLine();
    ASSERT_EQ(Layer().groups.size(), 1u);
    EXPECT_FALSE(Layer().groups[0].complete);
    EXPECT_EQ(GetCompoundTool().step, 1);
    EXPECT_EQ(GetToolState().currentType, 44);

    Mouse(wxEVT_LEFT_DOWN, 100, 100, true);
    Mouse(wxEVT_LEFT_UP, 100, 100);
    ASSERT_EQ(Layer().objects.size(), 2u);
    const ObjectGroup& group = Layer().groups[0];
    EXPECT_TRUE(group.complete);
    EXPECT_EQ(group.memberLabelsShown, 0);
    EXPECT_EQ(group.labelItems, (std::vector<std::string>{"name"}));
    ASSERT_EQ(group.members.size(), 2u);
    EXPECT_TRUE(dynamic_cast<Rect*>(group.members[0]));
    EXPECT_TRUE(dynamic_cast<Point*>(group.members[1]));
    // The whole group is selected, and the type is ready to be drawn again.
    EXPECT_TRUE(set.Selection()->Contains(group.members[0]));
    EXPECT_TRUE(set.Selection()->Contains(group.members[1]));
    EXPECT_EQ(GetCompoundTool().step, 0);
    EXPECT_EQ(GetCurrentTool(), &GetCompoundTool());
    EXPECT_EQ(GetToolState().creatingWindow, nullptr);

    // A second object of the type makes a second group, never joining the completed one.
    DrawLine();
    ASSERT_EQ(Layer().groups.size(), 2u);
    EXPECT_EQ(Layer().groups[1].members.size(), 1u);
}

TEST_F(CompoundToolTest, RightClicksDropTheOpenGroupThenLeaveTheType) {
    // A plain group as the last group is never extended by a compound step.
    ObjectGroup plain;
    Layer().groups.push_back(plain);
    ASSERT_TRUE(ChooseCompoundType(0));
    DrawLine();
    ASSERT_EQ(Layer().objects.size(), 1u);
    ASSERT_EQ(Layer().groups.size(), 2u);
    EXPECT_TRUE(Layer().groups[0].members.empty());

    // No step object half-built: the open group and its line go, the type starts again.
    Mouse(wxEVT_RIGHT_DOWN, 30, 30);
    EXPECT_TRUE(Layer().objects.empty());
    EXPECT_EQ(Layer().groups.size(), 1u);
    EXPECT_EQ(GetToolState().currentType, 44);
    EXPECT_EQ(GetCompoundTool().step, 0);
    // Before any step was finished: the type is left for the select tool.
    Mouse(wxEVT_RIGHT_DOWN, 30, 30);
    EXPECT_EQ(GetToolState().currentType, 1);
    EXPECT_EQ(GetCompoundTool().compoundType, nullptr);
}

TEST_F(CompoundToolTest, TheMenuListsTheTypesWithTheirAmpersands) {
    wxMenu menu;
    menu.Append(kCmdFirstCompoundMeasure, "(None)");
    EXPECT_FALSE(CompoundTypeMenuIsCurrent(menu));
    BuildCompoundTypeMenu(menu);
    EXPECT_TRUE(CompoundTypeMenuIsCurrent(menu));
    ASSERT_EQ(menu.GetMenuItemCount(), 1u);
    EXPECT_EQ(menu.GetMenuItems().front()->GetItemLabelText(), "Line & Point");
    EXPECT_TRUE(HasCompoundTypeForCommand(kCmdFirstCompoundMeasure));
    EXPECT_FALSE(HasCompoundTypeForCommand(kCmdFirstCompoundMeasure + 1));

    UserMeasureTypeList->clear();
    BuildCompoundTypeMenu(menu);
    ASSERT_EQ(menu.GetMenuItemCount(), 1u);
    EXPECT_FALSE(menu.GetMenuItems().front()->IsEnabled());
    EXPECT_FALSE(ChooseCompoundType(0));
}
