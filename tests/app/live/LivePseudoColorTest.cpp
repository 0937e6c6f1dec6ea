// LivePseudoColorTest.cpp - the camera pane's pseudo-colour group in the real main frame on the live ZG410:
// a colour map picked in its list colours the live video, the blend writes its colours before its mode.
#include <gtest/gtest.h>
#include <wx/choice.h>

#include <algorithm>
#include <vector>

#include "LiveFrameFixture.h"
#include "camera/levels/CameraPseudoDlg.h"
#include "driver/include/zenvoycam.h"
#include "imaging/analysis/GradientStrip.h"
#include "platform/picfile/DibLayout.h"
#include "tests/camera/PaneDialogDriver.h"

namespace {

// Picks entries of the camera pane's pseudo-colour list with the keyboard on a live camera and
// follows each pick to the driver's options, and for Jet to the group's preview. The effect on the
// video is judged by one number, the gap between the channel means of a grabbed picture, so no
// reference image is needed. The reading taken before the first pick is the baseline for both
// later video checks, so it has to come first.
constexpr int kJetMap = 7;
// The list position is not the map number: picking entry 8 must leave 7 in the driver's option.
constexpr int kJetEntry = 8;
constexpr int kCustomEntry = 1;
constexpr int32_t kStartAutomatic = 0x0000FF;
constexpr int32_t kEndAutomatic = 0x4080FF;
// Channel means this much further apart than before show a coloured picture.
constexpr double kColouredSpread = 40;

// The largest difference between the channel means of the live picture's middle fifth.
double MiddleSpread(CVideoFrame* live) {
    const DibBuffer picture = live->GrabLivePicture();
    // -1 stands for no measurement, because 0 is a real result: the three channel means are equal.
    if (!picture) return -1;
    const BitmapInfoHeader& h = *DibHeader(picture.get());
    // A DIB's height is negative when its rows run from the top down, so only its size is used
    // here.
    const int w = h.biWidth, rows = std::abs(h.biHeight);
    double sums[3] = {};
    int count = 0;
    for (int y = rows * 2 / 5; y < rows * 3 / 5; ++y)
        for (int x = w * 2 / 5; x < w * 3 / 5; ++x, ++count)
            for (int c = 0; c < 3; ++c)
                sums[c] += DibPixels(picture.get())[DibStride(h) * size_t(y) + 3 * size_t(x) + size_t(c)];
    // A picture one pixel high or wide ends here: 1 * 2 / 5 and 1 * 3 / 5 are both 0, so the loops
    // visit nothing.
    if (count == 0) return -1;
    const auto [low, high] = std::minmax_element(std::begin(sums), std::end(sums));
    // The sums share one pixel count, so the gap is divided once: sums of 400, 480 and 800 over 4
    // pixels give 100.
    return (*high - *low) / count;
}

class LivePseudoColorTest : public LiveFrameFixture {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenMainFrame()); }
};

}  // namespace

TEST_F(LivePseudoColorTest, JetPickedInThePaneColoursTheLiveVideoAndTheBlendWritesItsColours) {
    CVideoFrame* live = OpenCamera(0, 1);
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(live->Camera());
    ASSERT_NE(camera, nullptr);
    auto* group = OpenPaneGroup<CCameraPseudoDlg>();
    ASSERT_NE(group, nullptr) << "no pseudo-colour group in microscope mode";
    auto* list = FindControl<wxChoice>(group, kPseudoMode);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsEnabled());
    const double grey = MiddleSpread(live);
    ASSERT_GE(grey, 0);

    PickChoiceWithKeys(list, kJetEntry);
    ASSERT_EQ(list->GetSelection(), kJetEntry) << "the keyboard did not reach the list";
    int32_t mode = 0;
    ASSERT_GE(camera->get_Option(ZENVOYCAM_OPTION_PSEUDO_COLOR_ENABLE, &mode), 0);
    EXPECT_EQ(mode, kJetMap);
    EXPECT_EQ(group->Preview()->colorMap, kJetMap);
    EXPECT_TRUE(
        GuiWaitFor([&] { return MiddleSpread(live) > grey + kColouredSpread; }, kGuiLongWaitMilliseconds))
        << "grey spread " << grey << ", now " << MiddleSpread(live);
    frame_->Raise();
    GuiSettle(10);
    SaveWindowShot(frame_, "live-pseudo-jet.png");

    // The options are read with no wait, so the pick must have written both colours and the mode
    // by the time the keys are handled.
    PickChoiceWithKeys(list, kCustomEntry);
    ASSERT_EQ(list->GetSelection(), kCustomEntry);
    int32_t start = 0, end = 0;
    ASSERT_GE(camera->get_Option(ZENVOYCAM_OPTION_PSEUDO_COLOR_START, &start), 0);
    ASSERT_GE(camera->get_Option(ZENVOYCAM_OPTION_PSEUDO_COLOR_END, &end), 0);
    ASSERT_GE(camera->get_Option(ZENVOYCAM_OPTION_PSEUDO_COLOR_ENABLE, &mode), 0);
    EXPECT_EQ(start, kStartAutomatic);
    EXPECT_EQ(end, kEndAutomatic);
    EXPECT_EQ(mode, kTwoColourMap);

    PickChoiceWithKeys(list, 0);
    ASSERT_GE(camera->get_Option(ZENVOYCAM_OPTION_PSEUDO_COLOR_ENABLE, &mode), 0);
    EXPECT_EQ(mode, 0);
    // The option is 0 at once, but the video may lag behind it. With a baseline of 2, the spread
    // must fall below 42, the same limit Jet had to pass.
    EXPECT_TRUE(
        GuiWaitFor([&] { return MiddleSpread(live) < grey + kColouredSpread; }, kGuiLongWaitMilliseconds));
}
