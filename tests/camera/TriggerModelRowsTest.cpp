// The trigger group on trigger cameras of the test model rows: one with still resolutions of its own
// (device type 13) and one without gain (device type 15), on the simulated device.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <vector>

#include "camera/CaptureGroup.h"
#include "camera/ExposureGroup.h"
#include "camera/trigger/TriggerGroup.h"
#include "commands/CommandNames.h"
#include "tests/camera/IoLinesModel.h"
#include "tests/camera/PaneCameraFixture.h"

namespace {

// A ZG410 row changed by `edit`, registered once under `pid`.
const ModelInfo* RegisterTriggerTestRow(uint16_t pid, const char16_t* name, void (*edit)(ModelInfo&)) {
    if (const ModelEntry* known = ModelTable::Instance().Find(kVendorFamily, pid)) return &known->info;
    RegisterCameraClasses();
    const ModelEntry* plain = ModelTable::Instance().Find(kVendorFamily, 0x14C8);
    ModelInfo row = plain->info;
    row.name = name;
    row.pid[0] = pid;
    row.pid[1] = 0;
    edit(row);
    return ModelTable::Instance().Register(row, plain->factory);
}

// The ZG410 with I/O lines that triggers bursts of more than one frame.
const ModelInfo* RegisterBurstIoLinesZg410() {
    constexpr uint16_t kBurstIoLinesZg410 = 0x7F44;
    if (const ModelEntry* known = ModelTable::Instance().Find(kVendorFamily, kBurstIoLinesZg410))
        return &known->info;
    ModelInfo row = *RegisterIoLinesZg410();
    row.name = u"ZG410 with I/O lines and bursts (test)";
    row.pid[0] = kBurstIoLinesZg410;
    row.flag &= ~ModelFlag::kTriggerSingle;
    return ModelTable::Instance().Register(row, nullptr);
}

class TriggerModelRowsTest : public PaneCameraFixture {
  protected:
    void Open(const ModelInfo* row) {
        AppTriggerSession() = TriggerSession{};
        SetCaptureGroupLink({[this](uint32_t index, bool still) { sizes.emplace_back(index, still); },
                             [this](int command) { commands.push_back(command); }});
        OpenCamera(row);
        ShowPane();
        group_ = pane_->TriggerGroup();
        ASSERT_NE(group_, nullptr);
    }
    void TearDown() override {
        SetCaptureGroupLink({});
        PaneCameraFixture::TearDown();
        AppTriggerSession() = TriggerSession{};
    }
    template <class T>
    T* Item(int id) const {
        return FindControl<T>(group_, id);
    }
    CCameraTriggerDlg* group_ = nullptr;
    std::vector<std::pair<uint32_t, bool>> sizes;
    std::vector<int> commands;
};

TEST_F(TriggerModelRowsTest, StillSizesGoToTheLiveFrameAndDecideWhetherSnapNeedsTheCamera) {
    Open(RegisterTriggerTestRow(0x7F1D, u"ZG410 with still sizes (test)",
                                [](ModelInfo& row) { row.stillCount = 2; }));
    EXPECT_EQ(pane_->State().caps[CapDeviceType], 13);
    auto* still = Item<wxChoice>(kTriggerStillResolution);
    auto* live = Item<wxChoice>(kTriggerResolution);
    ASSERT_TRUE(still && live);
    ASSERT_TRUE(still->IsShown());
    ASSERT_EQ(still->GetCount(), live->GetCount());
    EXPECT_EQ(still->GetString(0), live->GetString(0));
    EXPECT_EQ(still->GetSelection(), 0);
    EXPECT_EQ(live->GetSelection(), 1);
    EXPECT_TRUE(still->IsEnabled());

    // The still size differs from the video's: in video mode Snap takes a still through the camera, so
    // it waits while a time-lapse runs, and the still list waits too.
    EXPECT_TRUE(group_->IsIspEnabled());
    EXPECT_TRUE(pane_->IsIspEnabled()) << "the pane asks the trigger group";
    pane_->SetRunMode(true, 0x8);
    EXPECT_FALSE(Item<wxButton>(kCaptureSnap)->IsEnabled());
    EXPECT_FALSE(still->IsEnabled());
    pane_->SetRunMode(false, 0x8);
    EXPECT_TRUE(Item<wxButton>(kCaptureSnap)->IsEnabled());
    EXPECT_TRUE(still->IsEnabled());

    // A new still size goes to the live frame as a still resolution.
    PickChoiceWithKeys(still, 1);
    ASSERT_EQ(still->GetSelection(), 1) << "the keyboard did not reach the list";
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0], std::make_pair(uint32_t{1}, true));
    // The live frame changes it; then the still is the video's size and Snap grabs the video.
    void* out = nullptr;
    ASSERT_GE(camera_->QueryInterface(ZenvoycamIid::StillImage, &out), 0);
    auto* stillImage = static_cast<IStillImage*>(out);
    ASSERT_EQ(stillImage->put_eStillSize(1), 0);
    EXPECT_FALSE(group_->IsIspEnabled());
    ASSERT_EQ(stillImage->put_eStillSize(0), 0);
    stillImage->Release();

    // In trigger mode Snap grabs the triggered frames whatever the still size.
    ClickItem(Item<wxRadioButton>(kTriggerModeRadio));
    ASSERT_EQ(AppTriggerSession().mode, kTriggerSoftware);
    EXPECT_FALSE(group_->IsIspEnabled());
    ClickItem(Item<wxButton>(kCaptureSnap));
    EXPECT_EQ(commands, std::vector<int>{kCmdCaptureImage});
}

TEST_F(TriggerModelRowsTest, ACameraWithoutGainShowsNoGainAndTriggersWithTheTypedExposure) {
    Open(RegisterTriggerTestRow(0x7F1E, u"ZG410 without gain (test)",
                                [](ModelInfo& row) { row.gainMax = row.gainMin; }));
    EXPECT_EQ(pane_->State().caps[CapDeviceType], 15);
    EXPECT_FALSE(Item<wxChoice>(kTriggerStillResolution)->IsShown());
    EXPECT_FALSE(Item<wxWindow>(kGainSlider)->IsShown());
    EXPECT_FALSE(Item<wxWindow>(kGainButton)->IsShown());
    EXPECT_TRUE(Item<wxWindow>(kExposureButton)->IsShown());

    StartPull();
    ClickItem(Item<wxRadioButton>(kTriggerModeRadio));
    ASSERT_EQ(AppTriggerSession().mode, kTriggerSoftware);
    EXPECT_FALSE(Item<wxWindow>(kTriggerGainEdit)->IsShown());
    EXPECT_TRUE(Item<wxWindow>(kTriggerMilliseconds)->IsShown());
    ASSERT_TRUE(PaneDialogDriver::Type(group_, kTriggerSeconds, "0")());
    ASSERT_TRUE(PaneDialogDriver::Type(group_, kTriggerMilliseconds, "20")());
    ASSERT_TRUE(PaneDialogDriver::Type(group_, kTriggerMicroseconds, "0")());
    ClickItem(Item<wxButton>(kTriggerSingle));
    EXPECT_EQ(AppTriggerSession().state, kTriggerOne);
    uint32_t time = 0;
    ASSERT_EQ(camera_->get_ExpoTime(&time), 0);
    EXPECT_EQ(time, 20000u);
    std::vector<uint8_t> pixels(size_t{640} * 480 * 3 + 4096);
    ZenvoycamFrameInfoV4 info{};
    int32_t result = -1;
    for (int tries = 0; tries < 100 && result != 0; ++tries) {
        GuiSettle(kGuiStepSettleRounds);
        result = camera_->PullImageExt(50, pixels.data(), 24, 0, &info);
    }
    ASSERT_EQ(result, 0);
    group_->OnTriggerFrame(true);
    EXPECT_EQ(AppTriggerSession().state, kTriggerIdle);
}

}  // namespace

// A camera with I/O lines offers them as trigger sources, the first of which (an input line) puts the
// camera in external trigger mode. There the typed trigger exposure reaches the camera when the user
// presses Enter, the count goes to the camera's burst counter, and Single, Loop and Multiple stay off
// while the software trigger is not allowed beside the external one.
TEST_F(TriggerModelRowsTest, IoLineSourcesAndEntriesTypedInExternalMode) {
    constexpr uint32_t kReadTriggerSource = 13, kReadBurstCounter = 17;
    Open(RegisterBurstIoLinesZg410());
    auto* source = Item<wxChoice>(kTriggerSource);
    ASSERT_EQ(source->GetCount(), 6u);
    EXPECT_EQ(source->GetString(5), "Software");
    ClickItem(Item<wxRadioButton>(kTriggerModeRadio));
    ASSERT_EQ(AppTriggerSession().mode, kTriggerExternal);
    int32_t value = -1;
    ASSERT_GE(camera_->IoControl(0, kReadTriggerSource, 0, &value), 0);
    EXPECT_EQ(value, 0);
    for (int id : {kTriggerSingle, kTriggerLoop, kTriggerMultiple})
        EXPECT_FALSE(Item<wxWindow>(id)->IsEnabled()) << id;

    ASSERT_TRUE(PaneDialogDriver::Type(group_, kTriggerSeconds, "0")());
    ASSERT_TRUE(PaneDialogDriver::Type(group_, kTriggerMicroseconds, "0")());
    ASSERT_TRUE(PaneDialogDriver::Type(group_, kTriggerMilliseconds, "30")());
    wxUIActionSimulator keys;
    keys.Char(WXK_RETURN);
    GuiSettle(kGuiStepSettleRounds);
    void* out = nullptr;
    ASSERT_GE(camera_->QueryInterface(ZenvoycamIid::Internal, &out), 0);
    auto* internal = static_cast<IInternal*>(out);
    uint32_t time = 0;
    EXPECT_GE(internal->get_ModeTime(1, &time), 0);
    internal->Release();
    EXPECT_EQ(time, 30000u);
    // Enter shows the exposure the camera took.
    EXPECT_EQ(Item<wxTextCtrl>(kTriggerMilliseconds)->GetValue(), "30");

    ASSERT_TRUE(PaneDialogDriver::Type(group_, kTriggerCount, "5")());
    ASSERT_GE(camera_->IoControl(0, kReadBurstCounter, 0, &value), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(profile_.ints["CameraTrigger\\SeqNum"], 5);
}
