// EdfCommandTest.cpp - tests that "ED&F..." over open images walks its wizard and opens the fused
// image, sharp in every band, calibrated when the sources agree and temporary when they all are.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/wizard.h>

#include <functional>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "WxTestApp.h"
#include "app/EdfCommand.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "imaging/multi/EdfEngine.h"
#include "imaging/multi/stacking/EdfWizard.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "tests/app/images/EdfWizardWalk.h"
#include "tests/imaging/multi/FocusSeries.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"
#include "view/TemporaryImage.h"

namespace {

using namespace focus_series;

// Drives the focus-stacking command from the frame's menu to the window it opens. Slices are
// opened as files or shown as captured images, a timer walks the wizard page by page, and the new
// view is checked for sharpness, calibration and temporary state. ScopeViewList is the shared
// ground: the helpers see success when it grows by one and take its last entry as the newest
// image. The last two tests check the resolution rule and the angle slider's mapping without any
// window.
constexpr int kJobWaitMs = 120000;

// The matrix first wraps the DIB's own memory, with the DIB's stride because its rows are padded.
// Rows are stored bottom first, so the flip turns them upright and also copies them: the result no
// longer depends on the view. CV_8UC3 reads three bytes per pixel, so the image must have 24 bits.
cv::Mat PictureOf(CScopeView* view) {
    const BitmapInfoHeader& h = *DibHeader(view->Image());
    const cv::Mat rows(int(DibHeight(h)), h.biWidth, CV_8UC3, DibPixels(view->Image()), DibStride(h));
    cv::Mat picture;
    cv::flip(rows, picture, 0);
    return picture;
}

class EdfCommandTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(StartWxForTests()) << "needs an X display";
        // One engine serves all tests of the suite; TearDownTestSuite shuts it down after the last
        // one.
        InitEdfEngine();
    }
    static void TearDownTestSuite() { ShutdownEdfEngine(); }

    void SetUp() override {
        ASSERT_TRUE(LoadTestTexts());
        // The frame is handed this state, so the product defaults must be in it before the frame
        // is created.
        ApplyProductDefaults(state_.config);
        main_ = ShowTestMainFrame(state_, profile_, {});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
    }

    void TearDown() override { EndTestMainFrame(main_); }

    // Opens the pictures as files, each calibrated as given (0: left uncalibrated).
    void OpenSlices(const std::vector<cv::Mat>& slices, const std::vector<double>& resolutions) {
        // Counting from the present number lets a test open more slices later: with three captured
        // images and one result open, the next file must make five.
        const size_t before = ScopeViewList().size();
        for (size_t i = 0; i < slices.size(); ++i) {
            const std::string path = folder_.File("slice" + std::to_string(i) + ".png");
            ASSERT_TRUE(cv::imwrite(path, slices[i]));
            main_->imageFrames().OpenPath(path);
            GuiSettle();
            // Exactly one new view per file guarantees that back() below is the slice just opened,
            // so the resolution goes to the right image.
            ASSERT_EQ(ScopeViewList().size(), before + i + 1);
            if (resolutions[i] > 0) ScopeViewList().back()->SetResolution(resolutions[i]);
        }
    }

    // Clicks "ED&F...", walks the wizard and waits for the result window; null when none opened.
    CScopeView* FuseOpenImages(std::vector<std::function<void(EdfWizard&)>> steps) {
        const size_t before = ScopeViewList().size();
        // The walk's timer runs only while this menu click is being handled, so the whole wizard
        // is passed before the call returns. The result may open later, hence the wait that
        // follows; the count was taken before the click so that a quick result is not missed.
        WalkEdfWizard(std::move(steps), [&] { EXPECT_TRUE(ClickFrameMenuLabelled(main_, "EDF...")); });
        if (!GuiWaitFor([&] { return ScopeViewList().size() == before + 1; }, kJobWaitMs)) return nullptr;
        return ScopeViewList().back();
    }

    static void AddAll(EdfWizard& wizard) {
        ClickControl(wizard.FindWindow(EdfSelectPage::kAddAll));
        // The walk clicks Next as soon as this step returns, and Next stays disabled with a single
        // image chosen, so the step holds until at least two are listed.
        ASSERT_TRUE(GuiWaitFor([&] { return wizard.selectPage()->Chosen().size() >= 2; }));
    }

    // Shows the pictures as captured images, as a camera's snapshots arrive.
    void ShowCaptured(const std::vector<cv::Mat>& slices) {
        for (const cv::Mat& slice : slices)
            ASSERT_NE(main_->imageFrames().NewCapturedImageFrame(DibOf(slice), {}), nullptr);
        GuiSettle();
    }

    // The frame works on this state and profile. Both outlive it, because TearDown ends the frame
    // before the members are destroyed.
    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    // Message boxes are read and confirmed; other dialogs are left to the test.
    DialogAnswers answers_{LetDialogShow};
    FrameScratchFolder folder_;
};

TEST_F(EdfCommandTest, FocusSeriesFusesIntoASharpCalibratedImageWindow) {
    const cv::Mat sharp = TexturedPicture(1024, 768);
    OpenSlices(Slices(sharp), std::vector<double>(kBands, 1000.0));
    // Four steps for four pages: the click after the last step is the one on Finish.
    CScopeView* fused = FuseOpenImages({AddAll, EdfNext, EdfNext, EdfNext});
    ASSERT_NE(fused, nullptr);
    // The worst band is judged, so one band left blurred fails the test however sharp the others
    // are.
    EXPECT_GE(WorstBandSharpness(PictureOf(fused), sharp), 0.8);
    EXPECT_EQ(fused->Layers().calibration.resolution, 1000.0);
    EXPECT_FALSE(IsTemporaryImage(fused));
    // The default of -1 tells a stored method 0 from a value that was never written.
    EXPECT_EQ(profile_.GetInt("Edf", "Method", -1), 0);
    EXPECT_TRUE(SaveWindowShot(main_, "edf-fused.png"));
}

TEST_F(EdfCommandTest, TheResultIsTemporaryOnlyWhenEverySourceIs) {
    const auto slices = Slices(TexturedPicture(256, 192));
    ShowCaptured({slices[0], slices[1], slices[2]});
    CScopeView* fused = FuseOpenImages({AddAll, EdfNext, EdfNext, EdfNext});
    ASSERT_NE(fused, nullptr);
    EXPECT_TRUE(IsTemporaryImage(fused));

    // The second fusion runs over the three captured images, the first result and this one file. A
    // single source that is not temporary is enough to make the result permanent.
    OpenSlices({slices[3]}, {0.0});
    fused = FuseOpenImages({AddAll, EdfNext, EdfNext, EdfNext});
    ASSERT_NE(fused, nullptr);
    EXPECT_FALSE(IsTemporaryImage(fused));
}

TEST_F(EdfCommandTest, DifferentCalibrationsLeaveTheResultUncalibrated) {
    const auto slices = Slices(TexturedPicture(256, 192));
    // One slice differs by only 0.5, and that must already drop the calibration: the result gets
    // 0.0, the value for uncalibrated.
    OpenSlices({slices[0], slices[1], slices[2]}, {1000.0, 1000.5, 1000.0});
    CScopeView* fused = FuseOpenImages({AddAll, EdfNext, EdfNext, EdfNext});
    ASSERT_NE(fused, nullptr);
    EXPECT_EQ(fused->Layers().calibration.resolution, 0.0);
}

TEST_F(EdfCommandTest, AStoredMethodFiveSelectsTheFourierMethod) {
    // Stored before the wizard opens, so that the method page finds it as an earlier choice.
    profile_.WriteInt("Edf", "Method", 5);
    const cv::Mat sharp = TexturedPicture(256, 192);
    const auto slices = Slices(sharp);
    OpenSlices(slices, std::vector<double>(kBands, 0.0));
    int shownMethod = -1;
    // Only three steps here: with this method the focus-measure page is the last one, and the
    // click after its step finishes the wizard.
    CScopeView* fused = FuseOpenImages(
        {AddAll,
         [&](EdfWizard& wizard) {
             shownMethod =
                 FindControl<wxChoice>(wizard.GetCurrentPage(), EdfMethodPage::kMethodList)->GetSelection();
         },
         [](EdfWizard& wizard) { EXPECT_EQ(wizard.GetCurrentPage(), wizard.focusMeasurePage()); }});
    ASSERT_NE(fused, nullptr);
    EXPECT_EQ(shownMethod, kEdfMethodFft);
    EXPECT_EQ(profile_.GetInt("Edf", "Method", -1), kEdfMethodFft);
    EXPECT_GE(WorstBandSharpness(PictureOf(fused), sharp), 0.8);
}

TEST_F(EdfCommandTest, AddRefusesAnImageOfAnotherSizeAndNamesIt) {
    const cv::Mat big = TexturedPicture(800, 600);
    // The second picture has another size while the third matches the first. Only index 0 ends up
    // chosen, so adding stops at the first refusal instead of skipping over it.
    OpenSlices({big, TexturedPicture(640, 480), big.clone()}, {0, 0, 0});
    std::vector<size_t> chosen;
    WalkEdfWizard({[&](EdfWizard& wizard) {
                      auto* open = FindControl<wxListBox>(wizard.GetCurrentPage(), EdfSelectPage::kOpenList);
                      for (unsigned i = 0; i < open->GetCount(); ++i)
                          open->SetSelection(int(i));
                      // Selecting list entries from code sends no event in wxWidgets, so the
                      // change is reported by hand, as a user's click would do it.
                      wxCommandEvent changed(wxEVT_LISTBOX, EdfSelectPage::kOpenList);
                      changed.SetEventObject(open);
                      open->ProcessWindowEvent(changed);
                      ClickControl(wizard.FindWindow(EdfSelectPage::kAdd));
                      ASSERT_TRUE(GuiWaitFor([&] { return !answers_.messages.empty(); }));
                      chosen = wizard.selectPage()->Chosen();
                      // Next stays off with one image chosen: the wizard is left by Cancel.
                      EXPECT_FALSE(wizard.FindWindow(wxID_FORWARD)->IsEnabled());
                      // The walk still raises the wizard and clicks its Next button after this
                      // step returns. The close is therefore queued instead of run here.
                      wizard.FindWindow(wxID_CANCEL)->GetEventHandler()->CallAfter([&wizard] {
                          wizard.EndModal(wxID_CANCEL);
                      });
                  }},
                  [&] { EXPECT_TRUE(ClickFrameMenuLabelled(main_, "EDF...")); });
    EXPECT_EQ(chosen, std::vector<size_t>{0});
    ASSERT_EQ(answers_.messages.size(), 1u);
    EXPECT_NE(answers_.messages[0].find("slice1.png"), std::string::npos);
    // Still the three sources: a cancelled wizard opens no result.
    EXPECT_EQ(ScopeViewList().size(), 3u);
}

TEST(EdfCommand, CommonResolutionOfTheSources) {
    EXPECT_EQ(CommonEdfResolution({1000.0, 1000.0, 1000.0}), 1000.0);
    EXPECT_EQ(CommonEdfResolution({1000.0, 1000.5}), 0.0);
    EXPECT_EQ(CommonEdfResolution({0.0, 0.0}), 0.0);
}

TEST(EdfCommand, MaximumAngleSliderKeepsItsStoredPosition) {
    // Positions 101 and 102 both mean angle 10, so an angle does not always tell its position; the
    // table covers both ends and this doubled value.
    const std::pair<int, int32_t> angles[] = {{1, 1}, {101, 10}, {102, 10}, {150, 54}, {201, 100}};
    for (auto [position, angle] : angles)
        EXPECT_EQ(EdfAngleOfPosition(position), angle) << position;
    // Each pass stores the position as an angle and reads it back, 150 to 54 to 150. Ten passes
    // would let a rounding loss of one step add up and show.
    int position = 150;
    for (int reopening = 0; reopening < 10; ++reopening)
        position = EdfPositionOfAngle(EdfAngleOfPosition(position));
    EXPECT_EQ(position, 150);
}

}  // namespace
