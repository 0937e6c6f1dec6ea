// LiveReadoutGroupsTest.cpp - the camera pane's codec, light-source, sampling and sensor readout groups in a
// real main window: each is driven as a user does, and the device (engine device, network camera or the
// driver's camera on the simulated device) takes the value; the live video goes on in a new codec.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <cstdlib>

#include "LiveFrameFixture.h"
#include "app/LibraryApi.h"
#include "camera/readout/AntiBloomingGroup.h"
#include "camera/readout/CdsGroup.h"
#include "camera/readout/CodecGroup.h"
#include "camera/readout/LaneGroup.h"
#include "camera/readout/LightSourceGroup.h"
#include "camera/readout/ReadoutGroup.h"
#include "camera/readout/SampleGroup.h"
#include "camera/readout/ShutterGroup.h"
#include "camera/readout/VoltageBiasGroup.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/FramehubSizes.h"
#include "platform/orielnam/OrielnamParams.h"
#include "tests/camera/PaneDialogDriver.h"

namespace {

// Works the readout groups of the camera pane with pointer and keys, then asks the device itself
// for the value instead of trusting the control. LiveReadoutGroupsTest does this on the engine's
// simulated cameras and a network camera, LiveSensorOptionsTest on the driver's camera, and both
// set their environment variables before the main window opens. Control to device is checked by
// polling with a time limit; device to control is checked by changing or reporting a value and
// looking at the group. The constant packs its letters from the lowest byte up, which gives
// 0x32595559.
constexpr uint32_t kYuy2 = 'Y' | 'U' << 8 | 'Y' << 16 | uint32_t{'2'} << 24;

class LiveReadoutGroupsTest : public LiveFrameFixture {
  protected:
    // The network camera's parameters are read through the bound library.
    static void SetUpTestSuite() {
        // This static method hides the base fixture's, and GoogleTest calls just this one, so the
        // base setup has to be called by hand.
        LiveFrameFixture::SetUpTestSuite();
        BindLibraries();
    }

    void SetUp() override {
        // The variable is set before the devices are reset, and each test opens the main window
        // only after both. The tests count on start values such as the first codec being selected.
        setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        ResetSimulatedEngineDevices();
    }

    void TearDown() override {
        // The base teardown runs while the variable is still set; it is removed only afterwards.
        LiveFrameFixture::TearDown();
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
    }

    // The pane's group of class T for the camera `name`, opened in a pane with room for it.
    template <class T>
    T* OpenGroup(const wxString& name, CVideoFrame** live) {
        *live = OpenCamera(name, 2);
        // A missing camera and a missing group both give null, so a test's one check of the group
        // also covers `live`, which is written in either case.
        if (!*live) return nullptr;
        // Clicks and drags land at screen positions, so the pane is made large enough before the
        // group is opened.
        GiveCameraPaneRoom(wxSize(300, 700));
        return OpenPaneGroup<T>();
    }

    void CloseLive(CVideoFrame* live) {
        // The forced close cannot be vetoed, but wx may destroy the window later from its event
        // loop, hence the wait. After this call `live` and the controls of its groups must not be
        // used; a test that goes on has to open a camera and find them again.
        live->Close(true);
        EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
    }

    // A network camera's parameter as the camera has it, or -1.
    static int32_t NetPara(CVideoFrame* live, uint32_t para) {
        // -1 matches none of the values the tests wait for, so a failed read just keeps a wait
        // going until its time is up.
        int32_t value = -1;
        // The engine hands out the camera's own interface as an untyped pointer, which is passed
        // on to the network library bound in SetUpTestSuite.
        void* camera = framehub_get_interface(live->CaptureHandle(), nullptr);
        return g_orielnam.get_Para(camera, para, &value) >= 0 ? value : -1;
    }

    static int32_t SamProperty(CVideoFrame* live, int32_t property) {
        int32_t value = -1;
        return framehub_get_sam(live->CaptureHandle(), property, &value) >= 0 ? value : -1;
    }

    // A failed query counts as 0 frames. The tests use the result as a starting point: a reading
    // of 57 makes them wait for frame 59.
    static uint64_t FramesDrawn(CVideoFrame* live) {
        FramehubInfo info{};
        return framehub_info(live->CaptureHandle(), &info) ? info.framesDrawn : 0;
    }
};

}  // namespace

TEST_F(LiveReadoutGroupsTest, SamCodecListsItsFormatsAndTheLiveVideoGoesOnInTheOneChosen) {
    ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    CVideoFrame* live = nullptr;
    auto* codec = OpenGroup<CCameraCodecDlg>("Simulated sam camera", &live);
    ASSERT_NE(codec, nullptr);
    auto* list = dynamic_cast<wxChoice*>(codec->FindWindow(kCodecList));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsEnabled());
    ASSERT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(list->GetString(0), "RGB");
    EXPECT_EQ(list->GetString(1), "MJPG");
    EXPECT_EQ(list->GetString(2), "YUY2");
    EXPECT_EQ(list->GetSelection(), 0);

    PickChoiceWithKeys(list, 2);
    // The list holds positions, while the engine answers with a format code, so position 2 must
    // arrive as the YUY2 code.
    ASSERT_TRUE(GuiWaitFor([&] { return framehub_get_fourcc(live->CaptureHandle()) == kYuy2; }, 3000));
    EXPECT_EQ(list->GetSelection(), 2);
    // The count is taken after the engine reports the new format, so the two further frames show
    // that the video did not stop at the switch.
    const uint64_t drawn = FramesDrawn(live);
    EXPECT_TRUE(LiveFramesDrawn(live, drawn + 2, 5000));
    SaveWindowShot(frame_, "codec-sam-yuy2.png");

    ClickControl(codec->FindWindow(kCodecDefaults));
    // RGB, the first entry, has no format code: the engine reports it as 0.
    EXPECT_TRUE(GuiWaitFor([&] { return framehub_get_fourcc(live->CaptureHandle()) == 0; }, 3000));
    EXPECT_EQ(list->GetSelection(), 0);
    CloseLive(live);
}

TEST_F(LiveReadoutGroupsTest, NetworkCodecTakesTheIndexChosenAndFollowsTheCamerasReport) {
    ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    CVideoFrame* live = nullptr;
    auto* codec = OpenGroup<CCameraCodecDlg>("SimNet", &live);
    ASSERT_NE(codec, nullptr);
    auto* list = dynamic_cast<wxChoice*>(codec->FindWindow(kCodecList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(list->GetString(0), "H264");
    EXPECT_EQ(list->GetString(1), "H265");
    EXPECT_EQ(list->GetString(2), "MJPG");
    EXPECT_EQ(list->GetSelection(), 0);

    PickChoiceWithKeys(list, 1);
    // For the network camera the list position is itself the parameter's value: 0 is H264, 1 is
    // H265 and 2 is MJPG.
    EXPECT_TRUE(GuiWaitFor([&] { return NetPara(live, kNetParaCodec) == 1; }, 3000));
    const uint64_t drawn = FramesDrawn(live);
    EXPECT_TRUE(LiveFramesDrawn(live, drawn + 2, 5000));
    // The camera reports another codec: the list shows it and the live frame streams it.
    frame_->cameraPane()->OnNetParaChanged(kNetParaCodec, 2);
    // The report is a direct call on this thread, so the list must be right when it returns and no
    // wait is needed.
    EXPECT_EQ(list->GetSelection(), 2);
    // The report was given to the pane and not to the camera, so a 2 read from the camera shows
    // that the pane passed the reported codec on.
    EXPECT_EQ(NetPara(live, kNetParaCodec), 2);

    ClickControl(codec->FindWindow(kCodecDefaults));
    EXPECT_TRUE(GuiWaitFor([&] { return NetPara(live, kNetParaCodec) == 0; }, 3000));
    EXPECT_EQ(list->GetSelection(), 0);
    CloseLive(live);
}

TEST_F(LiveReadoutGroupsTest, LampFollowsTheSliderOnSamAndNetworkCamerasAndWhatTheyReport) {
    ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    CVideoFrame* live = nullptr;
    auto* lamp = OpenGroup<CCameraLightSourceDlg>("Simulated sam camera", &live);
    ASSERT_NE(lamp, nullptr);
    auto* slider = dynamic_cast<wxSlider*>(lamp->FindWindow(kLightSlider));
    ASSERT_TRUE(slider->IsEnabled());
    EXPECT_EQ(slider->GetMax(), 255);
    // A drag ends on a pixel, which need not be exactly 8, so the checks below compare the device
    // with wherever the slider came to rest.
    ASSERT_TRUE(DragSliderTo(slider, 8));
    EXPECT_TRUE(GuiWaitFor([&] { return SamProperty(live, kSamLightSource) == slider->GetValue(); }, 3000));
    EXPECT_EQ(lamp->FindWindow(kLightLevel)->GetLabel(), wxString::Format("%d", slider->GetValue()));
    // A level turned at the device shows while the group is open.
    framehub_put_sam(live->CaptureHandle(), kSamLightSource, 90);
    // The test writes to the device and tells the pane nothing, so the group has to bring the new
    // level in by itself; that takes time, hence the wait.
    EXPECT_TRUE(GuiWaitFor([&] { return slider->GetValue() == 90; }, 3000));
    EXPECT_EQ(lamp->FindWindow(kLightLevel)->GetLabel(), "90");
    CloseLive(live);

    // The first camera is closed by now and its lamp group went with it, so both pointers are
    // fetched anew. The range follows the camera too: 0 to 100 here, against a top of 255 before.
    lamp = OpenGroup<CCameraLightSourceDlg>("SimNet", &live);
    ASSERT_NE(lamp, nullptr);
    slider = dynamic_cast<wxSlider*>(lamp->FindWindow(kLightSlider));
    ASSERT_TRUE(slider->IsEnabled());
    EXPECT_EQ(slider->GetMax(), 100);
    EXPECT_EQ(slider->GetValue(), 50);
    ASSERT_TRUE(DragSliderTo(slider, 56));
    EXPECT_TRUE(GuiWaitFor([&] { return NetPara(live, kNetParaLight) == slider->GetValue(); }, 3000));
    // Here the level arrives as a report handed to the pane, so slider and label are checked
    // straight after the call.
    frame_->cameraPane()->OnNetParaChanged(kNetParaLight, 77);
    EXPECT_EQ(slider->GetValue(), 77);
    EXPECT_EQ(lamp->FindWindow(kLightLevel)->GetLabel(), "77");
    CloseLive(live);
}

namespace {

// The simulated ZG410 with sensor options (bin and skip, lamp, anti-blooming, voltage bias, readout mode,
// CDS, lanes and shutters); set before the driver library is loaded, taken back at the end for a run of
// the whole program.
class LiveSensorOptionsTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        setenv("ZENVOYCAM_SIM_TEST_ROWS", "1", 1);
        setenv("ZENVOYCAM_SIM_DEVICES", "7F39", 1);
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    }
    void TearDown() override {
        LiveFrameFixture::TearDown();
        // The device variable gets a value back instead of being removed, so later tests in the
        // same process have a camera to open. As in the other fixture, the base teardown comes
        // first.
        setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 1);
        unsetenv("ZENVOYCAM_SIM_TEST_ROWS");
    }
    // A refused option reads as -1. The variable also goes into the call as -1, which matters for
    // an option that reads its argument: the lane check below therefore calls get_Option itself.
    static int32_t Option(ICam* camera, uint32_t option) {
        int32_t value = -1;
        return camera->get_Option(option, &value) >= 0 ? value : -1;
    }
};

}  // namespace

TEST_F(LiveSensorOptionsTest, SamplingLampAntiBloomingAndVoltageBiasReachTheCamera) {
    CVideoFrame* live = OpenCamera("sensor options", 2);
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(framehub_get_interface(live->CaptureHandle(), nullptr));
    ASSERT_NE(camera, nullptr);
    GiveCameraPaneRoom(wxSize(300, 700));

    auto* sampling = OpenPaneGroup<CCameraSampleDlg>();
    ASSERT_NE(sampling, nullptr);
    auto* bin = dynamic_cast<wxRadioButton*>(sampling->FindWindow(kSampleBin));
    auto* skip = dynamic_cast<wxRadioButton*>(sampling->FindWindow(kSampleSkip));
    ASSERT_TRUE(skip->IsEnabled());
    EXPECT_TRUE(bin->GetValue());
    // Bin is already selected, so clicking it first would change nothing. Going to skip and then
    // back makes both clicks real changes: mode 1, then mode 0.
    ClickControl(skip);
    int32_t mode = -1;
    EXPECT_TRUE(GuiWaitFor([&] { return camera->get_Mode(&mode) >= 0 && mode == 1; }, 3000));
    ClickControl(bin);
    EXPECT_TRUE(GuiWaitFor([&] { return camera->get_Mode(&mode) >= 0 && mode == 0; }, 3000));

    auto* lamp = OpenPaneGroup<CCameraLightSourceDlg>();
    ASSERT_NE(lamp, nullptr);
    auto* level = dynamic_cast<wxSlider*>(lamp->FindWindow(kLightSlider));
    ASSERT_TRUE(level->IsEnabled());
    EXPECT_EQ(level->GetMax(), 100);
    EXPECT_EQ(level->GetValue(), 50);
    ASSERT_TRUE(DragSliderTo(level, 56));
    // The slider is read again in each poll, so the camera is compared with its present position
    // and not with the 56 that was aimed at.
    EXPECT_TRUE(
        GuiWaitFor([&] { return Option(camera, ZENVOYCAM_OPTION_LIGHTSOURCE) == level->GetValue(); }, 3000));

    auto* blooming = OpenPaneGroup<CCameraAntiBloomingDlg>();
    ASSERT_NE(blooming, nullptr);
    auto* bloom = dynamic_cast<wxSlider*>(blooming->FindWindow(kBloomSlider));
    ASSERT_TRUE(bloom->IsEnabled());
    EXPECT_EQ(bloom->GetMax(), 40);
    EXPECT_EQ(blooming->FindWindow(kBloomHigh)->GetLabel(), "40");
    EXPECT_EQ(bloom->GetValue(), 10);
    ASSERT_TRUE(DragSliderTo(bloom, 16));
    EXPECT_TRUE(GuiWaitFor(
        [&] { return Option(camera, ZENVOYCAM_OPTION_ANTI_BLOOMING) == bloom->GetValue(); }, 3000));
    // The drag has moved the level away from 10, so finding 10 again shows that the button wrote
    // it.
    ClickControl(blooming->FindWindow(kBloomDefaults));
    EXPECT_TRUE(GuiWaitFor([&] { return Option(camera, ZENVOYCAM_OPTION_ANTI_BLOOMING) == 10; }, 3000));
    EXPECT_EQ(bloom->GetValue(), 10);
    EXPECT_EQ(blooming->FindWindow(kBloomValue)->GetLabel(), "10");

    auto* bias = OpenPaneGroup<CCameraVoltageBiasDlg>();
    ASSERT_NE(bias, nullptr);
    auto* biasSlider = dynamic_cast<wxSlider*>(bias->FindWindow(kBiasSlider));
    ASSERT_TRUE(biasSlider->IsEnabled());
    EXPECT_EQ(bias->FindWindow(kBiasLow)->GetLabel(), "16");
    EXPECT_EQ(bias->FindWindow(kBiasHigh)->GetLabel(), "255");
    // The range does not start at 0: the slider's lower end has to be 16, as its label says, or
    // positions below it could be picked.
    EXPECT_EQ(biasSlider->GetMin(), 16);
    EXPECT_EQ(biasSlider->GetValue(), 100);
    ASSERT_TRUE(DragSliderTo(biasSlider, 110));
    EXPECT_TRUE(GuiWaitFor(
        [&] { return Option(camera, ZENVOYCAM_OPTION_VOLTAGE_BIAS) == biasSlider->GetValue(); }, 3000));
    ClickControl(bias->FindWindow(kBiasDefaults));
    // The camera is waited for first; the label is then read once, so it must be up to date by the
    // time the camera has its value.
    EXPECT_TRUE(GuiWaitFor([&] { return Option(camera, ZENVOYCAM_OPTION_VOLTAGE_BIAS) == 100; }, 3000));
    EXPECT_EQ(bias->FindWindow(kBiasValue)->GetLabel(), "100");
    SaveWindowShot(frame_, "sensor-options-groups.png");
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

TEST_F(LiveSensorOptionsTest, ReadoutCdsLanesAndShuttersReachTheCamera) {
    CVideoFrame* live = OpenCamera("sensor options", 2);
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(framehub_get_interface(live->CaptureHandle(), nullptr));
    ASSERT_NE(camera, nullptr);
    GiveCameraPaneRoom(wxSize(300, 700));

    auto* readout = OpenPaneGroup<CCameraReadoutDlg>();
    ASSERT_NE(readout, nullptr);
    auto* itr = dynamic_cast<wxRadioButton*>(readout->FindWindow(kReadoutItr));
    ASSERT_TRUE(itr->IsEnabled());
    EXPECT_TRUE(dynamic_cast<wxRadioButton*>(readout->FindWindow(kReadoutIwr))->GetValue());
    // The other readout mode is the one selected at the start, so this click is a change and has
    // to arrive as 1.
    ClickControl(itr);
    EXPECT_TRUE(GuiWaitFor([&] { return Option(camera, ZENVOYCAM_OPTION_READOUT) == 1; }, 3000));

    auto* cds = OpenPaneGroup<CCameraCdsDlg>();
    ASSERT_NE(cds, nullptr);
    auto* level = dynamic_cast<wxSlider*>(cds->FindWindow(kCdsSlider));
    ASSERT_TRUE(level->IsEnabled());
    EXPECT_EQ(level->GetMax(), 5);
    EXPECT_EQ(cds->FindWindow(kCdsHigh)->GetLabel(), "5");
    EXPECT_EQ(level->GetValue(), 2);
    ASSERT_TRUE(DragSliderTo(level, 3));
    EXPECT_TRUE(GuiWaitFor([&] { return Option(camera, ZENVOYCAM_OPTION_CDS) == level->GetValue(); }, 3000));
    // Disabling is stored as level 0, and the group then shows an empty label instead of "0".
    ClickControl(cds->FindWindow(kCdsDisable));
    EXPECT_TRUE(GuiWaitFor([&] { return Option(camera, ZENVOYCAM_OPTION_CDS) == 0; }, 3000));
    EXPECT_EQ(cds->FindWindow(kCdsValue)->GetLabel(), "");
    // Pressed while the level is off, Defaults has to switch it on again at 2 and bring the label
    // back.
    ClickControl(cds->FindWindow(kCdsDefaults));
    EXPECT_TRUE(GuiWaitFor([&] { return Option(camera, ZENVOYCAM_OPTION_CDS) == 2; }, 3000));
    EXPECT_EQ(cds->FindWindow(kCdsValue)->GetLabel(), "2");

    auto* lanes = OpenPaneGroup<CCameraLaneDlg>();
    ASSERT_NE(lanes, nullptr);
    auto* laneList = dynamic_cast<wxChoice*>(lanes->FindWindow(kLaneList));
    ASSERT_EQ(laneList->GetCount(), 3u);
    EXPECT_EQ(laneList->GetString(2), "4");
    // The camera takes the position and not the lane count shown: the third entry reads "4" but is
    // written as 2.
    PickChoiceWithKeys(laneList, 2);
    // The lane option reads the current index for a value outside its two queries.
    int32_t lane = -1;
    // The variable is both question and answer, so the comma expression sets it to 0 before each
    // poll. Without that, the answer of one poll would be the question of the next.
    EXPECT_TRUE(GuiWaitFor(
        [&] { return (lane = 0, camera->get_Option(ZENVOYCAM_OPTION_LANE, &lane)) >= 0 && lane == 2; }, 3000))
        << lane;

    auto* shutter = OpenPaneGroup<CCameraShutterDlg>();
    ASSERT_NE(shutter, nullptr);
    auto* mode = dynamic_cast<wxChoice*>(shutter->FindWindow(kShutterMode));
    ASSERT_EQ(mode->GetCount(), 2u);
    // Each shutter control is moved off its start value before Defaults is pressed, so the checks
    // after it can tell what the button resets from what it leaves alone.
    PickChoiceWithKeys(mode, 1);
    EXPECT_TRUE(GuiWaitFor([&] { return Option(camera, ZENVOYCAM_OPTION_GLOBAL_RESET) == 1; }, 3000));
    auto* mechanical = dynamic_cast<wxChoice*>(shutter->FindWindow(kShutterMechanical));
    ASSERT_TRUE(mechanical->IsEnabled());
    PickChoiceWithKeys(mechanical, 1);
    EXPECT_TRUE(GuiWaitFor([&] { return Option(camera, ZENVOYCAM_OPTION_MECHANICAL_SHUTTER) == 1; }, 3000));
    auto* anti = dynamic_cast<wxCheckBox*>(shutter->FindWindow(kShutterAnti));
    ASSERT_TRUE(anti->IsEnabled());
    ClickControl(anti);
    EXPECT_TRUE(GuiWaitFor([&] { return Option(camera, ZENVOYCAM_OPTION_ANTI_SHUTTER) == 1; }, 3000));
    ClickControl(shutter->FindWindow(kShutterDefaults));
    // Only the mechanical shutter is waited for. Once it is back at 0, its list must already show
    // the first entry.
    EXPECT_TRUE(GuiWaitFor([&] { return Option(camera, ZENVOYCAM_OPTION_MECHANICAL_SHUTTER) == 0; }, 3000));
    EXPECT_EQ(mechanical->GetSelection(), 0);
    // The shutter mode is not the Defaults' to change.
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_GLOBAL_RESET), 1);
    SaveWindowShot(frame_, "sensor-readout-groups.png");
    // The wait for the window to go ends the test with no live video open, before the fixture's
    // teardown changes the device variables.
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}
