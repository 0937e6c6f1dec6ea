// LiveFocusStatusTest.cpp - the focus state in the live view's corner while the camera's focus group is open.
#include <gtest/gtest.h>

#include <wx/radiobut.h>

#include <chrono>
#include <cstdlib>

#include "LiveFrameFixture.h"
#include "camera/optics/AutofocusZoomGroup.h"
#include "camera/optics/LensGroup.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/Framehub.h"

namespace {

class LiveFocusStatusTest : public LiveFrameFixture {
  protected:
    // The pane reads the network camera's record and parameters through the bound library.
    static void SetUpTestSuite() {
        LiveFrameFixture::SetUpTestSuite();
        BindLibraries();
    }

    void TearDown() override {
        LiveFrameFixture::TearDown();
        unsetenv("ORIELNAM_SIM_FLAGS");
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
    }

    // A click on the group's caption, which opens or closes it.
    void ClickCaption(CCameraBaseDlg* group) {
        wxWindow* caption = frame_->cameraPane()->GroupCaption(group);
        ASSERT_NE(caption, nullptr);
        frame_->Raise();
        GuiSettle(5);
        ClickGroupCaption(caption);
    }
};

}  // namespace

TEST_F(LiveFocusStatusTest, NetworkCameraWithAZoomLensShowsItsStateWhileItsFocusGroupIsOpen) {
    // The simulated network camera with a motorised zoom lens, which reports itself focused.
    setenv("ORIELNAM_SIM_FLAGS", "0x8000", 1);
    OpenMainFrame();
    CVideoFrame* live = OpenCamera(wxString("SimNet"), 2);
    ASSERT_NE(live, nullptr);
    GiveCameraPaneRoom(wxSize(300, 600));
    CCameraAfdmDlg* group = nullptr;
    for (CCameraBaseDlg* each : frame_->cameraPane()->Groups())
        if (!group) group = dynamic_cast<CCameraAfdmDlg*>(each);
    ASSERT_NE(group, nullptr);

    if (frame_->cameraPane()->IsFocusGroupCollapsed()) ClickCaption(group);
    ASSERT_TRUE(GuiWaitFor([&] { return !frame_->cameraPane()->IsFocusGroupCollapsed(); }, 3000));
    EXPECT_TRUE(GuiWaitFor([&] { return live->FocusStatusText() == "Focused"; }, 3000))
        << live->FocusStatusText();
    GuiScreenshot(frame_).SaveFile(std::string(TEST_BINARY_DIR) + "/live-focus-status.png",
                                   wxBITMAP_TYPE_PNG);

    // A closed focus group shows no state.
    ClickCaption(group);
    ASSERT_TRUE(GuiWaitFor([&] { return frame_->cameraPane()->IsFocusGroupCollapsed(); }, 3000));
    EXPECT_TRUE(live->FocusStatusText().empty());
}

// While the video stands still nothing else draws the view: a click on Once shows the search in the
// view's corner at once.
TEST_F(LiveFocusStatusTest, OnceOnAFrozenVideoShowsTheSearchAtOnce) {
    setenv("ORIELNAM_SIM_FLAGS", "0x8000", 1);
    OpenMainFrame();
    CVideoFrame* live = OpenCamera(wxString("SimNet"), 2);
    ASSERT_NE(live, nullptr);
    GiveCameraPaneRoom(wxSize(300, 600));
    auto* group = OpenPaneGroup<CCameraAfdmDlg>();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return live->FocusStatusShown() == "Focused"; }, 3000))
        << live->FocusStatusShown();
    // The camera focuses by itself at first; Manual offers Once.
    auto* manual = FindControl<wxRadioButton>(group, kAfzManual);
    ASSERT_NE(manual, nullptr);
    ClickControl(manual);
    wxWindow* once = group->FindWindow(kAfzOnce);
    ASSERT_NE(once, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return manual->GetValue() && once->IsEnabled(); }, 3000));

    // File > Freeze holds the video (the engine's state 2).
    constexpr int kFrozen = 2;
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Freeze"}));
    ASSERT_TRUE(GuiWaitFor([&] { return framehub_get_state(live->CaptureHandle()) == kFrozen; }, 3000));
    const auto before = std::chrono::steady_clock::now();
    ClickControl(once);
    EXPECT_TRUE(GuiWaitFor([&] { return live->FocusStatusShown() == "Focusing"; }, 3000))
        << live->FocusStatusShown();
    EXPECT_GE(live->AutoFocusRequestTime(), before);
    SaveWindowShot(frame_, "live-focus-once-frozen.png");
}

// The engine camera with a lens: Once and Auto of the lens group focus it and the view's corner says so;
// under manual focus, and with the group closed, the corner shows nothing.
TEST_F(LiveFocusStatusTest, EngineCameraWithALensShowsItsStateWhileTheLensGroupIsOpen) {
    setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
    ResetSimulatedEngineDevices();
    OpenMainFrame();
    CVideoFrame* live = OpenCamera(wxString("Simulated his camera 80"), 2);
    ASSERT_NE(live, nullptr);
    GiveCameraPaneRoom(wxSize(300, 700));
    auto* lens = OpenPaneGroup<CCameraEflDlg>();
    ASSERT_NE(lens, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return lens->LensShown(); }, kGuiLongWaitMilliseconds));
    EXPECT_TRUE(live->FocusStatusText().empty()) << live->FocusStatusText();

    // Once focuses; the same button, now Stop, goes back to manual focus; then Auto, and Manual again.
    const std::pair<int, const char*> clicks[] = {
        {kLensOnce, "Focused"}, {kLensOnce, ""}, {kLensAuto, "Focused"}, {kLensManual, ""}};
    for (const auto& [id, shown] : clicks) {
        wxWindow* control = lens->FindWindow(id);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(GuiWaitFor([&] { return control->IsEnabled(); }, 3000)) << id;
        ScrollPaneTo(control);
        ClickControl(control);
        EXPECT_TRUE(GuiWaitFor([&, shown = shown] { return live->FocusStatusShown() == shown; }, 3000))
            << id << ": " << live->FocusStatusShown();
    }
    SaveWindowShot(frame_, "live-focus-lens.png");
    ClickCaption(lens);
    ASSERT_TRUE(GuiWaitFor([&] { return frame_->cameraPane()->IsFocusGroupCollapsed(); }, 3000));
    EXPECT_TRUE(live->FocusStatusText().empty()) << live->FocusStatusText();
}
