// A video file in a playback frame of a real main window: Freeze pauses it and plays an ended file
// again, the position slider seeks and follows the playing file, the watermark is placed through the
// menu's Move to / Rotate to items, and a double click on the property pane shows the engine's diagnosis.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LiveFrameFixture.h"
#include "TestAvi.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/live/LiveFrames.h"
#include "app/live/VideoFrame.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/FramehubOverlays.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// The stepped file plays this long: it cannot reach its end while the test pauses, steps and resumes it,
// however slow the machine.
constexpr int kStepsFileSeconds = 60;

// The person at the screen answering the engine's windows: each dialog is handed to `answer`, which
// may set its controls and returns the button pressed.
class EngineWindowAnswers : public DialogAnswers {
  public:
    // The base is built before answer and titles, so the handler captures this and may touch them
    // only once a dialog shows. It records the title before asking for the answer, and with no
    // answer set it returns wxID_CANCEL.
    EngineWindowAnswers()
        : DialogAnswers([this](wxDialog* dialog) {
              titles.push_back(dialog->GetTitle().utf8_string());
              return answer ? answer(dialog) : wxID_CANCEL;
          }) {}

    // A test may replace this between two dialogs; the handler reads it afresh for each one.
    std::function<int(wxDialog*)> answer;
    // Titles in the order the dialogs appeared, cancelled ones included.
    std::vector<std::string> titles;
};

// Each test plays a generated AVI whose picture tells which frame is shown, so seeking and
// stepping can be checked by pixel.
class PlaybackFrameTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame({.listCameras = false}));
        // The process id keeps test processes that run side by side out of each other's files.
        folder_ = std::filesystem::temp_directory_path() / ("vireon-playback-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        GuiSettle(10);
    }

    void TearDown() override {
        // The playback frame is closed and waited for first, so that the file is no longer being
        // played when its folder is removed at the end.
        if (ActiveVideoFrame()) {
            ActiveVideoFrame()->Close(true);
            GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, kGuiLongWaitMilliseconds);
        }
        LiveFrameFixture::TearDown();
        std::filesystem::remove_all(folder_);
    }

    // Writes the file, posts the open request to the main window and waits until the new frame has
    // a capture handle and has drawn. Returns null if the file cannot be written, no frame opens
    // or nothing is drawn in time, so callers must check it.
    CVideoFrame* OpenVideo(const std::string& name, int frames) {
        const std::string path = (folder_ / name).string();
        if (!WriteTestAvi(path, frames)) return nullptr;
        LiveSourceDescriptor source;
        source.id = Utf8ToUtf16(path);
        source.kind = 4;
        PostLiveRecord(frame_, kMsgOpenVideoRequest, source);
        GuiWaitFor([] { return ActiveVideoFrame() && ActiveVideoFrame()->CaptureHandle(); },
                   kGuiLongWaitMilliseconds);
        CVideoFrame* live = ActiveVideoFrame();
        if (live && !LiveFramesDrawn(live, 1, 5000)) return nullptr;
        return live;
    }

    // The grey level of the top row of the frame shown: frame i of the test file shows i * 20.
    static int ShownGrey(CVideoFrame* live) {
        // One channel is enough for a grey picture. The value wraps at 256, so frame 13 shows 260
        // - 256 = 4, and the greys repeat after 64 frames. The -1 for an unreadable pixel cannot
        // be mistaken for a grey.
        uint8_t rgb[3] = {};
        return live->LivePixelAt({0, 0}, rgb) ? rgb[0] : -1;
    }

    std::filesystem::path folder_;
};

}  // namespace

// Seeks are made while paused, so a change of picture or slider comes from the key press and not
// from playback.
TEST_F(PlaybackFrameTest, FreezePausesTheFileWhileTheSliderSeeksAndThenFollowsPlayback) {
    CVideoFrame* live = OpenVideo("long.avi", 250);
    ASSERT_NE(live, nullptr);
    FramehubHandle handle = live->CaptureHandle();
    int64_t duration = 0;
    ASSERT_TRUE(framehub_get_seek(handle, &duration, nullptr));
    EXPECT_NEAR(double(duration), 1e8, 1e6);  // 250 frames at 25 a second: 10 s in 100 ns units

    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Freeze"));
    // The engine's state reads 2 while paused, 1 while playing and 3 once the file has ended.
    ASSERT_EQ(framehub_get_state(handle), 2);

    // While paused, the keyboard moves the slider to its ends: the file shows its last, then its first frame.
    wxSlider* slider = live->FrameSlider();
    ASSERT_NE(slider, nullptr);
    // Simulated keys go to whichever window has the focus, so the main window is raised and the
    // slider focused before any key is sent.
    frame_->Raise();
    slider->SetFocus();
    GuiSettle(5);
    wxUIActionSimulator keys;
    keys.Char(WXK_END);
    // The last of 250 frames is number 249: 249 * 20 = 4980, which leaves 116 after wrapping at
    // 256.
    EXPECT_TRUE(GuiWaitFor([&] { return ShownGrey(live) == 249 * 20 % 256; }, kGuiLongWaitMilliseconds))
        << ShownGrey(live);
    EXPECT_TRUE(GuiWaitFor([&] { return slider->GetValue() == 100; }, kGuiLongWaitMilliseconds))
        << slider->GetValue();
    // 500000 units are 50 ms. The last frame starts at 249 * 40 ms = 9.96 s, which is past the
    // 9.95 s limit.
    EXPECT_GT(framehub_get_pos(handle), duration - 500000);
    keys.Char(WXK_HOME);
    EXPECT_TRUE(GuiWaitFor([&] { return ShownGrey(live) == 0; }, kGuiLongWaitMilliseconds))
        << ShownGrey(live);
    EXPECT_EQ(framehub_get_pos(handle), 0);
    // Seeking must leave the file paused.
    EXPECT_EQ(framehub_get_state(handle), 2);

    // Playing again, the slider follows the file's position.
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Freeze"));
    EXPECT_EQ(framehub_get_state(handle), 1);
    // Home left the file at position 0, so the slider can reach 3 only by following playback.
    EXPECT_TRUE(GuiWaitFor([&] { return slider->GetValue() >= 3; }, kGuiLongWaitMilliseconds))
        << slider->GetValue();
}

// Five frames last 0.2 s, so the file runs out by itself without a seek.
TEST_F(PlaybackFrameTest, AnEndedFilePlaysAgainAndThePropertyPaneShowsTheDiagnosis) {
    CVideoFrame* live = OpenVideo("short.avi", 5);
    ASSERT_NE(live, nullptr);
    FramehubHandle handle = live->CaptureHandle();
    // The diagnosis is expected to say "State: ended", so the end must be reached before the pane
    // is clicked.
    ASSERT_TRUE(GuiWaitFor([&] { return framehub_get_state(handle) == 3; }, kGuiLongWaitMilliseconds));

    EngineWindowAnswers answers;
    std::string diagnosis;
    answers.answer = [&](wxDialog* dialog) {
        // A dialog without this text control leaves diagnosis empty, and the wait below then
        // fails.
        if (auto* text = dynamic_cast<wxTextCtrl*>(dialog->FindWindow("diagnosis")))
            diagnosis = text->GetValue().utf8_string();
        return wxID_OK;
    };
    DoubleClickStatusPane(173);
    ASSERT_TRUE(GuiWaitFor([&] { return !diagnosis.empty(); }, kGuiLongWaitMilliseconds));
    EXPECT_NE(diagnosis.find("Source: video file"), std::string::npos) << diagnosis;
    EXPECT_NE(diagnosis.find("State: ended"), std::string::npos) << diagnosis;
    EXPECT_NE(diagnosis.find("Video size: 64 x 48"), std::string::npos) << diagnosis;

    // Taken before the replay, as the count is expected to carry on: from 5 received, the check
    // below needs 8.
    const uint64_t before = [&] {
        FramehubInfo info{};
        framehub_info(handle, &info);
        return info.framesReceived;
    }();
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Freeze"));
    FramehubInfo info{};
    EXPECT_TRUE(GuiWaitFor([&] { return framehub_info(handle, &info) && info.framesReceived >= before + 3; },
                           kGuiLongWaitMilliseconds));
}

// Follows the four menu items through no watermark, a watermark at home, one moved and turned, and
// one sent home again.
TEST_F(PlaybackFrameTest, TheWatermarkIsMovedAndTurnedThroughItsMenuItems) {
    CVideoFrame* live = OpenVideo("marked.avi", 250);
    ASSERT_NE(live, nullptr);
    FramehubHandle handle = live->CaptureHandle();
    const char* items[] = {"Move to...", "Move to zero", "Rotate to...", "Rotate to zero"};
    for (const char* label : items) {
        ASSERT_NE(FrameMenuItemLabelled(frame_, label), nullptr) << label;
        EXPECT_FALSE(FrameMenuItemLabelled(frame_, label)->IsEnabled()) << label << " without a watermark";
    }
    // A 4 x 2 bitmap watermark with alpha.
    std::vector<uint8_t> block(40 + 4 * 2 * 4, 0x80);
    // The block is a 40-byte bitmap header followed by 4 * 2 pixels of 4 bytes, 72 bytes in all.
    // These three values are the header size, width and height; the pixels keep the 0x80 fill,
    // alpha included.
    const int32_t header[3] = {40, 4, 2};
    std::memcpy(block.data(), header, sizeof header);
    // One plane and 32 bits a pixel, at offset 12 just after the three 4-byte values; the fourth
    // byte of each pixel carries the alpha.
    const uint16_t planesAndBits[2] = {1, 32};
    std::memcpy(block.data() + 12, planesAndBits, sizeof planesAndBits);
    const WatermarkSource source{nullptr, block.data()};
    ASSERT_EQ(framehub_set_water(handle, &source, 64, 48, 0.0), 0);
    EXPECT_TRUE(FrameMenuItemLabelled(frame_, "Move to...")->IsEnabled());
    EXPECT_TRUE(FrameMenuItemLabelled(frame_, "Rotate to...")->IsEnabled());
    // The mark starts at home, so there is nothing for the zero items to undo yet.
    EXPECT_FALSE(FrameMenuItemLabelled(frame_, "Move to zero")->IsEnabled());
    EXPECT_FALSE(FrameMenuItemLabelled(frame_, "Rotate to zero")->IsEnabled());

    EngineWindowAnswers answers;
    // One answer serves both dialogs: a control the dialog lacks gives a null cast and is passed
    // over.
    answers.answer = [](wxDialog* dialog) {
        if (auto* x = dynamic_cast<wxSpinCtrl*>(dialog->FindWindow("x"))) x->SetValue(5);
        if (auto* y = dynamic_cast<wxSpinCtrl*>(dialog->FindWindow("y"))) y->SetValue(-7);
        if (auto* angle = dynamic_cast<wxSpinCtrlDouble*>(dialog->FindWindow("angle"))) angle->SetValue(12.5);
        return wxID_OK;
    };
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Move to..."));
    // Moving by 0, 0 changes nothing and returns the present offset, x in the low 32 bits and y in
    // the high 32. The shift keeps the sign, so y comes back as -7.
    const int64_t packed = framehub_water_move(handle, 0, 0);
    EXPECT_EQ(static_cast<int32_t>(packed & 0xFFFFFFFF), 5);
    EXPECT_EQ(static_cast<int32_t>(packed >> 32), -7);
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Rotate to..."));
    // The angle is returned in thousandths of a degree: 12.5 becomes 12500.
    EXPECT_EQ(framehub_water_rotate(handle, 0), 12500);

    // Cancel changes nothing; the zero items put the mark home again.
    answers.answer = [](wxDialog* dialog) {
        // Had Cancel been ignored, the angle below would read 90000.
        if (auto* angle = dynamic_cast<wxSpinCtrlDouble*>(dialog->FindWindow("angle"))) angle->SetValue(90);
        return wxID_CANCEL;
    };
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Rotate to..."));
    EXPECT_EQ(framehub_water_rotate(handle, 0), 12500);
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Move to zero"));
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Rotate to zero"));
    EXPECT_EQ(framehub_water_move(handle, 0, 0), 0);
    EXPECT_EQ(framehub_water_rotate(handle, 0), 0);
    EXPECT_FALSE(FrameMenuItemLabelled(frame_, "Move to zero")->IsEnabled());
    // Three titles for five clicks: the zero items act without a dialog, while the cancelled one
    // still counts.
    EXPECT_EQ(answers.titles,
              (std::vector<std::string>{"Move Watermark", "Rotate Watermark", "Rotate Watermark"}));
}

TEST_F(PlaybackFrameTest, ThePlaybackToolbarPausesStepsAndChangesTheSpeed) {
    CVideoFrame* live = OpenVideo("steps.avi", kStepsFileSeconds * kTestAviFramesPerSecond);
    ASSERT_NE(live, nullptr);
    FramehubHandle handle = live->CaptureHandle();
    ASSERT_NE(live->PlaybackToolBar(), nullptr);
    // The toolbar sits left of the slider at the bottom, below the view.
    EXPECT_LT(live->PlaybackToolBar()->GetRect().GetRight(), live->FrameSlider()->GetRect().GetLeft());
    EXPECT_GE(live->PlaybackToolBar()->GetRect().GetTop(), live->View()->GetRect().GetBottom());

    ASSERT_TRUE(ClickToolWithTip(*live->PlaybackToolBar(), "Pause"));
    ASSERT_TRUE(GuiWaitFor([&] { return framehub_get_state(handle) == 2; }, kGuiLongWaitMilliseconds));
    // ShownGrey gives -1 until a pixel can be read, and the step below is measured from a real
    // grey.
    GuiWaitFor([&] { return ShownGrey(live) >= 0; }, kGuiLongWaitMilliseconds);
    const int before = ShownGrey(live);
    ASSERT_TRUE(ClickToolWithTip(*live->PlaybackToolBar(), "Step"));
    // One step is one frame, 20 greys on, with the same wrap: 240 is followed by 4.
    EXPECT_TRUE(GuiWaitFor([&] { return ShownGrey(live) == (before + 20) % 256; }, kGuiLongWaitMilliseconds))
        << before << " then " << ShownGrey(live);
    EXPECT_EQ(framehub_get_state(handle), 2);
    // The same tool resumes a paused file.
    ASSERT_TRUE(ClickToolWithTip(*live->PlaybackToolBar(), "Pause"));
    EXPECT_EQ(framehub_get_state(handle), 1);

    // Speed counts steps from normal, which is 0; it is not a factor.
    int speed = 0;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(ClickToolWithTip(*live->PlaybackToolBar(), "Faster")) << i;
    ASSERT_TRUE(framehub_get_speed(handle, &speed));
    EXPECT_EQ(speed, 4);
    // At 4 the tool can no longer be clicked, so that is the fastest step.
    EXPECT_FALSE(ClickToolWithTip(*live->PlaybackToolBar(), "Faster"));
    ASSERT_TRUE(ClickToolWithTip(*live->PlaybackToolBar(), "Slower"));
    ASSERT_TRUE(framehub_get_speed(handle, &speed));
    EXPECT_EQ(speed, 3);
    // Clicked from 3, so the 0 below shows a return in one click.
    ASSERT_TRUE(ClickToolWithTip(*live->PlaybackToolBar(), "Normal Speed"));
    ASSERT_TRUE(framehub_get_speed(handle, &speed));
    EXPECT_EQ(speed, 0);
}
