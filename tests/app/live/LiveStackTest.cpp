// A user stacks the live ZG410 in astronomy mode from the camera pane's live-stacking group, in a real main
// window, and closes the camera while it stacks.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "LiveFrameFixture.h"
#include "camera/CameraPane.h"
#include "camera/stacking/LiveStackGroup.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/LiveSession.h"

namespace {

// A patch in the middle of the evenly lit surface, where its fall-off is well below the noise.
constexpr int kPatchSide = 64;
constexpr uint32_t kRunModeLiveStack = 0x200;
constexpr int kFramesStacked = 10;
// The patch's grey level the exposure is set for, near white, and how close it must come.
constexpr double kPatchLevel = 200, kPatchLevelSlack = 30;
constexpr int kExposureAttempts = 4;

// The spread of the green samples of the latest live frame's middle patch; negative without a frame.
// Their mean goes to `mean` and the frame's number to `sequence`, when given.
double PatchNoise(CVideoFrame* live, uint32_t* sequence = nullptr, double* mean = nullptr) {
    double spread = -1;
    live->CaptureHandle()->ReadLatestFrame([&](const LiveFrame& frame) {
        if (frame.width < kPatchSide || frame.height < kPatchSide) return;
        const int left = (frame.width - kPatchSide) / 2, top = (frame.height - kPatchSide) / 2;
        double sum = 0, squares = 0;
        for (int y = top; y < top + kPatchSide; ++y)
            for (int x = left; x < left + kPatchSide; ++x) {
                const double green = frame.pixels[size_t(y) * frame.stride + 3 * size_t(x) + 1];
                sum += green;
                squares += green * green;
            }
        const double count = double(kPatchSide) * kPatchSide;
        spread = std::sqrt(std::max(0.0, squares / count - (sum / count) * (sum / count)));
        if (sequence) *sequence = frame.sequence;
        if (mean) *mean = sum / count;
    });
    return spread;
}

double PatchMean(CVideoFrame* live) {
    double mean = -1;
    PatchNoise(live, nullptr, &mean);
    return mean;
}

uint32_t LatestSequence(CVideoFrame* live) {
    uint32_t sequence = 0;
    PatchNoise(live, &sequence);
    return sequence;
}

// Waits for a newer live frame than the one showing.
void NextFrame(CVideoFrame* live) {
    const uint32_t before = LatestSequence(live);
    ASSERT_TRUE(GuiWaitFor([&] { return LatestSequence(live) != before; }, 10000));
}

class LiveStackTest : public LiveFrameFixture {
  protected:
    void SetUp() override { setenv("ZENVOYCAM_SIM_SCENE", "even", 1); }
    void TearDown() override {
        LiveFrameFixture::TearDown();
        unsetenv("ZENVOYCAM_SIM_SCENE");
    }
};

// A number of 0 at Enable is refused with its range and the stack still starts. Averaging ten frames
// without alignment lowers the live view's noise on a flat patch to at most 0.45 of
// one frame's (a tenth of the variance would give 0.32); closing the camera while it stacks unhooks the
// stacker before the capture goes, so no frame or result reaches the group after.
TEST_F(LiveStackTest, AverageOfTenFramesQuietsTheLiveViewAndClosingTheCameraStopsIt) {
    ASSERT_NO_FATAL_FAILURE(OpenMainFrame(
        {.resource = 129, .size = {1200, 1000}, .configure = [this] { state_.config.astronomy = true; }}));
    GiveCameraPaneRoom({360, 700});
    CVideoFrame* live = OpenCamera("410");
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(LiveFramesReceived(live, 3, 30000));

    // The sensor's noise grows with the light: the patch is brought near white (without clipping) by the
    // exposure time, so one frame's noise spans several grey levels, well above the rounding to 8 bits.
    auto* camera = static_cast<ICam*>(live->Camera());
    uint32_t time = 0, shortest = 0, longest = 0, standardTime = 0;
    ASSERT_GE(camera->get_ExpTimeRange(&shortest, &longest, &standardTime), 0);
    ASSERT_GE(camera->put_AutoExpoEnable(0), 0);
    for (int attempt = 0; attempt < kExposureAttempts; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(NextFrame(live));
        ASSERT_NO_FATAL_FAILURE(NextFrame(live));
        const double mean = PatchMean(live);
        if (std::abs(mean - kPatchLevel) < kPatchLevelSlack) break;
        ASSERT_GE(camera->get_ExpoTime(&time), 0);
        const double scaled = double(time) * kPatchLevel / std::max(mean, 1.0);
        ASSERT_GE(camera->put_ExpoTime(uint32_t(std::clamp<double>(scaled, shortest, longest))), 0);
    }
    // One frame's noise, from two frames apart.
    double single = 0;
    for (int i = 0; i < 2; ++i) {
        ASSERT_NO_FATAL_FAILURE(NextFrame(live));
        single += PatchNoise(live) / 2;
    }
    ASSERT_GT(single, 0.5) << "the simulated sensor is noisy";

    auto* group = OpenPaneGroup<CCameraLiveStackDlg>();
    ASSERT_NE(group, nullptr) << "astronomy mode shows the live-stacking group for the driver camera";
    auto* enable = FindControl<wxCheckBox>(group, kStackEnable);
    ASSERT_TRUE(enable && enable->IsEnabled());
    ASSERT_TRUE(ClickRadioButton(group, kStackAverage));
    ASSERT_TRUE(ClickCheckBox(group, kStackAlign, false));
    EXPECT_EQ(profile_.GetInt("LiveStack", "Mode", -1), 1);
    EXPECT_EQ(profile_.GetInt("LiveStack", "Align", -1), 0);
    auto* number = FindControl<wxTextCtrl>(group, kStackNumber);
    EXPECT_EQ(number->GetValue(), "10");

    // A number of 0 is refused once, with the range, and the stack starts with its own ten frames.
    ClickControl(number);
    number->SelectAll();
    wxUIActionSimulator keys;
    keys.Char(WXK_DELETE);
    keys.Text("0");
    GuiSettle();
    ASSERT_EQ(number->GetValue(), "0");
    DialogAnswers answers;
    ASSERT_TRUE(ClickControlUntil(enable, [enable] { return enable->GetValue(); }));
    GuiSettle();
    EXPECT_EQ(answers.messages, std::vector<std::string>{"Please enter an integer between 1 and 99."});
    EXPECT_EQ(profile_.GetInt("LiveStack", "Number", -1), -1) << "a refused number is not stored";
    ASSERT_TRUE(group->Running());
    EXPECT_TRUE(frame_->cameraPane()->State().runMode & kRunModeLiveStack);
    EXPECT_FALSE(FindControl<wxWindow>(group, kStackAverage)->IsEnabled()) << "settings lock while stacking";
    ASSERT_TRUE(GuiWaitFor([&] { return group->OutputFrames() > kFramesStacked + 1; }, 60000))
        << "results " << group->OutputFrames() << " of inputs " << group->InputFrames();
    ASSERT_NO_FATAL_FAILURE(NextFrame(live));
    const double stacked = PatchNoise(live);
    EXPECT_LE(stacked, 0.45 * single) << "stacked " << stacked << ", one frame " << single;
    ASSERT_TRUE(GuiWaitFor(
        [&] { return FindControl<wxStaticText>(group, kStackStatus)->GetLabel() == "Stacking"; }, 5000));
    ASSERT_TRUE(
        GuiWaitFor([&] { return FindControl<wxStaticText>(group, kStackInput)->GetLabel() != ""; }, 5000));
    SaveWindowShot(frame_, "live-stack.png");

    // The camera closes while stacking: the group stops and nothing reaches it after.
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 5000));
    const auto groups = frame_->cameraPane()->Groups();
    ASSERT_NE(std::find(groups.begin(), groups.end(), group), groups.end()) << "the pane keeps its groups";
    EXPECT_FALSE(group->Running());
    EXPECT_FALSE(enable->GetValue());
    EXPECT_FALSE(enable->IsEnabled());
    GuiSettle();
    EXPECT_EQ(group->InputFrames(), 0u);
    EXPECT_EQ(group->OutputFrames(), 0u);
    EXPECT_EQ(FindControl<wxStaticText>(group, kStackStatus)->GetLabel(), "");
}

}  // namespace
