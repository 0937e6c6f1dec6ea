// The anti-flicker group on the driver's camera object of a simulated ZG410: each button clicked sets the
// camera's mains frequency, and the group shows what the camera reports.
#include <gtest/gtest.h>
#include <wx/radiobut.h>

#include "camera/picture/AntiFlickerGroup.h"
#include "tests/camera/PaneCameraFixture.h"

namespace {

class AntiFlickerGroupTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        constexpr uint16_t kZg410Pid = 0x14C8;
        OpenCamera(&ModelTable::Instance().Find(kVendorFamily, kZg410Pid)->info);
        ShowPane();
        group_ = FindGroup(pane_);
        ASSERT_NE(group_, nullptr);
        ScrollGroupIntoView(group_);
    }
    static CCameraLsDlg* FindGroup(wxWindow* window) {
        if (auto* group = dynamic_cast<CCameraLsDlg*>(window)) return group;
        for (wxWindow* child : window->GetChildren())
            if (CCameraLsDlg* group = FindGroup(child)) return group;
        return nullptr;
    }
    CCameraLsDlg* group_ = nullptr;
};

// 60 Hz is the driver's 0, 50 Hz its 1 and DC its 2; a value the camera reports ticks its button.
TEST_F(AntiFlickerGroupTest, EachButtonSetsTheCamerasMainsFrequency) {
    struct Case {
        int button;
        int32_t hz;
    } cases[] = {{kAntiFlicker60Hz, 0}, {kAntiFlickerDc, 2}, {kAntiFlicker50Hz, 1}};
    for (const Case& c : cases) {
        auto* button = FindControl<wxRadioButton>(group_, c.button);
        ASSERT_TRUE(button->IsEnabled());
        ClickItem(button);
        ASSERT_TRUE(GuiWaitFor([button] { return button->GetValue(); }, 3000)) << c.button;
        int32_t hz = -1;
        EXPECT_EQ(camera_->get_HZ(&hz), 0);
        EXPECT_EQ(hz, c.hz) << c.button;
    }
    ASSERT_EQ(camera_->put_HZ(2), 0);
    group_->UpdateControls();
    EXPECT_TRUE(FindControl<wxRadioButton>(group_, kAntiFlickerDc)->GetValue());
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_TRUE(SaveWindowShot(group_, "anti_flicker_group.png"));
}

}  // namespace
