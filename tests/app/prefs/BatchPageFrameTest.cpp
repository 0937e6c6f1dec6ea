// BatchPageFrameTest.cpp - the Batch Record page of the preferences in the real main frame in astronomy
// mode, reached from the Setup menu by its label and filled in the way a user does.
#include <gtest/gtest.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>

#include <string>
#include <vector>

#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "app/prefs/PreferencesSheet.h"
#include "app/prefs/RecordPages.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "tests/camera/PaneDialogDriver.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"

namespace {

class BatchPageFrameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        state_.config.astronomy = true;
        main_ = ShowTestMainFrame(state_, profile_, {.resource = kAstronomyMainFrame, .raise = false});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
    }
    void TearDown() override { EndTestMainFrame(main_); }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
};

// The sheet's batch page, shown by a click on its caption in the sheet's page list.
CBatchRecordPage* ShowBatchPage(CPreferencesSheet* sheet) {
    CBatchRecordPage* batch = nullptr;
    for (CPreferencePage* page : sheet->Pages())
        if (auto* found = dynamic_cast<CBatchRecordPage*>(page)) batch = found;
    auto* book = dynamic_cast<wxListbook*>(sheet->GetBookCtrl());
    if (!batch || !book) return nullptr;
    wxListView* list = book->GetListView();
    for (long row = 0; row < list->GetItemCount(); ++row) {
        if (list->GetItemText(row) != batch->Caption()) continue;
        wxRect rect;
        list->GetItemRect(row, rect);
        ClickAt(list->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
    }
    return GuiWaitFor([batch] { return batch->IsShownOnScreen(); }) ? batch : nullptr;
}

}  // namespace

// A batch of one video is refused with "ids_outofrange" and the sheet stays open with nothing stored; two
// are accepted and stored by OK.
TEST_F(BatchPageFrameTest, NumberOfVideosIsCheckedAndStoredFromTheSheet) {
    profile_.WriteInt("BatchRecord", "Number", 7);
    bool refusedKeptOpen = false;
    DialogAnswers person([&](wxDialog* dialog) {
        auto* sheet = dynamic_cast<CPreferencesSheet*>(dialog);
        if (!sheet) return int(wxID_CANCEL);
        return RunOnceShown(dialog, [&, sheet](wxDialog*) {
            CBatchRecordPage* page = ShowBatchPage(sheet);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(PaneDialogDriver::Type(page, CBatchRecordPage::kNumber, "1")());
            ClickControl(sheet->FindWindow(wxID_OK));
            refusedKeptOpen = sheet->IsModal() && profile_.GetInt("BatchRecord", "Number", -1) == 7;
            SaveWindowShot(sheet, "batch-record-page.png");
            ASSERT_TRUE(PaneDialogDriver::Type(page, CBatchRecordPage::kNumber, "2")());
            ClickControl(sheet->FindWindow(wxID_OK));
        });
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Setup", "Preferences..."}));
    EXPECT_TRUE(refusedKeptOpen);
    EXPECT_EQ(person.messages, std::vector<std::string>{lingo_string_utf8("ids_outofrange")});
    EXPECT_EQ(profile_.GetInt("BatchRecord", "Number", -1), 2);
}
