// A user tests the ST4 guide port of the simulated ZG410, live in a real main window, from the astronomy
// toolbar.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <string>

#include "LiveFrameFixture.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/live/LiveFrames.h"
#include "app/live/St4Dlg.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/lingo/Lingo.h"
#include "tests/camera/PaneDialogDriver.h"

namespace {

class St4LiveTest : public LiveFrameFixture {
  protected:
    // Opens the camera whose list entry holds `model` and waits for its first frames.
    CVideoFrame* OpenCamera(const wxString& model) {
        CVideoFrame* live = LiveFrameFixture::OpenCamera(model);
        if (!live) {
            ADD_FAILURE() << "no live frame opened";
            return nullptr;
        }
        if (!LiveFramesReceived(live, 2, 30000)) {
            ADD_FAILURE() << "fewer than two frames received";
            return nullptr;
        }
        return live;
    }

    wxToolBarToolBase* Tool(const wxString& label) {
        wxToolBar* bar = frame_->GetToolBar();
        bar->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
            if (tool->GetShortHelp() == label) return const_cast<wxToolBarToolBase*>(tool);
        }
        return nullptr;
    }
};

// The ST4 Test button of the astronomy toolbar opens the guide dialog of the live ZG410: a pulse goes out
// with the typed duration; 99 ms is refused and sends nothing; the button again closes the dialog. The
// live frame's exposure countdown shows in the status bar.
TEST_F(St4LiveTest, GuideDialogSendsTypedPulsesAndTheCountdownShows) {
    profile_.WriteInt("Settings", "St4DlgDuration", 50);
    ASSERT_NO_FATAL_FAILURE(OpenMainFrame({.resource = 129, .size = {1200, 1000}}));
    wxToolBarToolBase* tool = Tool(wxString::FromUTF8(lingo_string_utf8("ids_toolbar_st4")));
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(tool->IsEnabled()) << "no live camera yet";
    CVideoFrame* live = OpenCamera("410");
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(Tool(tool->GetShortHelp())->IsEnabled());

    // A 12.5 s exposure shows its countdown in the status bar, counted again from each frame; one under
    // 3 s clears the pane.
    live->StartExposureCountdown(125, 1);
    const wxString countdown = frame_->statusBar()->PaneText(31263);
    EXPECT_TRUE(countdown.StartsWith("Exposure: 0%; 0")) << countdown;
    EXPECT_TRUE(countdown.Contains(" / 12.5") || countdown.Contains(" / (12.5")) << countdown;
    live->StartExposureCountdown(29, 1);
    EXPECT_EQ(frame_->statusBar()->PaneText(31263), "");

    frame_->GetToolBar()->OnLeftClick(tool->GetId(), false);
    GuiSettle(10);
    CSt4Dlg* dialog = live->St4Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsShown());
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CSt4Dlg::kDurationEdit));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetValue(), "100") << "a stored 50 is raised to the least duration";
    wxWindow* up = dialog->FindWindow(CSt4Dlg::kUp);
    wxWindow* left = dialog->FindWindow(CSt4Dlg::kLeft);
    void* out = nullptr;
    ASSERT_EQ(static_cast<ICam*>(live->Camera())->QueryInterface(ZenvoycamIid::ST4, &out), 0);
    auto* port = static_cast<IST4*>(out);
    ASSERT_TRUE(up && left);
    ASSERT_TRUE(up->IsEnabled()) << "the port can take a pulse";

    // A pulse of 1500 ms goes out (the dialog keeps its duration); the arrows come back once the port
    // reports that it can take the next one.
    TypeReplacing(edit, "1500");
    ClickControl(up);
    EXPECT_EQ(dialog->Duration(), 1500u);
    EXPECT_EQ(profile_.GetInt("Settings", "St4DlgDuration", 0), 1500);
    ASSERT_TRUE(GuiWaitFor([&] { return up->IsEnabled() && left->IsEnabled(); }, 10000));
    EXPECT_NE(port->ST4PlusGuideState(), 0);

    // 99 is refused with the range; no pulse goes out and the duration stays.
    PaneDialogDriver driver;
    driver.Run({driver.CloseMessage()});
    TypeReplacing(edit, "99");
    ClickControl(up);
    ASSERT_TRUE(GuiWaitFor([&] { return driver.Finished() && !PaneDialogDriver::OpenMessage(); }, 10000));
    ASSERT_EQ(driver.messages.size(), 1u);
    EXPECT_EQ(driver.messages[0], "Please enter an integer between 100 and 60000.");
    EXPECT_TRUE(up->IsEnabled());
    EXPECT_EQ(dialog->Duration(), 1500u);
    frame_->Raise();
    dialog->Raise();
    GuiScreenshot(frame_).SaveFile(std::string(TEST_BINARY_DIR) + "/st4-dialog.png", wxBITMAP_TYPE_PNG);

    // ST4 Test again closes the dialog and keeps the last duration used.
    frame_->GetToolBar()->OnLeftClick(tool->GetId(), false);
    GuiSettle(10);
    EXPECT_EQ(live->St4Dialog(), nullptr);
    EXPECT_EQ(profile_.GetInt("Settings", "St4DlgDuration", 0), 1500);
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

}  // namespace
