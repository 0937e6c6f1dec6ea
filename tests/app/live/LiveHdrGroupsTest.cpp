// LiveHdrGroupsTest.cpp - the pixel-format, conversion-gain, HDR and denoise groups of a live camera with an
// HDR format of its own, in a main window: the simulated ZG410 with sensor options, which offers RAW8, RAW12
// and its own HDR12HL, worked as a user does; the driver's options and the camera's registers show what
// arrived.
#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/slider.h>

#include <cstdlib>

#include "LiveFrameFixture.h"
#include "LiveFramePace.h"
#include "camera/picture/PixelFormat3Group.h"
#include "camera/sensor/ConversionGainGroups.h"
#include "camera/sensor/DenoiseGroup.h"
#include "camera/sensor/HdrGroup.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/FramehubCapture.h"

namespace {

constexpr int32_t kRaw8 = 0, kRaw12 = 2, kHdr12hl = 17;
// The camera's registers of its conversion gain, denoise and HDR settings.
constexpr uint32_t kRegDenoise = 0x580A, kRegConversionGain = 0x580B, kRegHdrB = 0x580D;

// The simulated ZG410 with sensor options; set before the driver library is loaded, taken back at the end
// for a run of the whole program in one process.
class LiveHdrGroupsTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        setenv("ZENVOYCAM_SIM_TEST_ROWS", "1", 1);
        setenv("ZENVOYCAM_SIM_DEVICES", "7F39", 1);
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame({.size = {1200, 1000}}));
    }
    void TearDown() override {
        LiveFrameFixture::TearDown();
        setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 1);
        unsetenv("ZENVOYCAM_SIM_TEST_ROWS");
    }

    static int32_t Option(ICam* camera, uint32_t option) {
        int32_t value = -1;
        return camera->get_Option(option, &value) >= 0 ? value : -1;
    }
    static uint16_t DeviceRegister(ICam* camera, uint32_t address) {
        uint16_t word = 0xFFFF;
        camera->ReadPtr("fpga", &word, address);
        return word;
    }
    static uint64_t FramesReceived(CVideoFrame* live) {
        FramehubInfo info{};
        return framehub_info(live->CaptureHandle(), &info) ? info.framesReceived : 0;
    }
    static wxString Label(wxWindow* group, int id) { return FindControl(group, id)->GetLabel(); }
    // Clicks a radio button of a group until it shows checked.
    static bool Pick(wxWindow* group, int id) {
        auto* button = FindControl<wxRadioButton>(group, id);
        if (!button || !button->IsEnabled()) return false;
        ClickControl(button);
        return GuiWaitFor([button] { return button->GetValue(); }, kGuiLongWaitMilliseconds);
    }
    static bool GainButtonsEnabled(wxWindow* gain) {
        return FindControl(gain, kGainButtonHigh)->IsEnabled() &&
               FindControl(gain, kGainButtonLow)->IsEnabled();
    }
    static bool GainButtonsDisabled(wxWindow* gain) {
        return !FindControl(gain, kGainButtonHigh)->IsEnabled() &&
               !FindControl(gain, kGainButtonLow)->IsEnabled();
    }

    // The cases work the groups and wait for a few frames at a time.
    const LiveFramePace pace_{kSparseFrameMilliseconds};
};

// The three buttons name RAW8, the model's 12 bits and the device's HDR12HL; HDR12HL reaches the camera,
// whose video goes on, and locks the conversion-gain buttons until RAW8 frees them, without a click there.
TEST_F(LiveHdrGroupsTest, HdrFormatLocksTheConversionGainUntilARawFormat) {
    CVideoFrame* live = OpenCamera("sensor options", 2);
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(SwitchToSmallestResolution(live));
    auto* camera = static_cast<ICam*>(live->Camera());
    ASSERT_NE(camera, nullptr);
    GiveCameraPaneRoom(wxSize(320, 800));

    auto* gain = OpenPaneGroup<CCameraCGDlg>();
    ASSERT_NE(gain, nullptr);
    ASSERT_TRUE(GainButtonsEnabled(gain));
    ASSERT_TRUE(Pick(gain, kGainButtonHigh));
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_CG), kCgValueHigh);
    EXPECT_EQ(DeviceRegister(camera, kRegConversionGain), kCgValueHigh);

    auto* format = OpenPaneGroup<CCameraPixelFormat3Dlg>();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(Label(format, kFormat3Raw8), "8 Bits");
    EXPECT_EQ(Label(format, kFormat3High), "12 Bits");
    EXPECT_EQ(Label(format, kFormat3Hdr), "16 Bits (HDR12HL)");
    ASSERT_TRUE(Pick(format, kFormat3High));
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_PIXEL_FORMAT), kRaw12);
    ASSERT_TRUE(Pick(format, kFormat3Hdr));
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_PIXEL_FORMAT), kHdr12hl);
    EXPECT_TRUE(LiveFramesReceived(live, FramesReceived(live) + 2, 30000));
    EXPECT_TRUE(GuiWaitFor([&] { return GainButtonsDisabled(gain); }));
    frame_->Raise();
    EXPECT_TRUE(SaveWindowShot(frame_, "live-hdr12hl-format.png"));

    ASSERT_TRUE(Pick(format, kFormat3Raw8));
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_PIXEL_FORMAT), kRaw8);
    EXPECT_TRUE(GuiWaitFor([&] { return GainButtonsEnabled(gain); }));
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// The HDR group shows K 1.50, B 2000 and threshold 1000 as the camera has them; a moved B keeps K and
// reaches the camera's register, Defaults brings the camera's own values back. The denoise slider sets the
// camera's denoise.
TEST_F(LiveHdrGroupsTest, HdrFactorsAndDenoiseReachTheCamera) {
    CVideoFrame* live = OpenCamera("sensor options", 2);
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(SwitchToSmallestResolution(live));
    auto* camera = static_cast<ICam*>(live->Camera());
    ASSERT_NE(camera, nullptr);
    GiveCameraPaneRoom(wxSize(320, 800));

    auto* hdr = OpenPaneGroup<CCameraHdrDlg>();
    ASSERT_NE(hdr, nullptr);
    EXPECT_EQ(Label(hdr, kHdrKValue), "1.50");
    EXPECT_EQ(Label(hdr, kHdrBValue), "2000");
    EXPECT_EQ(Label(hdr, kHdrThresholdValue), "1000");
    auto* b = FindControl<wxSlider>(hdr, kHdrBSlider);
    ASSERT_TRUE(b->IsEnabled());
    ASSERT_TRUE(DragSliderTo(b, 30000));
    EXPECT_TRUE(GuiWaitFor([&] {
        return Option(camera, ZENVOYCAM_OPTION_HDR_KB) == HdrKbWord(150, b->GetValue());
    })) << Option(camera, ZENVOYCAM_OPTION_HDR_KB);
    EXPECT_EQ(DeviceRegister(camera, kRegHdrB), b->GetValue());
    EXPECT_EQ(Label(hdr, kHdrKValue), "1.50");
    ClickControl(FindControl(hdr, kHdrDefaults));
    EXPECT_TRUE(GuiWaitFor([&] { return Option(camera, ZENVOYCAM_OPTION_HDR_KB) == HdrKbWord(150, 2000); }));
    EXPECT_TRUE(GuiWaitFor([&] { return Label(hdr, kHdrBValue) == "2000"; }));
    EXPECT_EQ(b->GetValue(), 2000);

    auto* denoise = OpenPaneGroup<CCameraNrDlg>();
    ASSERT_NE(denoise, nullptr);
    EXPECT_EQ(Label(denoise, kDenoiseLow), "0 (" + lingo_string_utf8("ids_dis") + ")");
    auto* slider = FindControl<wxSlider>(denoise, kDenoiseSlider);
    ASSERT_TRUE(slider->IsEnabled());
    ASSERT_TRUE(DragSliderTo(slider, 30));
    EXPECT_TRUE(GuiWaitFor([&] { return Option(camera, ZENVOYCAM_OPTION_DENOISE) == slider->GetValue(); }));
    EXPECT_EQ(DeviceRegister(camera, kRegDenoise), slider->GetValue());
    EXPECT_EQ(Label(denoise, kDenoiseValue), wxString::Format("%d", slider->GetValue()));
    frame_->Raise();
    EXPECT_TRUE(SaveWindowShot(frame_, "live-hdr-denoise-groups.png"));
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

}  // namespace
