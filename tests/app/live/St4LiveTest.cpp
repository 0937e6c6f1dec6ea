// A user tests the ST4 guide port of the simulated ZG410, live in a real main window, from the astronomy
// toolbar.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "../WxTestApp.h"
#include "app/LiveFrames.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/St4Dlg.h"
#include "app/StatusBarLayouts.h"
#include "app/VideoFrame.h"
#include "camera/CameraPane.h"
#include "driver/api/zenvoycam.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/lingo/Lingo.h"
#include "tests/camera/PaneDialogDriver.h"

namespace {

// The driver reads its simulator switch when it loads; the program's other live tests set the same
// switches and the settings folders.
const bool kGuideSimulatorOn = [] {
    setenv("ZENVOYCAM_SIM", "1", 0);
    setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 0);
    return true;
}();

class St4LiveTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(StartWxForTests()) << "needs an X display";
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    }

    // The main window in microscope (128) or astronomy (129) mode, with the simulated cameras listed.
    void OpenMainFrame(int resource) {
        ASSERT_TRUE(kGuideSimulatorOn);
        ASSERT_TRUE(lingo_init(std::string(RESOURCE_FOLDER) + "/lingo", "en"));
        ApplyProductDefaults(state_.config);
        state_.config.driverLibrary = "zenvoycam.dll";
        frame_ = new CMainFrame(state_, profile_, MainFramePaths{TEST_BINARY_DIR, RESOURCE_FOLDER});
        ASSERT_TRUE(frame_->LoadFrame(resource));
        frame_->SetSize(1200, 1000);
        frame_->Show();
        frame_->Raise();
        ASSERT_TRUE(frame_->liveFrames().EnumerateCaptureDevices());
        SendFrameMessage(frame_, kMsgDeviceListChanged, 0, 1);
        Settle(20);
    }

    void TearDown() override {
        if (frame_) frame_->Destroy();
        Settle(20);
        framehub_fini();
    }

    static void Settle(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
        }
    }

    static bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            Settle(1);
            wxMilliSleep(5);
        }
        return condition();
    }

    // Double-clicks the camera whose list entry holds `model` and waits for its video.
    CVideoFrame* OpenCamera(const wxString& model) {
        wxListBox* list = nullptr;
        for (wxWindow* child : frame_->cameraPane()->GetChildren())
            if (auto* box = dynamic_cast<wxListBox*>(child)) list = box;
        if (!list) return nullptr;
        int row = -1;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            if (list->GetString(i).Contains(model)) row = int(i);
        if (row < 0) {
            ADD_FAILURE() << "no camera " << model << " in the list of " << list->GetCount();
            return nullptr;
        }
        int y = 0;
        while (y < list->GetClientSize().y && list->HitTest(wxPoint(12, y)) != row)
            ++y;
        for (int attempt = 0; attempt < 3 && !ActiveVideoFrame(); ++attempt) {
            frame_->Raise();
            Settle(5);
            wxUIActionSimulator mouse;
            mouse.MouseMove(list->ClientToScreen(wxPoint(12, y + 4)));
            Settle(5);
            mouse.MouseDblClick();
            WaitFor([] { return ActiveVideoFrame() != nullptr; }, 2000);
        }
        CVideoFrame* live = ActiveVideoFrame();
        if (!live || !WaitFor([live] { return live->CaptureHandle() != nullptr; }, 3000)) {
            ADD_FAILURE() << "no live frame opened";
            return nullptr;
        }
        FramehubInfo info{};
        if (!WaitFor([&] { return framehub_info(live->CaptureHandle(), &info) && info.framesReceived >= 2; },
                     30000)) {
            ADD_FAILURE() << "frames received: " << info.framesReceived;
            return nullptr;
        }
        return live;
    }

    static void Click(wxWindow* item) {
        PaneDialogDriver::ClickButton(item);
        Settle(10);
    }

    static void TypeAndEnter(wxTextCtrl* field, const char* text, bool enter) {
        field->SetFocus();
        field->SelectAll();
        Settle(5);
        wxUIActionSimulator keys;
        keys.Char(WXK_DELETE);
        keys.Text(text);
        if (enter) keys.Char(WXK_RETURN);
        Settle(10);
    }

    static wxImage Screenshot(wxWindow* window) {
        window->Refresh(false);
        window->Update();
        Settle(5);
        const wxRect rect = window->GetScreenRect();
        wxBitmap shot(rect.width, rect.height);
        wxMemoryDC memory(shot);
        wxScreenDC screen;
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
        memory.SelectObject(wxNullBitmap);
        return shot.ConvertToImage();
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

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* frame_ = nullptr;
};

// The ST4 Test button of the astronomy toolbar opens the guide dialog of the live ZG410: a pulse goes out
// with the typed duration; 99 ms is refused and sends nothing; the button again closes the dialog. The
// live frame's exposure countdown shows in the status bar.
TEST_F(St4LiveTest, GuideDialogSendsTypedPulsesAndTheCountdownShows) {
    profile_.WriteInt("Settings", "St4DlgDuration", 50);
    OpenMainFrame(129);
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
    Settle(10);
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
    TypeAndEnter(edit, "1500", false);
    Click(up);
    EXPECT_EQ(dialog->Duration(), 1500u);
    EXPECT_EQ(profile_.GetInt("Settings", "St4DlgDuration", 0), 1500);
    ASSERT_TRUE(WaitFor([&] { return up->IsEnabled() && left->IsEnabled(); }, 10000));
    EXPECT_NE(port->ST4PlusGuideState(), 0);

    // 99 is refused with the range; no pulse goes out and the duration stays.
    PaneDialogDriver driver;
    driver.Run({driver.CloseMessage()});
    TypeAndEnter(edit, "99", false);
    Click(up);
    ASSERT_TRUE(WaitFor([&] { return driver.Finished() && !PaneDialogDriver::OpenMessage(); }, 10000));
    ASSERT_EQ(driver.messages.size(), 1u);
    EXPECT_EQ(driver.messages[0], "Please enter an integer between 100 and 60000.");
    EXPECT_TRUE(up->IsEnabled());
    EXPECT_EQ(dialog->Duration(), 1500u);
    frame_->Raise();
    dialog->Raise();
    Screenshot(frame_).SaveFile(std::string(TEST_BINARY_DIR) + "/st4-dialog.png", wxBITMAP_TYPE_PNG);

    // ST4 Test again closes the dialog and keeps the last duration used.
    frame_->GetToolBar()->OnLeftClick(tool->GetId(), false);
    Settle(10);
    EXPECT_EQ(live->St4Dialog(), nullptr);
    EXPECT_EQ(profile_.GetInt("Settings", "St4DlgDuration", 0), 1500);
    live->Close(true);
    ASSERT_TRUE(WaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

}  // namespace
