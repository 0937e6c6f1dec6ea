// A double click on the live frame's source pane opens the folder of what the frame captures, records or
// quick-saved last, on the simulated ZG410 in a real astronomy main window.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../StatusPathNotice.h"
#include "../WxTestApp.h"
#include "TestAvi.h"
#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/live/LiveCapture.h"
#include "app/live/LiveFrames.h"
#include "app/live/LiveMessages.h"
#include "app/live/TimeLapseWizard.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "driver/include/zenvoycam.h"
#include "imaging/analysis/HistogramCtrl.h"
#include "imaging/analysis/HistogramPane.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/LiveSession.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "tests/support/DesktopStandIn.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"

namespace {

const bool kSourcePaneSimulatorOn = [] {
    setenv("ZENVOYCAM_SIM", "1", 0);
    setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 0);
    UseProcessSettingsFolder();
    return true;
}();

// The user fills the time-lapse wizard's first two pages, each ended with a click on Next/Finish, while
// `open` shows the wizard; returns when the wizard has closed.
void FillTimeLapseWizard(const std::string& folder, int subfolder, const std::function<void()>& open) {
    int page = 0;
    wxTimer user;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        CAutoSheet* sheet = ShownTopLevel<CAutoSheet>();
        if (!sheet || page >= 2) return;
        user.Stop();
        wxWindow* form = page == 0 ? static_cast<wxWindow*>(sheet->Step1()) : sheet->Step2();
        auto choose = [form](int id, wxEventType type) {
            wxCommandEvent event(type, id);
            event.SetEventObject(form->FindWindow(id));
            form->FindWindow(id)->ProcessWindowEvent(event);
        };
        if (page++ == 0) {
            static_cast<wxRadioButton*>(form->FindWindow(CAutoStep1Page::kImageRadio))->SetValue(true);
            choose(CAutoStep1Page::kImageRadio, wxEVT_RADIOBUTTON);
            static_cast<wxRadioButton*>(form->FindWindow(CAutoStep1Page::kTimeSlotRadio))->SetValue(true);
            choose(CAutoStep1Page::kTimeSlotRadio, wxEVT_RADIOBUTTON);
            static_cast<wxTextCtrl*>(form->FindWindow(CAutoStep1Page::kIntervalEdit))->SetValue("3600");
        } else {
            static_cast<wxTextCtrl*>(form->FindWindow(NamingForm::kFolderEdit))
                ->SetValue(wxString::FromUTF8(folder));
            static_cast<wxChoice*>(form->FindWindow(NamingForm::kSubfolderList))->SetSelection(subfolder);
            choose(NamingForm::kSubfolderList, wxEVT_CHOICE);
            static_cast<wxTextCtrl*>(form->FindWindow(NamingForm::kPrefixEdit))->SetValue("TL");
        }
        wxWindow* forward = sheet->FindWindow(wxID_FORWARD);
        sheet->Raise();
        GuiSettle();
        ClickControl(forward);
        user.Start(60);
    });
    user.Start(60);
    open();
    user.Stop();
}

class LiveSourcePaneTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void OpenMainFrame(bool astronomy) {
        ASSERT_TRUE(kSourcePaneSimulatorOn);
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        state_.config.astronomy = astronomy;
        state_.config.driverLibrary = "zenvoycam.dll";
        profile_.WriteString("QuickSave", "Path", scratch_.File("quick"));
        profile_.WriteString("Record", "Path", scratch_.File("records"));
        profile_.WriteInt("Record", "Subdir", 0);
        profile_.WriteInt("Record", "Ext", 0);
        profile_.WriteString("Autoastro", "Path", scratch_.File("auto"));
        profile_.WriteInt("Autoastro", "Subdir", 0);
        profile_.WriteInt("Autoastro", "AutoastroInteval", 60);
        // The opener writes each folder it is given into a list.
        const std::string opener = scratch_.File("opener.sh");
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << scratch_.File("opened.txt")
                              << "'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        ::setenv("VIREON_FOLDER_OPENER", opener.c_str(), 1);
        frame_ = ShowTestMainFrame(state_, profile_,
                                   {.resource = astronomy ? kAstronomyMainFrame : kMicroscopeMainFrame,
                                    .size = {1200, 800},
                                    .atCorner = false});
        ASSERT_NE(frame_, nullptr);
        ASSERT_TRUE(frame_->liveFrames().EnumerateCaptureDevices());
        SendFrameMessage(frame_, kMsgDeviceListChanged, 0, 1);
        GuiSettle(20);
    }

    void TearDown() override {
        ::setenv("VIREON_FOLDER_OPENER", kStandInOpener, 1);
        if (CVideoFrame* live = ActiveVideoFrame()) {
            live->Close(true);
            GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000);
        }
        if (frame_) frame_->Destroy();
        GuiSettle(20);
        framehub_fini();
    }

    // Double-clicks the camera in the camera pane and waits until its frames can be grabbed.
    CVideoFrame* OpenCamera() {
        wxListBox* list = nullptr;
        for (wxWindow* child : frame_->cameraPane()->GetChildren())
            if (auto* box = dynamic_cast<wxListBox*>(child)) list = box;
        if (!list) return nullptr;
        int y = 0;
        while (y < list->GetClientSize().y && list->HitTest(wxPoint(12, y)) != 0)
            ++y;
        for (int attempt = 0; attempt < 3 && !ActiveVideoFrame(); ++attempt) {
            frame_->Raise();
            GuiSettle(5);
            DoubleClickAt(list->ClientToScreen(wxPoint(12, y + 4)));
            GuiWaitFor([] { return ActiveVideoFrame() != nullptr; }, 2000);
        }
        CVideoFrame* live = ActiveVideoFrame();
        if (!live || !GuiWaitFor([live] { return live->CaptureHandle() != nullptr; }, 3000)) return nullptr;
        return GuiWaitFor([live] { return framehub_can_grab(live->CaptureHandle(), 0); }, 10000) ? live
                                                                                                 : nullptr;
    }

    void DoubleClickSourcePane() {
        MainStatusBar* bar = frame_->statusBar();
        wxRect rect;
        ASSERT_TRUE(GuiWaitFor([&] { return bar->PaneIndex(140) >= 0; }, 3000));
        ASSERT_TRUE(bar->GetFieldRect(bar->PaneIndex(140), rect));
        frame_->Raise();
        GuiSettle(5);
        // A loaded machine can stretch the two clicks past the double-click time; a user clicks again.
        int seen = 0;
        auto count = [&seen](wxMouseEvent& event) {
            ++seen;
            event.Skip();
        };
        bar->Bind(wxEVT_LEFT_DCLICK, count);
        wxUIActionSimulator mouse;
        mouse.MouseMove(bar->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
        GuiSettle(5);
        for (int attempt = 0; attempt < 3 && seen == 0; ++attempt) {
            mouse.MouseDblClick();
            GuiWaitFor([&seen] { return seen > 0; }, 1000);
        }
        bar->Unbind(wxEVT_LEFT_DCLICK, count);
        GuiSettle(5);
        EXPECT_GT(seen, 0);
    }

    wxString SourcePaneText() const { return frame_->statusBar()->PaneText(140); }

    // The tooltip the bar shows with the mouse resting on the source pane.
    wxString SourcePaneTipUnderMouse() {
        MainStatusBar* bar = frame_->statusBar();
        wxRect rect;
        if (!bar->GetFieldRect(bar->PaneIndex(140), rect)) return "?";
        wxUIActionSimulator mouse;
        mouse.MouseMove(bar->ClientToScreen(rect.GetPosition() + wxPoint(4, rect.height / 2)));
        GuiWaitFor([bar] { return bar->GetToolTipText() == bar->PaneTip(140); }, 2000);
        return bar->GetToolTipText();
    }

    // The folders opened so far, once there are `count` of them (or after 5 s).
    std::vector<std::string> Opened(size_t count) {
        std::vector<std::string> lines;
        GuiWaitFor(
            [&] {
                lines.clear();
                std::ifstream in(scratch_.File("opened.txt"));
                for (std::string line; std::getline(in, line);)
                    lines.push_back(line);
                return lines.size() >= count;
            },
            5000);
        return lines;
    }

    AppState state_;
    MemoryProfile profile_;
    FrameScratchFolder scratch_;
    // A loaded machine drops frames of a recording, and the program says so in a message box: it is
    // answered, as a user would, so that the test goes on; the program's own dialogs show.
    DialogAnswers answers_{LetDialogShow};
    CMainFrame* frame_ = nullptr;
};

// Within 10 s of a quick save the pane opens its folder; a running time-lapse of the image folder
// opens nothing even then; between two recordings of a batch the record folder opens, and during a
// recording the folder of its file.
TEST_F(LiveSourcePaneTest, OpensTheFolderOfWhatTheLiveFrameCaptures) {
    OpenMainFrame(true);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    LiveCapture* capture = live->Capture();

    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Quick Save"));
    ASSERT_TRUE(GuiWaitFor([&] { return SourcePaneText().StartsWith("Quick Save: "); }, 10000));
    // The double click comes within the notice's 10 s however slow the machine is.
    capture->NoticeTimer().Stop();
    DoubleClickSourcePane();
    EXPECT_EQ(Opened(1), std::vector<std::string>{scratch_.File("quick")});
    capture->NoticeTimer().Notify();

    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Start Auto Capture"));
    ASSERT_TRUE(capture->TimeLapseRunning());
    DoubleClickSourcePane();
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Stop Auto Capture"));

    profile_.WriteInt("BatchRecord", "Number", 2);
    profile_.WriteInt("BatchRecord", "Inteval", 3600);
    profile_.WriteInt("Record", "bLimitFrame", 1);
    profile_.WriteInt("Record", "LimitFrame", 3);
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Batch Record"));
    ASSERT_TRUE(GuiWaitFor([capture] { return capture->BatchTimer().IsRunning(); }, 60000));
    DoubleClickSourcePane();
    std::vector<std::string> opened = Opened(2);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], scratch_.File("records"));
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Batch Record"));
    ASSERT_FALSE(capture->BatchRunning());

    profile_.WriteInt("Record", "bLimitFrame", 0);
    profile_.WriteString("Record", "Path", scratch_.File("films"));
    FramehubHandle handle = live->CaptureHandle();
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Start/Stop Record..."));
    ASSERT_TRUE(GuiWaitFor([handle] { return framehub_frecording(handle); }, 5000));
    DoubleClickSourcePane();
    opened = Opened(3);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2],
              std::filesystem::path(Utf16ToUtf8(framehub_filepath(handle))).parent_path().string());
    EXPECT_EQ(opened[2], scratch_.File("films"));
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Start/Stop Record..."));
    EXPECT_TRUE(GuiWaitFor([handle] { return !framehub_frecording(handle); }, 10000));
}

// The astronomy window's histogram pane takes the camera the window opens and shows its live histograms;
// closing the camera empties it. The window's Process menu carries the level dialogs, not Profile.
TEST_F(LiveSourcePaneTest, AstronomyWindowHistogramPaneFollowsTheOpenedCamera) {
    OpenMainFrame(true);
    wxMenuBar* bar = frame_->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int process = bar->FindMenu("Process");
    ASSERT_NE(process, wxNOT_FOUND);
    for (const char* label : {"Curve...", "Range...", "Histogram...", "Pseudo Color..."})
        EXPECT_NE(bar->GetMenu(size_t(process))->FindItem(label), wxNOT_FOUND) << label;
    EXPECT_EQ(bar->GetMenu(size_t(process))->FindItem("Profile..."), wxNOT_FOUND);

    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    CHistogramPane* pane = ApplicationHistogramPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(live->HistogramCamera(), nullptr);
    EXPECT_EQ(pane->camera(), live->HistogramCamera());
    if (!pane->IsShownOnScreen()) {
        ASSERT_TRUE(ClickFrameMenu(frame_, {"View", "Histogram"}));
    }
    EXPECT_TRUE(GuiWaitFor([pane] { return pane->Control()->HasHistogram(); }, 10000));
    SaveWindowShot(frame_, "astronomy-histogram-pane.png");
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
    EXPECT_EQ(pane->camera(), nullptr);
    EXPECT_FALSE(pane->Control()->HasHistogram());
}

// The pane names the camera; a quick save is named there for 10 s and then the camera again; a recording
// shows its readout, which the pane's tooltip repeats, while names leave the pane without one; the
// readout of the recording that ended stays for 10 s.
TEST_F(LiveSourcePaneTest, ShowsTheDeviceTheQuickSaveNoticeAndTheRecordingWithItsTooltip) {
    OpenMainFrame(true);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    LiveCapture* capture = live->Capture();
    const wxString device = wxString::FromUTF8(Utf16ToUtf8(live->DeviceName()));
    ASSERT_FALSE(device.empty());
    EXPECT_EQ(SourcePaneText(), device);
    EXPECT_EQ(SourcePaneTipUnderMouse(), "");

    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Quick Save"));
    ASSERT_TRUE(GuiWaitFor([&] { return SourcePaneText().StartsWith("Quick Save: "); }, 5000));
    // The pane shows the file's name, its folder shortened when the pane is too narrow; the tooltip the
    // whole path.
    const std::string saved = SourcePaneTipUnderMouse().utf8_string().substr(12);
    EXPECT_EQ(std::filesystem::path(saved).parent_path().string(), scratch_.File("quick"));
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_TRUE(ShowsPathNotice(frame_->statusBar(), 140, "Quick Save: ", saved));
    ASSERT_TRUE(capture->NoticeTimer().IsRunning());
    EXPECT_EQ(capture->NoticeTimer().GetInterval(), 10000);
    // The status timer keeps the notice until its 10 s are over.
    GuiSettle(10);
    EXPECT_TRUE(SourcePaneText().StartsWith("Quick Save: "));
    capture->NoticeTimer().Notify();
    EXPECT_EQ(SourcePaneText(), device);
    EXPECT_FALSE(capture->NoticeTimer().IsRunning());

    // The recording needs no large frames, which a loaded machine writes slowly: the camera's smallest size.
    auto* camera = static_cast<ICam*>(live->Camera());
    const int32_t smallest = camera->get_ResolutionNumber() - 1;
    int32_t width = 0, height = 0;
    ASSERT_GE(camera->get_Resolution(uint32_t(smallest), &width, &height), 0);
    SendFrameMessage(live, kMsgResolutionChanged, smallest, 0);
    ASSERT_TRUE(GuiWaitFor(
        [&] {
            std::optional<int> latest;
            live->CaptureHandle()->ReadLatestFrame([&](const LiveFrame& f) { latest = f.width; });
            return latest == width;
        },
        kGuiLongWaitMilliseconds));

    profile_.WriteInt("Record", "bLimitTime", 1);
    profile_.WriteInt("Record", "LimitTime", 45);
    profile_.WriteInt("Record", "bLimitFrame", 0);
    FramehubHandle handle = live->CaptureHandle();
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Start/Stop Record..."));
    ASSERT_TRUE(GuiWaitFor([handle] { return framehub_frecording(handle); }, 5000));
    ASSERT_TRUE(GuiWaitFor([&] { return SourcePaneText().StartsWith("Record: Time="); }, 5000))
        << SourcePaneText();
    const std::string text = SourcePaneText().utf8_string();
    EXPECT_NE(text.find("/45; Frame="), std::string::npos) << text;
    EXPECT_NE(text.find("M; Free="), std::string::npos) << text;
    EXPECT_EQ(text.back(), 'G') << text;
    const wxString tip = SourcePaneTipUnderMouse();
    EXPECT_TRUE(tip.StartsWith("Record: Time=")) << tip;
    EXPECT_EQ(frame_->statusBar()->PaneTip(140), SourcePaneText());
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Start/Stop Record..."));
    EXPECT_TRUE(GuiWaitFor([handle] { return !framehub_frecording(handle); }, 10000));
    // The recording's last readout stays for the notice's 10 s, without a tooltip; then the camera again.
    ASSERT_TRUE(GuiWaitFor([&] { return capture->NoticeTimer().IsRunning(); }, 5000));
    const std::string last = SourcePaneText().utf8_string();
    EXPECT_NE(last.find("/45; Frame=" + std::to_string(framehub_get_framecount(handle))), std::string::npos)
        << last;
    EXPECT_EQ(frame_->statusBar()->PaneTip(140), "");
    capture->NoticeTimer().Notify();
    EXPECT_EQ(SourcePaneText(), device);
    EXPECT_EQ(frame_->statusBar()->PaneTip(140), "");
}

// A playing video file with nothing captured from it opens the folder that holds the file.
TEST_F(LiveSourcePaneTest, AVideoFileOpensItsOwnFolder) {
    OpenMainFrame(false);
    std::filesystem::create_directories(scratch_.File("clips"));
    const std::string path = scratch_.File("clips/moon.avi");
    ASSERT_TRUE(WriteTestAvi(path, 10));
    LiveSourceDescriptor source;
    source.id = Utf8ToUtf16(path);
    source.kind = 4;
    PostLiveRecord(frame_, kMsgOpenVideoRequest, source);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() && ActiveVideoFrame()->CaptureHandle(); }, 3000));
    // The pane names the file without its folder.
    EXPECT_TRUE(GuiWaitFor([&] { return SourcePaneText() == "moon.avi"; }, 3000)) << SourcePaneText();
    DoubleClickSourcePane();
    EXPECT_EQ(Opened(1), std::vector<std::string>{scratch_.File("clips")});
}

// A microscope time-lapse of images opens its folder with the day's sub-folder.
TEST_F(LiveSourcePaneTest, AMicroscopeTimeLapseOpensItsImageFolderOfTheDay) {
    OpenMainFrame(false);
    CVideoFrame* live = OpenCamera();
    ASSERT_NE(live, nullptr);
    FillTimeLapseWizard(scratch_.File("series"), 1, [&] {
        ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Start Time-lapse (Auto Capture)..."));
    });
    ASSERT_TRUE(live->Capture()->TimeLapseRunning());
    DoubleClickSourcePane();
    const std::time_t now = std::time(nullptr);
    char day[16];
    std::strftime(day, sizeof day, "%Y%m%d", std::localtime(&now));
    EXPECT_EQ(Opened(1), std::vector<std::string>{scratch_.File("series") + "/" + day});
}

}  // namespace
