// The binning groups of the camera pane in a real main window, driven with the keyboard: the simulated
// camera with I/O lines bins 2 x 2 in its sensor and the live video halves; the ZG410 has no hardware
// binning and halves its video by digital 2 x 2 averaging.
#include <gtest/gtest.h>
#include <wx/choice.h>

#include <cstdlib>
#include <string>

#include "LiveFrameFixture.h"
#include "LiveSettingValues.h"
#include "camera/picture/BinningGroups.h"
#include "capture/LiveVideoGeometry.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/LiveSession.h"
#include "tests/camera/PaneDialogDriver.h"

namespace {

constexpr int kHwBinRowWidth = 128, kHwBinRowHeight = 100;
constexpr int kAverageEntry = 1;

// Whether the live frame's latest frame has the size.
bool LatestFrameIs(CVideoFrame* live, int width, int height) {
    return GuiWaitFor(
        [&] {
            bool fits = false;
            live->CaptureHandle()->ReadLatestFrame(
                [&](const LiveFrame& frame) { fits = frame.width == width && frame.height == height; });
            return fits;
        },
        5000);
}

std::string Shown(wxChoice* list, unsigned i) {
    return list->GetString(i).utf8_string();
}

// The simulated ZG410 with I/O lines, whose sensor bins 1 x 1 or 2 x 2; set before the driver library is
// loaded, taken back at the end for a run of the whole program in one process.
class LiveHardwareBinningTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        setenv("ZENVOYCAM_SIM_TEST_ROWS", "1", 1);
        setenv("ZENVOYCAM_SIM_DEVICES", "7F36", 1);
    }
    void TearDown() override {
        LiveFrameFixture::TearDown();
        setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 1);
        unsetenv("ZENVOYCAM_SIM_TEST_ROWS");
    }
};

// The group lists the sensor's values with the multiplication sign and its methods by their texts;
// choosing 2 x 2 halves the live video, whose frames then come at half size.
TEST_F(LiveHardwareBinningTest, TwoByTwoHalvesTheLiveVideo) {
    OpenMainFrame();
    CVideoFrame* live = OpenCamera("I/O lines", 2);
    ASSERT_NE(live, nullptr);
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    ASSERT_EQ(g.videoWidth, kHwBinRowWidth);
    GiveCameraPaneRoom(wxSize(300, 700));
    auto* group = OpenPaneGroup<CCameraHardwareBinDlg>();
    ASSERT_NE(group, nullptr);
    auto* number = FindControl<wxChoice>(group, kBinNumberList);
    auto* method = FindControl<wxChoice>(group, kBinMethodList);
    const std::string mul = lingo_string_utf8("ids_mul");
    ASSERT_EQ(number->GetCount(), 2u);
    EXPECT_EQ(Shown(number, 0), "1" + mul + "1");
    EXPECT_EQ(Shown(number, 1), "2" + mul + "2");
    EXPECT_EQ(number->GetSelection(), 0);
    ASSERT_EQ(method->GetCount(), 2u);
    EXPECT_EQ(Shown(method, 0), lingo_string_utf8("ids_avg"));
    EXPECT_EQ(Shown(method, 1), lingo_string_utf8("ids_sk"));
    EXPECT_EQ(method->GetSelection(), 0);

    frame_->Raise();
    PickChoiceWithKeys(number, kTwoByTwoEntry);
    ASSERT_TRUE(GuiWaitFor([&] { return g.hwBinX == 2 && g.hwBinY == 2; }, 5000));
    EXPECT_EQ(g.videoWidth, kHwBinRowWidth / 2);
    EXPECT_EQ(g.videoHeight, kHwBinRowHeight / 2);
    EXPECT_EQ(GetVideoWidth(), kHwBinRowWidth / 2);
    EXPECT_TRUE(LatestFrameIs(live, kHwBinRowWidth / 2, kHwBinRowHeight / 2));
    const char* value = nullptr;
    ASSERT_GE(static_cast<ICam*>(live->Camera())->get_Binning(&value, nullptr), 0);
    EXPECT_STREQ(value, "2x2");
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_TRUE(SaveWindowShot(frame_, "live-hardware-binning-2x2.png"));

    // The method goes to the camera without touching the video.
    PickChoiceWithKeys(method, 1);
    const char* name = nullptr;
    ASSERT_TRUE(GuiWaitFor(
        [&] {
            return static_cast<ICam*>(live->Camera())->get_Binning(nullptr, &name) >= 0 && name &&
                   std::string(name) == "Add";
        },
        3000));
    EXPECT_EQ(g.videoWidth, kHwBinRowWidth / 2);
}

// The ZG410 and the cooled ZC620, neither of which bins in hardware.
class LiveDigitalBinningTest : public LiveFrameFixture {
  protected:
    void SetUp() override { setenv("ZENVOYCAM_SIM_DEVICES", "14C8,1625", 1); }
    void TearDown() override {
        LiveFrameFixture::TearDown();
        setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 1);
    }
};

// The ZG410 lists no hardware binning, so the pane has no hardware group. The ZC620's digital group shows
// the camera's value (0x83: average, 3 x 3), and average with 2 x 2 writes 0x82 and halves the video.
TEST_F(LiveDigitalBinningTest, AverageTwoByTwoWritesItsValueAndHalvesTheVideo) {
    OpenMainFrame();
    CVideoFrame* live = OpenCamera("Zenvoy_ZC410", 2);
    ASSERT_NE(live, nullptr);
    for (CCameraBaseDlg* group : frame_->cameraPane()->Groups())
        EXPECT_EQ(dynamic_cast<CCameraHardwareBinDlg*>(group), nullptr);
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 5000));
    live = OpenCamera("ZC620", 2);
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(live->Camera());
    GiveCameraPaneRoom(wxSize(300, 700));
    auto* group = OpenPaneGroup<CCameraDigitalBinDlg>();
    ASSERT_NE(group, nullptr);
    auto* number = FindControl<wxChoice>(group, kBinNumberList);
    auto* method = FindControl<wxChoice>(group, kBinMethodList);
    EXPECT_EQ(number->GetCount(), 8u);
    EXPECT_EQ(Shown(number, 2), "3" + lingo_string_utf8("ids_mul") + "3");

    ASSERT_GE(camera->put_Option(ZENVOYCAM_OPTION_BINNING, 0x83), 0);
    group->UpdateControls();
    EXPECT_EQ(method->GetSelection(), kAverageEntry);
    EXPECT_EQ(number->GetSelection(), 2);
    ASSERT_GE(camera->put_Option(ZENVOYCAM_OPTION_BINNING, 1), 0);
    group->UpdateControls();
    EXPECT_EQ(number->GetSelection(), 0);

    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const int fullWidth = GetVideoWidth();
    frame_->Raise();
    PickChoiceWithKeys(method, kAverageEntry);
    PickChoiceWithKeys(number, kTwoByTwoEntry);
    int32_t value = 0;
    ASSERT_TRUE(GuiWaitFor(
        [&] { return camera->get_Option(ZENVOYCAM_OPTION_BINNING, &value) >= 0 && value == 0x82; }, 3000))
        << value;
    EXPECT_EQ(g.digitalBin, 2);
    EXPECT_EQ(GetVideoWidth(), fullWidth / 2 / 2 * 2);
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_TRUE(SaveWindowShot(frame_, "live-digital-binning-2x2-average.png"));
}

}  // namespace
