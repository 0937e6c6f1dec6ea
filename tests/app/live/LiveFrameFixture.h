// LiveFrameFixture.h - the start-up the live tests share: the main window, its cameras, one opened.
#pragma once
// The main window started as the program starts it with the simulated cameras listed in its camera pane,
// a camera opened by a double click on its row, and the waits for its video.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "../GtkProbe.h"
#include "../WxTestApp.h"
#include "app/AppState.h"
#include "app/FrameMessage.h"
#include "app/LibraryBinding.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "app/Profile.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/edf/LiveEdf.h"
#include "app/live/LiveFrames.h"
#include "app/live/VideoFrame.h"
#include "app/prefs/MiscPage.h"
#include "app/prefs/PreferencesSheet.h"
#include "camera/CameraPane.h"
#include "camera/trigger/TriggerGroup.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/LiveSession.h"
#include "platform/lingo/Lingo.h"
#include "tests/camera/PaneDialogDriver.h"
#include "tests/camera/PaneGroupAccess.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"

// The driver and the network library read their simulator switches and settings folders when they load,
// so they are set before any test runs: the ZG410 and the network camera, settings in the process's scratch
// folder.
inline const bool kLiveSimulatorsOn = [] {
    setenv("ZENVOYCAM_SIM", "1", 0);
    setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 0);
    setenv("ORIELNAM_SIM", "1", 0);
    UseProcessSettingsFolder();
    return true;
}();

inline bool LiveFramesDrawn(CVideoFrame* live, uint64_t frames, int milliseconds) {
    FramehubInfo info{};
    return GuiWaitFor(
        [&] { return framehub_info(live->CaptureHandle(), &info) && info.framesDrawn >= frames; },
        milliseconds);
}

inline bool LiveFramesReceived(CVideoFrame* live, uint64_t frames, int milliseconds) {
    FramehubInfo info{};
    return GuiWaitFor(
        [&] { return framehub_info(live->CaptureHandle(), &info) && info.framesReceived >= frames; },
        milliseconds);
}

// Clicks a focus zone at a point of the screen until `outlined` sees its outline. The outline shows for
// three seconds from the click that picked the zone, so the screen is looked at from the moment the click is
// made: settling first can take that long on a loaded machine. A slow machine may still not draw within
// them; so the zone is clicked again, up to five times (each click well after the last, never half of a
// double click).
inline bool ClickUntilZoneOutlined(wxWindow* frame, const wxPoint& screen,
                                   const std::function<bool()>& outlined) {
    constexpr int kZoneOutlineMilliseconds = 3000;
    constexpr int kZoneClicks = 5;
    for (int attempt = 0; attempt < kZoneClicks; ++attempt) {
        frame->Raise();
        GuiSettle();
        wxUIActionSimulator mouse;
        mouse.MouseMove(screen);
        GuiSettle();
        mouse.MouseClick();
        if (GuiWaitFor(outlined, kZoneOutlineMilliseconds)) return true;
    }
    return false;
}

// How a test's main window starts.
// The user opens a drop-down list with a click on it and walks to `entry` with the arrow keys and Return;
// whether the list then shows that entry.
inline bool PickFromList(wxChoice* choice, int entry) {
    for (int attempt = 0; attempt < kGuiClickAttempts && !ChoiceListShown(*choice); ++attempt) {
        ClickAt(ChoiceListOpener(*choice));
        GuiWaitFor([choice] { return ChoiceListShown(*choice); }, 2000);
    }
    if (!ChoiceListShown(*choice)) return false;
    wxUIActionSimulator keys;
    const int steps = entry - choice->GetSelection();
    for (int i = 0; i < std::abs(steps); ++i) {
        keys.Char(steps > 0 ? WXK_DOWN : WXK_UP);
        GuiSettle(kGuiStepSettleRounds);
    }
    keys.Char(WXK_RETURN);
    return GuiWaitFor([&] { return !ChoiceListShown(*choice) && choice->GetSelection() == entry; }, 3000);
}

struct LiveMainFrameOptions {
    int resource = 128;  // 128 microscope, 129 astronomy
    wxSize size{1200, 800};
    bool listCameras = true;
    // Runs after the product defaults are filled in, before the window is made.
    std::function<void()> configure{};
};

class LiveFrameFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(StartWxForTests()) << "needs an X display";
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    }

    // The driver and network libraries beside the test program, bound the way start-up binds them.
    static void BindLibraries() {
        static LibraryBinding binding;
        const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
        ASSERT_TRUE(binding.Bind(folder, "zenvoycam.dll", "orielnam.dll").ok);
    }

    void TearDown() override {
        CloseMainFrame();
        framehub_fini();
    }

    // The main window as the program shows it, the cameras the driver finds listed in its camera pane.
    void OpenMainFrame(const LiveMainFrameOptions& options = {}) {
        ASSERT_TRUE(kLiveSimulatorsOn);
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        state_.config.driverLibrary = "zenvoycam.dll";
        if (options.configure) options.configure();
        frame_ = ShowTestMainFrame(state_, profile_,
                                   {.resource = options.resource, .size = options.size, .atCorner = false});
        ASSERT_NE(frame_, nullptr);
        if (options.listCameras) {
            ASSERT_TRUE(frame_->liveFrames().EnumerateCaptureDevices());
            SendFrameMessage(frame_, kMsgDeviceListChanged, 0, 1);
        }
        GuiSettle(20);
    }

    // Hidden at once: a destroyed window may stay on the screen until idle time, under the next test's
    // screenshots.
    void CloseMainFrame() {
        if (frame_) {
            frame_->Hide();
            frame_->Destroy();
            frame_ = nullptr;
        }
        GuiSettle(20);
        wxTheApp->ProcessIdle();
    }

    wxListBox* CameraList() const {
        for (wxWindow* child : frame_->cameraPane()->GetChildren())
            if (auto* list = dynamic_cast<wxListBox*>(child)) return list;
        return nullptr;
    }

    // The first row of the camera list whose entry holds `name`, or wxNOT_FOUND.
    int CameraRow(const wxString& name) const {
        wxListBox* list = CameraList();
        for (unsigned i = 0; list && i < list->GetCount(); ++i)
            if (list->GetString(i).Contains(name)) return int(i);
        return wxNOT_FOUND;
    }

    // Pixels of a camera-list row that must show before it is clicked.
    static constexpr int kRowInSight = 16;

    // Double-clicks a row of the camera list the way a user does, while no live frame shows: the row is
    // scrolled into sight and found again before each try, as the pane may lay itself out anew in between.
    void DoubleClickCamera(int row) {
        wxListBox* list = CameraList();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(row >= 0 && row < int(list->GetCount())) << "row " << row << " of " << list->GetCount();
        // A row cut by the list's lower edge is scrolled first: a click on it would scroll the list under
        // the second click of the double click.
        auto rowInSight = [&] {
            for (int at = 0; at + kRowInSight < list->GetClientSize().y; ++at)
                if (list->HitTest(wxPoint(12, at)) == row && list->HitTest(wxPoint(12, at + 4)) == row)
                    return at;
            list->SetFirstItem(row);
            return -1;
        };
        for (int attempt = 0; attempt < 3 && !ActiveVideoFrame(); ++attempt) {
            frame_->Raise();
            GuiSettle(5);
            int y = -1;
            GuiWaitFor([&] { return (y = rowInSight()) >= 0; }, 3000);
            ASSERT_GE(y, 0) << "row " << row << " not in sight";
            wxUIActionSimulator mouse;
            mouse.MouseMove(list->ClientToScreen(wxPoint(12, y + 4)));
            GuiSettle(5);
            if (list->HitTest(list->ScreenToClient(wxGetMousePosition())) != row) continue;
            mouse.MouseDblClick();
            GuiWaitFor([] { return ActiveVideoFrame() != nullptr; }, 2000);
        }
    }

    // Double-clicks the row and waits for the live frame's capture, null when none came; then gives it up
    // to 5 s to draw `framesDrawn` frames, which the test checks on the video itself.
    CVideoFrame* OpenCamera(int row, uint64_t framesDrawn = 0) {
        DoubleClickCamera(row);
        CVideoFrame* live = ActiveVideoFrame();
        if (!live || !GuiWaitFor([live] { return live->CaptureHandle() != nullptr; }, 3000)) return nullptr;
        if (framesDrawn > 0) LiveFramesDrawn(live, framesDrawn, 5000);
        return live;
    }

    // The same for the first camera whose list entry holds `name`.
    CVideoFrame* OpenCamera(const wxString& name, uint64_t framesDrawn = 0) {
        const int row = CameraRow(name);
        if (row == wxNOT_FOUND) {
            ADD_FAILURE() << "no camera " << name << " among "
                          << (CameraList() ? CameraList()->GetCount() : 0);
            return nullptr;
        }
        return OpenCamera(row, framesDrawn);
    }

    // Opens the ZG410 and switches its video to 1920 x 1080, a quarter of its full frame, for tests whose
    // sanitized 4K frames are too slow on a loaded machine; null when it did not come at that size.
    CVideoFrame* OpenHalfSizeCamera() {
        constexpr int kHalfSizeResolution = 1;
        constexpr int kHalfSizeWidth = 1920;
        CVideoFrame* live = OpenCamera("410", 2);
        if (!live) return nullptr;
        return SwitchResolution(live, kHalfSizeResolution, kHalfSizeWidth) ? live : nullptr;
    }

    // Switches a driver camera's video to its smallest resolution and waits for frames of that size, for
    // tests that need no large picture: a large sensor's sanitized frames are slow on a loaded machine.
    bool SwitchToSmallestResolution(CVideoFrame* live) {
        auto* camera = static_cast<ICam*>(live->Camera());
        const int32_t smallest = camera->get_ResolutionNumber() - 1;
        int32_t width = 0, height = 0;
        return camera->get_Resolution(uint32_t(smallest), &width, &height) >= 0 &&
               SwitchResolution(live, smallest, width);
    }

    // The user picks the last (smallest) of the `entries` resolutions in the camera pane's trigger group.
    void PickLastTriggerResolution(unsigned entries) {
        CCameraTriggerDlg* trigger = frame_->cameraPane()->TriggerGroup();
        ASSERT_NE(trigger, nullptr);
        auto* resolution = dynamic_cast<wxChoice*>(trigger->FindWindow(kTriggerResolution));
        ASSERT_TRUE(resolution && resolution->GetCount() == entries);
        const int last = static_cast<int>(entries) - 1;
        resolution->SetSelection(last);
        wxCommandEvent picked(wxEVT_CHOICE, kTriggerResolution);
        picked.SetInt(last);
        resolution->GetEventHandler()->ProcessEvent(picked);
    }

    // Sends the resolution change and waits for the video's frames to come `width` wide.
    static bool SwitchResolution(CVideoFrame* live, int32_t resolution, int width) {
        SendFrameMessage(live, kMsgResolutionChanged, resolution, 0);
        const auto arrived = [&] {
            std::optional<int> latest;
            live->CaptureHandle()->ReadLatestFrame([&](const LiveFrame& f) { latest = f.width; });
            return latest == width;
        };
        return GuiWaitFor(arrived, kGuiLongWaitMilliseconds);
    }

    // The user closes the other panes at the sides (with `keepMiddle` false the middle one too) and drags
    // the camera pane to at least `minSize`.
    void GiveCameraPaneRoom(wxSize minSize, bool keepMiddle = true) {
        wxAuiPaneInfoArray& panes = frame_->dockManager().GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i)
            if (panes[i].window != frame_->cameraPane() &&
                (!keepMiddle || panes[i].dock_direction != wxAUI_DOCK_CENTER))
                panes[i].Hide();
        frame_->dockManager().GetPane(frame_->cameraPane()).MinSize(minSize);
        frame_->dockManager().Update();
        GuiSettle(20);
    }

    // Opens the pane's group of class T (the first for which `which` holds) by a click on its caption, the
    // other open groups collapsed first so it fits, and scrolls it into sight; null when it is not there.
    template <class T>
    T* OpenPaneGroup(const std::function<bool(T*)>& which = nullptr) {
        CCameraPane* pane = frame_->cameraPane();
        T* group = nullptr;
        for (CCameraBaseDlg* candidate : pane->Groups())
            if (auto* found = dynamic_cast<T*>(candidate); !group && found && (!which || which(found)))
                group = found;
        if (!group) return nullptr;
        for (CCameraBaseDlg* other : pane->Groups())
            if (other != group && other->IsShown()) ClickGroupCaption(pane->GroupCaption(other));
        wxWindow* caption = pane->GroupCaption(group);
        ScrollPaneTo(caption);
        for (int attempt = 0; attempt < 3 && !group->IsShown(); ++attempt) {
            ClickGroupCaption(caption);
            GuiWaitFor([group] { return group->IsShown(); }, 1000);
        }
        if (!group->IsShown()) return nullptr;
        ScrollPaneTo(caption);
        return group;
    }

    // Opens Preferences from the menu, picks the radio button whose label starts with `item` in the group
    // labelled `group` on the Misc page with a click and the space bar, and confirms the sheet.
    void ChooseMiscRadio(const wxString& group, const wxString& item) {
        PaneDialogDriver driver;
        bool chosen = false;
        driver.Run({[&] {
                        auto* sheet = PaneDialogDriver::OpenDialog<CPreferencesSheet>();
                        if (!sheet) return false;
                        CMiscPage* misc = nullptr;
                        for (size_t i = 0; i < sheet->Pages().size(); ++i)
                            if (auto* found = dynamic_cast<CMiscPage*>(sheet->Pages()[i])) {
                                sheet->GetBookCtrl()->SetSelection(i);
                                misc = found;
                            }
                        GuiSettle(kGuiStepSettleRounds);
                        if (!misc || !misc->Tree()) return true;
                        CTreeOptionsCtrl* tree = misc->Tree();
                        const wxTreeItemId parent = misc->FindItem(group);
                        const wxTreeItemId radio = misc->FindItem(item);
                        if (!parent.IsOk() || !radio.IsOk()) return true;
                        tree->EnsureVisible(radio);
                        GuiSettle(kGuiStepSettleRounds);
                        wxRect rect;
                        tree->GetBoundingRect(radio, rect, true);
                        ClickAt(tree->ClientToScreen(wxPoint(rect.x + 4, rect.y + rect.height / 2)));
                        tree->SetFocus();
                        GuiSettle(kGuiStepSettleRounds);
                        wxUIActionSimulator().Char(WXK_SPACE);
                        GuiSettle(kGuiStepSettleRounds);
                        int index = -1;
                        wxTreeItemId selected;
                        chosen = tree->GetSelectedRadio(parent, index, selected) && selected == radio;
                        return true;
                    },
                    [&] {
                        auto* sheet = PaneDialogDriver::OpenDialog<CPreferencesSheet>();
                        if (!sheet) return false;
                        PaneDialogDriver::ClickButton(sheet->FindWindow(wxID_OK));
                        return true;
                    }});
        ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Preferences..."));
        ASSERT_TRUE(GuiWaitFor(
            [&] { return driver.Finished() && !PaneDialogDriver::OpenDialog<CPreferencesSheet>(); }, 8000));
        EXPECT_TRUE(chosen) << item;
    }

    // Clicks "ED&F..." in the menu bar and waits for live stacking to start (or stop).
    void ClickEdf(bool stacking) {
        ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "EDF..."));
        ASSERT_TRUE(
            GuiWaitFor([&] { return (RunningLiveEdf() != nullptr) == stacking; }, kGuiLongWaitMilliseconds));
    }

    // Scrolls the pane's group area so that `window` shows at its top.
    static void ScrollPaneTo(wxWindow* window) {
        ScrollPaneGroupsTo(window, 4);
        GuiSettle(10);
    }

    // A double click on the status bar's pane `paneId`.
    void DoubleClickStatusPane(int paneId) {
        MainStatusBar* bar = frame_->statusBar();
        wxRect rect;
        ASSERT_TRUE(bar->GetFieldRect(bar->PaneIndex(paneId), rect)) << paneId;
        frame_->Raise();
        GuiSettle(5);
        DoubleClickAt(bar->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
    }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* frame_ = nullptr;
};
