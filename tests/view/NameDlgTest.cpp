// NameDlgTest.cpp - the name entry dialog: OK follows the required and validator rules, and the
// file-name form refuses forbidden characters with a message and stays open.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include <string>
#include <vector>

#include "platform/lingo/Lingo.h"
#include "tests/support/GuiHarness.h"
#include "view/NameDlg.h"

namespace {

// Drives the name dialogs through their real controls. The first test never shows a dialog: it
// changes the edit field and reads the OK button's state and the resulting name at once. The
// second runs the file-name dialog modally, with clicks queued beforehand, and then calls the name
// check directly.
class NameDlgTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "vireon_view_tests";
        static char* argv[] = {name, nullptr};
        // Toolkit start-up happens once per process, so a suite that finds an app already running
        // skips it. The argument array and the event loop are static because they must outlive
        // this call.
        if (!wxTheApp) {
            wxApp::SetInstance(new wxApp);
            ASSERT_TRUE(wxEntryStart(argc, argv));
            wxTheApp->CallOnInit();
            static wxGUIEventLoop loop;
            wxEventLoopBase::SetActive(&loop);
        }
        // Outside the guard above, so the texts are loaded even when another suite has already
        // started the app.
        ASSERT_TRUE(lingo_init(std::string(SourcePath("resources")) + "/lingo", "en"));
    }
};

// Clicks the dialog's OK button with the mouse.
void ClickOk(CNameDlg& dialog) {
    ClickControl(dialog.OkButton());
    MovePointerAway();
}

}  // namespace

TEST_F(NameDlgTest, OkFollowsTheRequiredNameAndTheValidator) {
    // Three spaces count as no name, because a required name is judged after trimming.
    CNameDlg blank(nullptr, "   ", 64, true);
    EXPECT_FALSE(blank.OkButton()->IsEnabled());
    blank.NameEdit()->SetValue("  Layer 2 ");
    EXPECT_TRUE(blank.OkButton()->IsEnabled());
    EXPECT_EQ(blank.Name(), "Layer 2");

    CNameDlg optional(nullptr, "", 64, false);
    EXPECT_TRUE(optional.OkButton()->IsEnabled());

    CNameDlg checked(nullptr, "ab", 64, true, [](const wxString& name) { return !name.Contains("#"); });
    EXPECT_TRUE(checked.OkButton()->IsEnabled());
    checked.NameEdit()->SetValue("ab#");
    EXPECT_FALSE(checked.OkButton()->IsEnabled());
    checked.NameEdit()->SetValue("ab");
    EXPECT_TRUE(checked.OkButton()->IsEnabled());
}

TEST_F(NameDlgTest, FileNameWithAColonIsRefusedAndTheDialogStaysOpen) {
    DialogAnswers messages(LetDialogShow);
    CFileNameDlg dialog(nullptr, "0001");
    std::vector<bool> openAfterRefusal;
    // Queued before ShowModal, which blocks until the dialog closes; the modal loop then runs
    // these steps. The refused name comes first, and the valid one must close the dialog or the
    // test would hang.
    wxTheApp->CallAfter([&] {
        dialog.NameEdit()->SetValue("a:b");
        ClickOk(dialog);
        openAfterRefusal.push_back(dialog.IsShown());
        dialog.NameEdit()->SetValue(" sample ");
        ClickOk(dialog);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].find("< > : / \\ | ? *"), std::string::npos) << messages.messages[0];
    EXPECT_EQ(openAfterRefusal, std::vector<bool>{true});
    EXPECT_EQ(dialog.Name(), "sample");

    for (const char* name : {"a<b", "a>b", "a/b", "a\\b", "a|b", "a?b", "a*b", "a\"b"})
        EXPECT_FALSE(CFileNameDlg::IsValidFileName(name)) << name;
    EXPECT_TRUE(CFileNameDlg::IsValidFileName("image 1 (copy).tif"));
}
