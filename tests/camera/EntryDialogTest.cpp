// The exposure-time and gain entry dialogs, typed into and clicked like a user: values inside the range
// come back, wrong ones keep the dialog open with one message and return nothing.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <string>

#include "camera/EntryChecks.h"
#include "camera/EntryInput.h"
#include "camera/ExposureDialogs.h"
#include "camera/engine/EngineExposureDialogs.h"
#include "platform/lingo/Lingo.h"
#include "tests/TestPaths.h"
#include "tests/app/WxTestApp.h"
#include "tests/camera/PaneDialogDriver.h"

namespace {

// Blanks around a number are tolerated, signs are not: "+5" is as invalid as "-5". The parsers
// deliver a verdict and write the number through the pointer, leaving the range check to the
// dialogs.
TEST(EntryInput, SignsTrailingCharactersAndHugeValues) {
    uint64_t u = 7;
    EXPECT_EQ(ParseUnsignedEntry("  ", &u), EntryVerdict::Empty);
    EXPECT_EQ(ParseUnsignedEntry("65636 \t", &u), EntryVerdict::Number);
    EXPECT_EQ(u, 65636u);
    EXPECT_EQ(ParseUnsignedEntry("-5", &u), EntryVerdict::Invalid);
    EXPECT_EQ(ParseUnsignedEntry("+5", &u), EntryVerdict::Invalid);
    EXPECT_EQ(ParseUnsignedEntry("12a", &u), EntryVerdict::Invalid);
    // An overflowing entry still counts as a number and saturates at UINT64_MAX, so a caller's
    // range check can refuse it as too large instead of calling it malformed.
    EXPECT_EQ(ParseUnsignedEntry("99999999999999999999999", &u), EntryVerdict::Number);
    EXPECT_EQ(u, UINT64_MAX);
    double d = 0;
    EXPECT_EQ(ParseDecimalEntry("12.3456", &d), EntryVerdict::Number);
    EXPECT_DOUBLE_EQ(d, 12.3456);
    EXPECT_EQ(ParseDecimalEntry(".5", &d), EntryVerdict::Number);
    for (const char* bad : {"12a", "-0.5", "1,5", "inf", "nan", "0x10", "1e999"})
        EXPECT_EQ(ParseDecimalEntry(bad, &d), EntryVerdict::Invalid) << bad;
}

// Dialogs are made on the stack in the test bodies with owner_ as parent. They go out of scope
// before TearDown destroys the frame, which matters because a wxWidgets parent deletes the
// children it still has.
class EntryDialogTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }
    void SetUp() override {
        // The language texts are loaded before a test builds its dialog, since labels and messages
        // are compared with them.
        ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en"));
        owner_ = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(50, 50), wxSize(300, 200));
        owner_->Show();
    }
    void TearDown() override { owner_->Destroy(); }

    // Types each entry in turn and presses OK; every entry but the last must be refused with a message.
    // Returns the dialog's answer; the messages land in driver_.messages.
    int TypeEntries(wxDialog& dialog, int field, const std::vector<std::string>& entries) {
        // The whole script is queued before ShowModal, which blocks until the dialog closes. The
        // list needs at least one entry, and its last one must be acceptable; otherwise no step
        // closes the dialog. Five entries give five typings, five OK clicks and four message
        // closings.
        std::vector<PaneDialogDriver::Step> steps;
        for (size_t i = 0; i < entries.size(); ++i) {
            steps.push_back(PaneDialogDriver::Type(&dialog, field, entries[i]));
            steps.push_back(driver_.Click(&dialog, wxID_OK));
            if (i + 1 < entries.size()) steps.push_back(driver_.CloseMessage());
        }
        driver_.Run(std::move(steps));
        const int answer = dialog.ShowModal();
        // The answer alone would not show that the dialog closed too early; steps left over do.
        EXPECT_TRUE(driver_.Finished());
        return answer;
    }

    static std::string Lingo(const char* key) { return lingo_string_utf8(key); }

    wxFrame* owner_ = nullptr;
    PaneDialogDriver driver_;
};

TEST_F(EntryDialogTest, MillisecondDialogRoundsToTheMicrosecondAndRefusesWrongEntries) {
    CExposureTimeDlg dialog(owner_, 100, 1000000, 5000);
    EXPECT_EQ(static_cast<wxStaticText*>(dialog.FindWindow(kEntryRangeLine))->GetLabel(),
              "Range: [0.100, 1000.000] ms");
    EXPECT_EQ(TypeEntries(dialog, kEntryMilliseconds, {"0.05", "12a", "-3", "", "12.3456"}), wxID_OK);
    // 12.3456 ms is 12345.6 us, which rounds up to 12346; truncation would give 12345.
    EXPECT_EQ(dialog.result, 12346u);
    ASSERT_EQ(driver_.messages.size(), 4u);
    // 0.05 ms is 50 us, below the minimum of 100 us. "-3" further down counts as invalid, not as
    // out of range, because the sign is already refused in parsing.
    EXPECT_EQ(driver_.messages[0], "The exposure time must lie between 0.1ms and 1s.");
    EXPECT_EQ(driver_.messages[1], Lingo("ids_exptimeinvalid"));
    EXPECT_EQ(driver_.messages[2], Lingo("ids_exptimeinvalid"));
    EXPECT_EQ(driver_.messages[3], Lingo("ids_exptimeempty"));
}

TEST_F(EntryDialogTest, GainDialogChecksTheWholeNumberBeforeNarrowing) {
    CGainDlg dialog(owner_, 100, 15000, 100);
    // The gain dialog's entry field carries the same id as the milliseconds field. 65636 is 65536
    // + 100, so cut to 16 bits first it would become 100, exactly the minimum, and be accepted.
    EXPECT_EQ(TypeEntries(dialog, kEntryMilliseconds, {"65636", "-5", "15001", "2500"}), wxID_OK);
    EXPECT_EQ(dialog.result, 2500);
    ASSERT_EQ(driver_.messages.size(), 3u);
    EXPECT_EQ(driver_.messages[0], Lingo("ids_outofrange"));
    EXPECT_EQ(driver_.messages[1], Lingo("ids_inputv"));
    EXPECT_EQ(driver_.messages[2], Lingo("ids_outofrange"));
}

TEST_F(EntryDialogTest, RefusedEntriesSendNothingWhenTheUserCancels) {
    CGainDlg dialog(owner_, 100, 15000, 300);
    // Zero lies outside 100..15000, so finding it unchanged after Cancel proves that the refused
    // entry was not stored.
    dialog.result = 0;
    driver_.Run({PaneDialogDriver::Type(&dialog, kEntryMilliseconds, "65636"),
                 driver_.Click(&dialog, wxID_OK), driver_.CloseMessage(),
                 driver_.Click(&dialog, wxID_CANCEL)});
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(dialog.result, 0);
    EXPECT_EQ(driver_.messages.size(), 1u);
}

TEST_F(EntryDialogTest, SecondsDialogAddsItsFieldsAndRangeChecksTheWholeSum) {
    // 4295 s would wrap to 32 704 us in 32 bits; against a 1000 s maximum it is out of range.
    CExposureTimeSecDlg dialog(owner_, 100, 1000000000, 2500000);
    // All three fields are typed both times, so the sums do not depend on the 2.5 s the dialog was
    // opened with. The second round gives 1000000 + 999000 + 999 = 1999999 us.
    driver_.Run({PaneDialogDriver::Type(&dialog, kEntrySeconds, "4295"),
                 PaneDialogDriver::Type(&dialog, kEntryMilliseconds, "0"),
                 PaneDialogDriver::Type(&dialog, kEntryMicroseconds, "0"), driver_.Click(&dialog, wxID_OK),
                 driver_.CloseMessage(), PaneDialogDriver::Type(&dialog, kEntrySeconds, "1"),
                 PaneDialogDriver::Type(&dialog, kEntryMilliseconds, "999"),
                 PaneDialogDriver::Type(&dialog, kEntryMicroseconds, "999"),
                 driver_.Click(&dialog, wxID_OK)});
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.result, 1999999u);
    ASSERT_EQ(driver_.messages.size(), 1u);
    EXPECT_EQ(driver_.messages[0], "The exposure time must lie between 0.1ms and 1000s.");
}

TEST_F(EntryDialogTest, EngineDevicesTakeWholeMillisecondsOrTruncatedMicroseconds) {
    CExposureTimeSamDlg sam(owner_, 10, 1000000, 1500);
    EXPECT_EQ(static_cast<wxStaticText*>(sam.FindWindow(kEntryRangeLine))->GetLabel(),
              "Range: [0.01, 1000] ms");
    EXPECT_EQ(DialogFieldText(&sam, kEntryMilliseconds), "1.5");
    EXPECT_EQ(TypeEntries(sam, kEntryMilliseconds, {"0.009", "1,5", "1.0009"}), wxID_OK);
    // 1.0009 ms is 1000.9 us and is cut to 1000, where the rounding of CExposureTimeDlg would give
    // 1001.
    EXPECT_EQ(sam.result, 1000u);
    ASSERT_EQ(driver_.messages.size(), 2u);
    EXPECT_EQ(driver_.messages[0], "The exposure time must lie between 0.01ms and 1s.");
    EXPECT_EQ(driver_.messages[1], Lingo("ids_exptimeinvalid"));
    // Emptied so that the count and indexes below cover the second dialog alone.
    driver_.messages.clear();
    // fbs and his devices: whole milliseconds; the bounds are told in microseconds' terms.
    CExposureTimeFbsHisDlg fbs(owner_, 1, 999, 16);
    EXPECT_EQ(static_cast<wxStaticText*>(fbs.FindWindow(kEntryRangeLine))->GetLabel(), "Range: [1, 999] ms");
    EXPECT_EQ(TypeEntries(fbs, kEntryMilliseconds, {"1000", "2.5", "40"}), wxID_OK);
    // Bounds and result of this dialog are milliseconds, so 40 comes back as 40 and not as 40000.
    // "1000" is one above the maximum, and "2.5" is refused for its fraction.
    EXPECT_EQ(fbs.result, 40u);
    ASSERT_EQ(driver_.messages.size(), 2u);
    EXPECT_EQ(driver_.messages[0], "The exposure time must lie between 1ms and 999ms.");
    EXPECT_EQ(driver_.messages[1], Lingo("ids_exptimeinvalid"));
}

}  // namespace
