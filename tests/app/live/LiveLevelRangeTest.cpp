// The live histogram group of a camera whose image processor finds the level range itself (the simulator's
// monochrome test row), in a real main window: the limits the user types stay while the range is fixed;
// "Once" greys the level edits until the device's level-range event brings the range it found, and
// "Continuous" keeps showing the range the device finds as the picture changes.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>

#include "../GtkProbe.h"
#include "LiveFrameFixture.h"
#include "camera/levels/CameraHistogramDlg.h"
#include "driver/include/zenvoycam.h"
#include "sim/SimTestRows.h"

namespace {

constexpr int kLevelWaitMs = 5000;
constexpr int kModeDisabled = 0, kModeManual = 1, kModeOnce = 2, kModeContinuous = 3;
constexpr int kMonoChannel = 3;

class LiveLevelRangeTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        setenv("ZENVOYCAM_SIM_TEST_ROWS", "1", 1);
        setenv("ZENVOYCAM_SIM_DEVICES", wxString::Format("%X", sim::kSimLevelRangeMonoPid).utf8_str(), 1);
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame({.size = {1200, 1000}}));
    }
    void TearDown() override {
        LiveFrameFixture::TearDown();
        setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 1);
        unsetenv("ZENVOYCAM_SIM_TEST_ROWS");
    }

    // The camera's level limits of the monochrome channel.
    static void CameraLevels(ICam* camera, uint16_t* low, uint16_t* high) {
        uint16_t mode = 0, lows[4] = {}, highs[4] = {};
        camera->get_LevelRangeV2(&mode, nullptr, lows, highs);
        *low = lows[kMonoChannel];
        *high = highs[kMonoChannel];
    }

    // Whether the edits show the camera's limits.
    static bool EditsShowCamera(CCameraHistogramDlg* group, ICam* camera) {
        uint16_t low = 0, high = 0;
        CameraLevels(camera, &low, &high);
        return Edit(group, kLiveHistLowEdit)->GetValue() == wxString::Format("%u", low) &&
               Edit(group, kLiveHistHighEdit)->GetValue() == wxString::Format("%u", high);
    }

    static wxTextCtrl* Edit(CCameraHistogramDlg* group, int id) {
        return dynamic_cast<wxTextCtrl*>(group->FindWindow(id));
    }

    static bool FramesMore(CVideoFrame* live, uint64_t more) {
        FramehubInfo info{};
        framehub_info(live->CaptureHandle(), &info);
        return LiveFramesReceived(live, info.framesReceived + more, kLevelWaitMs);
    }
};

}  // namespace

TEST_F(LiveLevelRangeTest, OnceAndContinuousShowTheRangeTheDeviceFound) {
    CVideoFrame* live = OpenCamera("mono level range", 2);
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(live->Camera());
    GiveCameraPaneRoom(wxSize(320, 600));
    auto* group = OpenPaneGroup<CCameraHistogramDlg>();
    ASSERT_NE(group, nullptr);
    auto* mode = dynamic_cast<wxChoice*>(group->FindWindow(kLiveHistMode));
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->GetCount(), 4u);
    wxTextCtrl* lowEdit = Edit(group, kLiveHistLowEdit);

    // Full range, then limits of the user's: the device measures nothing while they hold.
    ASSERT_TRUE(PickFromList(mode, kModeDisabled));
    ASSERT_TRUE(GuiWaitFor([&] { return mode->GetSelection() == kModeDisabled && !lowEdit->IsEnabled(); }));
    ASSERT_TRUE(PickFromList(mode, kModeManual));
    ASSERT_TRUE(GuiWaitFor([&] { return mode->GetSelection() == kModeManual && lowEdit->IsEnabled(); }));
    ASSERT_TRUE(TypeOver(lowEdit, "7"));
    wxUIActionSimulator().Char(WXK_RETURN);
    uint16_t low = 0, high = 0;
    ASSERT_TRUE(GuiWaitFor([&] {
        CameraLevels(camera, &low, &high);
        return low == 7;
    }));
    ASSERT_TRUE(FramesMore(live, 3));
    CameraLevels(camera, &low, &high);
    EXPECT_EQ(low, 7);
    EXPECT_EQ(lowEdit->GetValue(), "7");

    // Once: the edits wait for the device's answer, then show the range of the scene and come back.
    ASSERT_TRUE(PickFromList(mode, kModeOnce));
    ASSERT_TRUE(GuiWaitFor([&] { return mode->GetSelection() == kModeOnce; }));
    ASSERT_TRUE(GuiWaitFor([&] { return !group->OncePending() && lowEdit->IsEnabled(); }, kLevelWaitMs));
    EXPECT_TRUE(GuiWaitFor([&] { return EditsShowCamera(group, camera); }, kLevelWaitMs));
    CameraLevels(camera, &low, &high);
    EXPECT_NE(low, 7);
    EXPECT_LT(low, high);

    // A limit typed after the answer holds until the list is closed on Once again, which asks anew.
    ASSERT_TRUE(TypeOver(lowEdit, "7"));
    wxUIActionSimulator().Char(WXK_RETURN);
    ASSERT_TRUE(GuiWaitFor([&] {
        CameraLevels(camera, &low, &high);
        return low == 7;
    }));
    ASSERT_TRUE(PickFromList(mode, kModeOnce));
    EXPECT_TRUE(GuiWaitFor(
        [&] {
            CameraLevels(camera, &low, &high);
            return low != 7 && !group->OncePending() && lowEdit->IsEnabled() &&
                   EditsShowCamera(group, camera);
        },
        kLevelWaitMs));

    // Continuous: the edits stay grey and follow the range the device finds in a brighter picture.
    ASSERT_TRUE(PickFromList(mode, kModeContinuous));
    ASSERT_TRUE(GuiWaitFor([&] { return mode->GetSelection() == kModeContinuous && !lowEdit->IsEnabled(); }));
    const uint16_t darkHigh = high;
    uint16_t gainMin = 0, gainMax = 0, gainDef = 0;
    ASSERT_GE(camera->get_ExpoAGainRange(&gainMin, &gainMax, &gainDef), 0);
    camera->put_AutoExpoEnable(0);
    ASSERT_GE(camera->put_ExpoAGain(gainMax), 0);
    EXPECT_TRUE(GuiWaitFor(
        [&] {
            CameraLevels(camera, &low, &high);
            return high != darkHigh && EditsShowCamera(group, camera);
        },
        kLevelWaitMs));
    EXPECT_FALSE(lowEdit->IsEnabled());
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, kLevelWaitMs));
}
