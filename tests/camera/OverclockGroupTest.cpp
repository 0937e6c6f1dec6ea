// OverclockGroupTest.cpp - the overclock group on a camera whose sensor clock runs faster by level.
#include <gtest/gtest.h>
#include <wx/slider.h>
#include <wx/uiaction.h>

#include "camera/OverclockGroup.h"
#include "camera/SpeedGroups.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"

namespace {

// The ZG410 with sensor options, whose device class overclocks its sensor up to level 3.
const ModelInfo* RegisterOverclockZg410() {
    constexpr uint16_t kOverclockZg410 = 0x7F43;
    if (const ModelEntry* known = ModelTable::Instance().Find(kVendorFamily, kOverclockZg410))
        return &known->info;
    ModelInfo row = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
    row.name = u"ZG410 with overclock (test)";
    row.code = "ZG410SO";
    row.flag &= ~(ModelFlag::kTriggerSoftware | ModelFlag::kTriggerExternal);
    row.pid[0] = kOverclockZg410;
    row.pid[1] = 0;
    return ModelTable::Instance().Register(row, nullptr);
}

class OverclockGroupTest : public PaneCameraFixture {
  protected:
    static constexpr uint32_t kShortExposureUs = 1000;
    void SetUp() override {
        OpenCamera(RegisterOverclockZg410());
        // A short exposure, so that the readout and not the exposure sets the frame's time.
        ASSERT_EQ(camera_->put_ExpoTime(kShortExposureUs), 0);
        StartPull();
        ShowPane();
    }
};

// Attaching finds the overclock range; dragging the slider to the top runs the sensor faster, so each
// frame takes less time, and a camera that is not attached leaves the slider disabled.
TEST_F(OverclockGroupTest, SliderRaisesTheFrameRate) {
    EXPECT_EQ(pane_->State().caps[CapSupportOverclock], 1);
    auto* group = ShowPaneGroup<CCameraOverclockDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* slider = FindControl<wxSlider>(group, kSpeedSlider);
    ASSERT_TRUE(slider->IsEnabled());
    EXPECT_EQ(slider->GetMax(), 3);
    const double before = sim_.sensor->framePeriodMicros();
    // The slider takes the focus with a click, and End brings it to the top level.
    ClickItem(slider);
    ASSERT_TRUE(GuiWaitFor([&] { return wxWindow::FindFocus() == slider; }));
    wxUIActionSimulator().Char(WXK_END);
    ASSERT_TRUE(GuiWaitFor([&] { return slider->GetValue() == 3; }));
    int32_t level = 0;
    ASSERT_GE(camera_->get_Option(ZENVOYCAM_OPTION_OVERCLOCK, &level), 0);
    EXPECT_EQ(level, 3);
    // Three levels run the clock 7/4 as fast.
    EXPECT_NEAR(sim_.sensor->framePeriodMicros(), before * 4 / 7, before * 0.05);
    pane_->SetCamera(nullptr, nullptr, 0, 0, nullptr);
    EXPECT_FALSE(slider->IsEnabled());
}

}  // namespace
