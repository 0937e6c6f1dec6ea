// The flip group on the driver's camera object of a simulated ZG410: each box clicked reaches the camera's
// flip and tells the live side which flip changed.
#include <gtest/gtest.h>
#include <wx/checkbox.h>

#include <vector>

#include "camera/picture/FlipGroup.h"
#include "tests/camera/PaneCameraFixture.h"

namespace {

// Drives the flip checkboxes with simulated clicks and checks both ends: the camera's own HFlip
// and VFlip values, and the numbers handed to the live side. SetUp installs a link that records
// those numbers in posted_ before the camera is opened and the pane shown. The group is then found
// by walking the pane's window tree.
class FlipGroupTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        SetLiveFlipLink([this](int changed) { posted_.push_back(changed); });
        constexpr uint16_t kZg410Pid = 0x14C8;
        OpenCamera(&ModelTable::Instance().Find(kVendorFamily, kZg410Pid)->info);
        ShowPane();
        group_ = FindGroup(pane_);
        ASSERT_NE(group_, nullptr);
        ScrollGroupIntoView(group_);
    }
    void TearDown() override {
        // The link captures this fixture, so it is replaced with an empty one before the fixture
        // is destroyed, after the base class has torn down.
        PaneCameraFixture::TearDown();
        SetLiveFlipLink({});
    }
    static CCameraFlipDlg* FindGroup(wxWindow* window) {
        if (auto* group = dynamic_cast<CCameraFlipDlg*>(window)) return group;
        for (wxWindow* child : window->GetChildren())
            if (CCameraFlipDlg* group = FindGroup(child)) return group;
        return nullptr;
    }
    CCameraFlipDlg* group_ = nullptr;
    std::vector<int> posted_;
};

TEST_F(FlipGroupTest, EachBoxFlipsTheCameraAndTellsTheLiveSide) {
    auto* horizontal = FindControl<wxCheckBox>(group_, kFlipHorizontal);
    auto* vertical = FindControl<wxCheckBox>(group_, kFlipVertical);
    ASSERT_TRUE(horizontal->IsEnabled());
    ClickItem(horizontal);
    ASSERT_TRUE(GuiWaitFor([&] { return horizontal->GetValue(); }, 3000));
    int32_t h = 0, v = 0;
    EXPECT_GE(camera_->get_HFlip(&h), 0);
    EXPECT_EQ(h, 1);
    ClickItem(vertical);
    ASSERT_TRUE(GuiWaitFor([&] { return vertical->GetValue(); }, 3000));
    EXPECT_GE(camera_->get_VFlip(&v), 0);
    EXPECT_EQ(v, 1);
    ClickItem(horizontal);
    ASSERT_TRUE(GuiWaitFor([&] { return !horizontal->GetValue(); }, 3000));
    EXPECT_GE(camera_->get_HFlip(&h), 0);
    EXPECT_EQ(h, 0);
    // 1 stands for horizontal and 2 for vertical. Switching horizontal off posts 1 again, so the
    // number tells which flip changed, not its new state.
    EXPECT_EQ(posted_, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(SaveWindowShot(group_, "flip_group.png"));
}

}  // namespace
