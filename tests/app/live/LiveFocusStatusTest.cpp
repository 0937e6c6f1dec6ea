// LiveFocusStatusTest.cpp - the focus state in the live view's corner while the camera's focus group is open.
#include <gtest/gtest.h>

#include <cstdlib>

#include "LiveFrameFixture.h"
#include "camera/optics/AutofocusZoomGroup.h"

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
    }

    // A click on the group's caption, which opens or closes it.
    void ClickCaption(CCameraBaseDlg* group) {
        wxWindow* caption = frame_->cameraPane()->GroupCaption(group);
        ASSERT_NE(caption, nullptr);
        frame_->Raise();
        GuiSettle(5);
        ClickAt(caption->GetScreenRect().GetLeftTop() + wxPoint(40, caption->GetSize().y / 2));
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
