// LiveZc620ViewTest.cpp - the flip, colour/grey and trigger options of the live ZC620 in a main window.
// A user mirrors the simulated ZC620's view live at 2064 x 1386 and takes its colour out, each group opened
// by its caption in the camera pane; the scene's red ellipse shows where the view put the picture. The
// trigger group's "Options..." of this camera without I/O lines holds the Output and Sequencer pages only.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/radiobut.h>
#include <wx/timer.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LiveFrameFixture.h"
#include "camera/picture/ColorModeGroup.h"
#include "camera/picture/FlipGroup.h"
#include "camera/trigger/TriggerGroup.h"
#include "camera/trigger/TriggerSheet.h"
#include "capture/LiveVideoGeometry.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/FramehubDraw.h"
#include "tests/camera/PaneDialogDriver.h"

namespace {

constexpr int kZc620SmallWidth = 2064, kZc620SmallHeight = 1386;
// The smallest of the ZC620's three resolutions in the trigger group's list.
constexpr int kZc620SmallEntry = 2;
// How far (as a share of the picture's width) the ellipse may lie from where it is expected.
constexpr double kMarkTolerance = 0.01;

class LiveZc620ViewTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        setenv("ZENVOYCAM_SIM", "1", 1);
        setenv("ZENVOYCAM_SIM_DEVICES", "1625", 1);
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame({.size = {1200, 1000}}));
    }
    void TearDown() override {
        LiveFrameFixture::TearDown();
        setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 1);
    }

    static uint64_t FramesReceived(CVideoFrame* live) {
        FramehubInfo info{};
        return framehub_info(live->CaptureHandle(), &info) ? info.framesReceived : 0;
    }

    // The ZC620 live at 2064 x 1386, chosen in the trigger group's resolution list.
    CVideoFrame* OpenSmallZc620() {
        CVideoFrame* live = OpenCamera("ZC620");
        if (!live) return nullptr;
        GiveCameraPaneRoom(wxSize(320, 800));
        CCameraTriggerDlg* trigger = frame_->cameraPane()->TriggerGroup();
        if (!trigger) return nullptr;
        frame_->cameraPane()->ExpandGroup(trigger);
        GuiSettle(kGuiStepSettleRounds);
        ScrollPaneTo(frame_->cameraPane()->GroupCaption(trigger));
        auto* resolution = FindControl<wxChoice>(trigger, kTriggerResolution);
        if (!resolution) return nullptr;
        // The live video restarts at each step through the list, which may take the list's focus before
        // the next step: the user steps on from where the list stopped.
        for (int attempt = 0; attempt < kZc620SmallEntry + 1 && GetVideoWidth() != kZc620SmallWidth;
             ++attempt) {
            frame_->Raise();
            PickChoiceWithKeys(resolution, kZc620SmallEntry);
            GuiWaitFor([] { return GetVideoWidth() == kZc620SmallWidth; }, kGuiLongWaitMilliseconds);
        }
        return live;
    }

    // The live picture as the engine draws it at the video size, from a frame that came after the call.
    static wxImage LivePicture(CVideoFrame* live) {
        LiveFramesReceived(live, FramesReceived(live) + 2, 5000);
        const int width = GetVideoWidth(), height = GetVideoHeight();
        wxBitmap bitmap(width, height);
        wxMemoryDC memory(bitmap);
        framehub_draw_gdi(live->CaptureHandle(), memory, 0, 0, width, height);
        memory.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    // The mean column of the scene's red ellipse, and how many of its pixels are red; -1 without any.
    static double RedColumn(const wxImage& picture, int* count = nullptr) {
        double sum = 0;
        int n = 0;
        const unsigned char* rgb = picture.GetData();
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x, rgb += 3)
                if (rgb[0] > 40 && rgb[0] > 2 * rgb[1] && rgb[0] > 2 * rgb[2]) sum += x, ++n;
        if (count) *count = n;
        return n ? sum / n : -1;
    }

    // Clicks a radio button of a group until it shows checked.
    static bool Pick(wxWindow* group, int id) {
        auto* button = FindControl<wxRadioButton>(group, id);
        if (!button || !button->IsEnabled()) return false;
        ClickControl(button);
        return GuiWaitFor([button] { return button->GetValue(); }, kGuiLongWaitMilliseconds);
    }
};

// "Horizontal" mirrors the view: the ellipse at column x comes to W - 1 - x. "Gray" takes every colour out
// of the view, and "Color" brings it back.
TEST_F(LiveZc620ViewTest, HorizontalMirrorsTheViewAndGrayTakesTheColourOut) {
    CVideoFrame* live = OpenSmallZc620();
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(live->Camera());
    ASSERT_NE(camera, nullptr);
    int32_t width = 0, height = 0;
    ASSERT_GE(camera->get_Size(&width, &height), 0);
    ASSERT_EQ(width, kZc620SmallWidth);
    ASSERT_EQ(height, kZc620SmallHeight);
    const double before = RedColumn(LivePicture(live));
    ASSERT_GE(before, 0);

    auto* flip = OpenPaneGroup<CCameraFlipDlg>();
    ASSERT_NE(flip, nullptr);
    frame_->Raise();
    ClickControl(FindControl(flip, kFlipHorizontal));
    int32_t mirrored = 0;
    ASSERT_TRUE(GuiWaitFor([&] { return camera->get_HFlip(&mirrored) >= 0 && mirrored == 1; }, 3000));
    const double expected = kZc620SmallWidth - 1 - before;
    double after = -1;
    // Frames made before the click may still be shown: the view turns over within a few.
    EXPECT_TRUE(GuiWaitFor(
        [&] {
            after = RedColumn(LivePicture(live));
            return std::abs(after - expected) < kMarkTolerance * kZc620SmallWidth;
        },
        10000))
        << before << " came to " << after << ", not " << expected;
    frame_->Raise();
    EXPECT_TRUE(SaveWindowShot(frame_, "live-zc620-horizontal-flip.png"));

    auto* mode = OpenPaneGroup<CCameraModeDlg>();
    ASSERT_NE(mode, nullptr);
    ASSERT_TRUE(Pick(mode, kColorModeGrey));
    int32_t grey = -1;
    EXPECT_TRUE(camera->get_Chrome(&grey) >= 0 && grey == 1);
    int red = -1;
    const auto redPixels = [&] {
        RedColumn(LivePicture(live), &red);
        return red;
    };
    EXPECT_TRUE(GuiWaitFor([&] { return redPixels() == 0; }, 10000)) << red;
    EXPECT_TRUE(SaveWindowShot(frame_, "live-zc620-grey.png"));
    ASSERT_TRUE(Pick(mode, kColorModeColour));
    EXPECT_TRUE(camera->get_Chrome(&grey) >= 0 && grey == 0);
    EXPECT_TRUE(GuiWaitFor([&] { return redPixels() > 0; }, 10000));

    ClickControl(FindControl(OpenPaneGroup<CCameraFlipDlg>(), kFlipHorizontal));
    EXPECT_TRUE(GuiWaitFor([&] { return camera->get_HFlip(&mirrored) >= 0 && mirrored == 0; }, 3000));
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// A camera without I/O lines, a UART or an exposure-active output: "Options..." in software trigger mode
// shows the Output and Sequencer pages, in that order, and no others.
TEST_F(LiveZc620ViewTest, OptionsShowsOutputAndSequencerOnly) {
    CVideoFrame* live = OpenSmallZc620();
    ASSERT_NE(live, nullptr);
    CCameraTriggerDlg* group = frame_->cameraPane()->TriggerGroup();
    ASSERT_NE(group, nullptr);
    frame_->Raise();
    ClickControl(group->FindWindow(kTriggerModeRadio));
    ASSERT_TRUE(GuiWaitFor([] { return AppTriggerSession().mode == kTriggerSoftware; }, 3000));

    std::vector<std::string> captions;
    bool shot = false;
    wxTimer user;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        auto* sheet = ShownTopLevel<CTriggerSheet>();
        if (!sheet) return;
        user.Stop();
        wxBookCtrlBase* book = sheet->GetBookCtrl();
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            captions.push_back(book->GetPageText(i).utf8_string());
        sheet->Refresh();
        sheet->Update();
        GuiSettle(10);
        shot = SaveWindowShot(sheet, "live-zc620-trigger-options.png");
        ClickControl(sheet->FindWindow(wxID_CANCEL));
    });
    user.Start(100);
    ClickControl(group->FindWindow(kTriggerOptions));
    GuiWaitFor([&] { return !captions.empty() && !ShownTopLevel<CTriggerSheet>(); }, 10000);
    user.Stop();
    EXPECT_EQ(captions,
              (std::vector<std::string>{lingo_string_utf8("ids_ioctrlop"), lingo_string_utf8("ids_squ")}));
    EXPECT_TRUE(shot);
    ClickControl(group->FindWindow(kTriggerVideoRadio));
    EXPECT_TRUE(GuiWaitFor([] { return AppTriggerSession().mode == kTriggerVideo; }, 3000));
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

}  // namespace
