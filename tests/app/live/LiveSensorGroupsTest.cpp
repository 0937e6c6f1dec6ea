// LiveSensorGroupsTest.cpp - the sensor groups of the live ZC620 in a main window, worked as a user does.
// A user sets the sample width, the black level, the conversion gain and the dynamic defect repair of the
// simulated ZC620 live at 2064 x 1386 in a real main window, each group opened by its caption in the camera
// pane; the camera object and the simulated camera's registers show what arrived.
#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/slider.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "LiveFrameFixture.h"
#include "LiveFramePace.h"
#include "camera/sensor/BitDepthGroup.h"
#include "camera/sensor/BlackLevelGroup.h"
#include "camera/sensor/ConversionGainGroups.h"
#include "camera/sensor/DynamicDefectGroup.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/FramehubCapture.h"

namespace {

constexpr const char* kIdleFrameMilliseconds = "1000";

class LiveSensorGroupsTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        // The driver plugs its simulated cameras when it loads: here the cooled ZC620.
        setenv("ZENVOYCAM_SIM", "1", 1);
        setenv("ZENVOYCAM_SIM_DEVICES", "1625", 1);
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame({.size = {1200, 1000}}));
    }

    static uint64_t FramesReceived(CVideoFrame* live) {
        FramehubInfo info{};
        return framehub_info(live->CaptureHandle(), &info) ? info.framesReceived : 0;
    }

    // Clicks a radio button of a group until it shows checked.
    static bool Pick(wxWindow* group, int id) {
        auto* button = FindControl<wxRadioButton>(group, id);
        if (!button || !button->IsEnabled()) return false;
        ClickControl(button);
        return GuiWaitFor([button] { return button->GetValue(); }, kGuiLongWaitMilliseconds);
    }

    static wxString Label(wxWindow* group, int id) { return FindControl(group, id)->GetLabel(); }

    // The case mostly works the groups and only now and then waits for a few frames to see the video go on:
    // every frame streamed meanwhile costs its rendering, copies and drawing, so a frame a second is enough.
    const LiveFramePace pace_{kIdleFrameMilliseconds};
};

int32_t Option(ICam* camera, uint32_t option) {
    int32_t value = -1;
    return camera->get_Option(option, &value) >= 0 ? value : -1;
}

// The simulated camera's register as the driver reads it back.
uint16_t DeviceRegister(ICam* camera, uint32_t address) {
    uint16_t word = 0xFFFF;
    camera->ReadPtr("fpga", &word, address);
    return word;
}

// The register that makes the simulated camera send two bytes a sample.
constexpr uint32_t kTwoBytesASample = 0x0200;

TEST_F(LiveSensorGroupsTest, SampleWidthBlackLevelGainAndDefectsReachTheLiveZc620) {
    CVideoFrame* live = OpenCamera("ZC620");
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(live->Camera());
    ASSERT_NE(camera, nullptr);
    GiveCameraPaneRoom(wxSize(320, 800));
    // The smallest resolution, 2064 x 1386, from the trigger group's list.
    ASSERT_NO_FATAL_FAILURE(PickLastTriggerResolution(3u));
    int32_t width = 0, height = 0;
    ASSERT_GE(camera->get_Size(&width, &height), 0);
    EXPECT_EQ(width, 2064);
    EXPECT_EQ(height, 1386);
    ASSERT_TRUE(LiveFramesReceived(live, FramesReceived(live) + 2, 30000));

    // 8 bits: one byte a sample and a black level up to 31.
    auto* depth = OpenPaneGroup<CCameraBitDepthDlg>();
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(Label(depth, kBitDepthHigh), "16 Bits");
    ASSERT_TRUE(Pick(depth, kBitDepth8));
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_BITDEPTH), 0);
    EXPECT_EQ(DeviceRegister(camera, kTwoBytesASample), 0);
    auto* level = OpenPaneGroup<CCameraBlackLevelDlg>();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(GuiWaitFor([&] { return Label(level, kBlackLevelMaximum) == "31"; }));

    // 16 bits: two bytes a sample, the video goes on, and the black level reaches 7936.
    depth = OpenPaneGroup<CCameraBitDepthDlg>();
    ASSERT_TRUE(Pick(depth, kBitDepthHigh));
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_BITDEPTH), 1);
    EXPECT_EQ(DeviceRegister(camera, kTwoBytesASample), 1);
    EXPECT_TRUE(LiveFramesReceived(live, FramesReceived(live) + 2, 30000));
    level = OpenPaneGroup<CCameraBlackLevelDlg>();
    auto* slider = FindControl<wxSlider>(level, kBlackLevelSlider);
    ASSERT_TRUE(GuiWaitFor([&] { return Label(level, kBlackLevelMaximum) == "7936"; }));
    EXPECT_EQ(slider->GetMax(), 7936);

    // A black level of 1000 in the 16-bit scale is the sensor's own level.
    ASSERT_TRUE(SlideExactlyTo(slider, 1000));
    EXPECT_TRUE(GuiWaitFor([&] { return Label(level, kBlackLevelValue) == "1000"; }));
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_BLACKLEVEL), 1000);
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_BLACKLEVEL_SENSOR), 1000);

    // Low, then high conversion gain.
    auto* gain = OpenPaneGroup<CCameraCGDlg>();
    ASSERT_NE(gain, nullptr);
    ASSERT_TRUE(Pick(gain, kGainButtonLow));
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_CG), kCgValueLow);
    ASSERT_TRUE(Pick(gain, kGainButtonHigh));
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_CG), kCgValueHigh);

    // Dynamic defect Defaults: 0.90 for dead and hot pixels, one word to the driver.
    auto* defect = OpenPaneGroup<CCameraDynamicDefectDlg>();
    ASSERT_NE(defect, nullptr);
    ClickControl(FindControl(defect, kDefectDefaults));
    ASSERT_TRUE(GuiWaitFor([&] { return Label(defect, kDefectDeadValue) == "0.90"; }));
    EXPECT_EQ(Label(defect, kDefectHotValue), "0.90");
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_DYNAMIC_DEFECT), 5898330);
    EXPECT_TRUE(LiveFramesReceived(live, FramesReceived(live) + 2, 30000));

    frame_->Raise();
    const wxImage shot = GuiScreenshot(frame_);
    const std::string path = std::string(TEST_BINARY_DIR) + "/live-zc620-sensor-groups.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(shot.SaveFile(path, wxBITMAP_TYPE_PNG));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

}  // namespace
