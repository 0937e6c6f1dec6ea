// LiveZoomLensTest.cpp - the autofocus-and-zoom group of a capture-engine device with a motorised zoom lens
// (the simulated his camera of version 60) in the camera pane of a real main window.
#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/slider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LiveFrameFixture.h"
#include "camera/optics/AutofocusZoomGroup.h"
#include "camera/optics/FocusEntryDialogs.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubEngine.h"
#include "tests/camera/PaneDialogDriver.h"

namespace {

class LiveZoomLensTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        // The zoom-lens device is listed only beside the driver's simulated test rows.
        setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        setenv("ZENVOYCAM_SIM_TEST_ROWS", "1", 1);
        ResetSimulatedEngineDevices();
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    }
    void TearDown() override {
        LiveFrameFixture::TearDown();
        unsetenv("ZENVOYCAM_SIM_TEST_ROWS");
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
        ResetSimulatedEngineDevices();
    }

    int32_t His(int32_t property) const {
        int32_t value = -1;
        framehub_get_his(live_->CaptureHandle(), property, &value);
        return value;
    }
    std::string Label(int id) const { return group_->FindWindow(id)->GetLabel().utf8_string(); }
    bool Selected(int id) const { return FindControl<wxRadioButton>(group_, id)->GetValue(); }

    CVideoFrame* live_ = nullptr;
    CCameraAfdmDlg* group_ = nullptr;
};

}  // namespace

// The device's ranges come from its properties: zoom 1.0X to 4.0X with the largest on top. A zoom step and a
// typed zoom reach the device's zoom and show Auto without sending a mode; a focus step reaches its focus;
// Reset greys the group until the device's focus is back at its default; in Auto the slider follows the
// device's own focusing once a second.
TEST_F(LiveZoomLensTest, HisSixtyZoomGroupDrivesTheDevicesZoomAndFocus) {
    live_ = OpenCamera("Simulated his camera 60", 2);
    ASSERT_NE(live_, nullptr);
    EXPECT_EQ(frame_->cameraPane()->State().family, 0xB2u);
    GiveCameraPaneRoom(wxSize(300, 600));
    group_ = OpenPaneGroup<CCameraAfdmDlg>();
    ASSERT_NE(group_, nullptr);
    auto* zoom = FindControl<wxSlider>(group_, kAfzZoomSlider);
    auto* focus = FindControl<wxSlider>(group_, kAfzFocusSlider);
    EXPECT_EQ(zoom->GetMin(), 10);
    EXPECT_EQ(zoom->GetMax(), 40);
    EXPECT_EQ(zoom->GetValue(), 40);
    EXPECT_EQ(Label(kAfzZoomValue), "1.0X");
    EXPECT_EQ(focus->GetMax(), 1000);
    EXPECT_EQ(focus->GetValue(), 500);
    EXPECT_EQ(Label(kAfzFocusValue), "500");
    EXPECT_TRUE(Selected(kAfzManual));

    ClickControl(group_->FindWindow(kAfzZoomUp));
    ASSERT_TRUE(GuiWaitFor([&] { return His(kHisZoom) == 11; }));
    EXPECT_EQ(Label(kAfzZoomValue), "1.1X");
    EXPECT_TRUE(Selected(kAfzAuto));
    EXPECT_EQ(His(kHisFocusMode), 0);

    PaneDialogDriver driver;
    CZoomDlg* dialog = nullptr;
    driver.Run({[&] { return (dialog = PaneDialogDriver::OpenDialog<CZoomDlg>()) != nullptr; },
                [&] { return PaneDialogDriver::Type(dialog, kFocusEntryField, "4.1")(); },
                [&] { return driver.Click(dialog, wxID_OK)(); }, driver.CloseMessage(),
                [&] { return PaneDialogDriver::Type(dialog, kFocusEntryField, "2.55")(); },
                [&] { return driver.Click(dialog, wxID_OK)(); }});
    ClickControl(group_->FindWindow(kAfzZoomValue));
    ASSERT_TRUE(GuiWaitFor([&] { return driver.Finished() && !PaneDialogDriver::OpenDialog<CZoomDlg>(); }));
    EXPECT_EQ(driver.messages, std::vector<std::string>{lingo_string_utf8("ids_outofrange")});
    EXPECT_EQ(His(kHisZoom), 25);
    EXPECT_EQ(Label(kAfzZoomValue), "2.5X");
    EXPECT_EQ(zoom->GetValue(), 25);

    ClickControl(group_->FindWindow(kAfzManual));
    ASSERT_TRUE(GuiWaitFor([&] { return group_->FindWindow(kAfzFocusUp)->IsEnabled(); }));
    ClickControl(group_->FindWindow(kAfzFocusUp));
    ASSERT_TRUE(GuiWaitFor([&] { return His(kHisFocus) == 501; }));
    EXPECT_EQ(Label(kAfzFocusValue), "501");
    EXPECT_EQ(focus->GetValue(), 499);

    {
        // The group's poll is held while the Reset is looked at, which a loaded machine may let fire first.
        const auto held = [](wxTimerEvent&) {};
        group_->Bind(wxEVT_TIMER, held);
        ClickControl(group_->FindWindow(kAfzReset));
        ASSERT_TRUE(GuiWaitFor([&] { return group_->IsResetPending(); }));
        EXPECT_EQ(Label(kAfzZoomValue), "1.0X");
        for (int id :
             {kAfzFocusSlider, kAfzZoomSlider, kAfzZoomUp, kAfzAuto, kAfzManual, kAfzOnce, kAfzReset})
            EXPECT_FALSE(group_->FindWindow(id)->IsEnabled()) << id;
        // The device is back at its default zoom and focus.
        EXPECT_EQ(His(kHisZoom), 10);
        EXPECT_EQ(His(kHisFocus), 500);
        group_->Unbind(wxEVT_TIMER, held);
    }
    ASSERT_TRUE(GuiWaitFor([&] { return !group_->IsResetPending(); }, kGuiLongWaitMilliseconds));
    EXPECT_TRUE(group_->FindWindow(kAfzReset)->IsEnabled());
    EXPECT_TRUE(group_->FindWindow(kAfzFocusSlider)->IsEnabled());
    EXPECT_TRUE(Selected(kAfzManual));
    EXPECT_EQ(Label(kAfzFocusValue), "500");

    // In Auto the device finds its sharp step, 620, and the poll brings the slider there.
    ClickControl(group_->FindWindow(kAfzAuto));
    ASSERT_TRUE(GuiWaitFor([&] { return His(kHisFocusMode) == 1; }));
    EXPECT_FALSE(group_->FindWindow(kAfzFocusSlider)->IsEnabled());
    EXPECT_TRUE(GuiWaitFor([&] { return Label(kAfzFocusValue) == "620"; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(focus->GetValue(), 380);
    GuiScreenshot(frame_).SaveFile(std::string(TEST_BINARY_DIR) + "/live-zoom-lens.png", wxBITMAP_TYPE_PNG);
}
