// LiveAntiFlickerTest.cpp - the anti-flicker group of engine devices and network cameras in a main window.
// Each device takes the choice on its own road and in its own numbers.
#include <gtest/gtest.h>
#include <wx/radiobut.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "LiveFrameFixture.h"
#include "LiveSettingValues.h"
#include "app/LibraryApi.h"
#include "camera/picture/AntiFlickerGroup.h"
#include "camera/picture/AntiFlickerUvcGroup.h"
#include "camera/picture/FormatDialogsGroup.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/SimUvcDevice.h"
#include "platform/framehub/VideoProcAmp.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

class LiveAntiFlickerTest : public LiveFrameFixture {
  protected:
    // The network camera's parameters are read through the bound library.
    static void SetUpTestSuite() {
        LiveFrameFixture::SetUpTestSuite();
        BindLibraries();
    }

    void SetUp() override {
        setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        ResetSimulatedEngineDevices();
        ResetSimulatedUvcDevice();
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    }

    void TearDown() override {
        LiveFrameFixture::TearDown();
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
    }
};

// The power-line frequency of a device's video amplifier, -1 unless it reads as a manual setting.
int32_t PowerLine(FramehubHandle handle) {
    auto* amp = static_cast<IVideoProcAmp*>(framehub_get_interface(handle, kIidVideoProcAmp));
    int32_t value = -1, flags = 0;
    constexpr int32_t kManual = 2;
    return amp && amp->get_Property(kAmpPowerLineFrequency, &value, &flags) >= 0 && flags == kManual ? value
                                                                                                     : -1;
}

int32_t FbsProperty(FramehubHandle handle, int32_t property) {
    int32_t value = -1;
    return framehub_get_fbs(handle, property, &value) >= 0 ? value : -1;
}

int32_t NetPara(FramehubHandle handle, uint32_t code) {
    void* camera = framehub_get_interface(handle, nullptr);
    int32_t value = -1;
    return g_orielnam.get_Para && g_orielnam.get_Para(camera, code, &value) >= 0 ? value : -1;
}

// 50 Hz is ticked as each device starts; 60 Hz and DC then reach the device in its own numbers: an fbs
// device's property 6 takes 1 for 60 Hz, a his device's property 27 takes 0, the amplifier of the sam and
// video-class devices the power-line frequency 2 as a manual setting, a network camera's parameter 14 0.
TEST_F(LiveAntiFlickerTest, SixtyHertzAndDcReachEachDeviceInItsOwnNumbers) {
    struct Case {
        const char* name;
        std::function<int32_t(FramehubHandle)> read;
        int32_t sixty, dc;
        const char* shot;
    };
    const Case cases[] = {
        {"Simulated fbs camera", [](FramehubHandle h) { return FbsProperty(h, 6); }, 1, 2, "fbs"},
        {"Simulated his camera 12", [](FramehubHandle h) { return HisProperty(h, 27); }, 0, 2, "his12"},
        {"Simulated sam camera", PowerLine, 2, 0, "sam"},
        {"Simulated UVC camera", PowerLine, 2, 0, "uvc"},
        {"SimNet", [](FramehubHandle h) { return NetPara(h, kNetParaPowerFrequency); }, 0, 2, "network"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVideoFrame* live = OpenCamera(c.name, 2);
        ASSERT_NE(live, nullptr);
        GiveCameraPaneRoom(wxSize(300, 700));
        auto* group = OpenPaneGroup<CCameraLsUvcDlg>();
        ASSERT_NE(group, nullptr);
        const FramehubHandle handle = live->CaptureHandle();
        auto* fifty = FindControl<wxRadioButton>(group, kAntiFlicker50Hz);
        auto* sixty = FindControl<wxRadioButton>(group, kAntiFlicker60Hz);
        auto* dc = FindControl<wxRadioButton>(group, kAntiFlickerDc);
        ASSERT_TRUE(fifty && sixty && dc);
        ASSERT_TRUE(sixty->IsEnabled());
        EXPECT_TRUE(fifty->GetValue());

        ClickControl(sixty);
        EXPECT_TRUE(GuiWaitFor([&] { return c.read(handle) == c.sixty; }, kGuiLongWaitMilliseconds));
        EXPECT_TRUE(sixty->GetValue());
        ClickControl(dc);
        EXPECT_TRUE(GuiWaitFor([&] { return c.read(handle) == c.dc; }, kGuiLongWaitMilliseconds));
        // The group reads the device back as it shows it.
        group->UpdateControls();
        EXPECT_TRUE(dc->GetValue());
        // A network camera's report of its parameter ticks the button of the value reported.
        if (std::string(c.shot) == "network") {
            frame_->cameraPane()->OnNetParaChanged(kNetParaPowerFrequency, 0);
            EXPECT_TRUE(sixty->GetValue());
        }
        EXPECT_TRUE(SaveWindowShot(frame_, std::string("anti-flicker-") + c.shot + ".png"));

        live->Close(true);
        ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
    }
}

// The format group of a video-class device opens the engine's device dialogs through the live frame; once
// the property dialog closed, the groups read the device again, so the anti-flicker group shows the 60 Hz
// the device took behind the pane's back.
TEST_F(LiveAntiFlickerTest, FormatGroupsPropertiesHaveTheGroupsReadTheDeviceAgain) {
    CVideoFrame* live = OpenCamera("Simulated UVC camera", 2);
    ASSERT_NE(live, nullptr);
    GiveCameraPaneRoom(wxSize(300, 700));
    auto* flicker = OpenPaneGroup<CCameraLsUvcDlg>();
    ASSERT_NE(flicker, nullptr);
    auto* sixty = FindControl<wxRadioButton>(flicker, kAntiFlicker60Hz);
    ASSERT_TRUE(FindControl<wxRadioButton>(flicker, kAntiFlicker50Hz)->GetValue());
    auto* amp = static_cast<IVideoProcAmp*>(framehub_get_interface(live->CaptureHandle(), kIidVideoProcAmp));
    ASSERT_NE(amp, nullptr);
    constexpr int32_t kSixtyHertz = 2, kManual = 2;
    ASSERT_GE(amp->put_Property(kAmpPowerLineFrequency, kSixtyHertz, kManual), 0);
    EXPECT_FALSE(sixty->GetValue());

    auto* format = OpenPaneGroup<CCameraFormatDlg>();
    ASSERT_NE(format, nullptr);
    EXPECT_TRUE(FindControl(format, kFormatFormats)->IsEnabled());
    wxWindow* properties = FindControl(format, kFormatProperties);
    ASSERT_TRUE(properties->IsEnabled());
    frame_->Raise();
    EXPECT_TRUE(SaveWindowShot(frame_, "format-group-uvc.png"));
    ClickControl(properties);
    EXPECT_TRUE(GuiWaitFor([&] { return sixty->GetValue(); }, kGuiLongWaitMilliseconds));
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

}  // namespace
