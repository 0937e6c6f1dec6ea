// The focus distance, focus step and zoom dialogs typed into and clicked like a user, and the step and
// distance conversions the focus groups show.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <string>
#include <vector>

#include "camera/EntryChecks.h"
#include "camera/optics/FocusEntryDialogs.h"
#include "camera/optics/FocusScale.h"
#include "platform/lingo/Lingo.h"
#include "tests/TestPaths.h"
#include "tests/app/WxTestApp.h"
#include "tests/camera/PaneDialogDriver.h"

namespace {

// Checks the focus and zoom conversions as plain functions, then the three entry dialogs through
// queued user steps. The dialog tests share a fixture whose TypeEntries feeds a list of texts into
// one open dialog, where only the last may be accepted. ExpectMessages then compares the messages
// the driver collected with the expected string keys, in order.
TEST(FocusScale, StepsMapToDistancesAndBack) {
    const FocusRanges ranges{0, 1000, 0, 2000};
    EXPECT_EQ(FocusDistanceText(ranges, 500), "1.00mm");
    EXPECT_EQ(FocusDistanceText(ranges, 2), "0.00mm");  // 4 micrometres
    // Step 3 of 1000 over 2000 micrometres is 6 micrometres, or 0.006 mm, which rounds up to 0.01;
    // the 0.004 mm above rounds down.
    EXPECT_EQ(FocusDistanceText(ranges, 3), "0.01mm");
    EXPECT_EQ(FocusDistanceOfStep(ranges, 500), 1000);
    // Steps outside the motor's range are clamped to its ends: -3 counts as 0, and 1200 gives 2000
    // rather than 2400.
    EXPECT_EQ(FocusDistanceOfStep(ranges, -3), 0);
    EXPECT_EQ(FocusDistanceOfStep(ranges, 1200), 2000);
    // The way back scales by 1000/2000, so 1234 gives 617, and a distance past the maximum gives
    // the last step.
    EXPECT_EQ(FocusStepOfDistance(ranges, 1234), 617);
    EXPECT_EQ(FocusStepOfDistance(ranges, 5000), 1000);
    // A motor without a range shows the distance minimum rather than dividing by zero.
    EXPECT_EQ(FocusDistanceText(FocusRanges{7, 7, 0, 2000}, 7), "0.00mm");
    EXPECT_EQ(ZoomText(15), "1.5X");
    EXPECT_EQ(ZoomText(25), "2.5X");
}

class FocusEntryTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }
    void SetUp() override {
        ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en"));
        owner_ = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(50, 50), wxSize(300, 200));
        owner_->Show();
    }
    // wxWidgets deletes a top-level window through Destroy, which lets its pending events finish
    // first, so the frame is not deleted directly.
    void TearDown() override { owner_->Destroy(); }

    // Types each entry in turn and presses OK; every entry but the last must be refused with a message.
    int TypeEntries(wxDialog& dialog, const std::vector<std::string>& entries) {
        std::vector<PaneDialogDriver::Step> steps;
        for (size_t i = 0; i < entries.size(); ++i) {
            steps.push_back(PaneDialogDriver::Type(&dialog, kFocusEntryField, entries[i]));
            steps.push_back(driver_.Click(&dialog, wxID_OK));
            // The last entry should close the dialog without a message, so no step waits for one.
            if (i + 1 < entries.size()) steps.push_back(driver_.CloseMessage());
        }
        // The steps are handed over first because ShowModal blocks until the dialog is closed;
        // Finished then tells whether all of them ran.
        driver_.Run(std::move(steps));
        const int answer = dialog.ShowModal();
        EXPECT_TRUE(driver_.Finished());
        return answer;
    }

    void ExpectMessages(const std::vector<const char*>& keys) {
        // A wrong count ends this helper here, so the loop below cannot index past the collected
        // messages.
        ASSERT_EQ(driver_.messages.size(), keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(driver_.messages[i], lingo_string_utf8(keys[i])) << i;
    }

    wxFrame* owner_ = nullptr;
    PaneDialogDriver driver_;
};

TEST_F(FocusEntryTest, DistanceDialogTruncatesToMicrometresAndRefusesWhatDoesNotFit) {
    CAf1Dlg dialog(owner_, 0, 20000, 1000, "1.00");
    EXPECT_EQ(DialogFieldText(&dialog, kFocusEntryField), "1.00");
    // "nan" and "inf" are read as numbers and refused for their range, while "12a" and the empty
    // text are refused as input. "20.001" is 20001 micrometres, one past the limit.
    EXPECT_EQ(TypeEntries(dialog, {"1e12", "nan", "inf", "-1", "12a", "", "20.001", "12.3456"}), wxID_OK);
    // 12.3456 mm is cut to 12345 micrometres, not rounded to 12346, while the text is rounded to
    // two decimals.
    EXPECT_EQ(dialog.Distance(), 12345);
    EXPECT_EQ(dialog.Text(), "12.35mm");
    ExpectMessages({"ids_outofrange", "ids_outofrange", "ids_outofrange", "ids_outofrange", "ids_inputv",
                    "ids_inputv", "ids_outofrange"});
}

TEST_F(FocusEntryTest, RefusedDistanceKeepsTheOldValueWhenTheUserCancels) {
    CAf1Dlg dialog(owner_, 0, 2000, 1000, "1.00");
    driver_.Run({PaneDialogDriver::Type(&dialog, kFocusEntryField, "1e12"), driver_.Click(&dialog, wxID_OK),
                 driver_.CloseMessage(), driver_.Click(&dialog, wxID_CANCEL)});
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(dialog.Distance(), 1000);
    // The text is still the one passed to the constructor, without the "mm" that an accepted entry
    // adds.
    EXPECT_EQ(dialog.Text(), "1.00");
    ExpectMessages({"ids_outofrange"});
}

TEST_F(FocusEntryTest, StepDialogTakesWholeNumbersInItsRange) {
    // The largest value comes before the smallest here, unlike in the distance dialog: the range
    // is 0 to 1000 and the field starts at 250.
    CAf2Dlg dialog(owner_, 1000, 0, 250);
    EXPECT_EQ(DialogFieldText(&dialog, kFocusEntryField), "250");
    EXPECT_EQ(TypeEntries(dialog, {"12.5", "abc", "-1", "1001", "999"}), wxID_OK);
    EXPECT_EQ(dialog.Value(), 999);
    ExpectMessages({"ids_integerinvalid", "ids_integerinvalid", "ids_outofrange", "ids_outofrange"});
}

TEST_F(FocusEntryTest, ZoomDialogTakesTenthsTruncated) {
    // Values are in tenths, largest first: 1.0 to 4.0, starting at 1.5. Thus 0.9 and 4.1 fall just
    // outside, and 2.55 is cut to 25.
    CZoomDlg dialog(owner_, 40, 10, 15);
    EXPECT_EQ(DialogFieldText(&dialog, kFocusEntryField), "1.5");
    EXPECT_EQ(TypeEntries(dialog, {"0.9", "4.1", "1e12", "nan", "2x", "2.55"}), wxID_OK);
    EXPECT_EQ(dialog.Value(), 25);
    ExpectMessages({"ids_outofrange", "ids_outofrange", "ids_outofrange", "ids_outofrange", "ids_inputv"});
}

}  // namespace
