// Camera pane groups of the real main window driven with the pointer and the keys on live simulated
// cameras: the overclock slider speeds the video up, a his device's preset is saved and loaded back, and
// the trigger group's typed exposure reaches the camera on Enter in external trigger mode.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "../GtkProbe.h"
#include "LiveFrameFixture.h"
#include "camera/OverclockGroup.h"
#include "camera/SpeedGroups.h"
#include "camera/presets/PresetGroup.h"
#include "camera/trigger/TriggerGroup.h"
#include "measure/settings/UserDataPath.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubEngine.h"
#include "tests/support/TestDataHome.h"
#include "view/NameDlg.h"

namespace {

// The live cameras with test rows; set before the driver library loads and taken back at the end for a run
// of the whole program in one process.
class LivePaneGroupsPointerTest : public LiveFrameFixture {
  protected:
    void UseDevice(const char* device) {
        setenv("ZENVOYCAM_SIM_TEST_ROWS", "1", 1);
        setenv("ZENVOYCAM_SIM_DEVICES", device, 1);
    }
    void TearDown() override {
        LiveFrameFixture::TearDown();
        setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 1);
        unsetenv("ZENVOYCAM_SIM_TEST_ROWS");
        if (framePace_) setenv("ZENVOYCAM_SIM_FRAME_MS", framePace_->c_str(), 1);
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
        ResetSimulatedEngineDevices();
    }

    // Frames a second the camera delivers: the best of a few windows of `frames` each (load only ever
    // slows a window down), or 0 when the driver's count of frames does not grow.
    static double MeasuredFrameRate(ICam* camera, uint32_t frames) {
        constexpr int kWindows = 3;
        uint32_t total = 0;
        const auto count = [camera, &total] { return camera->get_FrameRate(nullptr, nullptr, &total) >= 0; };
        double best = 0;
        for (int window = 0; window < kWindows; ++window) {
            if (!count()) return 0;
            const uint32_t first = total;
            const auto start = std::chrono::steady_clock::now();
            if (!GuiWaitFor([&] { return count() && total >= first + frames; }, kGuiLongWaitMilliseconds))
                return 0;
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best = std::max(best, (total - first) / took.count());
        }
        return best;
    }

    std::optional<std::string> framePace_;
};

// On the ZG410 with sensor options at its one small size (128 x 100), the user clicks the overclock slider
// and presses End: the camera runs at the top level, three, whose clock makes the frames come 7/4 as fast
// once the sensor and not the test's frame pace sets their time.
TEST_F(LivePaneGroupsPointerTest, OverclockSliderRaisesTheFrameRate) {
    UseDevice("7F39");
    if (const char* pace = std::getenv("ZENVOYCAM_SIM_FRAME_MS")) framePace_ = pace;
    setenv("ZENVOYCAM_SIM_FRAME_MS", "0", 1);
    ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    CVideoFrame* live = OpenCamera("sensor options", 2);
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(live->Camera());
    // A short exposure, so that the sensor's readout and not the exposure sets the frame's time.
    constexpr uint32_t kShortExposureUs = 1000;
    ASSERT_GE(camera->put_AutoExpoEnable(0), 0);
    ASSERT_GE(camera->put_ExpoTime(kShortExposureUs), 0);
    // The slowest speed's long lines at the high bit depth: over eight milliseconds a frame at either clock,
    // so that a loaded machine still takes every frame and the rate measured is the sensor's.
    ASSERT_GE(camera->put_Option(ZENVOYCAM_OPTION_BITDEPTH, 1), 0);
    ASSERT_GE(camera->put_Speed(0), 0);
    // Three windows of under half a second at either rate; a loaded machine's measure is coarse, so less than
    // the clock's 7/4 is asked.
    constexpr uint32_t kRateFrames = 30;
    constexpr double kLeastSpeedUp = 1.4;
    auto* group = OpenPaneGroup<CCameraOverclockDlg>();
    ASSERT_NE(group, nullptr);
    auto* slider = dynamic_cast<wxSlider*>(group->FindWindow(kSpeedSlider));
    ASSERT_TRUE(slider && slider->IsEnabled());
    EXPECT_EQ(slider->GetMax(), 3);
    const double before = MeasuredFrameRate(camera, kRateFrames);
    ASSERT_GT(before, 0);
    ClickControl(slider);
    ASSERT_TRUE(GuiWaitFor([&] { return wxWindow::FindFocus() == slider; }, kGuiLongWaitMilliseconds));
    wxUIActionSimulator().Char(WXK_END);
    ASSERT_TRUE(GuiWaitFor([&] { return slider->GetValue() == 3; }, kGuiLongWaitMilliseconds));
    int32_t level = 0;
    ASSERT_GE(camera->get_Option(ZENVOYCAM_OPTION_OVERCLOCK, &level), 0);
    EXPECT_EQ(level, 3);
    const double after = MeasuredFrameRate(camera, kRateFrames);
    EXPECT_GT(after, before * kLeastSpeedUp) << before << " -> " << after;
}

// The his camera of version 12 (one size, 640 x 480): the user saves its bright setting as a preset named
// in the dialog Save opens, darkens the camera, and picks the preset in the list and loads it; the factory
// entry picked the same way puts the default back.
TEST_F(LivePaneGroupsPointerTest, HisPresetIsSavedAndLoadedBack) {
    constexpr int32_t kHisBrightness = 26;
    setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
    ResetSimulatedEngineDevices();
    const FrameScratchFolder data("his-presets-");
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    // As the program's start names its data folder.
    SetUserDataNames(state_.config.company, state_.config.app);
    CVideoFrame* live = OpenCamera("Simulated his camera 12");
    ASSERT_NE(live, nullptr);
    const FramehubHandle handle = live->CaptureHandle();
    int32_t minimum = 0, maximum = 0, def = 0;
    ASSERT_GE(framehub_range_his(handle, kHisBrightness, &minimum, &maximum, &def), 0);
    ASSERT_GE(framehub_put_his(handle, kHisBrightness, maximum), 0);
    auto brightness = [handle] {
        int32_t value = -1;
        framehub_get_his(handle, kHisBrightness, &value);
        return value;
    };
    auto* group = OpenPaneGroup<CCameraPresetDlg>();
    ASSERT_NE(group, nullptr);
    auto* list = dynamic_cast<wxChoice*>(group->FindWindow(kPresetCombo));
    ASSERT_TRUE(list && list->GetCount() == 1u);

    PaneDialogDriver driver;
    driver.Run({[] {
                    auto* dialog = PaneDialogDriver::OpenDialog<CNameDlg>();
                    return dialog && PaneDialogDriver::Type(dialog, CNameDlg::kNameEditId, "Bright")();
                },
                [&driver] {
                    auto* dialog = PaneDialogDriver::OpenDialog<CNameDlg>();
                    return dialog && driver.Click(dialog, wxID_OK)();
                }});
    ClickControl(group->FindWindow(kPresetSave));
    ASSERT_TRUE(
        GuiWaitFor([&] { return driver.Finished() && !PaneDialogDriver::OpenDialog<CNameDlg>(); }, 8000));
    ASSERT_TRUE(GuiWaitFor([&] { return list->GetCount() == 2u; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(list->GetString(1), "Bright");

    ASSERT_GE(framehub_put_his(handle, kHisBrightness, minimum), 0);
    for (auto [entry, expected] : {std::pair{1, maximum}, std::pair{0, def}}) {
        ASSERT_TRUE(PickFromList(list, entry)) << entry;
        ClickControl(group->FindWindow(kPresetLoad));
        EXPECT_TRUE(GuiWaitFor([&] { return brightness() == expected; }, kGuiLongWaitMilliseconds))
            << entry << ": " << brightness();
    }
    RestoreStartDataHome();
}

// The ZG410 with I/O lines (one size, 128 x 100): the user picks its input line in the trigger source list,
// clicks the trigger mode, types 30 ms as the trigger exposure and presses Enter; the camera keeps 30 ms as
// its trigger time and the edit shows what the camera took.
TEST_F(LivePaneGroupsPointerTest, TriggerExposureTypedReachesTheCameraOnEnter) {
    UseDevice("7F36");
    ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    CVideoFrame* live = OpenCamera("I/O lines");
    ASSERT_NE(live, nullptr);
    auto* group = OpenPaneGroup<CCameraTriggerDlg>();
    ASSERT_NE(group, nullptr);
    auto* source = dynamic_cast<wxChoice*>(group->FindWindow(kTriggerSource));
    ASSERT_TRUE(source && source->GetCount() > 1u);
    if (source->GetSelection() != 0) {
        ASSERT_TRUE(PickFromList(source, 0));
    }
    ClickControl(group->FindWindow(kTriggerModeRadio));
    ASSERT_TRUE(
        GuiWaitFor([] { return AppTriggerSession().mode == kTriggerExternal; }, kGuiLongWaitMilliseconds))
        << "mode " << AppTriggerSession().mode << ", source " << source->GetSelection();

    for (auto [id, text] : {std::pair{kTriggerSeconds, "0"}, std::pair{kTriggerMicroseconds, "0"},
                            std::pair{kTriggerMilliseconds, "30"}})
        ASSERT_TRUE(TypeOver(dynamic_cast<wxTextCtrl*>(group->FindWindow(id)), text)) << id;
    wxUIActionSimulator().Char(WXK_RETURN);
    void* out = nullptr;
    ASSERT_GE(static_cast<ICam*>(live->Camera())->QueryInterface(ZenvoycamIid::Internal, &out), 0);
    auto* internal = static_cast<IInternal*>(out);
    uint32_t time = 0;
    EXPECT_TRUE(GuiWaitFor([&] { return internal->get_ModeTime(1, &time) >= 0 && time == 30000u; },
                           kGuiLongWaitMilliseconds))
        << time;
    internal->Release();
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(group->FindWindow(kTriggerMilliseconds))->GetValue(), "30");
}

}  // namespace
