// HistogramPaneFrameTest.cpp - the histogram pane in the real main frame: shown from the View menu, it
// follows the active picture; its buttons zoom, switch the statistics line on and export the counts.
#include <wx/checkbox.h>
#include <wx/toolbar.h>

#include <fstream>
#include <opencv2/imgproc.hpp>
#include <sstream>

#include "ChromeFrameFixture.h"
#include "commands/CommandNames.h"
#include "imaging/analysis/HistogramCtrl.h"
#include "imaging/analysis/HistogramOptionDlg.h"
#include "imaging/analysis/HistogramPane.h"

namespace {

// Works the histogram pane with clicks on its own toolbar and compares what it exports and
// displays with figures computed by OpenCV from the same picture. The fixture shows the pane
// through the View menu before a test opens its picture, so the counts arrive because the pane
// follows the active image. Since they arrive with a delay, tests wait for HasHistogram before
// they export. File dialogs are answered from the path set beforehand.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class HistogramPaneFrameTest : public ChromeFrameTest {
  protected:
    void SetUp() override {
        StartMainFrame();
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Histogram"}));
        pane_ = dynamic_cast<CHistogramPane*>(main_->FindPane(CHistogramPane::kPaneId));
        ASSERT_NE(pane_, nullptr);
        ASSERT_TRUE(GuiWaitFor([this] { return pane_->IsShownOnScreen(); }));
    }

    CScopeView* OpenMat(const cv::Mat& picture, const std::string& name) {
        const std::string path = folder_.File(name);
        // PNG is lossless, so counts taken from the matrix also hold for the opened picture.
        EXPECT_TRUE(cv::imwrite(path, picture));
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        return ScopeViewList().empty() ? nullptr : ScopeViewList().back();
    }

    // A mouse click on an enabled button of the pane's toolbar.
    bool ClickPaneButton(int command) { return ClickToolUntilPressed(*pane_->ToolBar(), command); }

    std::vector<std::string> Export(const std::string& name) {
        // The path must be set before the click, because the save dialog takes its answer from it.
        // Each export needs a new name: a file already there would end the wait below at once, and
        // old lines would be read.
        answers_.savePath = folder_.File(name);
        EXPECT_TRUE(ClickPaneButton(kCmdHistogramExport));
        EXPECT_TRUE(GuiWaitFor([&] { return std::filesystem::exists(answers_.savePath); }));
        return ReadLines(answers_.savePath);
    }

    CHistogramPane* pane_ = nullptr;
};

}  // namespace

TEST_F(HistogramPaneFrameTest, ExportHoldsTheCountsOfEachChannelAndStatisticsMatchTheImage) {
    cv::Mat picture(480, 640, CV_8UC3);
    // The fixed seed gives the same picture on each run. The upper bound is exclusive, so the
    // samples cover 0 to 255.
    cv::RNG(49).fill(picture, cv::RNG::UNIFORM, 0, 256);
    ASSERT_NE(OpenMat(picture, "random.png"), nullptr);
    ASSERT_TRUE(GuiWaitFor([this] { return pane_->Control()->HasHistogram(); }));

    const std::vector<std::string> lines = Export("random.txt");
    ASSERT_EQ(lines.size(), 256u);
    cv::Mat planes[3];
    cv::split(picture, planes);
    cv::Mat counts[3];  // red, green, blue
    for (int c = 0; c < 3; ++c) {
        const int channel = 0;
        const int bins = 256;
        const float range[] = {0, 256};
        const float* ranges[] = {range};
        // OpenCV keeps the planes as blue, green, red, so index 2 - c turns them into the red,
        // green, blue order of the export. The upper range limit is exclusive, and 256 bins give
        // one bin per value.
        cv::calcHist(&planes[2 - c], 1, &channel, cv::Mat(), counts[c], 1, &bins, ranges);
    }
    for (int i = 0; i < 256; ++i) {
        std::ostringstream want;
        // A line holds the bin and its three counts. The file is read in binary and split at the
        // line feed alone, so the carriage return stays at the end and is part of the comparison.
        want << i << ' ' << int(counts[0].at<float>(i)) << ' ' << int(counts[1].at<float>(i)) << ' '
             << int(counts[2].at<float>(i)) << '\r';
        ASSERT_EQ(lines[size_t(i)], want.str()) << "bin " << i;
    }

    // Options: the statistics line on, as a user ticks it.
    DialogAnswers options(answers_, [](wxDialog* dialog) {
        // Any dialog other than the options is cancelled, so an unexpected one cannot block the
        // test.
        if (!dynamic_cast<CHistogramOptionDlg*>(dialog)) return int(wxID_CANCEL);
        return RunOnceShown(dialog, [](wxDialog* shown) {
            ClickControl(FindControl<wxCheckBox>(shown, CHistogramOptionDlg::kStatisticsBoxId));
            // OK is clicked only once the box is really ticked; clicked too early, it would accept
            // the old setting.
            GuiWaitFor([shown] {
                return FindControl<wxCheckBox>(shown, CHistogramOptionDlg::kStatisticsBoxId)->GetValue();
            });
            ClickControl(FindControl(shown, wxID_OK));
            GuiWaitFor([shown] { return !shown->IsModal(); });
        });
    });
    ASSERT_TRUE(ClickPaneButton(kCmdHistogramOptions));
    ASSERT_TRUE(GuiWaitFor([this] { return pane_->Control()->statisticsShown; }));
    EXPECT_EQ(profile_.GetInt("Histogram", "Var", 0), 1);
    MovePointerAway();
    pane_->Control()->Refresh();
    ASSERT_TRUE(GuiWaitFor([this] { return !pane_->Control()->ShownStatistics().empty(); }));
    cv::Scalar mean, deviation;
    const std::string line = pane_->Control()->ShownStatistics();
    for (int c = 0; c < 3; ++c) {
        // OpenCV's deviation divides by the number of pixels, not by one less, and the pane has to
        // use the same definition to two decimals.
        cv::meanStdDev(planes[2 - c], mean, deviation);
        EXPECT_NE(line.find(cv::format("%.2f", mean[0])), std::string::npos) << line;
        EXPECT_NE(line.find(cv::format("%.2f", deviation[0])), std::string::npos) << line;
    }

    // Zoom in along x from 100.
    for (int want : {150, 225, 337}) {
        ASSERT_TRUE(ClickPaneButton(kCmdGraphZoomInX));
        // Each click multiplies by 1.5 and drops the fraction: 100, 150, 225, then 337.5 becomes
        // 337.
        EXPECT_EQ(pane_->Control()->ZoomX(), want);
    }
    main_->Raise();
    GuiScreenshot(main_);
    SaveWindowShot(main_, "histogram-pane.png");
    ASSERT_TRUE(ClickPaneButton(kCmdHistogramZoomReset));
    EXPECT_EQ(pane_->Control()->ZoomX(), 100);
}

TEST_F(HistogramPaneFrameTest, AGreyPictureExportsOneCountPerLine) {
    cv::Mat picture(60, 80, CV_8UC3);
    // The grey value is the column, so each value from 0 to 79 occurs once per row, 60 times in
    // all, and values from 80 up do not occur. With three equal channels the export writes a
    // single count.
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.cols; ++x)
            picture.at<cv::Vec3b>(y, x) = cv::Vec3b::all(uint8_t(x));
    ASSERT_NE(OpenMat(picture, "grey.png"), nullptr);
    ASSERT_TRUE(GuiWaitFor([this] { return pane_->Control()->HasHistogram(); }));
    const std::vector<std::string> lines = Export("grey.txt");
    ASSERT_EQ(lines.size(), 256u);
    EXPECT_EQ(lines[0], "0 60\r");
    EXPECT_EQ(lines[79], "79 60\r");
    EXPECT_EQ(lines[80], "80 0\r");
    // Hiding the pane empties it; showing it again feeds the active picture anew.
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Histogram"}));
    // The pane must be seen hidden before the second click, or the wait for a histogram could be
    // met by the old one.
    ASSERT_TRUE(GuiWaitFor([this] { return !pane_->IsShown(); }));
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Histogram"}));
    ASSERT_TRUE(GuiWaitFor([this] { return pane_->Control()->HasHistogram(); }));
}
