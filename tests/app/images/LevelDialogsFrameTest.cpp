// LevelDialogsFrameTest.cpp - Image > Binary..., Process > Range... and Process > Curve... in the real main
// frame: the dialogs preview on the view's image, OK records one step, Cancel leaves the image as it was
// (or as Curve's Apply recorded it).
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <vector>

#include "ChromeFrameFixture.h"
#include "imaging/analysis/CurveCtrl.h"
#include "imaging/analysis/CurveDlg.h"
#include "imaging/analysis/HisDlg.h"
#include "imaging/analysis/LevelDialogs.h"
#include "imaging/analysis/PseudoColorDlg.h"
#include "platform/picfile/DibLayout.h"
#include "view/UndoHistory.h"

namespace {

// Shared base of the tests here. A test opens a picture, installs a handler that will act on one
// dialog type, then clicks the menu entry that opens the dialog. The handler copies what it sees
// into locals of the test, and the expectations read them after the menu click.
class LevelDialogsFrameTest : public ChromeFrameTest {
  protected:
    void SetUp() override { StartMainFrame(); }

    // Left half 10, right half 200, grey.
    CScopeView* OpenHalves() {
        // cv::Mat takes rows before columns, so the picture is 60 wide and 40 high, and each half
        // holds 30 * 40 = 1200 pixels.
        cv::Mat picture(40, 60, CV_8UC3, cv::Scalar::all(10));
        picture(cv::Rect(30, 0, 30, 40)).setTo(cv::Scalar::all(200));
        const std::string path = folder_.File("halves.png");
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros can only be used in
        // functions returning void. Callers check the returned view for null instead.
        EXPECT_TRUE(cv::imwrite(path, picture));
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        return ScopeViewList().empty() ? nullptr : ScopeViewList().back();
    }

    // Copies the whole DIB, header included, into a vector of its own, so a snapshot stays valid
    // and comparable after the view's image changes.
    static std::vector<uint8_t> BlockOf(const CScopeView* view) {
        const uint8_t* dib = view->Image();
        return {dib, dib + DibBlockSize(*DibHeader(dib))};
    }

    // Gives an empty string when the view has no history or no entries, so a title check then
    // fails as an ordinary mismatch instead of dereferencing null.
    static std::string LastStepTitle(const CScopeView* view) {
        UndoHistory* history = UndoHistories::Instance().FindUndoHistory(view);
        return history && !history->entries.empty() ? history->entries.back().title : std::string();
    }

    // A missing history counts as zero steps. Tests take this count before the dialog opens and
    // compare against it, so they don't depend on what opening the picture records.
    static size_t StepCount(const CScopeView* view) {
        UndoHistory* history = UndoHistories::Instance().FindUndoHistory(view);
        return history ? history->entries.size() : 0;
    }
};

// The first sample of the picture's top-left pixel.
int TopLeftSample(const CScopeView* view) {
    // Fetches the image from the view on each call, so a wait condition that polls this function
    // follows the preview.
    const uint8_t* dib = view->Image();
    const BitmapInfoHeader& h = *DibHeader(dib);
    // Rows are stored bottom-up, so the top row is the last one in memory: for the 40-row picture
    // it starts at stride * 39. This relies on a positive biHeight, and the result is a grey level
    // only where a sample fills a byte, not in a 1-bit image.
    return DibPixels(dib)[DibStride(h) * size_t(h.biHeight - 1)];
}

// Runs `body` on the dialog of type Dialog once it is shown; other dialogs are cancelled.
template <class Dialog>
std::unique_ptr<DialogAnswers> AnswerLevelDialog(FrameDialogAnswers& answers,
                                                 std::function<void(wxDialog*)> body) {
    // The handler keeps its own copy of `body`, since it runs later, when the menu click opens the
    // dialog. Callers hold the returned object in a local for the rest of the test.
    return std::make_unique<DialogAnswers>(answers, [body](wxDialog* dialog) {
        if (!dynamic_cast<Dialog*>(dialog)) return int(wxID_CANCEL);
        return RunOnceShown(dialog, body);
    });
}

// Clicks the curve editor where it shows input level `input` at output level `output`.
void ClickCurveAt(CCurve3Dlg* dialog, int input, int output) {
    // Goes from curve levels to client pixels to screen coordinates, so tests can name levels
    // without knowing the control's size or position.
    CCurve3Ctrl* curve = dialog->Curve();
    ClickAt(curve->ClientToScreen(curve->ClientPointOf(input, output)));
}

}  // namespace

// A point clicked onto the curve at input 10 (the dark half) lifts it to 60; Apply records that, Cancel
// after it keeps it and its one step, OK after it records a second step.
class CurveApplyTest : public LevelDialogsFrameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CurveApplyTest, ApplyThenCancelKeepsOneStepApplyThenOkTwo) {
    const bool ok = GetParam();
    CScopeView* view = OpenHalves();
    ASSERT_NE(view, nullptr);
    const size_t steps = StepCount(view);
    size_t points = 0;
    // Starts at a value no sample can have, so the check that the preview rose above 10 fails if
    // the handler never ran.
    int previewed = -1;
    size_t afterApply = 0;
    const auto person = AnswerLevelDialog<CCurve3Dlg>(answers_, [&, view](wxDialog* window) {
        auto* dialog = static_cast<CCurve3Dlg*>(window);
        ClickCurveAt(dialog, 20, 70);
        // The preview has to reach the view before the sample and the points are read. Level 10 is
        // lifted although the click is at input 20, because the curve now bends up to the new
        // point.
        GuiWaitFor([view] { return TopLeftSample(view) != 10; });
        points = dialog->State().points[0].size();
        previewed = TopLeftSample(view);
        SaveWindowShot(dialog, "curve-dialog.png");
        ClickControl(FindControl(dialog, CCurve3Dlg::kApplyId));
        // Waits for Apply's step to be recorded before the closing button is pressed, so that the
        // count taken here belongs to Apply alone.
        GuiWaitFor([&] { return StepCount(view) == steps + 1; });
        afterApply = StepCount(view);
        ClickControl(FindControl(dialog, ok ? int(wxID_OK) : int(wxID_CANCEL)));
        GuiWaitFor([dialog] { return !dialog->IsModal(); });
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Curve..."}));
    // The two end points plus the clicked one.
    EXPECT_EQ(points, 3u);
    EXPECT_GT(previewed, 10);
    EXPECT_EQ(afterApply, steps + 1);
    EXPECT_EQ(StepCount(view), steps + (ok ? 2 : 1));
    EXPECT_EQ(LastStepTitle(view), "Curve");
    // Holds for both closing buttons. After Apply, OK must give the same result again, not run the
    // curve over pixels that were already lifted.
    EXPECT_EQ(TopLeftSample(view), previewed);
}

// Bool() supplies false and true: false closes the dialog with Cancel, true with OK.
INSTANTIATE_TEST_SUITE_P(CancelOrOk, CurveApplyTest, ::testing::Bool());

TEST_F(LevelDialogsFrameTest, CurvePointPressedBetweenTheEndsFollowsTheSameDrag) {
    ASSERT_NE(OpenHalves(), nullptr);
    std::vector<CurvePoint> points;
    const auto person = AnswerLevelDialog<CCurve3Dlg>(answers_, [&points](wxDialog* window) {
        auto* dialog = static_cast<CCurve3Dlg*>(window);
        CCurve3Ctrl* curve = dialog->Curve();
        // A reference to the dialog's live points, so the drag condition sees them move. It tests
        // the size first because master[1] is the new point only once there are three. The points
        // are copied out before Cancel closes the dialog.
        const std::vector<CurvePoint>& master = dialog->State().points[0];
        // The press adds a point at input 40 and the same gesture lifts it to 120.
        DragUntil(curve->ClientToScreen(curve->ClientPointOf(40, 60)),
                  curve->ClientToScreen(curve->ClientPointOf(40, 120)),
                  [&master] { return master.size() == 3 && master[1].y >= 118; }, {.nudge = {0, 0}});
        points = master;
        ClickControl(FindControl(dialog, wxID_CANCEL));
        GuiWaitFor([dialog] { return !dialog->IsModal(); });
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Curve..."}));
    ASSERT_EQ(points.size(), 3u);
    // The tolerances allow for levels being rounded to whole pixels and back.
    EXPECT_NEAR(points[1].x, 40, 1);
    EXPECT_NEAR(points[1].y, 120, 2);
}

TEST_F(LevelDialogsFrameTest, CurveFreehandStrokeFromTenToTwentyRewritesTenToNineteen) {
    CScopeView* view = OpenHalves();
    ASSERT_NE(view, nullptr);
    std::array<int, kLevelBins> drawn{};
    const auto person = AnswerLevelDialog<CCurve3Dlg>(answers_, [&drawn](wxDialog* window) {
        auto* dialog = static_cast<CCurve3Dlg*>(window);
        ClickControl(FindControl(dialog, CCurve3Dlg::kFreehandModeId));
        // The stroke must not start before the mode has switched, or the drag would be handled as
        // a point edit.
        GuiWaitFor([dialog] { return dialog->State().mode == CurveState::kFreehandMode; });
        CCurve3Ctrl* curve = dialog->Curve();
        // A live reference again: the stroke rises from 50 to 100 over ten levels, 5 per level, so
        // table[19] reaches 50 + 5 * 9 = 95 once the last rewritten level is in place.
        const auto& table = dialog->State().freehand[0];
        DragUntil(curve->ClientToScreen(curve->ClientPointOf(10, 50)),
                  curve->ClientToScreen(curve->ClientPointOf(20, 100)), [&table] { return table[19] == 95; },
                  {.nudge = {0, 0}});
        drawn = table;
        ClickControl(FindControl(dialog, wxID_OK));
        GuiWaitFor([dialog] { return !dialog->IsModal(); });
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Curve..."}));
    // Levels 9 and 20 keep their identity values, which pins the stroke's range: its start level
    // is included and its end level is not.
    EXPECT_EQ(drawn[9], 9);
    for (int i = 10; i < 20; ++i)
        EXPECT_EQ(drawn[size_t(i)], 50 + 5 * (i - 10)) << i;
    EXPECT_EQ(drawn[20], 20);
    // OK applies the hand-drawn table: the dark half's level 10 becomes 50.
    EXPECT_EQ(TopLeftSample(view), 50);
    EXPECT_EQ(LastStepTitle(view), "Curve");
}

TEST_F(LevelDialogsFrameTest, CurveOnAGreyImageKeepsTheMasterChannel) {
    const std::string path = folder_.File("grey8.png");
    // One 8-bit channel, unlike the three-channel grey pictures of the other tests; this is what
    // should make the dialog report `grey`.
    ASSERT_TRUE(cv::imwrite(path, cv::Mat(30, 40, CV_8UC1, cv::Scalar(90))));
    main_->imageFrames().OpenPath(path);
    GuiSettle();
    ASSERT_FALSE(ScopeViewList().empty());
    bool grey = false;
    int channel = -1;
    const auto person = AnswerLevelDialog<CCurve3Dlg>(answers_, [&](wxDialog* window) {
        auto* dialog = static_cast<CCurve3Dlg*>(window);
        grey = dialog->State().grey;
        ClickControl(FindControl(dialog, CCurve3Dlg::kChannelIds[1]));
        // The click is expected to change nothing, so there is no condition to wait for; pending
        // events are processed and the channel is read afterwards.
        GuiSettle();
        channel = dialog->State().channel;
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Curve..."}));
    EXPECT_TRUE(grey);
    EXPECT_EQ(channel, 0);
}

TEST_F(LevelDialogsFrameTest, BinaryOpensAtTheAutomaticThresholdAndOkRecordsIt) {
    CScopeView* view = OpenHalves();
    ASSERT_NE(view, nullptr);
    wxString shown;
    const auto person = AnswerLevelDialog<CThresholdDlg>(answers_, [&shown](wxDialog* dialog) {
        // Read before OK, while the text control still exists.
        shown = FindControl<wxTextCtrl>(dialog, CThresholdDlg::kEditId)->GetValue();
        ClickControl(FindControl(dialog, wxID_OK));
        GuiWaitFor([dialog] { return !dialog->IsModal(); });
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Binary..."}));
    ASSERT_TRUE(GuiWaitFor([view] { return DibHeader(view->Image())->biBitCount == 1; }));
    // 199 lies between the picture's two levels, one below the brighter. The recorded title must
    // carry the same number the dialog showed.
    EXPECT_EQ(shown, "199");
    EXPECT_EQ(LastStepTitle(view), "Binary: 199");
}

// The astronomy main frame carries Binary in its Image menu too.
class AstronomyLevelDialogsFrameTest : public LevelDialogsFrameTest {
  protected:
    // Only the kind of main frame differs; the picture and the helpers are inherited.
    void SetUp() override { StartMainFrame(true); }
};

TEST_F(AstronomyLevelDialogsFrameTest, BinaryRunsFromTheImageMenu) {
    CScopeView* view = OpenHalves();
    ASSERT_NE(view, nullptr);
    const auto person = AnswerLevelDialog<CThresholdDlg>(answers_, [](wxDialog* dialog) {
        ClickControl(FindControl(dialog, wxID_OK));
        GuiWaitFor([dialog] { return !dialog->IsModal(); });
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Binary..."}));
    ASSERT_TRUE(GuiWaitFor([view] { return DibHeader(view->Image())->biBitCount == 1; }));
    EXPECT_EQ(LastStepTitle(view), "Binary: 199");
}

TEST_F(LevelDialogsFrameTest, BinaryCancelledLeavesTheImageBytesUnchanged) {
    CScopeView* view = OpenHalves();
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> before = BlockOf(view);
    const size_t steps = StepCount(view);
    bool previewed = false;
    const auto person = AnswerLevelDialog<CThresholdDlg>(answers_, [&previewed, view](wxDialog* dialog) {
        // Read without waiting, so the 1-bit preview must already be on the view when the handler
        // gets the dialog.
        previewed = DibHeader(view->Image())->biBitCount == 1;
        ClickControl(FindControl(dialog, wxID_CANCEL));
        GuiWaitFor([dialog] { return !dialog->IsModal(); });
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Binary..."}));
    EXPECT_TRUE(previewed);
    EXPECT_EQ(BlockOf(view), before);
    // One extra step is tolerated after Cancel, provided its title doesn't mention Binary.
    EXPECT_LE(StepCount(view), steps + 1);
    EXPECT_EQ(LastStepTitle(view).find("Binary"), std::string::npos);
}

TEST_F(LevelDialogsFrameTest, RangeInvertThenOkRecordsOnlyTheRange) {
    CScopeView* view = OpenHalves();
    ASSERT_NE(view, nullptr);
    bool inverted = false;
    const auto person = AnswerLevelDialog<CRangeDlg>(answers_, [&inverted, view](wxDialog* dialog) {
        ClickControl(FindControl(dialog, CRangeDlg::kInvertId));
        // The dark half's 10 turns into 245.
        inverted = GuiWaitFor([view] { return TopLeftSample(view) == 255 - 10; });
        // The low level as a user types it.
        auto* low = FindControl<wxTextCtrl>(dialog, CRangeDlg::kLowEditId);
        // Simulated keys go to the focused window, so the field is clicked first. Selecting its
        // text makes the typed 5 replace the old value instead of being inserted into it.
        ClickControl(low);
        low->SelectAll();
        wxUIActionSimulator keys;
        keys.Char('5');
        // Low 5 and high 255 span 250 levels, so 10 becomes 5 * 255 / 250 = 5 in integer
        // arithmetic. With the inversion still in force the sample would be near 250 instead, so
        // this also shows that the typed range replaced it.
        GuiWaitFor([view] { return TopLeftSample(view) == (10 - 5) * 255 / 250; });
        ClickControl(FindControl(dialog, wxID_OK));
        GuiWaitFor([dialog] { return !dialog->IsModal(); });
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Range..."}));
    EXPECT_TRUE(inverted);
    EXPECT_EQ(TopLeftSample(view), (10 - 5) * 255 / 250);
    EXPECT_EQ(LastStepTitle(view), "Range: 5 255");
}

// Best Fit on the halves (1200 pixels at 10, 1200 at 200): the clip at 0.5 % finds 10, the one at 99.5 %
// the level below 200; OK records that range and the halves become black and white.
TEST_F(LevelDialogsFrameTest, RangeBestFitStretchesTheHalvesAndOkRecordsItsLevels) {
    CScopeView* view = OpenHalves();
    ASSERT_NE(view, nullptr);
    bool fitted = false;
    const auto person = AnswerLevelDialog<CRangeDlg>(answers_, [&fitted, view](wxDialog* dialog) {
        ClickControl(FindControl(dialog, CRangeDlg::kBestFitId));
        // Level 10 is the low end of the fitted range and therefore maps to 0.
        fitted = GuiWaitFor([view] { return TopLeftSample(view) == 0; });
        ClickControl(FindControl(dialog, wxID_OK));
        GuiWaitFor([dialog] { return !dialog->IsModal(); });
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Range..."}));
    EXPECT_TRUE(fitted);
    EXPECT_EQ(TopLeftSample(view), 0);
    EXPECT_EQ(LastStepTitle(view), "Range: 10 199");
    const uint8_t* dib = view->Image();
    const BitmapInfoHeader& h = *DibHeader(dib);
    // Column 59 at 3 bytes per pixel is the top right pixel. Its 200 lies above the high level
    // 199; scaling alone would give 190 * 255 / 189 = 256, so the result has to be clipped to 255.
    EXPECT_EQ(DibPixels(dib)[DibStride(h) * size_t(h.biHeight - 1) + 3 * 59], 255);
}

TEST_F(LevelDialogsFrameTest, HistogramDialogCountsLuminanceAndReadsADraggedRange) {
    const std::string path = folder_.File("grey107.png");
    ASSERT_TRUE(cv::imwrite(path, cv::Mat(30, 40, CV_8UC3, cv::Scalar::all(107))));
    main_->imageFrames().OpenPath(path);
    GuiSettle();
    ASSERT_FALSE(ScopeViewList().empty());
    // -1 keeps a handler that never ran from passing as the expected count of 0.
    int luminance106 = -1, luminance107 = -1;
    std::string range;
    const auto person = AnswerLevelDialog<CHisDlg>(answers_, [&](wxDialog* dialog) {
        auto* his = static_cast<CHisDlg*>(dialog);
        // Pixels with all channels at 107 are expected under luminance 106, not 107, so the full
        // 1200 land one bin lower.
        luminance106 = his->Counts().counts[HisCounts::kLuminance][106];
        luminance107 = his->Counts().counts[HisCounts::kLuminance][107];
        wxWindow* chart = FindControl(dialog, CHisDlg::kChartId);
        const int inner = chart->GetClientSize().x - 2;
        const auto at = [&](int level) {
            // Rounds the pixel position up so that it doesn't fall short of its level. With an
            // inner width of 300, level 100 gives 118; rounding down would give 117, which scales
            // back to 99.45, in level 99.
            return chart->ClientToScreen(wxPoint((level * inner + 254) / 255, chart->GetClientSize().y / 2));
        };
        DragUntil(at(100), at(150), [his] { return his->LastRange() == "100...150"; }, {.nudge = {0, 0}});
        range = his->LastRange();
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Histogram..."}));
    EXPECT_EQ(luminance106, 30 * 40);
    EXPECT_EQ(luminance107, 0);
    EXPECT_EQ(range, "100...150");
}

TEST_F(LevelDialogsFrameTest, PseudoColorTakesTheStoredMapAndOkRecordsOneStep) {
    // Stored before the dialog opens so that it can be picked up there. The dialog is expected to
    // select 26 rather than the stored 40.
    profile_.WriteInt("PseudoColorDlg", "Enable", 40);
    CScopeView* view = OpenHalves();
    ASSERT_NE(view, nullptr);
    int selection = -1;
    const auto person = AnswerLevelDialog<CPseudoColorDlg>(answers_, [&selection](wxDialog* dialog) {
        selection = static_cast<CPseudoColorDlg*>(dialog)->Selection();
        ClickControl(FindControl(dialog, wxID_OK));
        GuiWaitFor([dialog] { return !dialog->IsModal(); });
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Pseudo Color..."}));
    EXPECT_EQ(selection, 26);
    // The blue map: the dark half is dark blue, nothing red or green.
    const uint8_t* dib = view->Image();
    const BitmapInfoHeader& h = *DibHeader(dib);
    // DIB pixels are ordered blue, green, red, so index 0 is the blue sample.
    const uint8_t* topLeft = DibPixels(dib) + DibStride(h) * size_t(h.biHeight - 1);
    EXPECT_NEAR(topLeft[0], 10, 1);
    EXPECT_EQ(topLeft[1], 0);
    EXPECT_EQ(topLeft[2], 0);
    EXPECT_EQ(LastStepTitle(view), "Pseudo Color");
    // OK writes the selection actually used over the stored 40. The default of 0 makes a missing
    // entry fail the check.
    EXPECT_EQ(profile_.GetInt("PseudoColorDlg", "Enable", 0), 26);
}
