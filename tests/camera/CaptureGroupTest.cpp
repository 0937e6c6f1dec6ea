// The capture group of the camera pane on a simulated driver camera: resolution lists, formats, Snap and
// Record.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/uiaction.h>

#include <utility>
#include <vector>

#include "camera/CaptureGroup.h"
#include "tests/camera/PaneCameraFixture.h"

namespace {

constexpr uint32_t CaptureTestFourcc(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
           uint32_t(uint8_t(t[3])) << 24;
}

TEST(CaptureFormatChoice, ListsFollowTheRawFormatAndTheStoredChoiceIsAdjusted) {
    const struct Case {
        bool driver;
        uint32_t fourcc, bits;
        int stored;
        bool prefer48;
        std::vector<int> listed;
        int chosen;
    } cases[] = {
        {true, CaptureTestFourcc("RGGB"), 12, 0, true, {0, 1, 2}, 2},   // RGB24 turns into RGB48
        {true, CaptureTestFourcc("GBRG"), 12, 1, true, {0, 1, 2}, 1},   // RAW stays RAW
        {true, CaptureTestFourcc("BGGR"), 12, 0, false, {0, 1, 2}, 0},  // without the preference
        {true, CaptureTestFourcc("YYYY"), 8, 2, true, {0, 1}, 0},       // no RGB48 at 8 bits
        {true, CaptureTestFourcc("YUYV"), 12, 1, true, {0}, 0},         // not a mosaic
        {true, 0, 0, 2, true, {0}, 0},                                  // the camera did not answer
        {false, CaptureTestFourcc("RGGB"), 12, 1, true, {0}, 0},        // network and engine cameras
    };
    for (const Case& c : cases) {
        const CaptureFormatChoice choice =
            ChooseCaptureFormats(c.driver, c.fourcc, c.bits, c.stored, c.prefer48);
        EXPECT_EQ(choice.listed, c.listed) << c.fourcc << " " << c.stored;
        EXPECT_EQ(choice.chosen, c.chosen) << c.fourcc << " " << c.stored;
    }
}

class CaptureGroupTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        SetCaptureGroupLink({[this](uint32_t index, bool still) { sizes.emplace_back(index, still); },
                             [this](int command) { commands.push_back(command); },
                             [this](int format) { formats.push_back(format); }});
        OpenCamera(RegisterNoTriggerZg410());
        ShowPane();
        for (CCameraBaseDlg* g : pane_->Groups())
            if ((group_ = dynamic_cast<CCameraPreviewDlg*>(g))) break;
        ASSERT_NE(group_, nullptr);
    }
    void TearDown() override {
        SetCaptureGroupLink({});
        PaneCameraFixture::TearDown();
    }

    template <class T>
    T* Item(int id) const {
        return FindControl<T>(group_, id);
    }

    CCameraPreviewDlg* group_ = nullptr;
    std::vector<std::pair<uint32_t, bool>> sizes;
    std::vector<int> commands;
    std::vector<int> formats;
};

TEST_F(CaptureGroupTest, LiveListShowsTheResolutionsAndAChoiceGoesToTheLiveFrame) {
    auto* live = Item<wxChoice>(kCaptureLiveSize);
    ASSERT_NE(live, nullptr);
    const int32_t count = camera_->get_ResolutionNumber();
    ASSERT_EQ(count, 2);
    ASSERT_EQ(live->GetCount(), static_cast<unsigned>(count));
    int32_t w = 0, h = 0;
    ASSERT_EQ(camera_->get_Resolution(0, &w, &h), 0);
    EXPECT_EQ(live->GetString(0), wxString::Format("%d x %d", w, h));
    EXPECT_EQ(live->GetSelection(), 1);
    // Without still resolutions of its own the Snap list follows the live list and stays disabled.
    EXPECT_FALSE(Item<wxChoice>(kCaptureStillSize)->IsEnabled());
    auto* format = Item<wxChoice>(kCaptureFormat);
    ASSERT_GE(format->GetCount(), 1u);
    EXPECT_EQ(format->GetString(0), "RGB24");
    ASSERT_FALSE(formats.empty());

    PickChoiceWithKeys(live, 0);
    ASSERT_EQ(live->GetSelection(), 0) << "the keyboard did not reach the list";
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0], std::make_pair(uint32_t{0}, false));
    EXPECT_EQ(Item<wxChoice>(kCaptureStillSize)->GetSelection(), 0);
}

TEST_F(CaptureGroupTest, RecordSendsOneCommandUntilTheRecordingStateChanges) {
    ClickItem(Item<wxButton>(kCaptureSnap));
    ClickItem(Item<wxButton>(kCaptureRecord));
    ClickItem(Item<wxButton>(kCaptureRecord));
    EXPECT_EQ(commands, (std::vector<int>{30835, 30823}));
    // The recording started: the button stops it, and a press sends the command again.
    pane_->SetRunMode(true, 0x1);
    EXPECT_EQ(Item<wxButton>(kCaptureRecord)->GetLabel(), "Stop");
    ClickItem(Item<wxButton>(kCaptureRecord));
    EXPECT_EQ(commands.size(), 3u);
    pane_->SetRunMode(false, 0x1);
    EXPECT_EQ(Item<wxButton>(kCaptureRecord)->GetLabel(), "Record");
    // The camera's own record button (event bit 0x400) starts one recording the same way.
    pane_->OnCameraEvent(0x400);
    pane_->OnCameraEvent(0x400);
    EXPECT_EQ(commands, (std::vector<int>{30835, 30823, 30823, 30823}));
    // Without a camera nothing can be pressed.
    pane_->SetCamera(nullptr, nullptr, 0, 0, nullptr);
    EXPECT_FALSE(Item<wxButton>(kCaptureSnap)->IsEnabled());
    EXPECT_FALSE(Item<wxButton>(kCaptureRecord)->IsEnabled());
    EXPECT_FALSE(Item<wxChoice>(kCaptureFormat)->IsEnabled());
}

// A camera whose two resolutions, 128 x 100 and 64 x 50, are still resolutions too; no trigger modes, so
// the pane shows the capture group.
const ModelInfo* RegisterStillsZg410() {
    constexpr uint16_t kStillsZg410 = 0x7F36;
    static const ResolutionRow kStillFrames[] = {{128, 100, 30, 1, 1}, {64, 50, 60, 2, 1}};
    if (const ModelEntry* known = ModelTable::Instance().Find(kVendorFamily, kStillsZg410))
        return &known->info;
    const ModelEntry* plain = ModelTable::Instance().Find(kVendorFamily, 0x14C8);
    ModelInfo row = plain->info;
    row.name = u"ZG410 with stills (test)";
    row.flag &= ~(ModelFlag::kTriggerSoftware | ModelFlag::kTriggerExternal);
    row.pid[0] = kStillsZg410;
    row.pid[1] = 0;
    row.resTable = kStillFrames;
    row.previewCount = 2;
    row.stillCount = 2;
    return ModelTable::Instance().Register(row, plain->factory);
}

class CaptureGroupStillTest : public CaptureGroupTest {
  protected:
    void SetUp() override {
        SetCaptureGroupLink({[this](uint32_t index, bool still) { sizes.emplace_back(index, still); },
                             [this](int command) { commands.push_back(command); },
                             [this](int format) { formats.push_back(format); }});
        RegisterCameraClasses();
        OpenCamera(RegisterStillsZg410(), nullptr, u"", false);
        ShowPane();
        group_ = pane_->CaptureGroup();
        ASSERT_NE(group_, nullptr);
    }
};

TEST_F(CaptureGroupStillTest, StillListShowsTheCameraStillSizesAndSnapNeedsTheStillWhileTheyDiffer) {
    auto* still = Item<wxChoice>(kCaptureStillSize);
    ASSERT_NE(still, nullptr);
    EXPECT_TRUE(still->IsEnabled());
    ASSERT_EQ(still->GetCount(), 2u);
    EXPECT_EQ(still->GetString(0), "128 x 100");
    EXPECT_EQ(still->GetString(1), "64 x 50");
    EXPECT_EQ(still->GetSelection(), 0);
    EXPECT_EQ(Item<wxChoice>(kCaptureLiveSize)->GetSelection(), 1);
    // The still is larger than the 64 x 50 video: pictures come from the camera's still capture.
    EXPECT_TRUE(group_->NeedsStillCapture());
    EXPECT_TRUE(pane_->IsIspEnabled());

    // A still size chosen by the user goes to the live frame as a still resolution.
    PickChoiceWithKeys(still, 1);
    ASSERT_EQ(still->GetSelection(), 1) << "the keyboard did not reach the list";
    EXPECT_EQ(sizes, (std::vector<std::pair<uint32_t, bool>>{{1, true}}));
    // Once the camera takes it, the still has the video's size and a grab of the live frame serves.
    IStillImage* stillImage = nullptr;
    ASSERT_GE(camera_->QueryInterface(ZenvoycamIid::StillImage, reinterpret_cast<void**>(&stillImage)), 0);
    ASSERT_EQ(stillImage->put_eStillSize(1), 0);
    stillImage->Release();
    EXPECT_FALSE(group_->NeedsStillCapture());
}

TEST_F(CaptureGroupStillTest, SnapWaitsForAPendingStillAndForARecordingToEnd) {
    auto* snap = Item<wxButton>(kCaptureSnap);
    ClickItem(snap);
    EXPECT_EQ(commands, (std::vector<int>{30835}));
    // A still is on its way: no second Snap and no change of sizes or format.
    pane_->SetRunMode(true, 0x4);
    EXPECT_FALSE(snap->IsEnabled());
    EXPECT_FALSE(Item<wxChoice>(kCaptureStillSize)->IsEnabled());
    EXPECT_FALSE(Item<wxChoice>(kCaptureFormat)->IsEnabled());
    pane_->SetRunMode(false, 0x4);
    EXPECT_TRUE(snap->IsEnabled());
    // While the video is recorded a still cannot be taken, but its size can still be chosen.
    pane_->SetRunMode(true, 0x1);
    EXPECT_FALSE(snap->IsEnabled());
    EXPECT_TRUE(Item<wxChoice>(kCaptureStillSize)->IsEnabled());
    EXPECT_FALSE(Item<wxChoice>(kCaptureLiveSize)->IsEnabled());
    pane_->SetRunMode(false, 0x1);
    EXPECT_TRUE(snap->IsEnabled());
}

}  // namespace
