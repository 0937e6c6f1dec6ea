// StitchHdrCommandTest.cpp - tests that "S&titch..." over open images walks its wizard and opens the
// panorama, temporary only when every source is, and that "&High Dynamic Range (HDR)..." merges the
// chosen exposures at their depth into an image that is never temporary.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/timer.h>
#include <wx/wizard.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "app/StitchHdrCommand.h"
#include "imaging/multi/stitch/HdrDlg.h"
#include "imaging/multi/stitch/StitchWizard.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "tests/app/images/StitchWizardWalk.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"
#include "view/TemporaryImage.h"

namespace stitch_hdr_test {

// Drives the stitch wizard and the HDR dialog through simulated clicks in a real main frame and
// judges the image window that results. Sources enter as PNG files, as memory blocks or as
// captured images, and the result is taken from the back of ScopeViewList once the list has grown
// by one. Both dialogs are modal and hold up the menu click that opens them, so the user's actions
// are handed over before that click. Several waits compare the exact number of views, so a test
// that runs a second round closes the first round's windows before it. PictureOf and BlockOf turn
// the rows over between bottom-up image blocks and top-down matrices.
constexpr int kJobWaitMs = 120000;
// The view's picture, top row first, in its own sample type.
cv::Mat PictureOf(CScopeView* view) {
    const BitmapInfoHeader& h = *DibHeader(view->Image());
    // Depths other than 8 and 24 are read as three 16-bit channels, so a view passed here must
    // hold 8, 24 or 48 bits.
    const int type = h.biBitCount == 8 ? CV_8UC1 : h.biBitCount == 24 ? CV_8UC3 : CV_16UC3;
    // This matrix only borrows the view's pixels. The stride has to be passed because DIB rows are
    // padded to four bytes: 522 pixels of 24 bits are 1566 bytes in a row of 1568.
    const cv::Mat rows(int(DibHeight(h)), h.biWidth, type, DibPixels(view->Image()), DibStride(h));
    cv::Mat picture;
    // The flip also copies, so the returned picture owns its pixels and stays valid after the view
    // closes.
    cv::flip(rows, picture, 0);
    return picture;
}

// An image block of `bitCount` (8, 24 or 48) holding the top-down picture.
DibBuffer BlockOf(const cv::Mat& picture, int bitCount) {
    DibBuffer dib = AllocateDib(picture.cols, picture.rows, uint16_t(bitCount));
    const BitmapInfoHeader& h = *DibHeader(dib.get());
    // The matrix type comes from the picture and the stride from the block, so bitCount must agree
    // with the type: CV_8UC1 with 8, CV_8UC3 with 24, CV_16UC3 with 48.
    cv::Mat rows(h.biHeight, h.biWidth, picture.type(), DibPixels(dib.get()), DibStride(h));
    // The target already has the picture's size and type, so OpenCV writes into the block's memory
    // instead of allocating a new matrix.
    cv::flip(picture, rows, 0);
    return dib;
}

class StitchHdrCommandTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        // The frame is built from state_ and profile_, so the product defaults are applied to the
        // configuration before it.
        main_ = ShowTestMainFrame(state_, profile_, {});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
    }

    // GoogleTest runs this even when an assertion ended SetUp early, and main_ is then still null.
    void TearDown() override { EndTestMainFrame(main_); }

    // Expects no open views at the start, since the wait below compares the total number of views
    // with the number of pictures. A failed assertion leaves just this helper, not the test that
    // called it.
    void OpenFiles(const std::vector<cv::Mat>& pictures) {
        for (size_t i = 0; i < pictures.size(); ++i) {
            // The index gives the names the messages are searched for: the third picture is
            // part2.png. A second call in the same test writes over the first call's files.
            const std::string path = folder_.File("part" + std::to_string(i) + ".png");
            ASSERT_TRUE(cv::imwrite(path, pictures[i]));
            main_->imageFrames().OpenPath(path);
            GuiSettle();
        }
        ASSERT_TRUE(GuiWaitFor([&] {
            const auto& views = ScopeViewList();
            return views.size() == pictures.size() &&
                   std::all_of(views.begin(), views.end(), [](CScopeView* v) { return v->HasImage(); });
        }));
        GuiSettle();
    }

    void OpenBlocks(std::vector<DibBuffer> blocks) {
        // Each block is moved into its frame, so the vector holds nothing usable afterwards. This
        // way in gives a test full control of the bit depth without a file between.
        for (DibBuffer& block : blocks)
            main_->imageFrames().NewImageFrame(std::move(block));
        GuiSettle();
    }

    // Shows the pictures as captured images, as a camera's snapshots arrive.
    void ShowCaptured(const std::vector<cv::Mat>& pictures) {
        // The blocks are made with 24 bits, so the pictures must be CV_8UC3.
        for (const cv::Mat& picture : pictures)
            ASSERT_NE(main_->imageFrames().NewCapturedImageFrame(BlockOf(picture, 24), {}), nullptr);
        GuiSettle();
    }

    void CloseAll() {
        // The loop runs over a copy of the list, because the list empties as the frames go and
        // iterators into it would not survive that.
        for (CScopeView* view : std::vector<CScopeView*>(ScopeViewList()))
            if (auto* frame = dynamic_cast<wxMDIChildFrame*>(view->GetParent())) frame->Destroy();
        ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().empty(); }));
    }

    // Clicks "S&titch...", walks the wizard and waits for the panorama's window; null when none opened.
    CScopeView* StitchOpenImages(std::vector<std::function<void(CStitchPropertySheet&)>> steps) {
        // Counted before the wizard opens, so the wait can tell the panorama from its sources.
        const size_t before = ScopeViewList().size();
        WalkStitchWizard(std::move(steps), [&] { EXPECT_TRUE(ClickFrameMenuLabelled(main_, "Stitch...")); });
        // The wizard has closed by now but the job may still run, hence the long limit. The count
        // must be exactly one higher: with two sources open the wait ends at three views.
        if (!GuiWaitFor([&] { return ScopeViewList().size() == before + 1; }, kJobWaitMs)) return nullptr;
        return ScopeViewList().back();
    }

    // Clicks "&High Dynamic Range (HDR)...", lets `pick` choose and presses OK when it is enabled.
    void MergeOpenImages(const std::function<void(CHdrDlg&)>& pick) {
        // These answers apply until the function returns and collect the messages of that time in
        // their own list, which is why the list is copied to messages_ at the end.
        DialogAnswers hdr(answers_, [&](wxDialog* dialog) {
            if (!dynamic_cast<CHdrDlg*>(dialog)) return int(wxID_CANCEL);
            return RunOnceShown(dialog, [&](wxDialog* shown) {
                auto& dlg = *static_cast<CHdrDlg*>(shown);
                pick(dlg);
                GuiSettle();
                // With OK greyed nothing is pressed and the wait below ends by its time limit,
                // which lets a test examine a choice the dialog does not accept.
                if (dlg.FindWindow(wxID_OK)->IsEnabled()) ClickButtonUntilPressed(dlg.FindWindow(wxID_OK));
                GuiWaitFor([&] { return !dlg.IsModal(); });
            });
        });
        EXPECT_TRUE(ClickFrameMenuLabelled(main_, "High Dynamic Range (HDR)..."));
        GuiSettle();
        messages_.insert(messages_.end(), hdr.messages.begin(), hdr.messages.end());
    }

    static void AddAll(CStitchPropertySheet& wizard) {
        ClickControl(wizard.FindWindow(ImagePicker::kAddAll));
        // The walk clicks Next as soon as this step returns, so the step waits until at least two
        // images are selected, the number with which Next is enabled.
        ASSERT_TRUE(GuiWaitFor([&] { return wizard.imagePage()->picker().Selected().size() >= 2; }));
    }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    DialogAnswers answers_{LetDialogShow};
    // Messages told during an HDR merge. Those told while stitching are found in answers_.messages
    // instead.
    std::vector<std::string> messages_;
    FrameScratchFolder folder_;
};

TEST_F(StitchHdrCommandTest, TwoOverlappingCropsStitchBackIntoTheScene) {
    // The crops cover columns 0-999 and 600-1599, so they share 400 columns, and a correct join is
    // as wide as the scene again.
    const cv::Mat scene = StitchScene();
    OpenFiles(StitchCrops(scene));
    // Both sources get the same resolution, which the panorama is expected to take over.
    for (CScopeView* view : ScopeViewList())
        view->SetResolution(2000.0);
    CScopeView* panorama = StitchOpenImages({AddAll, StitchPlaneWithoutStraightening, StitchNext});
    ASSERT_NE(panorama, nullptr);
    const BitmapInfoHeader& h = *DibHeader(panorama->Image());
    EXPECT_NEAR(h.biWidth, kStitchSceneWidth, 4);
    EXPECT_NEAR(h.biHeight, kStitchSceneHeight, 4);
    // Three grey levels of 255 on average leave room for resampling and blending, while a join
    // shifted by several pixels would blur past the scene's blobs.
    EXPECT_LE(StitchDifferenceFromScene(panorama->Image(), scene), 3.0);
    EXPECT_EQ(panorama->Document().Info().Resolution(), 2000.0);
    // Choices 0 and 2 are the ones StitchPlaneWithoutStraightening makes. The fallback of -1 shows
    // a value that was not stored.
    EXPECT_EQ(profile_.GetInt("Stitch", "Wraptype", -1), 0);
    EXPECT_EQ(profile_.GetInt("Stitch", "Direction", -1), 2);
    EXPECT_TRUE(SaveWindowShot(main_, "stitch-open-images.png"));
}

// Three crops, each overlapping the next by 35 %, join with the wizard's defaults (cylindrical projection)
// into one panorama of all three, and nothing is said to be left out.
TEST_F(StitchHdrCommandTest, ThreeCropsOverlappingByAThirdJoinWithTheDefaults) {
    // Neighbouring crops share 522 - 339 = 183 columns, which is 35 % of 522.
    constexpr int kWidth = 1200, kCrop = 522, kStep = 339;
    const cv::Mat scene = StitchScene()(cv::Rect(0, 0, kWidth, kStitchSceneHeight));
    std::vector<cv::Mat> crops;
    // The left edges are 0, 339 and 678. The third crop ends exactly at 678 + 522 = 1200, and a
    // fourth would end at 1539 and stops the loop.
    for (int left = 0; left + kCrop <= kWidth; left += kStep)
        crops.push_back(scene(cv::Rect(left, 0, kCrop, kStitchSceneHeight)).clone());
    ASSERT_EQ(crops.size(), 3u);
    OpenFiles(crops);
    CScopeView* panorama = StitchOpenImages({AddAll, StitchNext, StitchNext});
    ASSERT_NE(panorama, nullptr) << testing::PrintToString(answers_.messages);
    // Two of the crops make a panorama 861 pixels wide.
    EXPECT_NEAR(DibHeader(panorama->Image())->biWidth, kWidth, kWidth / 50);
    // The allowance is 1000 / 50 = 20 rows, wider than for the plane projection because the
    // cylinder bends the picture.
    EXPECT_NEAR(DibHeight(*DibHeader(panorama->Image())), kStitchSceneHeight, kStitchSceneHeight / 50);
    // Lets a message that arrives after the panorama's window be recorded before the list is
    // expected to be empty.
    GuiSettle();
    EXPECT_TRUE(answers_.messages.empty()) << testing::PrintToString(answers_.messages);
    EXPECT_EQ(profile_.GetInt("Stitch", "Wraptype", -1), 1);
}

// The stitcher keeps the images it can join: the panorama of the two crops opens and the image of another
// specimen it left out is named with the reason; a set it cannot join at all gives the reason after
// "Stitching failed.".
TEST_F(StitchHdrCommandTest, ImagesLeftOutAreNamedWithTheStitchersReason) {
    // Small pictures: what is told does not depend on their size.
    constexpr int kWidth = 600, kHeight = 300, kCrop = 400;
    const cv::Mat scene = StitchScene()(cv::Rect(0, 0, kWidth, kHeight));
    // Other specimens: features of their own, none that match the crops' or each other's.
    const auto specimen = [](uint64_t seed) {
        cv::Mat noise(kHeight, kCrop, CV_8UC3), picture;
        // A fixed seed gives the same specimen in each run, and different seeds give unrelated
        // blobs.
        cv::RNG(seed).fill(noise, cv::RNG::UNIFORM, 0, 256);
        cv::GaussianBlur(noise, picture, cv::Size(), 3.0);
        return picture;
    };
    OpenFiles({scene(cv::Rect(0, 0, kCrop, kHeight)).clone(),
               scene(cv::Rect(kWidth - kCrop, 0, kCrop, kHeight)).clone(), specimen(7)});
    CScopeView* panorama = StitchOpenImages({AddAll, StitchPlaneWithoutStraightening, StitchNext});
    ASSERT_NE(panorama, nullptr);
    EXPECT_NEAR(DibHeader(panorama->Image())->biWidth, kWidth, 4);
    // The message may come after the panorama's window, so finding the window is not enough to
    // read it.
    ASSERT_TRUE(GuiWaitFor([&] { return !answers_.messages.empty(); }));
    const std::string& leftOut = answers_.messages.front();
    EXPECT_NE(leftOut.find("part2.png"), std::string::npos) << leftOut;
    EXPECT_EQ(leftOut.find("part0.png"), std::string::npos) << leftOut;
    EXPECT_NE(leftOut.find("too few features"), std::string::npos) << leftOut;
    // The next OpenFiles waits for exactly two views, which the three sources and the panorama
    // would prevent.
    CloseAll();

    answers_.messages.clear();
    OpenFiles({specimen(7), specimen(8)});
    // No panorama is expected, so the wizard is walked directly. StitchOpenImages would wait its
    // full two minutes for a window.
    WalkStitchWizard({AddAll, StitchPlaneWithoutStraightening, StitchNext},
                     [&] { EXPECT_TRUE(ClickFrameMenuLabelled(main_, "Stitch...")); });
    ASSERT_TRUE(GuiWaitFor([&] { return !answers_.messages.empty(); }, kJobWaitMs));
    EXPECT_EQ(answers_.messages.front(),
              "Stitching failed.\nThe images share too few features that match with confidence.");
    EXPECT_EQ(ScopeViewList().size(), 2u);
}

TEST_F(StitchHdrCommandTest, DeepColourCropsStitchAtTheirDepth) {
    const cv::Mat scene = StitchScene();
    std::vector<DibBuffer> blocks;
    for (const cv::Mat& crop : StitchCrops(scene)) {
        cv::Mat deep;
        // The scene's levels 20 to 235 become 5120 to 60160, which fits 16 bits without clipping.
        crop.convertTo(deep, CV_16UC3, 256.0);
        blocks.push_back(BlockOf(deep, 48));
    }
    OpenBlocks(std::move(blocks));
    ASSERT_EQ(StitchHdrCandidates().size(), 2u);
    CScopeView* panorama = StitchOpenImages({AddAll, StitchPlaneWithoutStraightening, StitchNext});
    ASSERT_NE(panorama, nullptr);
    const BitmapInfoHeader& h = *DibHeader(panorama->Image());
    EXPECT_EQ(h.biBitCount, 48);
    EXPECT_NEAR(h.biWidth, kStitchSceneWidth, 4);
    EXPECT_NEAR(h.biHeight, kStitchSceneHeight, 4);
    cv::Mat stitched = PictureOf(panorama), truth;
    scene.convertTo(truth, CV_16UC3, 256.0);
    // The sizes may differ by a few pixels, so the pictures are compared from the top left corner
    // over the part both have.
    const cv::Rect common(0, 0, std::min(stitched.cols, truth.cols), std::min(stitched.rows, truth.rows));
    cv::Mat difference;
    cv::absdiff(stitched(common), truth(common), difference);
    // The limit is the 8-bit test's three levels at this scale, 768 of 65535, taken on the first
    // channel.
    EXPECT_LE(cv::mean(difference)[0], 3.0 * 256.0);
}

TEST_F(StitchHdrCommandTest, APanoramaIsTemporaryOnlyWhenEverySourceIs) {
    const std::vector<cv::Mat> crops = StitchCrops(StitchScene());
    ShowCaptured(crops);
    CScopeView* panorama = StitchOpenImages({AddAll, StitchPlaneWithoutStraightening, StitchNext});
    ASSERT_NE(panorama, nullptr);
    EXPECT_TRUE(IsTemporaryImage(panorama));
    CloseAll();

    // One captured source and one ordinary image: a single source that is not temporary must be
    // enough to make the panorama an ordinary image.
    ShowCaptured({crops[0]});
    ASSERT_NE(main_->imageFrames().NewImageFrame(BlockOf(crops[1], 24)), nullptr);
    panorama = StitchOpenImages({AddAll, StitchPlaneWithoutStraightening, StitchNext});
    ASSERT_NE(panorama, nullptr);
    EXPECT_FALSE(IsTemporaryImage(panorama));
}

TEST_F(StitchHdrCommandTest, OneImageSelectedKeepsNextDisabled) {
    const cv::Mat scene = StitchScene();
    OpenFiles({scene(cv::Rect(0, 0, 400, 300)).clone(), scene(cv::Rect(200, 0, 400, 300)).clone()});
    // Both flags start with the value that fails the test, so a step that did not run cannot pass
    // for success.
    bool nextWithOne = true;
    bool nextWithTwo = false;
    WalkStitchWizard({[&](CStitchPropertySheet& wizard) {
                         wxListBox* available =
                             FindControl<wxListBox>(wizard.GetCurrentPage(), ImagePicker::kAvailableList);
                         available->SetSelection(0);
                         // Setting the selection in code sends no event in wxWidgets, so the event
                         // a user's click would cause is sent by hand.
                         wxCommandEvent picked(wxEVT_LISTBOX, available->GetId());
                         available->GetEventHandler()->ProcessEvent(picked);
                         ClickControl(wizard.FindWindow(ImagePicker::kAdd));
                         GuiSettle();
                         nextWithOne = wizard.FindWindow(wxID_FORWARD)->IsEnabled();
                         ClickControl(wizard.FindWindow(ImagePicker::kAddAll));
                         GuiSettle();
                         nextWithTwo = wizard.FindWindow(wxID_FORWARD)->IsEnabled();
                         EXPECT_EQ(wizard.imagePage()->picker().Selected().size(), 2u);
                         // With the wizard no longer modal, WalkStitchWizard returns from its step
                         // without clicking Next, so no stitching starts.
                         wizard.EndModal(wxID_CANCEL);
                     }},
                     [&] { EXPECT_TRUE(ClickFrameMenuLabelled(main_, "Stitch...")); });
    EXPECT_FALSE(nextWithOne);
    EXPECT_TRUE(nextWithTwo);
    EXPECT_EQ(ScopeViewList().size(), 2u);
}

TEST_F(StitchHdrCommandTest, StoredOptionsAreClampedWhenRead) {
    profile_.WriteInt("Stitch", "Wraptype", 9);
    profile_.WriteInt("Stitch", "matchconf", 0);
    profile_.WriteInt("Stitch", "BundleAdjust", 5);
    // Of the three stored values 9 comes down to 6, 0 goes up to 1 and 5 comes down to 1. The
    // other options have no entry, so the reader hands back the default it was asked with.
    const StitchOptions o = ReadStitchOptions(
        {[&](const std::string& s, const std::string& n, int d) { return profile_.GetInt(s, n, d); }, {}});
    EXPECT_EQ(o.wrapType, 6);
    EXPECT_EQ(o.matchConf, 1);
    EXPECT_EQ(o.bundleAdjust, 1);
    EXPECT_EQ(o.seamFinder, 2);
    EXPECT_EQ(o.blendStrength, 5);
}

// Three exposures (x1, x4, x16, clipped) of three patches of radiance 1 : 8 : 64.
std::vector<cv::Mat> Exposures(int type, double top) {
    // For a top of 255 the patches are 3, 24, 192 in the first shot, then 12, 96, 255 and then 48,
    // 255, 255. For 16 bits the same steps are scaled up, 3 becoming 771.
    const double radiance[3] = {1.0, 8.0, 64.0};
    const double gain[3] = {1.0, 4.0, 16.0};
    std::vector<cv::Mat> shots;
    for (double g : gain) {
        cv::Mat shot(60, 180, type);
        for (int p = 0; p < 3; ++p)
            shot(cv::Rect(p * 60, 0, 60, 60))
                .setTo(cv::Scalar::all(std::min(top, radiance[p] * g * top / 255.0 * 3.0)));
        shots.push_back(shot);
    }
    return shots;
}

// Measures the inner 40 by 40 pixels of each 60 pixel patch, clear of the borders between patches,
// and brings the mean to a scale of 0 to 255 so that all depths share the same limits.
std::vector<double> PatchMeans(const cv::Mat& picture, double top) {
    std::vector<double> means;
    for (int p = 0; p < 3; ++p)
        means.push_back(cv::mean(picture(cv::Rect(p * 60 + 10, 10, 40, 40)))[0] * 255.0 / top);
    return means;
}

TEST_F(StitchHdrCommandTest, ExposuresMergeAtTheirOwnDepthWithPatchesInRadianceOrder) {
    struct Case {
        int bitCount;
        int type;
        double top;
    };
    for (const Case c : {Case{24, CV_8UC3, 255.0}, Case{8, CV_8UC1, 255.0}, Case{48, CV_16UC3, 65535.0}}) {
        SCOPED_TRACE(c.bitCount);
        std::vector<DibBuffer> blocks;
        for (const cv::Mat& shot : Exposures(c.type, c.top))
            blocks.push_back(BlockOf(shot, c.bitCount));
        OpenBlocks(std::move(blocks));
        ASSERT_EQ(StitchHdrCandidates().size(), 3u);
        MergeOpenImages([](CHdrDlg& dlg) { ClickControl(dlg.FindWindow(ImagePicker::kAddAll)); });
        // Three exposures and their merge make four views, which holds for each depth because the
        // loop closes all windows at its end.
        ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 4; }));
        CScopeView* merged = ScopeViewList().back();
        EXPECT_EQ(DibHeader(merged->Image())->biBitCount, c.bitCount);
        const std::vector<double> means = PatchMeans(PictureOf(merged), c.top);
        EXPECT_LT(means[0], means[1]);
        EXPECT_LT(means[1], means[2]);
        for (double m : means) {
            // The limits demand that no patch ends near black or near white, although two of the
            // shots contain clipped patches.
            EXPECT_GE(m, 5.0);
            EXPECT_LE(m, 250.0);
        }
        if (c.bitCount == 24) {
            EXPECT_TRUE(SaveWindowShot(main_, "hdr-open-images.png"));
        }
        CloseAll();
    }
}

TEST_F(StitchHdrCommandTest, AMergeOfCapturedExposuresIsNeverTemporary) {
    // All three sources are temporary here, the condition under which a panorama would be
    // temporary too.
    ShowCaptured(Exposures(CV_8UC3, 255.0));
    MergeOpenImages([](CHdrDlg& dlg) { ClickControl(dlg.FindWindow(ImagePicker::kAddAll)); });
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 4; }));
    EXPECT_FALSE(IsTemporaryImage(ScopeViewList().back()));
}

TEST_F(StitchHdrCommandTest, ASmallerImageStopsAddAndIsNamed) {
    OpenFiles({cv::Mat(60, 80, CV_8UC3, cv::Scalar::all(50)), cv::Mat(40, 80, CV_8UC3, cv::Scalar::all(90)),
               cv::Mat(60, 80, CV_8UC3, cv::Scalar::all(130))});
    size_t selected = 0;
    MergeOpenImages([&](CHdrDlg& dlg) {
        wxListBox* available = FindControl<wxListBox>(&dlg, ImagePicker::kAvailableList);
        for (unsigned i = 0; i < 3; ++i)
            available->SetSelection(int(i));
        wxCommandEvent picked(wxEVT_LISTBOX, available->GetId());
        available->GetEventHandler()->ProcessEvent(picked);
        ClickControl(dlg.FindWindow(ImagePicker::kAdd));
        GuiSettle();
        selected = dlg.picker().Selected().size();
    });
    // The second picture is 40 rows high instead of 60 and ends the adding, so the third is not
    // taken either although its size matches the first.
    EXPECT_EQ(selected, 1u);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("part1.png"), std::string::npos);
    EXPECT_EQ(ScopeViewList().size(), 3u);
}

}  // namespace stitch_hdr_test
