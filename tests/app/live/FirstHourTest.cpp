// What a new user meets first in a fresh main window of 1280 x 800: the camera's exposure slider within
// reach, a frame-rate readout that counts the frames that came, and one live camera at a time.
#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <string>

#include "LiveFrameFixture.h"
#include "tests/app/GtkProbe.h"
// After the fixture, which brings the toolkit's application declarations.
#include "app/live/LiveMessages.h"
#include "camera/ExposureDialogs.h"
#include "camera/ExposureGroup.h"
#include "camera/WhiteBalanceGroup.h"
#include "camera/levels/CameraHistogramDlg.h"
#include "camera/trigger/TriggerGroup.h"
#include "capture/LiveAreas.h"
#include "count/CountResultPane.h"
#include "imaging/analysis/HistogramPane.h"
#include "tests/camera/PaneDialogDriver.h"
#include "tests/support/GuiHarness.h"
#include "view/ScopeViewList.h"

namespace {

const wxSize kFirstWindow{1280, 800};
// At a 100 ms exposure: the mean of this many frame-rate readouts, at most ten frames a second and a
// twentieth for the readouts' own timing.
constexpr int kRateReadouts = 4;
constexpr double kMostRateShown = 10.5;

class FirstHourTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        LiveMainFrameOptions options;
        options.size = kFirstWindow;
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame(options));
    }

    // Switches the group's auto exposure off with a click on its box, as a user does.
    void AutoExposureOff(wxWindow* group) {
        auto* box = dynamic_cast<wxCheckBox*>(group->FindWindow(kAutoExposureBox));
        ASSERT_NE(box, nullptr);
        if (box->GetValue()) ClickShownEnabledControl(box);
        ASSERT_FALSE(box->GetValue());
    }

    // The frame rate of the status bar's camera readout ("Frame Rate: 9.8; Frame: 42"), or -1.
    double ReadoutRate() const {
        const std::string text = frame_->statusBar()->PaneText(173).utf8_string();
        const std::string label = lingo_string_utf8("ids_framerate") + std::string(": ");
        const size_t at = text.find(label);
        return at == std::string::npos ? -1 : std::strtod(text.c_str() + at + label.size(), nullptr);
    }

    uint64_t FramesReceived(CVideoFrame* live) const {
        FramehubInfo info{};
        return framehub_info(live->CaptureHandle(), &info) ? info.framesReceived : 0;
    }
};

// At start the keyboard is with the camera list, not with a toolbar button, where Space would open the
// file chooser.
TEST_F(FirstHourTest, TheKeyboardStartsInTheCameraListNotOnTheToolbar) {
    GuiSettle(20);
    ASSERT_NE(frame_->GetToolBar(), nullptr);
    EXPECT_FALSE(HoldsWindowFocus(*frame_->GetToolBar()));
    ASSERT_NE(CameraList(), nullptr);
    EXPECT_TRUE(HoldsWindowFocus(*CameraList()));
}

// Without moving a sash the camera list and the camera's first groups fill the left of the window: after
// a double click on the camera its exposure slider is on the screen at a usable size and follows a click.
// The panes that stay empty without their features wait hidden.
TEST_F(FirstHourTest, AFreshWindowShowsTheExposureSliderWithinReach) {
    wxAuiManager& docks = frame_->dockManager();
    EXPECT_FALSE(docks.GetPane(frame_->FindPane(CHistogramPane::kPaneId)).IsShown());
    EXPECT_FALSE(docks.GetPane(frame_->FindPane(CCountResultPane::kPaneId)).IsShown());
    ASSERT_TRUE(docks.GetPane(frame_->cameraPane()).IsShown());

    CVideoFrame* live = OpenCamera("Zenvoy_ZC410", 1);
    ASSERT_NE(live, nullptr);
    CCameraTriggerDlg* group = frame_->cameraPane()->TriggerGroup();
    ASSERT_NE(group, nullptr);
    GuiSettle(20);
    const wxImage shot = GuiScreenshot(frame_);
    shot.SaveFile(std::string(TEST_BINARY_DIR) + "/first-window.png", wxBITMAP_TYPE_PNG);

    // The balance groups wait closed, and so do their areas, which start on the same spot of the video.
    EXPECT_FALSE(live->Areas().shown[kAreaWhiteBalance]);
    EXPECT_FALSE(live->Areas().shown[kAreaBlackBalance]);

    auto* slider = dynamic_cast<wxSlider*>(group->FindWindow(kExposureSlider));
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->IsShownOnScreen());
    const wxRect onScreen = slider->GetScreenRect();
    EXPECT_GE(onScreen.width, 120) << "slider " << onScreen.width << " x " << onScreen.height;
    EXPECT_GE(onScreen.height, 12) << "slider " << onScreen.width << " x " << onScreen.height;
    // Wholly inside the part of the pane that shows its groups, and inside the window.
    wxWindow* groupArea = group->GetParent();
    EXPECT_TRUE(groupArea->GetScreenRect().Contains(onScreen))
        << "group area " << groupArea->GetScreenRect().y << "+" << groupArea->GetScreenRect().height
        << ", slider " << onScreen.y << "+" << onScreen.height;
    EXPECT_TRUE(frame_->GetScreenRect().Contains(onScreen));

    AutoExposureOff(group);
    ASSERT_TRUE(slider->IsEnabled());
    auto* camera = static_cast<ICam*>(live->Camera());
    uint32_t before = 0;
    ASSERT_EQ(camera->get_ExpoTime(&before), 0);
    const int startValue = slider->GetValue();
    // A click near the far end of the track moves the slider there and sets a longer exposure.
    frame_->Raise();
    GuiSettle(5);
    ClickAt(onScreen.GetPosition() + wxPoint(onScreen.width * 9 / 10, onScreen.height / 2));
    uint32_t after = before;
    EXPECT_TRUE(GuiWaitFor(
        [&] {
            return slider->GetValue() > startValue && camera->get_ExpoTime(&after) == 0 && after > before;
        },
        5000))
        << "slider " << startValue << " -> " << slider->GetValue() << ", exposure " << before << " -> "
        << after;
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// Every edit and spin control of a group: shown, as wide as a three-digit value (or its text) needs, and
// inside the group, at the pane's default width.
void ExpectEditsFit(wxWindow* group, const char* name) {
    const wxRect area = group->GetScreenRect();
    int checked = 0;
    std::function<void(wxWindow*)> visit = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            visit(child);
            if (!child->IsShownOnScreen()) continue;
            int needed = 0;
            if (auto* edit = dynamic_cast<wxTextCtrl*>(child)) {
                const wxString text = edit->GetValue().length() > 3 ? edit->GetValue() : wxString("888");
                needed = edit->GetSizeFromTextSize(edit->GetTextExtent(text).x).x;
            } else if (auto* spin = dynamic_cast<wxSpinCtrl*>(child)) {
                needed = spin->GetSizeFromTextSize(spin->GetTextExtent("888").x).x;
            } else if (dynamic_cast<wxSpinButton*>(child)) {
                needed = child->GetBestSize().x;
            } else {
                continue;
            }
            ++checked;
            const wxRect rect = child->GetScreenRect();
            EXPECT_GE(rect.width, needed) << name << " control " << child->GetId() << " min "
                                          << child->GetMinSize().x << " best " << child->GetBestSize().x;
            EXPECT_GE(rect.x, area.x) << name << " control " << child->GetId();
            EXPECT_LE(rect.GetRight(), area.GetRight()) << name << " control " << child->GetId();
        }
    };
    visit(group);
    EXPECT_GT(checked, 0) << name;
}

// In trigger mode the trigger group's times and gain, and the live histogram's levels, can be read and
// typed at the camera pane's default width.
TEST_F(FirstHourTest, TriggerAndHistogramEditsFitThePaneAtItsDefaultWidth) {
    CVideoFrame* live = OpenCamera("Zenvoy_ZC410", 1);
    ASSERT_NE(live, nullptr);
    CCameraTriggerDlg* trigger = frame_->cameraPane()->TriggerGroup();
    ASSERT_NE(trigger, nullptr);
    ScrollPaneTo(trigger);
    ASSERT_TRUE(ClickRadioButton(trigger, kTriggerModeRadio));
    GuiSettle(20);
    SaveWindowShot(frame_, "first-window-trigger-mode.png");
    ExpectEditsFit(trigger, "trigger group");
    auto* histogram = OpenPaneGroup<CCameraHistogramDlg>();
    ASSERT_NE(histogram, nullptr);
    GuiSettle(20);
    SaveWindowShot(frame_, "first-window-histogram-group.png");
    ExpectEditsFit(histogram, "histogram group");
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// The white-balance group's hint is wrapped into lines that the group shows whole.
TEST_F(FirstHourTest, TheWhiteBalanceHintShowsWholeAtThePanesDefaultWidth) {
    CVideoFrame* live = OpenCamera("Zenvoy_ZC410", 1);
    ASSERT_NE(live, nullptr);
    auto* group = OpenPaneGroup<CCameraWBBaseDlg>();
    ASSERT_NE(group, nullptr);
    auto* hint = dynamic_cast<wxStaticText*>(group->FindWindow(kWbHelp));
    ASSERT_NE(hint, nullptr);
    GuiSettle(20);
    const wxString text = hint->GetLabel();
    EXPECT_TRUE(text.Contains("\n")) << text;
    wxString words = text;
    words.Replace("\n", " ");
    EXPECT_EQ(words,
              "Move the red white-balance rectangle of the live image onto a white or grey object and press "
              "the white-balance button.");
    for (const wxString& line : wxSplit(text, '\n'))
        EXPECT_LE(hint->GetTextExtent(line).x, group->GetClientSize().x) << line;
    EXPECT_LE(hint->GetRect().GetRight(), group->GetClientSize().x);
    EXPECT_GE(hint->GetSize().y, hint->GetCharHeight() * int(wxSplit(text, '\n').size()));
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// The simulated camera delivers a frame no faster than its exposure allows, so the readout of the frames
// that came in the last second stays at ten at a 100 ms exposure, whatever the window's test pacing.
class FrameRateReadoutTest : public FirstHourTest {
  protected:
    void SetUp() override {
        if (const char* interval = std::getenv("ZENVOYCAM_SIM_FRAME_MS")) frameInterval_ = interval;
        unsetenv("ZENVOYCAM_SIM_FRAME_MS");
        FirstHourTest::SetUp();
    }
    void TearDown() override {
        FirstHourTest::TearDown();
        if (!frameInterval_.empty()) setenv("ZENVOYCAM_SIM_FRAME_MS", frameInterval_.c_str(), 1);
    }
    std::string frameInterval_;
};

TEST_F(FrameRateReadoutTest, AtA100MsExposureTheReadoutShowsAtMostTenFramesASecond) {
    CVideoFrame* live = OpenCamera("Zenvoy_ZC410", 1);
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(live->Camera());
    // The smallest resolution: its frames are quick to make, so only the exposure can hold them back.
    SendFrameMessage(live, kMsgResolutionChanged, camera->get_ResolutionNumber() - 1, 0);
    CCameraTriggerDlg* group = frame_->cameraPane()->TriggerGroup();
    ASSERT_NE(group, nullptr);
    AutoExposureOff(group);

    PaneDialogDriver driver;
    driver.Run({[] {
                    auto* dialog = PaneDialogDriver::OpenDialog<CExposureTimeDlg>();
                    return dialog && PaneDialogDriver::Type(dialog, kEntryMilliseconds, "100")();
                },
                [] {
                    auto* dialog = PaneDialogDriver::OpenDialog<CExposureTimeDlg>();
                    if (!dialog) return false;
                    PaneDialogDriver::ClickButton(dialog->FindWindow(wxID_OK));
                    return true;
                }});
    ClickShownEnabledControl(group->FindWindow(kExposureButton));
    ASSERT_TRUE(GuiWaitFor([&] { return driver.Finished(); }, 10000));
    uint32_t exposure = 0;
    ASSERT_EQ(camera->get_ExpoTime(&exposure), 0);
    ASSERT_EQ(exposure, 100000u);
    // The readout beside the slider is as wide as its new, longer text.
    wxWindow* readout = group->FindWindow(kExposureButton);
    ASSERT_TRUE(GuiWaitFor([&] { return readout->GetLabel() == "100ms"; }, 5000)) << readout->GetLabel();
    EXPECT_GE(readout->GetSize().x, readout->GetTextExtent(readout->GetLabel()).x)
        << readout->GetSize().x << " for " << readout->GetLabel();

    // Frames keep coming; once two readouts were taken after the change the rate counts only them.
    const uint64_t from = FramesReceived(live);
    ASSERT_TRUE(GuiWaitFor([&] { return FramesReceived(live) >= from + 25; }, 20000))
        << FramesReceived(live) - from << " frames";
    // Each readout counts the frames that arrived in its second or so; on a loaded machine a frame held up
    // in one arrives in the next, so the readouts are taken together.
    double rates = 0;
    for (int readout = 0; readout < kRateReadouts; ++readout) {
        const wxString shown = frame_->statusBar()->PaneText(173);
        ASSERT_TRUE(GuiWaitFor([&] { return frame_->statusBar()->PaneText(173) != shown; }, 5000)) << shown;
        const double rate = ReadoutRate();
        ASSERT_GT(rate, 0) << frame_->statusBar()->PaneText(173);
        rates += rate;
    }
    EXPECT_LE(rates / kRateReadouts, kMostRateShown) << rates / kRateReadouts;
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// One camera is live at a time: a double click on another camera while one is live brings the live
// window to the front and opens nothing else.
TEST_F(FirstHourTest, ADoubleClickOnASecondCameraBringsTheLiveWindowForward) {
    CVideoFrame* live = OpenCamera("Zenvoy_ZC410", 1);
    ASSERT_NE(live, nullptr);
    // A captured image comes up in front of the live window.
    const size_t views = ScopeViewList().size();
    wxMenuItem* capture = FrameMenuItem(frame_, {"File", "Capture Image"});
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(capture->IsEnabled());
    capture->GetMenu()->SendEvent(capture->GetId(), -1);
    ASSERT_TRUE(GuiWaitFor([&] { return ScopeViewList().size() == views + 1; }, 10000));
    ASSERT_TRUE(GuiWaitFor([&] { return frame_->GetActiveChild() != live; }, 5000));

    const int second = CameraRow("Orielnam_SimNet");
    ASSERT_NE(second, wxNOT_FOUND);
    wxListBox* list = CameraList();
    list->SetFirstItem(second);
    GuiSettle(5);
    wxRect row;
    for (int y = 0; y < list->GetClientSize().y && row.IsEmpty(); ++y)
        if (list->HitTest(wxPoint(12, y)) == second) row = wxRect(12, y, 1, 4);
    ASSERT_FALSE(row.IsEmpty());
    frame_->Raise();
    DoubleClickAt(list->ClientToScreen(row.GetPosition() + wxPoint(0, 4)));
    EXPECT_TRUE(GuiWaitFor([&] { return frame_->GetActiveChild() == live; }, 5000));
    GuiSettle(20);
    EXPECT_EQ(ActiveVideoFrame(), live);
    EXPECT_EQ(frame_->cameraPane()->State().kind, CameraDriver);
    EXPECT_EQ(ScopeViewList().size(), views + 1);
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

}  // namespace
