// The autofocus and the autofocus-and-zoom groups of network cameras in a real pane: the mirrored sliders
// and their step buttons, the typed distance, step and zoom, the modes, Reset, and the camera's reports.
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <map>
#include <utility>
#include <vector>

#include "camera/EntryChecks.h"
#include "camera/optics/AutofocusGroup.h"
#include "camera/optics/AutofocusZoomGroup.h"
#include "camera/optics/FocusEntryDialogs.h"
#include "camera/picture/FlipGroup.h"
#include "platform/orielnam/OrielnamParams.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"

namespace {

// A network camera's parameters as its library would answer them, and what the pane sent.
struct FocusNetCamera {
    // Keyed by raw parameter number. A parameter with no entry counts as unsupported: reads and
    // writes of it both fail.
    std::map<uint32_t, int32_t> values;
    // Accepted writes in the order they arrived. A refused write leaves no trace here.
    std::vector<std::pair<uint32_t, int32_t>> sent;
};

// The handle is the FocusNetCamera that the fixture passes to SetCamera, so the cast holds only
// for that type. On failure *value is left untouched.
int32_t FocusNetGet(void* camera, uint32_t para, int32_t* value) {
    auto& values = static_cast<FocusNetCamera*>(camera)->values;
    const auto it = values.find(para);
    // 0x80004001 is the "not implemented" HRESULT; as an int32_t it is negative, which marks a
    // failure.
    if (it == values.end()) return static_cast<int32_t>(0x80004001);
    *value = it->second;
    return 0;
}

// Stores the value as well as logging it, so a later read returns what was written last. No range
// is checked, so a wrong value from the pane shows up in the sent list.
int32_t FocusNetPut(void* camera, uint32_t para, int32_t value) {
    auto* net = static_cast<FocusNetCamera*>(camera);
    if (!net->values.count(para)) return static_cast<int32_t>(0x80004001);
    net->values[para] = value;
    net->sent.emplace_back(para, value);
    return 0;
}

using SentList = std::vector<std::pair<uint32_t, int32_t>>;
// Flags of the camera record: the first brings up the CCameraAfDlg group, the second the
// CCameraAfdmDlg group with zoom.
constexpr uint32_t kDistanceFocusFlag = 0x100;
constexpr uint32_t kZoomLensFlag = 0x8000;

}  // namespace

class AutofocusGroupTest : public PaneCameraFixture {
  protected:
    // The tests compare labels and messages with the English texts, so the string table is loaded
    // before a pane is built.
    void SetUp() override { ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en")); }
    void TearDown() override {
        // The pane still refers to net_ and, through its reader, to info_, both members of this
        // fixture, so it lets go of the camera first. pane_ is null if a test ended before
        // attaching.
        if (pane_) pane_->SetCamera(nullptr, nullptr, 0, 0, nullptr);
        PaneCameraFixture::TearDown();
    }

    // A camera with focus steps 0..1000 (default 500) over 0..2000 micrometres, at `focus`, in mode `mode`,
    // and a zoom of 1.0X to 4.0X at 1.5X.
    template <class Group = CCameraAfDlg>
    Group* AttachFocusCamera(uint32_t flags, int32_t focus, int32_t mode) {
        info_ = NetCameraInfo{};
        info_.flags = flags;
        // Each parameter starts with 1 in its first field; the ones this camera offers are then
        // overwritten with 0 there, followed by minimum, maximum and default.
        for (NetCameraParam& p : info_.params)
            p = NetCameraParam{1, 0, 0, 0};
        info_.params[kNetParaFocus] = NetCameraParam{0, 0, 1000, 500};
        info_.params[kNetParaFocusMode] = NetCameraParam{0, 0, 3, 0};
        info_.params[kNetParaFocusDistance] = NetCameraParam{0, 0, 2000, 0};
        info_.params[kNetParaZoom] = NetCameraParam{0, 10, 40, 15};
        // 25 is the focus step, 26 the focus mode and 41 the zoom in tenths, so 15 is 1.5X. The
        // expected sent lists use the same numbers.
        net_.values = {{25, focus}, {26, mode}, {41, 15}};
        // Static, so the table outlives this call whether the pane keeps a copy or a reference.
        static const NetParaCalls calls{&FocusNetGet, &FocusNetPut};
        frame_ = new wxFrame(nullptr, wxID_ANY, "pane", wxPoint(20, 20), wxSize(640, 760));
        pane_ = new CCameraPane(frame_, "", 0);
        pane_->AttachProfile(profile_, false);
        // Hands out info_ as it stands at the moment of the call, so a test can edit the record
        // and attach again to present a changed camera. Reader and parameter calls have to be set
        // before SetCamera, which needs them.
        pane_->SetNetworkDeviceReader([this](void*, NetCameraInfo* out) {
            *out = info_;
            return true;
        });
        pane_->SetNetworkParaCalls(calls);
        frame_->Show();
        frame_->Raise();
        pane_->SetCamera(&net_, &net_, CameraNetwork, 0, nullptr);
        pane_->CollapseAllGroups(false);
        frame_->Layout();
        GuiSettle(kGuiStepSettleRounds);
        // Drops whatever the pane may have written while attaching, so the sent lists hold only
        // what the test itself causes.
        net_.sent.clear();
        // Null when the pane has no group of this type for the given flags; callers check for it
        // before use.
        return ShowPaneGroup<Group>(pane_);
    }

    // The id must exist inside the group, as the result of FindWindow is used without a check.
    static wxString Label(wxWindow* group, int id) { return group->FindWindow(id)->GetLabel(); }

    NetCameraInfo info_{};
    FocusNetCamera net_;
};

TEST_F(AutofocusGroupTest, OnlyCamerasWithADistanceScaleGetTheGroup) {
    EXPECT_EQ(AttachFocusCamera(0, 500, 0), nullptr);
}

// The slider runs against the focus step: its value is 1000 minus the step, so step 501 shows as
// 499 and step 1000 as 0. The distance is step * 2000 / 1000 micrometres, so step 500 reads
// 1.00mm.
TEST_F(AutofocusGroupTest, SliderPutsTheLargestStepOnTopAndStepsStopAtTheEnds) {
    CCameraAfDlg* group = AttachFocusCamera(kDistanceFocusFlag, 500, 0);
    ASSERT_NE(group, nullptr);
    auto* slider = FindControl<wxSlider>(group, kAfSlider);
    EXPECT_EQ(slider->GetMin(), 0);
    EXPECT_EQ(slider->GetMax(), 1000);
    EXPECT_EQ(slider->GetValue(), 500);
    EXPECT_EQ(Label(group, kAfStep), "500");
    EXPECT_EQ(Label(group, kAfDistance), "1.00mm");
    EXPECT_EQ(Label(group, kAfStepMaximum), "1000");
    EXPECT_EQ(Label(group, kAfDistanceMaximum), "2.00mm");
    EXPECT_EQ(Label(group, kAfDistanceMinimum), "0.00mm");
    GuiScreenshot(frame_);
    EXPECT_TRUE(SaveWindowShot(frame_, "autofocus-group.png"));

    ClickControl(group->FindWindow(kAfStepUp));
    // The click takes effect through the event loop, so the test waits for the write. A timeout is
    // not checked here; the comparison after it fails instead.
    GuiWaitFor([&] { return !net_.sent.empty(); });
    EXPECT_EQ(net_.sent, (SentList{{25, 501}}));
    EXPECT_EQ(slider->GetValue(), 499);
    ClickControl(group->FindWindow(kAfStepDown));
    GuiWaitFor([&] { return net_.sent.size() == 2; });
    EXPECT_EQ(net_.sent, (SentList{{25, 501}, {25, 500}}));

    // The camera's report of the top end moves the slider there; "+" then sends nothing.
    pane_->OnNetParaChanged(kNetParaFocus, 1000);
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(Label(group, kAfDistance), "2.00mm");
    net_.sent.clear();
    ClickControl(group->FindWindow(kAfStepUp));
    // There is no event to wait for when nothing should happen, so the loop gets a fixed number of
    // rounds before the list is checked.
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_TRUE(net_.sent.empty());
}

TEST_F(AutofocusGroupTest, TypedDistanceBecomesAStepAndWrongOnesSendNothing) {
    CCameraAfDlg* group = AttachFocusCamera(kDistanceFocusFlag, 500, 0);
    ASSERT_NE(group, nullptr);
    PaneDialogDriver driver;
    CAf1Dlg* dialog = nullptr;
    // The steps are built before the dialog exists, so each captures the pointer by reference and
    // makes the real typing step only when it runs. Capturing it by value would freeze the null.
    auto type = [&](const char* text) {
        return [&dialog, text] { return PaneDialogDriver::Type(dialog, kFocusEntryField, text)(); };
    };
    auto ok = [&] { return [&driver, &dialog] { return driver.Click(dialog, wxID_OK)(); }; };
    // The script is set up before the click that opens the dialog. Its first step yields true only
    // once the dialog is there, and fills the pointer the later steps use.
    driver.Run({[&] { return (dialog = PaneDialogDriver::OpenDialog<CAf1Dlg>()) != nullptr; },
                [&] { return DialogFieldText(dialog, kFocusEntryField) == "1.00"; }, type("1e12"), ok(),
                driver.CloseMessage(), type("nan"), ok(), driver.CloseMessage(), type("1.2345"), ok()});
    ClickControl(group->FindWindow(kAfDistance));
    // Finished only tells that the last step ran; the dialog must also be gone before its result
    // is checked.
    GuiWaitFor([&] { return driver.Finished() && !PaneDialogDriver::OpenDialog<CAf1Dlg>(); });
    // One message each for 1e12 and nan; neither adds an entry to the sent list.
    EXPECT_EQ(driver.messages, (std::vector<std::string>{lingo_string_utf8("ids_outofrange"),
                                                         lingo_string_utf8("ids_outofrange")}));
    // 1234 micrometres of 2000 over 1000 steps.
    EXPECT_EQ(net_.sent, (SentList{{25, 617}}));
    // 1.2345 mm is cut to 1234 micrometres, giving step 1234 * 1000 / 2000 = 617. Back again that
    // is 1234 micrometres, shown as 1.23mm, with the slider at 1000 - 617 = 383.
    EXPECT_EQ(Label(group, kAfDistance), "1.23mm");
    EXPECT_EQ(Label(group, kAfStep), "617");
    EXPECT_EQ(FindControl<wxSlider>(group, kAfSlider)->GetValue(), 383);
}

// 1001 is one past the largest step and is refused with the dialog still open, so 250 can be typed
// into the same field. Step 250 puts the slider at 750 and the distance at 500 micrometres.
TEST_F(AutofocusGroupTest, TypedStepMovesTheSlider) {
    CCameraAfDlg* group = AttachFocusCamera(kDistanceFocusFlag, 500, 0);
    ASSERT_NE(group, nullptr);
    PaneDialogDriver driver;
    CAf2Dlg* dialog = nullptr;
    driver.Run({[&] { return (dialog = PaneDialogDriver::OpenDialog<CAf2Dlg>()) != nullptr; },
                [&] { return PaneDialogDriver::Type(dialog, kFocusEntryField, "1001")(); },
                [&] { return driver.Click(dialog, wxID_OK)(); }, driver.CloseMessage(),
                [&] { return PaneDialogDriver::Type(dialog, kFocusEntryField, "250")(); },
                [&] { return driver.Click(dialog, wxID_OK)(); }});
    ClickControl(group->FindWindow(kAfStep));
    GuiWaitFor([&] { return driver.Finished() && !PaneDialogDriver::OpenDialog<CAf2Dlg>(); });
    EXPECT_EQ(driver.messages, std::vector<std::string>{lingo_string_utf8("ids_outofrange")});
    EXPECT_EQ(net_.sent, (SentList{{25, 250}}));
    EXPECT_EQ(FindControl<wxSlider>(group, kAfSlider)->GetValue(), 750);
    EXPECT_EQ(Label(group, kAfDistance), "0.50mm");
}

// Mode 0 is manual and 1 automatic. The once and conjugate buttons send 2 and 3 but leave Manual
// ticked, and the group reports autofocus as running afterwards.
TEST_F(AutofocusGroupTest, AutoHandsTheFocusToTheCameraAndManualTakesItBack) {
    CCameraAfDlg* group = AttachFocusCamera(kDistanceFocusFlag, 500, 1);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(FindControl<wxRadioButton>(group, kAfAuto)->GetValue());
    for (int id : {kAfSlider, kAfStepUp, kAfStepDown, kAfDistance, kAfStep, kAfOnce})
        EXPECT_FALSE(group->FindWindow(id)->IsEnabled()) << id;
    ClickControl(group->FindWindow(kAfManual));
    GuiWaitFor([&] { return !net_.sent.empty(); });
    EXPECT_EQ(net_.sent, (SentList{{26, 0}}));
    for (int id : {kAfSlider, kAfStepUp, kAfStepDown, kAfDistance, kAfStep, kAfOnce})
        EXPECT_TRUE(group->FindWindow(id)->IsEnabled()) << id;
    ClickControl(group->FindWindow(kAfOnce));
    ClickControl(group->FindWindow(kAfConjugate));
    GuiWaitFor([&] { return net_.sent.size() == 3; });
    EXPECT_EQ(net_.sent, (SentList{{26, 0}, {26, 2}, {26, 3}}));
    EXPECT_TRUE(FindControl<wxRadioButton>(group, kAfManual)->GetValue());
    EXPECT_TRUE(group->IsAfRunning());
}

// The zoom slider is mirrored within its own range, at minimum plus maximum minus zoom: 10 + 40 -
// 15 = 35 for 1.5X. The largest zoom, 40, therefore sits at 10.
TEST_F(AutofocusGroupTest, ZoomSliderPutsTheLargestZoomOnTopAndZoomChangesShowAuto) {
    auto* group = AttachFocusCamera<CCameraAfdmDlg>(kZoomLensFlag, 500, 0);
    ASSERT_NE(group, nullptr);
    auto* zoom = FindControl<wxSlider>(group, kAfzZoomSlider);
    EXPECT_EQ(zoom->GetMin(), 10);
    EXPECT_EQ(zoom->GetMax(), 40);
    EXPECT_EQ(zoom->GetValue(), 35);
    EXPECT_EQ(Label(group, kAfzZoomValue), "1.5X");
    EXPECT_EQ(Label(group, kAfzFocusValue), "500");
    EXPECT_TRUE(FindControl<wxRadioButton>(group, kAfzManual)->GetValue());

    // A zoom step while Manual is selected: the display turns to Auto, no mode goes to the camera.
    ClickControl(group->FindWindow(kAfzZoomUp));
    GuiWaitFor([&] { return !net_.sent.empty(); });
    EXPECT_EQ(net_.sent, (SentList{{41, 16}}));
    EXPECT_EQ(Label(group, kAfzZoomValue), "1.6X");
    EXPECT_TRUE(FindControl<wxRadioButton>(group, kAfzAuto)->GetValue());
    // The focus controls follow the mode shown, so they lock although the camera was sent no mode.
    EXPECT_FALSE(group->FindWindow(kAfzFocusSlider)->IsEnabled());

    PaneDialogDriver driver;
    CZoomDlg* dialog = nullptr;
    driver.Run({[&] { return (dialog = PaneDialogDriver::OpenDialog<CZoomDlg>()) != nullptr; },
                [&] { return PaneDialogDriver::Type(dialog, kFocusEntryField, "4.1")(); },
                [&] { return driver.Click(dialog, wxID_OK)(); }, driver.CloseMessage(),
                [&] { return PaneDialogDriver::Type(dialog, kFocusEntryField, "2.55")(); },
                [&] { return driver.Click(dialog, wxID_OK)(); }});
    ClickControl(group->FindWindow(kAfzZoomValue));
    GuiWaitFor([&] { return driver.Finished() && !PaneDialogDriver::OpenDialog<CZoomDlg>(); });
    EXPECT_EQ(driver.messages, std::vector<std::string>{lingo_string_utf8("ids_outofrange")});
    // 4.1 lies above the 4.0X maximum and is refused. 2.55 would be 25.5 tenths and is cut to 25,
    // not rounded up.
    EXPECT_EQ(net_.sent, (SentList{{41, 16}, {41, 25}}));
    EXPECT_EQ(Label(group, kAfzZoomValue), "2.5X");
    EXPECT_EQ(zoom->GetValue(), 25);

    // The camera reports the largest zoom: the slider's top; "+" there sends nothing.
    pane_->OnNetParaChanged(kNetParaZoom, 40);
    EXPECT_EQ(zoom->GetValue(), 10);
    net_.sent.clear();
    ClickControl(group->FindWindow(kAfzZoomUp));
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_TRUE(net_.sent.empty());
}

// The focus starts at 200, away from its default of 500, so the reset cannot be complete at once.
TEST_F(AutofocusGroupTest, ResetKeepsTheGroupDisabledUntilTheFocusReachesItsDefault) {
    auto* group = AttachFocusCamera<CCameraAfdmDlg>(kZoomLensFlag, 200, 0);
    ASSERT_NE(group, nullptr);
    // Moves the zoom off its default, so that the return to 1.5X after Reset proves something.
    ClickControl(group->FindWindow(kAfzZoomUp));
    GuiWaitFor([&] { return !net_.sent.empty(); });
    net_.sent.clear();
    ClickControl(group->FindWindow(kAfzReset));
    GuiWaitFor([&] { return !net_.sent.empty(); });
    // Reset writes only mode 3. The zoom label returns to its default without a zoom write.
    EXPECT_EQ(net_.sent, (SentList{{26, 3}}));
    EXPECT_EQ(Label(group, kAfzZoomValue), "1.5X");
    // Includes the Reset button, so a second reset cannot be started while one is pending.
    const std::vector<int> all{kAfzFocusSlider, kAfzFocusUp, kAfzFocusDown, kAfzFocusValue,
                               kAfzZoomSlider,  kAfzZoomUp,  kAfzZoomDown,  kAfzZoomValue,
                               kAfzAuto,        kAfzManual,  kAfzOnce,      kAfzReset};
    for (int id : all)
        EXPECT_FALSE(group->FindWindow(id)->IsEnabled()) << id;
    // A position on the way to the default keeps the reset pending; only the report of 500 ends it
    // and frees the controls.
    pane_->OnNetParaChanged(kNetParaFocus, 300);
    EXPECT_TRUE(group->IsResetPending());
    EXPECT_FALSE(group->FindWindow(kAfzReset)->IsEnabled());
    pane_->OnNetParaChanged(kNetParaFocus, 500);
    EXPECT_FALSE(group->IsResetPending());
    EXPECT_TRUE(FindControl<wxRadioButton>(group, kAfzManual)->GetValue());
    for (int id : all)
        EXPECT_TRUE(group->FindWindow(id)->IsEnabled()) << id;
}

TEST_F(AutofocusGroupTest, FocusStateIsTheCamerasWhileItsFocusGroupIsOpen) {
    auto* group = AttachFocusCamera<CCameraAfdmDlg>(kZoomLensFlag, 500, 0);
    ASSERT_NE(group, nullptr);
    // The entry is added after attaching, so the state has to be read from the camera on request.
    net_.values[kNetParaFocusState] = 2;
    EXPECT_FALSE(pane_->IsFocusGroupCollapsed());
    EXPECT_EQ(pane_->GetFocusPosition(), 2u);
    ClickControl(pane_->GroupCaption(group));
    ASSERT_TRUE(GuiWaitFor([&] { return pane_->IsFocusGroupCollapsed(); }));
    // A folded group gives 0 even though the camera still holds 2. A refused read gives 0 too, so
    // callers cannot tell the two apart.
    EXPECT_EQ(pane_->GetFocusPosition(), 0u);
    ClickControl(pane_->GroupCaption(group));
    ASSERT_TRUE(GuiWaitFor([&] { return !pane_->IsFocusGroupCollapsed(); }));
    EXPECT_EQ(pane_->GetFocusPosition(), 2u);
    // A camera that cannot say gives no state.
    net_.values.erase(kNetParaFocusState);
    EXPECT_EQ(pane_->GetFocusPosition(), 0u);
}

// The flip group of the same pane: the camera's own flip reports tick its boxes.
TEST_F(AutofocusGroupTest, NetworkFlipReportsTickTheFlipBoxes) {
    ASSERT_NE(AttachFocusCamera<CCameraAfdmDlg>(kZoomLensFlag, 500, 0), nullptr);
    // The camera's record offers both flip parameters from its next attachment.
    info_.params[kNetParaVerticalFlip] = NetCameraParam{0, 0, 1, 0};
    info_.params[kNetParaHorizontalFlip] = NetCameraParam{0, 0, 1, 0};
    // Attaching again makes the pane take in the edited record. The flip group is looked up only
    // afterwards, so the pointer belongs to this attachment.
    pane_->SetCamera(&net_, &net_, CameraNetwork, 0, nullptr);
    auto* flip = ShowPaneGroup<CCameraFlipDlg>(pane_);
    ASSERT_NE(flip, nullptr);
    auto* horizontal = static_cast<wxCheckBox*>(flip->FindWindow(kFlipHorizontal));
    auto* vertical = static_cast<wxCheckBox*>(flip->FindWindow(kFlipVertical));
    EXPECT_TRUE(horizontal->IsEnabled());
    // The report goes straight to the pane and net_ holds no flip value, so the tick can come only
    // from the report. Each report changes its own box and leaves the other alone.
    pane_->OnNetParaChanged(kNetParaHorizontalFlip, 1);
    EXPECT_TRUE(horizontal->GetValue());
    EXPECT_FALSE(vertical->GetValue());
    pane_->OnNetParaChanged(kNetParaVerticalFlip, 1);
    EXPECT_TRUE(vertical->GetValue());
    pane_->OnNetParaChanged(kNetParaHorizontalFlip, 0);
    EXPECT_FALSE(horizontal->GetValue());
}
