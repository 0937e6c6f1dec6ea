// The groups of the engine's fbs, his and sam devices in a real pane: attaching derives the device type
// and lays out the family's groups, and the white-balance and exposure rows reach the device.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "camera/CameraAttach.h"
#include "camera/ColorAdjustGroup.h"
#include "camera/ExposureGroup.h"
#include "camera/LiveAreaState.h"
#include "camera/SpeedGroups.h"
#include "camera/engine/ColorAdjustEngine.h"
#include "camera/engine/EngineExposureGroup.h"
#include "camera/engine/EngineFamily.h"
#include "camera/engine/EngineWhiteBalance.h"
#include "camera/engine/UvcExposureGroup.h"
#include "camera/engine/UvcWhiteBalance.h"
#include "camera/levels/CameraHistogramDlg.h"
#include "camera/optics/AutofocusGroup.h"
#include "camera/picture/MiscFbsGroup.h"
#include "camera/picture/MiscUvcNetGroup.h"
#include "camera/presets/PresetDialogs.h"
#include "camera/presets/PresetGroup.h"
#include "measure/settings/UserDataPath.h"
#include "platform/framehub/CameraControl.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/LiveSession.h"
#include "platform/framehub/SimUvcDevice.h"
#include "platform/framehub/VideoProcAmp.h"
#include "platform/orielnam/OrielnamParams.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"
#include "tests/support/TestDataHome.h"

// Drives the engine camera groups against simulated devices in both directions: a click or drag
// must show up in the device's properties, and a change in the device must show up in the
// controls. Attach opens the device, lets the test prepare it, probes its family flags and then
// hands it to a pane, so the groups first see the prepared values. WaitFor keeps the event loop
// running while a control catches up. A test that attaches several devices calls TearDown, clears
// the pointers and calls SetUp between them, since the helpers share one handle, frame and pane.
class EngineGroupsTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en"));
        setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        // Both simulated devices go back to their start state, so that values written by one test
        // do not reach the next.
        ResetSimulatedEngineDevices();
        ResetSimulatedUvcDevice();
        CaptureEngineInit record{};
        record.company = u"Calvexa";
        record.application = u"Vireon";
        record.driverLibrary = u"none.dll";
        ASSERT_EQ(framehub_init(&record), 0);
    }
    void TearDown() override {
        // The order runs from user to owner: the pane lets go of the camera, the fixture is taken
        // down, and then the handle is freed and the engine closed. pane_ is null in a test that
        // builds its groups directly on a frame.
        if (pane_) pane_->SetCamera(nullptr, nullptr, 0, 0, nullptr);
        PaneCameraFixture::TearDown();
        framehub_free(handle_);
        framehub_fini();
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
    }
    // Opens the engine device, lets `prepare` set it up as it was before the program saw it, then
    // attaches it to a pane with the family bits the live frame computes.
    template <class Prepare>
    void Attach(const char16_t* id, int family, Prepare&& prepare) {
        const FramehubSource source{id, u"engine", 3, family, nullptr};
        handle_ = framehub_device(nullptr, nullptr, 0, &source);
        ASSERT_NE(handle_, nullptr);
        // A gtest ASSERT returns from the function it stands in, so one that fails inside the
        // lambda ends the preparation alone: the test is marked failed, but the attach goes on.
        prepare(handle_);
        flags_ = ProbeEngineFamily(handle_, family).flags;
        frame_ = new wxFrame(nullptr, wxID_ANY, "pane", wxPoint(20, 20), wxSize(640, 760));
        pane_ = new CCameraPane(frame_, "", 0);
        pane_->AttachProfile(profile_, false);
        frame_->Show();
        frame_->Raise();
        pane_->SetCamera(handle_, nullptr, CameraEngine, flags_, nullptr);
        pane_->CollapseAllGroups(false);
        // The controls need their final places before a test aims simulated mouse clicks at them.
        frame_->Layout();
        GuiSettle(kGuiStepSettleRounds);
    }
    void Attach(const char16_t* id, int family) {
        Attach(id, family, [](FramehubHandle) {});
    }
    template <class T>
    T* Item(wxWindow* group, int id) {
        return FindControl<T>(group, id);
    }
    // Runs the event loop until `done` holds, up to 10 s.
    template <class Done>
    static bool WaitFor(Done&& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the deadline, so one that already holds returns true at
        // once, without an event being handled.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // The controls follow the device while events are handled; sleeping alone would let
            // the device move on and leave the controls as they were.
            GuiSettle(kGuiStepSettleRounds);
            wxMilliSleep(20);
        }
        return true;
    }
    int32_t His(int32_t property) {
        // Starts at -1, which no test expects, so a read that leaves the value untouched shows as
        // a mismatch and not as a believable 0.
        int32_t value = -1;
        framehub_get_his(handle_, property, &value);
        return value;
    }

    // Opened by Attach and freed by TearDown, which does not set it back to null.
    FramehubHandle handle_ = nullptr;
    // Kept so that a test can attach the same handle again with the same family bits, as the
    // preset test does.
    uint32_t flags_ = 0;
};

TEST_F(EngineGroupsTest, AttachingDerivesTheDeviceTypeAndTheFamilysGroups) {
    struct Case {
        const char16_t* id;
        int family;
        uint32_t flags;
        int type;
        bool samGroup, hisGroup;
    };
    // Flags vary within a family: his12 and his40 differ by 0x40 and still share type 14, while
    // his5, of the same family 2, is type 10.
    const Case cases[] = {{u"engine:his12", 2, 0x32, 14, false, true},
                          {u"engine:his40", 2, 0x72, 14, false, true},
                          {u"engine:his5", 2, 0x6, 10, false, false},
                          {u"engine:fbs", 1, 0x1, 5, false, false},
                          {u"engine:sam", 3, 0x8, 12, true, false}};
    for (const Case& c : cases) {
        // The ids are plain ASCII, so narrowing each char16_t to a char keeps them readable in a
        // failure message.
        SCOPED_TRACE(std::string(c.id, c.id + std::char_traits<char16_t>::length(c.id)));
        Attach(c.id, c.family);
        EXPECT_EQ(flags_, c.flags);
        EXPECT_EQ(pane_->State().caps[CapDeviceType], c.type);
        // The derived type goes to the profile as well as to the pane's state, and the two have to
        // agree.
        EXPECT_EQ(profile_.ints["CameraPane\\DeviceType"], c.type);
        // Only the his devices of version 10 or later have a bandwidth range.
        EXPECT_EQ(pane_->State().caps[CapSupportBps], c.type == 14 ? 1 : 0);
        ASSERT_NE(pane_->EngineExposureGroup(), nullptr);
        EXPECT_TRUE(pane_->EngineExposureGroup()->FindWindow(kExposureSlider)->IsEnabled());
        // The sam device and the type 14 his devices have white-balance groups of their own. his5
        // and fbs expect neither; the tests below find CCameraWBFbsNxpDlg for them.
        EXPECT_EQ(pane_->SamWhiteBalanceGroup() != nullptr, c.samGroup);
        EXPECT_EQ(dynamic_cast<CCameraWBHisDlg*>(pane_->EngineWhiteBalanceGroup()) != nullptr, c.hisGroup);
        EXPECT_EQ(pane_->ExposureGroup(), nullptr);
        TearDown();
        // gtest runs TearDown once more after the last case. With the pointers cleared, that call
        // does not touch a pane that is gone or free the same handle twice.
        frame_ = nullptr;
        pane_ = nullptr;
        handle_ = nullptr;
        SetUp();
    }
}

TEST_F(EngineGroupsTest, OlderHisRedSliderWritesBothGainsPackedIntoOneProperty) {
    Attach(u"engine:his5", 2, [](FramehubHandle h) {
        ASSERT_EQ(framehub_put_his(h, 16, 0), 0);
        // One property carries two gains: 64 for red in the low byte and 25 for the other in the
        // high byte, together 6464. Property 16 at 0 above selects manual mode, without which the
        // red slider would be greyed.
        ASSERT_EQ(framehub_put_his(h, 14, 25 * 256 + 64), 0);
    });
    auto* group = ShowPaneGroup<CCameraWBFbsNxpDlg>(pane_);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(Item<wxRadioButton>(group, kEngineWbManual)->GetValue());
    auto* red = Item<wxSlider>(group, kEngineWbRed);
    ASSERT_TRUE(red->IsEnabled());
    EXPECT_EQ(red->GetMin(), 1);
    EXPECT_EQ(red->GetMax(), 127);
    DragSliderTo(red, 40);
    // The packed value checked next holds for exactly 40, so a drag that lands elsewhere stops the
    // test here.
    ASSERT_EQ(red->GetValue(), 40);
    // Only the low byte changes: 25 * 256 + 40 = 6440, so the other gain survives the move.
    EXPECT_EQ(His(14), 6440);
    // Global Auto lets the device balance; the poll shows its gains within a second or two.
    ClickItem(Item<wxRadioButton>(group, kEngineWbGlobalAuto));
    EXPECT_EQ(His(16), 1);
    EXPECT_FALSE(red->IsEnabled());
    ASSERT_EQ(framehub_start(handle_, 0, 0, 0), 0);
    // Agreement alone would hold at once, with slider and device both still at 40; the second
    // condition makes the wait last until the device has really moved its gain.
    EXPECT_TRUE(WaitFor([&] { return red->GetValue() == (His(14) & 0xFF) && red->GetValue() != 40; }));
    framehub_stop(handle_);
}

TEST_F(EngineGroupsTest, SamRoiDisablesDefaultsAndWhiteBalanceBalancesOnce) {
    Attach(u"engine:sam", 3);
    auto* group = ShowPaneGroup<CCameraWBSamDlg>(pane_);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(Item<wxRadioButton>(group, kEngineWbGlobalAuto)->GetValue());
    // Once is greyed in global automatic mode. Choosing ROI opens it and greys Defaults instead.
    EXPECT_FALSE(Item<wxWindow>(group, kEngineWbOnce)->IsEnabled());
    ClickItem(Item<wxRadioButton>(group, kEngineWbRoi));
    EXPECT_FALSE(Item<wxWindow>(group, kEngineWbDefaults)->IsEnabled());
    ASSERT_TRUE(Item<wxWindow>(group, kEngineWbOnce)->IsEnabled());
    ClickItem(Item<wxWindow>(group, kEngineWbOnce));
    int32_t mode = 0;
    framehub_get_sam(handle_, 13, &mode);
    // The single balance reads back from the device as value 3 of property 13.
    EXPECT_EQ(mode, 3);
}

// The pane tells the live view to show the white-balance area while the group balances on it (ROI) and
// the sam device's auto-exposure area while its auto exposure runs.
TEST_F(EngineGroupsTest, SamGroupsShowAndHideTheirLiveAreas) {
    std::vector<std::pair<bool, int>> posted;
    SetLiveAreaStateLink([&posted](bool show, int area) { posted.emplace_back(show, area); });
    // The link outlives this function and its callback refers to the local vector. The guard
    // clears it on every way out, a failed ASSERT included, before `posted` is destroyed and
    // before TearDown detaches the camera, which could post again.
    struct Unlink {
        ~Unlink() { SetLiveAreaStateLink({}); }
    } unlink;
    Attach(u"engine:sam", 3);
    // Attached in global automatic mode with auto exposure off: both areas hidden.
    EXPECT_NE(std::find(posted.begin(), posted.end(), std::make_pair(false, 1)), posted.end());
    // Area 1 is the white-balance area and area 0 the auto-exposure area. Attaching may post more
    // than these two pairs, so they are searched for instead of comparing the whole list.
    EXPECT_NE(std::find(posted.begin(), posted.end(), std::make_pair(false, 0)), posted.end());
    auto* group = ShowPaneGroup<CCameraWBSamDlg>(pane_);
    ASSERT_NE(group, nullptr);
    // Emptied before each click, so comparing with a one-entry list also proves that the click
    // posts nothing else and nothing twice.
    posted.clear();
    ClickItem(Item<wxRadioButton>(group, kEngineWbRoi));
    EXPECT_EQ(posted, (std::vector<std::pair<bool, int>>{{true, 1}}));
    posted.clear();
    ClickItem(Item<wxRadioButton>(group, kEngineWbManual));
    EXPECT_EQ(posted, (std::vector<std::pair<bool, int>>{{false, 1}}));
    auto* exposure = ShowPaneGroup<CCameraExposureFbsHisSamDlg>(pane_);
    ASSERT_NE(exposure, nullptr);
    posted.clear();
    ClickItem(Item<wxCheckBox>(exposure, kAutoExposureBox));
    EXPECT_EQ(posted, (std::vector<std::pair<bool, int>>{{true, 0}}));
}

TEST_F(EngineGroupsTest, FbsManualGainsAndDefaults) {
    // Property 8 at 0 puts the device in manual mode before the pane sees it, so the gain sliders
    // come up enabled.
    Attach(u"engine:fbs", 1, [](FramehubHandle h) { ASSERT_EQ(framehub_put_fbs(h, 8, 0), 0); });
    auto* group = ShowPaneGroup<CCameraWBFbsNxpDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* blue = Item<wxSlider>(group, kEngineWbBlue);
    ASSERT_TRUE(blue->IsEnabled());
    EXPECT_EQ(blue->GetMax(), 63);
    DragSliderTo(blue, 30);
    int32_t value = 0;
    framehub_get_fbs(handle_, 71, &value);
    // Compared with the slider and not with 30, because a simulated drag may stop a little off its
    // goal; what matters is that device and slider agree.
    EXPECT_EQ(value, blue->GetValue());
    ClickItem(Item<wxWindow>(group, kEngineWbDefaults));
    framehub_get_fbs(handle_, 71, &value);
    EXPECT_EQ(value, 20);
    EXPECT_EQ(blue->GetValue(), 20);
    framehub_get_fbs(handle_, 69, &value);
    // The drag did not touch property 69; after Defaults it must hold its own default of 18, not
    // blue's 20.
    EXPECT_EQ(value, 18);
}

TEST_F(EngineGroupsTest, FbsExposureSliderIsLinearInMilliseconds) {
    Attach(u"engine:fbs", 1);
    auto* group = ShowPaneGroup<CCameraExposureFbsHisSamDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* slider = Item<wxSlider>(group, kExposureSlider);
    EXPECT_EQ(slider->GetMin(), 1);
    EXPECT_EQ(slider->GetMax(), 999);
    EXPECT_EQ(slider->GetValue(), 16);
    DragSliderTo(slider, 40);
    int32_t value = 0;
    framehub_get_fbs(handle_, 12, &value);
    // Slider position, property 12 and the number on the button are the same count of
    // milliseconds, with no curve between them: 40 on the slider is 40 in the device and "40ms" on
    // the button.
    EXPECT_EQ(value, slider->GetValue());
    EXPECT_EQ(Item<wxButton>(group, kExposureButton)->GetLabel(), wxString::Format("%dms", value));
}

TEST_F(EngineGroupsTest, HisAutoExposureIsFollowedAndDefaultsRestoreTheDevicesDefaults) {
    Attach(u"engine:his12", 2);
    auto* group = ShowPaneGroup<CCameraExposureFbsHisSamDlg>(pane_);
    ASSERT_NE(group, nullptr);
    ClickItem(Item<wxCheckBox>(group, kAutoExposureBox));
    EXPECT_EQ(His(19), 1);
    EXPECT_FALSE(Item<wxWindow>(group, kExposureSlider)->IsEnabled());
    // Auto exposure needs a running stream to work on. The wait below asks for a value above 20
    // and for agreement with property 17, since the group polls and can lag behind the device.
    ASSERT_EQ(framehub_start(handle_, 0, 0, 0), 0);
    // The target of 120 needs a longer exposure than the default 20 ms.
    EXPECT_TRUE(WaitFor([&] { return group->Exposure() > 20u && group->Exposure() == uint32_t(His(17)); }));
    EXPECT_EQ(Item<wxButton>(group, kExposureButton)->GetLabel(), wxString::Format("%dms", His(17)));
    // Stopped before Defaults is clicked, so that automatic exposure cannot move the value again
    // ahead of the checks.
    framehub_stop(handle_);
    // Defaults also puts the device's own auto-exposure default (off) back.
    ClickItem(Item<wxButton>(group, kExposureDefaults));
    EXPECT_EQ(His(19), 0);
    EXPECT_FALSE(Item<wxCheckBox>(group, kAutoExposureBox)->GetValue());
    EXPECT_EQ(His(17), 20);
    EXPECT_EQ(Item<wxButton>(group, kExposureButton)->GetLabel(), "20ms");
    EXPECT_TRUE(Item<wxWindow>(group, kExposureSlider)->IsEnabled());
}

TEST(SamExposureText, MillisecondsWithTheLocalesSeparator) {
    struct Case {
        uint32_t us;
        char separator;
        const char* text;
    };
    // From one millisecond up, at most one decimal is shown and the rest is dropped: 1050 us reads
    // "1ms". Below that the microseconds show in full, 7 us as "0.007ms". Trailing zeros are left
    // out, and so is the separator when no decimal follows.
    for (const Case& c :
         {Case{1500, '.', "1.5ms"}, Case{1500, ',', "1,5ms"}, Case{50, '.', "0.05ms"}, Case{1050, '.', "1ms"},
          Case{7, '.', "0.007ms"}, Case{0, '.', "0ms"}, Case{250000, '.', "250ms"}})
        EXPECT_EQ(FormatSamExposureText(c.us, c.separator), c.text) << c.us;
}

namespace {

// Green mean of the latest frame's left quarter (away from the moving mark) after `frames` more frames.
double UvcGreenAfter(FramehubHandle handle, uint64_t frames) {
    // Counts from the moment of the call, so a setting changed just before has new frames to show
    // up in. The tests ask for two, as the first may have been under way already.
    const uint64_t start = handle->FramesReceived();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // If the frames stop coming, the loop gives up after 10 s and the latest frame there is gets
    // measured.
    while (handle->FramesReceived() < start + frames && std::chrono::steady_clock::now() < deadline)
        wxMilliSleep(10);
    double sum = 0.0;
    int count = 0;
    handle->ReadLatestFrame([&](const LiveFrame& f) {
        // Takes every eighth pixel of every eighth row, which is plenty for a mean. Byte 1 of a
        // three-byte pixel is green whether the order is RGB or BGR.
        for (int y = 0; y < f.height; y += 8)
            for (int x = 0; x < f.width / 4; x += 8, ++count)
                sum += f.pixels[static_cast<size_t>(y) * f.stride + x * 3 + 1];
    });
    // Without a sampled pixel the result is 0.0 and not a division by zero.
    return count ? sum / count : 0.0;
}

}  // namespace

TEST_F(EngineGroupsTest, UvcCameraIsTypeOneWithItsExposureAndWhiteBalanceGroups) {
    Attach(kSimUvcDeviceId, 0);
    EXPECT_EQ(flags_, 0u);
    EXPECT_EQ(pane_->State().caps[CapDeviceType], 1);
    EXPECT_EQ(profile_.ints["CameraPane\\DeviceType"], 1);
    EXPECT_EQ(pane_->EngineExposureGroup(), nullptr);
    EXPECT_EQ(pane_->ExposureGroup(), nullptr);
    // The same two groups serve a UVC camera without white balance and a UVC-style network camera.
    for (int type : {1, 9, 4}) {
        SCOPED_TRACE(type);
        // The type is written straight into the pane's state and the groups are laid out anew, so
        // types 9 and 4 are covered without a device of either kind.
        pane_->MutableState().caps[CapDeviceType] = type;
        pane_->RebuildGroups();
        EXPECT_NE(ShowPaneGroup<CCameraExposureUvcDlg>(pane_), nullptr);
        EXPECT_NE(ShowPaneGroup<CCameraWBUvcDlg>(pane_), nullptr);
    }
    // Type 0 is the counter-check: the rebuild must also take the UVC exposure group away again.
    pane_->MutableState().caps[CapDeviceType] = 0;
    pane_->RebuildGroups();
    EXPECT_EQ(ShowPaneGroup<CCameraExposureUvcDlg>(pane_), nullptr);
}

TEST_F(EngineGroupsTest, UvcExposureAndGainSlidersReachTheCameraAndTheVideoFollows) {
    Attach(kSimUvcDeviceId, 0);
    auto* group = ShowPaneGroup<CCameraExposureUvcDlg>(pane_);
    ASSERT_NE(group, nullptr);
    // Results are read through the device's own interfaces and not from the group, so a slider
    // that changed nothing but its own display would fail the test.
    auto* control = static_cast<ICameraControl*>(framehub_get_interface(handle_, kIidCameraControl));
    auto* amp = static_cast<IVideoProcAmp*>(framehub_get_interface(handle_, kIidVideoProcAmp));
    auto* exposure = Item<wxSlider>(group, kUvcExposureSlider);
    ASSERT_TRUE(exposure->IsEnabled());
    // Exposure is a power of two in seconds: -6 is 1/64 s, shown as 15.625ms, and the top of the
    // range, -2, is 250 ms.
    EXPECT_EQ(exposure->GetMin(), -13);
    EXPECT_EQ(exposure->GetMax(), -2);
    EXPECT_EQ(exposure->GetValue(), -6);
    EXPECT_EQ(Item<wxStaticText>(group, kUvcExposureText)->GetLabel(), "15.625ms");
    // Low light belongs to automatic exposure and is greyed while the exposure is manual.
    EXPECT_FALSE(Item<wxWindow>(group, kUvcLowLightBox)->IsEnabled());
    ASSERT_EQ(framehub_start(handle_, 0, 0, 0), 0);
    const double before = UvcGreenAfter(handle_, 2);
    DragSliderTo(exposure, -4);
    int32_t value = 0, flags = 0;
    ASSERT_EQ(control->get_Exposure(&value, &flags), 0);
    EXPECT_EQ(value, exposure->GetValue());
    // Flag 2 stands for a manual value and flag 1 for automatic, as in DirectShow. Moving the
    // slider therefore has to leave the camera in manual mode.
    EXPECT_EQ(flags, 2);
    EXPECT_EQ(Item<wxStaticText>(group, kUvcExposureText)->GetLabel(),
              wxString::Format("%.3fms", std::ldexp(1000.0, value)));
    // Two steps up make the exposure four times as long. Asking for half as much light again
    // leaves room for clipped pixels and for a drag that stops at -5.
    EXPECT_GE(UvcGreenAfter(handle_, 2), before * 1.5);
    auto* gain = Item<wxSlider>(group, kUvcGainSlider);
    DragSliderTo(gain, 20);
    ASSERT_EQ(amp->get_Gain(&value, &flags), 0);
    EXPECT_EQ(value, gain->GetValue());
    EXPECT_EQ(Item<wxStaticText>(group, kUvcGainText)->GetLabel(), wxString::Format("%d", value));
    framehub_stop(handle_);
    ClickItem(Item<wxWindow>(group, kUvcExposureDefaults));
    control->get_Exposure(&value, &flags);
    EXPECT_EQ(value, -6);
    EXPECT_EQ(exposure->GetValue(), -6);
    amp->get_Gain(&value, &flags);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(gain->GetValue(), 0);
}

TEST_F(EngineGroupsTest, UvcAutoExposureLowLightAndTheCamerasOwnChangesAreFollowed) {
    Attach(kSimUvcDeviceId, 0);
    auto* group = ShowPaneGroup<CCameraExposureUvcDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* control = static_cast<ICameraControl*>(framehub_get_interface(handle_, kIidCameraControl));
    auto* camera = static_cast<IAMCameraControl*>(framehub_get_interface(handle_, kIidAMCameraControl));
    auto* box = Item<wxCheckBox>(group, kUvcAutoExposureBox);
    auto* lowLight = Item<wxCheckBox>(group, kUvcLowLightBox);
    auto* exposure = Item<wxSlider>(group, kUvcExposureSlider);
    ClickItem(box);
    int32_t value = 0, flags = 0;
    ASSERT_EQ(control->get_Exposure(&value, &flags), 0);
    EXPECT_EQ(flags, 1);
    EXPECT_FALSE(exposure->IsEnabled());
    ASSERT_TRUE(lowLight->IsEnabled());
    ClickItem(lowLight);
    camera->Get(kCameraControlLowLight, &value, &flags);
    EXPECT_EQ(value, 1);
    // Manual exposure set elsewhere (the camera's own dialog) shows within a second or two.
    ASSERT_EQ(control->put_Exposure(-9, 2), 0);
    // The value was put with flag 2, which also ends automatic exposure. The poll therefore has to
    // clear the box as well as move the slider, and low light is greyed again.
    EXPECT_TRUE(WaitFor([&] { return !box->GetValue() && exposure->GetValue() == -9; }));
    EXPECT_TRUE(exposure->IsEnabled());
    EXPECT_FALSE(lowLight->IsEnabled());
    // 2 to the power of -9 is 1/512 s, or 1.953125 ms, shown with three decimals.
    EXPECT_EQ(Item<wxStaticText>(group, kUvcExposureText)->GetLabel(), "1.953ms");
}

TEST_F(EngineGroupsTest, UvcWhiteBalanceSwitchSliderDefaultsAndTheCamerasAutomatic) {
    Attach(kSimUvcDeviceId, 0);
    auto* group = ShowPaneGroup<CCameraWBUvcDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* amp = static_cast<IVideoProcAmp*>(framehub_get_interface(handle_, kIidVideoProcAmp));
    auto* box = Item<wxCheckBox>(group, kUvcWbAutoBox);
    auto* slider = Item<wxSlider>(group, kUvcWbSlider);
    EXPECT_EQ(group->Capabilities(), 3);
    EXPECT_TRUE(box->GetValue());
    EXPECT_TRUE(box->IsEnabled());
    EXPECT_FALSE(slider->IsEnabled());
    EXPECT_EQ(slider->GetMin(), 2800);
    EXPECT_EQ(slider->GetMax(), 6500);
    ClickItem(box);
    int32_t value = 0, flags = 0;
    amp->get_WhiteBalance(&value, &flags);
    EXPECT_EQ(flags, 2);
    ASSERT_TRUE(slider->IsEnabled());
    DragSliderTo(slider, 5500);
    amp->get_WhiteBalance(&value, &flags);
    EXPECT_EQ(value, slider->GetValue());
    EXPECT_GE(value, 5500);
    EXPECT_EQ(Item<wxStaticText>(group, kUvcWbText)->GetLabel(), wxString::Format("%d", value));
    ClickItem(Item<wxWindow>(group, kUvcWbDefaults));
    amp->get_WhiteBalance(&value, &flags);
    // Defaults brings back automatic mode as well as the temperature, so the slider shows 4600 but
    // is greyed.
    EXPECT_EQ(flags, 1);
    EXPECT_EQ(slider->GetValue(), 4600);
    EXPECT_TRUE(box->GetValue());
    EXPECT_FALSE(slider->IsEnabled());
    // The camera's automatic white balance settles on the scene's light; the slider follows.
    ASSERT_EQ(framehub_start(handle_, 0, 0, 0), 0);
    // 4000 is neither the default of 4600 nor a value this test wrote, so the slider can have it
    // only from the camera's own balance.
    EXPECT_TRUE(WaitFor([&] { return slider->GetValue() == 4000; }));
    framehub_stop(handle_);
}

namespace {

// The parameters of a UVC-style network camera as its library would answer them.
struct UvcNetCamera {
    // The keys present are the parameters this camera supports: gain, temperature and automatic
    // white balance, with their starting values. Exposure has no key, so both calls below refuse
    // it.
    std::map<uint32_t, int32_t> values{{2, 10}, {4, 4600}, {12, 0}};
    // Accepted writes in the order they came, so a test can tell what the last one was.
    std::vector<std::pair<uint32_t, int32_t>> sent;
};

int32_t UvcNetGet(void* camera, uint32_t para, int32_t* value) {
    auto& values = static_cast<UvcNetCamera*>(camera)->values;
    const auto it = values.find(para);
    // 0x80004001 is E_NOTIMPL, negative as an int32_t. The caller's value is left untouched.
    if (it == values.end()) return static_cast<int32_t>(0x80004001);
    *value = it->second;
    return 0;
}

int32_t UvcNetPut(void* camera, uint32_t para, int32_t value) {
    auto* net = static_cast<UvcNetCamera*>(camera);
    // The lookup has to come before the assignment, because operator[] on a map would add the
    // missing parameter and so make it supported.
    if (!net->values.count(para)) return static_cast<int32_t>(0x80004001);
    net->values[para] = value;
    net->sent.emplace_back(para, value);
    return 0;
}

}  // namespace

// A network camera of the UVC style with gain, temperature and automatic white balance but no exposure.
TEST_F(EngineGroupsTest, UvcStyleNetworkCameraGainAndTemperatureDragMarksClearOnRelease) {
    // The groups outlive the test body until the frame's deferred deletion, so what they read stays too.
    static UvcNetCamera net;
    static CameraState state;
    // Statics keep their contents when the test is repeated in one process, so both are filled
    // afresh on each run.
    net = UvcNetCamera{};
    state = CameraState{};
    state.kind = CameraNetwork;
    state.camera = &net;
    state.netInfo.flags = 0x20;
    for (NetCameraParam& p : state.netInfo.params)
        p = NetCameraParam{1, 0, 0, 0};
    // A first field of 0 marks a parameter the camera has, and the 1 set in the loop above one it
    // lacks. After it come the lowest, highest and starting values. Exposure keeps its 1, which is
    // why its slider is greyed below.
    state.netInfo.params[kNetParaGain] = NetCameraParam{0, 0, 100, 10};
    state.netInfo.params[kNetParaWbTemperature] = NetCameraParam{0, 2800, 6500, 4600};
    state.netInfo.params[kNetParaWbMode] = NetCameraParam{0, 0, 1, 0};
    static const NetParaCalls calls{&UvcNetGet, &UvcNetPut};
    static SettingsStore* store = nullptr;
    // The groups get a context of their own, with no pane and no settings store. pane_ stays null,
    // and TearDown skips the detach.
    const CameraGroupContext context{state, calls, store};
    frame_ = new wxFrame(nullptr, wxID_ANY, "groups", wxPoint(20, 20), wxSize(480, 400));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* exposure = new CCameraExposureUvcDlg(frame_, context);
    auto* whiteBalance = new CCameraWBUvcDlg(frame_, context);
    sizer->Add(exposure, 0, wxEXPAND);
    sizer->Add(whiteBalance, 0, wxEXPAND);
    frame_->SetSizer(sizer);
    for (CCameraBaseDlg* group :
         {static_cast<CCameraBaseDlg*>(exposure), static_cast<CCameraBaseDlg*>(whiteBalance)}) {
        // There is no pane here to set the groups up, so the test makes these calls itself, first
        // building the controls' state and then refreshing it.
        group->InitControls();
        group->UpdateControls();
    }
    frame_->Show();
    frame_->Layout();
    GuiSettle(kGuiStepSettleRounds);

    EXPECT_FALSE(Item<wxWindow>(exposure, kUvcExposureSlider)->IsEnabled());
    EXPECT_FALSE(Item<wxWindow>(exposure, kUvcAutoExposureBox)->IsEnabled());
    auto* gain = Item<wxSlider>(exposure, kUvcGainSlider);
    ASSERT_TRUE(gain->IsEnabled());
    DragSliderTo(gain, 30);
    EXPECT_EQ(net.values[kNetParaGain], gain->GetValue());
    EXPECT_GE(net.values[kNetParaGain], 30);
    // The notice carries 50 while the camera's table still holds the dragged value, so the slider
    // must take its position from the notice itself.
    exposure->OnNetParaChanged(kNetParaGain, 50);
    EXPECT_EQ(gain->GetValue(), 50);

    auto* slider = Item<wxSlider>(whiteBalance, kUvcWbSlider);
    ASSERT_TRUE(slider->IsEnabled());
    EXPECT_EQ(slider->GetValue(), 4600);
    // Drops the gain writes, so that whatever is logged from here on comes from the temperature
    // drag.
    net.sent.clear();
    DragSliderTo(slider, 5000);
    ASSERT_FALSE(net.sent.empty());
    // A drag can send several values on its way; just the last one has to match the place where
    // the slider was released.
    EXPECT_EQ(net.sent.back(), (std::pair<uint32_t, int32_t>{4, slider->GetValue()}));
    // Released: the mark is clear, so the camera's later notices move the slider again.
    EXPECT_FALSE(whiteBalance->Dragging());
    whiteBalance->OnNetParaChanged(kNetParaWbTemperature, 3000);
    EXPECT_EQ(slider->GetValue(), 3000);
    EXPECT_EQ(Item<wxStaticText>(whiteBalance, kUvcWbText)->GetLabel(), "3000");
}

// The colour group of each engine layout: UVC and his through their own roads, fbs without hue and
// brightness rows.
TEST_F(EngineGroupsTest, ColourGroupOfEachEngineLayout) {
    struct Case {
        const char16_t* id;
        int family;
        bool uvcGroup;
    };
    for (const Case& c :
         {Case{kSimUvcDeviceId, 0, true}, Case{u"engine:his5", 2, true}, Case{u"engine:his12", 2, true},
          Case{u"engine:sam", 3, true}, Case{u"engine:fbs", 1, false}}) {
        SCOPED_TRACE(std::string(c.id, c.id + std::char_traits<char16_t>::length(c.id)));
        Attach(c.id, c.family);
        EXPECT_EQ(ShowPaneGroup<CCameraHSBDlg>(pane_), nullptr);
        EXPECT_EQ(ShowPaneGroup<CCameraHSBUvcDlg>(pane_) != nullptr, c.uvcGroup);
        auto* fbs = ShowPaneGroup<CCameraHSBFbsDlg>(pane_);
        EXPECT_EQ(fbs != nullptr, !c.uvcGroup);
        if (fbs) {
            // For fbs these rows do not exist at all, whereas an older his device has them greyed.
            EXPECT_EQ(fbs->FindWindow(kHueSlider), nullptr);
            EXPECT_EQ(fbs->FindWindow(kBrightnessSlider), nullptr);
        }
        TearDown();
        frame_ = nullptr;
        pane_ = nullptr;
        handle_ = nullptr;
        SetUp();
    }
}

// The UVC camera's brightness slider reaches its amplifier and lifts the video; hue, which the camera
// can also run by itself, is not offered; gamma shows as a whole number.
TEST_F(EngineGroupsTest, UvcColourSliderReachesTheCameraAndHueWithAutomaticIsOff) {
    Attach(kSimUvcDeviceId, 0);
    auto* group = ShowPaneGroup<CCameraHSBUvcDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* hue = Item<wxSlider>(group, kHueSlider);
    // Greyed, yet its range is still filled in from the camera, as the next two checks show.
    EXPECT_FALSE(hue->IsEnabled());
    EXPECT_EQ(hue->GetMin(), -180);
    EXPECT_EQ(hue->GetMax(), 180);
    EXPECT_EQ(Item<wxStaticText>(group, kGammaValue)->GetLabel(), "100");
    auto* brightness = Item<wxSlider>(group, kBrightnessSlider);
    ASSERT_TRUE(brightness->IsEnabled());
    EXPECT_EQ(brightness->GetMin(), -64);
    EXPECT_EQ(brightness->GetMax(), 64);
    ASSERT_EQ(framehub_start(handle_, 0, 0, 0), 0);
    const double before = UvcGreenAfter(handle_, 2);
    DragSliderTo(brightness, 40);
    auto* amp = static_cast<IVideoProcAmp*>(framehub_get_interface(handle_, kIidVideoProcAmp));
    int32_t value = 0, flags = 0;
    ASSERT_EQ(amp->get_Property(kAmpBrightness, &value, &flags), 0);
    EXPECT_EQ(value, brightness->GetValue());
    // Equality alone would also hold if neither slider nor camera had moved, so a lower bound
    // proves that the drag did something.
    EXPECT_GE(value, 30);
    // The streamed picture has to get brighter too, by at least 25 levels of green, which shows
    // that the setting acts on the video and is not merely stored.
    EXPECT_GE(UvcGreenAfter(handle_, 2), before + 25);
    framehub_stop(handle_);
}

TEST_F(EngineGroupsTest, HisColourRowsThroughItsPropertiesAndOlderHisWithoutHueAndBrightness) {
    Attach(u"engine:his12", 2);
    auto* group = ShowPaneGroup<CCameraHSBUvcDlg>(pane_);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(Item<wxWindow>(group, kHueSlider)->IsEnabled());
    auto* saturation = Item<wxSlider>(group, kSaturationSlider);
    ASSERT_TRUE(saturation->IsEnabled());
    DragSliderTo(saturation, 200);
    EXPECT_EQ(His(23), saturation->GetValue());
    EXPECT_GE(His(23), 190);
    // `group` and `saturation` point into the pane that goes away here, so the group is looked up
    // afresh after the next attach.
    TearDown();
    frame_ = nullptr;
    pane_ = nullptr;
    handle_ = nullptr;
    SetUp();

    // 40 differs from the default of 0: the slider can show it only by reading the device, and
    // Defaults has something to undo.
    Attach(u"engine:his5", 2, [](FramehubHandle h) { ASSERT_EQ(framehub_put_his(h, 25, 40), 0); });
    group = ShowPaneGroup<CCameraHSBUvcDlg>(pane_);
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(Item<wxWindow>(group, kHueSlider)->IsEnabled());
    EXPECT_FALSE(Item<wxWindow>(group, kBrightnessSlider)->IsEnabled());
    EXPECT_EQ(Item<wxSlider>(group, kContrastSlider)->GetValue(), 40);
    ClickItem(group->FindWindow(kColorDefaults));
    EXPECT_EQ(His(25), 0);
    EXPECT_EQ(His(24), 100);
    EXPECT_EQ(Item<wxStaticText>(group, kContrastValue)->GetLabel(), "0");
}

TEST_F(EngineGroupsTest, FbsColourSlidersAndDefaults) {
    Attach(u"engine:fbs", 1, [](FramehubHandle h) { ASSERT_EQ(framehub_put_fbs(h, 72, 50), 0); });
    auto* group = ShowPaneGroup<CCameraHSBFbsDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* gamma = Item<wxSlider>(group, kGammaSlider);
    EXPECT_EQ(gamma->GetMax(), 63);
    EXPECT_EQ(gamma->GetValue(), 50);
    auto* contrast = Item<wxSlider>(group, kContrastSlider);
    ASSERT_TRUE(contrast->IsEnabled());
    DragSliderTo(contrast, 12);
    int32_t value = -1;
    ASSERT_EQ(framehub_get_fbs(handle_, 67, &value), 0);
    EXPECT_EQ(value, contrast->GetValue());
    EXPECT_GE(value, 11);
    ClickItem(group->FindWindow(kColorDefaults));
    // Contrast (67) was dragged and gamma (72) prepared at 50, so Defaults really has to write
    // both, to 8 and 32.
    for (auto [property, expected] : {std::pair{66, 8}, std::pair{67, 8}, std::pair{72, 32}}) {
        ASSERT_EQ(framehub_get_fbs(handle_, property, &value), 0);
        EXPECT_EQ(value, expected) << property;
    }
    EXPECT_EQ(Item<wxStaticText>(group, kGammaValue)->GetLabel(), "32");
}

// A his device with autofocus gets the autofocus group on its focus motor: the largest step on top, "+"
// one step up; in Auto the group follows the device's own focusing once a second, Once hands it the
// focus for one run, and Manual takes it back.
TEST_F(EngineGroupsTest, HisAutofocusGroupDrivesAndFollowsTheFocusMotor) {
    Attach(u"engine:his40", 2);
    auto* group = ShowPaneGroup<CCameraAfDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* slider = Item<wxSlider>(group, kAfSlider);
    EXPECT_EQ(slider->GetMin(), 0);
    EXPECT_EQ(slider->GetMax(), 1000);
    // The slider runs upside down, with position = 1000 - step, so the largest step is on top. At
    // 500 the two are equal; the checks further down tell them apart.
    EXPECT_EQ(slider->GetValue(), 500);
    EXPECT_EQ(group->FindWindow(kAfStep)->GetLabel(), "500");
    EXPECT_EQ(group->FindWindow(kAfDistance)->GetLabel(), "1.00mm");
    EXPECT_EQ(group->FindWindow(kAfDistanceMaximum)->GetLabel(), "2.00mm");
    EXPECT_TRUE(Item<wxRadioButton>(group, kAfManual)->GetValue());

    ClickControl(group->FindWindow(kAfStepUp));
    EXPECT_TRUE(WaitFor([&] { return His(kHisFocus) == 501; }));
    // Step 501 is position 1000 - 501 = 499: one step up in the motor is one down in the slider's
    // value.
    EXPECT_EQ(slider->GetValue(), 499);

    ClickControl(group->FindWindow(kAfAuto));
    EXPECT_TRUE(WaitFor([&] { return His(kHisFocusMode) == 1; }));
    EXPECT_FALSE(group->FindWindow(kAfStepUp)->IsEnabled());
    // The device finds its sharp step, 620; the poll brings the slider there.
    EXPECT_TRUE(WaitFor([&] { return group->FindWindow(kAfStep)->GetLabel() == "620"; }));
    EXPECT_EQ(slider->GetValue(), 380);
    // 1000 steps span 2.00 mm, so a step is 0.002 mm and step 620 lies at 1.24 mm.
    EXPECT_EQ(group->FindWindow(kAfDistance)->GetLabel(), "1.24mm");

    ClickControl(group->FindWindow(kAfManual));
    EXPECT_TRUE(WaitFor([&] { return His(kHisFocusMode) == 0; }));
    EXPECT_TRUE(group->FindWindow(kAfStepUp)->IsEnabled());
    // Moves the motor off its sharp step. Otherwise the label would read 620 already, and the wait
    // after Once would prove nothing.
    ClickControl(group->FindWindow(kAfStepDown));
    EXPECT_TRUE(WaitFor([&] { return His(kHisFocus) == 619; }));
    EXPECT_EQ(group->FindWindow(kAfStep)->GetLabel(), "619");
    ClickControl(group->FindWindow(kAfOnce));
    EXPECT_TRUE(WaitFor([&] { return group->FindWindow(kAfStep)->GetLabel() == "620"; }));
    // Reaching the sharp step does not end the run by itself; the group still reports it as
    // running at this point.
    EXPECT_TRUE(group->IsAfRunning());
}

// An fbs device's misc group shows its sharpness and denoise properties (0 to 7), a drag writes the
// sharpness, and Defaults writes 3 and 5.
TEST_F(EngineGroupsTest, FbsMiscGroupDrivesSharpnessAndDenoiseAndItsDefaults) {
    // Denoise starts at 1, away from its default of 5, so both the first display and the later
    // reset can be told from a control that was never updated.
    Attach(u"engine:fbs", 1, [](FramehubHandle h) { ASSERT_EQ(framehub_put_fbs(h, kFbsDenoise, 1), 0); });
    auto* group = ShowPaneGroup<CCameraMiscFbsDlg>(pane_);
    ASSERT_NE(group, nullptr);
    // The misc group for UVC and network cameras must not be laid out beside the fbs one, so the
    // pane's whole list is searched for it.
    for (CCameraBaseDlg* other : pane_->Groups())
        EXPECT_EQ(dynamic_cast<CCameraMiscUvcNetDlg*>(other), nullptr);
    auto* sharpness = Item<wxSlider>(group, kMiscSharpness);
    auto* denoise = Item<wxSlider>(group, kMiscDenoise);
    EXPECT_EQ(sharpness->GetMax(), 7);
    EXPECT_EQ(sharpness->GetValue(), 3);
    EXPECT_EQ(denoise->GetValue(), 1);
    EXPECT_EQ(group->FindWindow(kMiscDenoiseValue)->GetLabel(), "1");
    ASSERT_TRUE(sharpness->IsEnabled());
    DragSliderTo(sharpness, 6);
    int32_t value = -1;
    ASSERT_EQ(framehub_get_fbs(handle_, kFbsSharpness, &value), 0);
    EXPECT_EQ(value, sharpness->GetValue());
    EXPECT_GE(value, 5);
    EXPECT_EQ(group->FindWindow(kMiscSharpnessValue)->GetLabel(), wxString::Format("%d", value));
    ClickControl(group->FindWindow(kMiscDefaults));
    // Denoise is the one to wait for: its label goes from 1 to 5, a visible sign that Defaults has
    // been carried out.
    EXPECT_TRUE(WaitFor([&] { return group->FindWindow(kMiscDenoiseValue)->GetLabel() == "5"; }));
    for (auto [property, expected] : {std::pair{kFbsSharpness, 3}, std::pair{kFbsDenoise, 5}}) {
        ASSERT_EQ(framehub_get_fbs(handle_, property, &value), 0);
        EXPECT_EQ(value, expected) << property;
    }
    EXPECT_EQ(group->FindWindow(kMiscSharpnessValue)->GetLabel(), "3");
}

// A his device of version 10 or later keeps its presets in a file of its own: a preset saved takes the
// device's values, loading it puts them back after they changed, and the next pane lists it again.
TEST_F(EngineGroupsTest, HisPresetIsSavedToItsFileAndAppliedBack) {
    constexpr int32_t kHisBrightness = 26;
    const std::filesystem::path folder = std::filesystem::path(BuildPath("tests/camera")) / "his-presets";
    // Clears what an earlier run left behind; a preset saved then would break the count of one
    // entry below.
    std::filesystem::remove_all(folder);
    // The data folder is redirected before the attach, so that the pane looks for its preset file
    // here and not in the user's own folder.
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    SetUserDataNames("Calvexa", "Vireon");
    Attach(u"engine:his12", 2);
    int32_t minimum = 0, maximum = 0, def = 0;
    ASSERT_GE(framehub_range_his(handle_, kHisBrightness, &minimum, &maximum, &def), 0);
    // Sets the value that the preset is to capture, at one end of the range.
    ASSERT_GE(framehub_put_his(handle_, kHisBrightness, maximum), 0);
    auto* group = ShowPaneGroup<CCameraPresetDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* combo = Item<wxChoice>(group, kPresetCombo);
    // Before anything is saved the list holds one entry, the factory one at index 0, so the first
    // saved preset gets index 1.
    ASSERT_EQ(combo->GetCount(), 1u);
    // The click on Save does not return until the name dialog is closed, so the steps that type
    // the name and press OK are queued beforehand. Each step looks the dialog up itself and does
    // nothing if it is not open.
    driver_.Run({[] {
                     auto* dialog = PaneDialogDriver::OpenDialog<CNameDlg>();
                     return dialog && PaneDialogDriver::Type(dialog, CNameDlg::kNameEditId, "Bright")();
                 },
                 [this] {
                     auto* dialog = PaneDialogDriver::OpenDialog<CNameDlg>();
                     return dialog && driver_.Click(dialog, wxID_OK)();
                 }});
    ClickItem(group->FindWindow(kPresetSave));
    ASSERT_TRUE(driver_.Finished());
    ASSERT_EQ(combo->GetCount(), 2u);
    EXPECT_EQ(combo->GetString(1), "Bright");

    // Moves the device to the other end of the range, so loading the preset has a change to make.
    ASSERT_GE(framehub_put_his(handle_, kHisBrightness, minimum), 0);
    combo->SetSelection(1);
    // In wxWidgets SetSelection sends no event, so the choice is announced by hand; the group
    // would otherwise not hear of the new selection.
    wxCommandEvent chosen(wxEVT_CHOICE, kPresetCombo);
    chosen.SetInt(1);
    combo->GetEventHandler()->ProcessEvent(chosen);
    ClickItem(group->FindWindow(kPresetLoad));
    EXPECT_EQ(His(kHisBrightness), maximum);
    // The factory entry puts the default back.
    combo->SetSelection(0);
    chosen.SetInt(0);
    combo->GetEventHandler()->ProcessEvent(chosen);
    ClickItem(group->FindWindow(kPresetLoad));
    EXPECT_EQ(His(kHisBrightness), def);

    // Detaching and attaching again makes the group list its presets anew, so "Bright" must come
    // back from what was saved.
    pane_->SetCamera(nullptr, nullptr, 0, 0, nullptr);
    pane_->SetCamera(handle_, nullptr, CameraEngine, flags_, nullptr);
    ASSERT_EQ(combo->GetCount(), 2u);
    EXPECT_EQ(combo->GetString(1), "Bright");
    // Puts the data folder back, so that later tests do not read or write this test's presets.
    RestoreStartDataHome();
}

// A his device from version 10 limits its bandwidth through property 50: the slider takes its range,
// shows whole numbers and writes where the user moves it; Defaults puts the device's default back.
TEST_F(EngineGroupsTest, HisBandwidthSliderWritesItsProperty) {
    constexpr int32_t kHisBandwidth = 50;
    Attach(u"engine:his12", 2);
    auto* group = ShowPaneGroup<CCameraBpsDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* slider = Item<wxSlider>(group, kSpeedSlider);
    ASSERT_TRUE(slider->IsEnabled());
    int32_t minimum = 0, maximum = 0, def = 0;
    ASSERT_GE(framehub_range_his(handle_, kHisBandwidth, &minimum, &maximum, &def), 0);
    // The limit is taken from the device's answer and not written as a number here, so the test
    // holds for whatever range the device reports.
    EXPECT_EQ(slider->GetMax(), maximum);
    EXPECT_EQ(Item<wxStaticText>(group, kBpsMaximum)->GetLabel(), std::to_string(maximum));
    ClickItem(slider);
    // Simulated keys go to the window that has the focus, so End must wait until the slider has
    // it.
    ASSERT_TRUE(GuiWaitFor([&] { return wxWindow::FindFocus() == slider; }));
    // End lands on the maximum exactly, where a drag could stop short of it. It also overrides any
    // move that the focusing click made.
    wxUIActionSimulator().Char(WXK_END);
    ASSERT_TRUE(GuiWaitFor([&] { return slider->GetValue() == maximum; }));
    EXPECT_EQ(His(kHisBandwidth), maximum);
    EXPECT_EQ(Item<wxStaticText>(group, kBpsValue)->GetLabel(), std::to_string(maximum));
    ClickItem(group->FindWindow(kBpsDefaults));
    EXPECT_EQ(His(kHisBandwidth), def);
}

// A sam device reports a new level range with event bit 0x4: the histogram group's level edits show it.
TEST_F(EngineGroupsTest, SamLevelRangeEventShowsTheLevels) {
    constexpr uint32_t kLevelRangeEvent = 0x4;
    Attach(u"engine:sam", 3);
    auto* group = ShowPaneGroup<CCameraHistogramDlg>(pane_);
    ASSERT_NE(group, nullptr);
    // The level is repeated in each of the four bytes: 0x0A is 10, the number the low edit must
    // show.
    ASSERT_GE(framehub_put_sam(handle_, kSamLevelLow, 0x0A0A0A0A), 0);
    // 0xC8 is 200. The four bytes together are too large for an int32_t literal, hence the
    // unsigned constant and the cast.
    ASSERT_GE(framehub_put_sam(handle_, kSamLevelHigh, static_cast<int32_t>(0xC8C8C8C8u)), 0);
    // The event is handed to the pane directly, with no stream running. It carries just the bit,
    // so the group has to read the new levels from the device.
    pane_->OnCameraEvent(kLevelRangeEvent);
    EXPECT_EQ(Item<wxTextCtrl>(group, kLiveHistLowEdit)->GetValue(), "10");
    EXPECT_EQ(Item<wxTextCtrl>(group, kLiveHistHighEdit)->GetValue(), "200");
}
