// LiveCompositeTest.cpp - a user builds a colour composite live from the simulated ZG410: a stored
// red-green-blue preset loaded, the video tinted in the waiting colour, F8 capturing each channel in turn
// and the stored exposure put back on the camera.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LiveFrameFixture.h"
#include "app/MainFrame.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "camera/ExposureGroup.h"
#include "camera/engine/EngineExposureGroup.h"
#include "camera/trigger/TriggerGroup.h"
#include "driver/include/zenvoycam.h"
#include "imaging/multi/composite/CompositeDlg.h"
#include "imaging/multi/composite/CompositePresets.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/LiveSession.h"
#include "platform/picfile/DibLayout.h"
#include "tests/support/GuiHarness.h"
#include "view/ScopeViewList.h"

namespace {

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kStoredExposure = 500;
constexpr int32_t kStoredGain = 150;

// Sums of the blue, green and red samples of a frame as the video stores it.
struct FrameSums {
    uint64_t blue = 0, green = 0, red = 0;
};

class LiveCompositeTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        // The preset a user saved before: red with automatic exposure, green with 500 us and gain 150,
        // blue with automatic exposure.
        CompositePreset preset;
        preset.name = "RGB";
        preset.brightness = preset.contrast = preset.gamma = 50;
        preset.channels = {{kRed, 50, 50, 50, 0, 0, 0, 1, 0, 0, ""},
                           {kGreen, 50, 50, 50, 0, 0, 0, 0, kStoredExposure, kStoredGain, ""},
                           {kBlue, 50, 50, 50, 0, 0, 0, 1, 0, 0, ""}};
        profile_.WriteBinary("ColorComposite", "save", SerializeCompositePresets({preset}));
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    }

    // The sums of a frame stored after the frames seen so far, so it went through the hook as it is now.
    static FrameSums NextFrameSums(CVideoFrame* live) {
        FrameSums sums;
        uint32_t seen = 0;
        live->CaptureHandle()->ReadLatestFrame([&](const LiveFrame& f) { seen = f.sequence; });
        // Two frames on: the one in flight may have been tinted before the change.
        EXPECT_TRUE(GuiWaitFor(
            [&] {
                bool newer = false;
                live->CaptureHandle()->ReadLatestFrame([&](const LiveFrame& f) {
                    if (f.sequence < seen + 2) return;
                    newer = true;
                    sums = {};
                    for (int y = 0; y < f.height; ++y)
                        for (int x = 0; x < f.width; ++x) {
                            const uint8_t* p = f.pixels.data() + size_t(y) * size_t(f.stride) + size_t(x) * 3;
                            sums.blue += p[0];
                            sums.green += p[1];
                            sums.red += p[2];
                        }
                });
                return newer;
            },
            kGuiLongWaitMilliseconds));
        return sums;
    }

    // Chooses from the "Item" button's menu by typing these keys into it.
    static void ChooseItem(CDialogColorComposite* dialog, std::vector<int> keys) {
        PopupMenuTypist typist(std::move(keys));
        dialog->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        // Above the main window, which the last F8 went to.
        dialog->Raise();
        GuiSettle(kGuiStepSettleRounds);
        ClickControl(dialog->FindWindow(CDialogColorComposite::kItem));
        EXPECT_TRUE(GuiWaitFor([&] { return typist.typed; }, kGuiLongWaitMilliseconds));
        dialog->Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        GuiSettle();
    }

    static void PressF8(wxWindow* focus) {
        focus->Raise();
        focus->SetFocus();
        GuiSettle(kGuiStepSettleRounds);
        wxUIActionSimulator keys;
        keys.Char(WXK_F8);
        GuiSettle(kGuiStepSettleRounds);
    }
};

TEST_F(LiveCompositeTest, PresetChannelsFollowEachF8WithTintAndStoredExposure) {
    CVideoFrame* live = OpenHalfSizeCamera();
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(live->Camera());
    ASSERT_NE(camera, nullptr);

    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Color Composite..."));
    CDialogColorComposite* dialog = nullptr;
    ASSERT_TRUE(GuiWaitFor([&] { return (dialog = ShownTopLevel<CDialogColorComposite>()) != nullptr; }));
    ASSERT_TRUE(dialog->IsLive());
    // Nothing waits yet: the video stays as it is and there is nothing to add.
    EXPECT_EQ(dialog->PendingColour(), -1);
    EXPECT_FALSE(dialog->FindWindow(CDialogColorComposite::kAdd)->IsEnabled());

    // The preset from the "Preset" button's menu.
    // The menu: "Exposure & Gain", "Save..." (greyed), "Management...", the preset.
    PopupMenuTypist typist({WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN});
    dialog->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
    ClickControl(dialog->FindWindow(CDialogColorComposite::kPreset));
    ASSERT_TRUE(
        GuiWaitFor([&] { return dialog->composite().channels().size() == 3; }, kGuiLongWaitMilliseconds));
    dialog->Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
    EXPECT_EQ(dialog->PendingColour(), kRed);
    EXPECT_TRUE(dialog->FindWindow(CDialogColorComposite::kAdd)->IsEnabled());
    FrameSums sums = NextFrameSums(live);
    EXPECT_GT(sums.red, 0u);
    EXPECT_EQ(sums.green, 0u);
    EXPECT_EQ(sums.blue, 0u);
    // The composite shows the waiting red channel in an image window.
    ASSERT_TRUE(GuiWaitFor([] { return !ScopeViewList().empty(); }, kGuiLongWaitMilliseconds));
    GuiSettle();
    EXPECT_TRUE(SaveWindowShot(frame_, "live-composite-red.png"));

    // F8 in the composite window fills channel 1; green waits, with its stored exposure on the camera.
    PressF8(dialog);
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->PendingColour() == kGreen; }, kGuiLongWaitMilliseconds));
    EXPECT_FALSE(dialog->composite().channels()[0].placeholder);
    EXPECT_TRUE(dialog->composite().channels()[1].placeholder);
    int32_t automatic = -1;
    uint32_t time = 0;
    uint16_t gain = 0;
    EXPECT_GE(camera->get_AutoExpoEnable(&automatic), 0);
    EXPECT_EQ(automatic, 0);
    EXPECT_GE(camera->get_ExpoTime(&time), 0);
    EXPECT_EQ(time, uint32_t(kStoredExposure));
    EXPECT_GE(camera->get_ExpoAGain(&gain), 0);
    EXPECT_EQ(gain, kStoredGain);
    sums = NextFrameSums(live);
    EXPECT_EQ(sums.red, 0u);
    EXPECT_GT(sums.green, 0u);
    EXPECT_EQ(sums.blue, 0u);
    GuiSettle();
    EXPECT_TRUE(SaveWindowShot(frame_, "live-composite-green.png"));

    // F8 in the main window as well: blue, then nothing waits.
    PressF8(frame_);
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->PendingColour() == kBlue; }, kGuiLongWaitMilliseconds));
    PressF8(frame_);
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->PendingColour() == -1; }, kGuiLongWaitMilliseconds));
    // The green channel was captured with the camera's manual exposure.
    const CompositeExposure& captured = dialog->composite().channels()[1].exposure;
    EXPECT_EQ(captured.autoExposure, 0);
    EXPECT_EQ(captured.exposureTime, kStoredExposure);
    EXPECT_EQ(captured.gain, kStoredGain);
    ASSERT_TRUE(GuiWaitFor([&] { return !dialog->FindWindow(CDialogColorComposite::kAdd)->IsEnabled(); }));
    sums = NextFrameSums(live);
    EXPECT_GT(sums.red, 0u);
    EXPECT_GT(sums.green, 0u);
    EXPECT_GT(sums.blue, 0u);
    // Each row tells that its channel was captured.
    auto* rows = FindControl<wxListCtrl>(dialog, CDialogColorComposite::kList);
    ASSERT_NE(rows, nullptr);
    for (long row = 0; row < 3; ++row)
        EXPECT_EQ(rows->GetItemText(row, 2), "Yes") << row;
    dialog->Raise();
    EXPECT_TRUE(GuiScreenshot(dialog).SaveFile(std::string(TEST_BINARY_DIR) + "/live-composite-window.png",
                                               wxBITMAP_TYPE_PNG));

    // The first channel's row dragged out of the list onto the main window's windows opens there as an image
    // of its own; the channel keeps it.
    {
        const size_t before = ScopeViewList().size();
        wxRect row;
        ASSERT_TRUE(rows->GetItemRect(0, row));
        const wxPoint from = rows->ClientToScreen(row.GetPosition() + wxPoint(row.width / 4, row.height / 2));
        const wxRect video = live->View()->GetScreenRect(), covered = dialog->GetScreenRect();
        wxPoint to = video.GetLeftTop();
        for (const wxPoint& at : {wxPoint(video.x + video.width / 8, video.y + video.height / 2),
                                  wxPoint(video.x + video.width * 7 / 8, video.y + video.height / 2),
                                  wxPoint(video.x + video.width / 2, video.y + video.height / 8),
                                  wxPoint(video.x + video.width / 2, video.y + video.height * 7 / 8)})
            if (!covered.Contains(at)) to = at;
        ASSERT_FALSE(covered.Contains(to));
        // The list begins its drag on the third move with the button down.
        ASSERT_TRUE(DragUntil(from, to, [&] { return ScopeViewList().size() > before; },
                              {.startMoves = 3, .nudge = wxPoint(9, 0), .steps = 4}));
        const auto& channel = dialog->composite().channels()[0];
        ASSERT_TRUE(channel.captured);
        const uint8_t* kept = channel.captured->data();
        const uint8_t* opened = ScopeViewList().back()->Image();
        ASSERT_NE(opened, nullptr);
        const BitmapInfoHeader& h = *DibHeader(kept);
        EXPECT_EQ(DibHeader(opened)->biWidth, h.biWidth);
        EXPECT_EQ(DibHeader(opened)->biHeight, h.biHeight);
        ASSERT_EQ(DibHeader(opened)->biBitCount, h.biBitCount);
        EXPECT_EQ(std::memcmp(DibPixels(opened), DibPixels(kept), DibStride(h) * DibHeight(h)), 0);
        dialog->Raise();
        GuiSettle();
    }

    // The item menu: the second channel's image exported opens in a window of its own; "Delete" >
    // "Image" makes it wait again, in green; "Delete" > "All Items" leaves nothing to add.
    wxListCtrl* list = rows;
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    GuiSettle();
    const size_t windows = ScopeViewList().size();
    ChooseItem(dialog, {WXK_DOWN, WXK_DOWN, WXK_RETURN});
    ASSERT_TRUE(GuiWaitFor([&] { return ScopeViewList().size() == windows + 1; }, kGuiLongWaitMilliseconds));
    ChooseItem(dialog, {WXK_DOWN, WXK_RIGHT, WXK_DOWN, WXK_RETURN});
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->PendingColour() == kGreen; }, kGuiLongWaitMilliseconds));
    EXPECT_TRUE(dialog->composite().channels()[1].placeholder);
    EXPECT_FALSE(dialog->composite().channels()[2].placeholder);
    EXPECT_TRUE(dialog->FindWindow(CDialogColorComposite::kAdd)->IsEnabled());
    ChooseItem(dialog, {WXK_DOWN, WXK_RIGHT, WXK_DOWN, WXK_DOWN, WXK_RETURN});
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->composite().channels().empty(); }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(dialog->PendingColour(), -1);

    // Closing the live frame takes the composite window with it, before the camera goes.
    wxWeakRef<CDialogColorComposite> alive(dialog);
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([&] { return !alive; }, kGuiLongWaitMilliseconds));
}

// The trigger cameras and the engine's devices show exposure and gain in groups of their own; a stored
// manual exposure reaches the camera through them, and the next F8 reads it back from the device.
constexpr int32_t kSamExposureProperty = 6, kSamGainProperty = 5, kFbsExposureProperty = 12,
                  kFbsGainProperty = 14, kMicrosecondsPerMillisecond = 1000;

void ExpectTriggerGroupHolds(CCameraPane* pane, CVideoFrame* live, int32_t exposure, int32_t gain) {
    CCameraTriggerDlg* group = pane->TriggerGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->VideoExposure(), uint32_t(exposure));
    EXPECT_FALSE(FindControl<wxCheckBox>(group, kAutoExposureBox)->GetValue());
    auto* camera = static_cast<ICam*>(live->Camera());
    uint32_t time = 0;
    uint16_t cameraGain = 0;
    EXPECT_GE(camera->get_ExpoTime(&time), 0);
    EXPECT_EQ(time, uint32_t(exposure));
    EXPECT_GE(camera->get_ExpoAGain(&cameraGain), 0);
    EXPECT_EQ(cameraGain, gain);
}

template <int32_t (*Get)(FramehubHandle, int32_t, int32_t*), int32_t ExposureProperty, int32_t GainProperty,
          int32_t Unit>
void ExpectEngineGroupHolds(CCameraPane* pane, CVideoFrame* live, int32_t exposure, int32_t gain) {
    CCameraExposureFbsHisSamDlg* group = pane->EngineExposureGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Exposure(), uint32_t(exposure / Unit));
    EXPECT_EQ(group->Gain(), uint32_t(gain));
    EXPECT_FALSE(FindControl<wxCheckBox>(group, kAutoExposureBox)->GetValue());
    int32_t value = 0;
    EXPECT_GE(Get(live->CaptureHandle(), ExposureProperty, &value), 0);
    EXPECT_EQ(value, exposure / Unit);
    EXPECT_GE(Get(live->CaptureHandle(), GainProperty, &value), 0);
    EXPECT_EQ(value, gain);
}

struct CompositeGroupCase {
    const char* camera;
    int32_t exposure, gain;
    // A driver camera whose full frame is large: its video goes to the smallest resolution first, as
    // composing 26-megapixel frames live is slow in a sanitized build on a loaded machine.
    bool smallest;
    // What the camera's group and the device hold once the green channel waits.
    void (*expect)(CCameraPane*, CVideoFrame*, int32_t exposure, int32_t gain);
};

class LiveCompositeGroupsTest : public LiveCompositeTest,
                                public ::testing::WithParamInterface<CompositeGroupCase> {
  protected:
    void SetUp() override {
        setenv("ZENVOYCAM_SIM_DEVICES", "1625", 1);
        setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        ResetSimulatedEngineDevices();
        LiveCompositeTest::SetUp();
    }
    void TearDown() override {
        LiveCompositeTest::TearDown();
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
        unsetenv("ZENVOYCAM_SIM_DEVICES");
    }
};

TEST_P(LiveCompositeGroupsTest, TheStoredExposureGoesThroughTheDevicesOwnExposureGroup) {
    const CompositeGroupCase& row = GetParam();
    CompositePreset preset;
    preset.name = "RGB";
    preset.brightness = preset.contrast = preset.gamma = 50;
    preset.channels = {{kRed, 50, 50, 50, 0, 0, 0, 1, 0, 0, ""},
                       {kGreen, 50, 50, 50, 0, 0, 0, 0, row.exposure, row.gain, ""},
                       {kBlue, 50, 50, 50, 0, 0, 0, 1, 0, 0, ""}};
    profile_.WriteBinary("ColorComposite", "save", SerializeCompositePresets({preset}));
    CVideoFrame* live = OpenCamera(row.camera, 2);
    ASSERT_NE(live, nullptr);
    if (row.smallest) {
        ASSERT_TRUE(SwitchToSmallestResolution(live));
    }
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Color Composite..."));
    CDialogColorComposite* dialog = nullptr;
    ASSERT_TRUE(GuiWaitFor([&] { return (dialog = ShownTopLevel<CDialogColorComposite>()) != nullptr; }));
    PopupMenuTypist typist({WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN});
    dialog->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
    ClickControl(dialog->FindWindow(CDialogColorComposite::kPreset));
    ASSERT_TRUE(
        GuiWaitFor([&] { return dialog->composite().channels().size() == 3; }, kGuiLongWaitMilliseconds));
    dialog->Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
    ASSERT_EQ(dialog->PendingColour(), kRed);

    PressF8(dialog);
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->PendingColour() == kGreen; }, kGuiLongWaitMilliseconds));
    row.expect(frame_->cameraPane(), live, row.exposure, row.gain);
    PressF8(dialog);
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->PendingColour() == kBlue; }, kGuiLongWaitMilliseconds));
    const CompositeExposure& captured = dialog->composite().channels()[1].exposure;
    EXPECT_EQ(captured.autoExposure, 0);
    EXPECT_EQ(captured.exposureTime, row.exposure);
    EXPECT_EQ(captured.gain, row.gain);
}

// The macro below takes no template arguments with commas.
constexpr auto kExpectSamGroup =
    ExpectEngineGroupHolds<framehub_get_sam, kSamExposureProperty, kSamGainProperty, 1>;
constexpr auto kExpectFbsGroup = ExpectEngineGroupHolds<framehub_get_fbs, kFbsExposureProperty,
                                                        kFbsGainProperty, kMicrosecondsPerMillisecond>;

const CompositeGroupCase kCompositeGroupCases[] = {
    {"ZC620", 20000, 150, true, ExpectTriggerGroupHolds},
    {"Simulated sam camera", 500, 150, false, kExpectSamGroup},
    {"Simulated fbs camera", 40 * kMicrosecondsPerMillisecond, 30, false, kExpectFbsGroup},
};

std::string CompositeGroupCaseName(const ::testing::TestParamInfo<CompositeGroupCase>& info) {
    const char* names[] = {"TriggerCamera", "SamDevice", "FbsDevice"};
    return names[info.index];
}

// Each row in a process of its own, as the driver lists its simulated cameras once.
INSTANTIATE_TEST_SUITE_P(Devices, LiveCompositeGroupsTest, ::testing::ValuesIn(kCompositeGroupCases),
                         CompositeGroupCaseName);

}  // namespace
