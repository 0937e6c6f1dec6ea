// The name question before a quick save: the rules for a typed name and the Rename dialog driven by a user.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "files/FileTexts.h"
#include "files/QuickSaveRename.h"
#include "files/QuickSaveRenameDlg.h"
#include "files/WxFileUi.h"
#include "tests/support/GuiHarness.h"

namespace {

TEST(QuickSaveRenameTest, TypedNamesKeepTheFolderAndTheExtension) {
    struct Case {
        const char* path;
        const char* typed;
        const char* result;
    };
    // The file's own extension is accepted in any case and kept as typed, and a lone trailing dot
    // is replaced. A different extension counts as part of the name, so probe.jpg becomes
    // probe.jpg.tif. A path without an extension gains none.
    const Case cases[] = {
        {"/q/261213103000.tif", "probe", "/q/probe.tif"},
        {"/q/261213103000.tif", "probe.tif", "/q/probe.tif"},
        {"/q/261213103000.tif", "probe.TIF", "/q/probe.TIF"},
        {"/q/261213103000.tif", "probe.", "/q/probe.tif"},
        {"/q/261213103000.tif", "probe.jpg", "/q/probe.jpg.tif"},
        {"/q/untitled", "probe", "/q/probe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinQuickSaveName(c.path, c.typed), c.result) << c.typed;
    // Each of the nine characters is placed inside a name, so the check has to look beyond the
    // first and last positions.
    for (char bad : std::string("<>:\"/\\|?*"))
        EXPECT_TRUE(HasForbiddenNameCharacter(std::string("a") + bad + "b")) << bad;
    EXPECT_FALSE(HasForbiddenNameCharacter("probe 1.x_y-(2)"));
}

TEST(QuickSaveRenameTest, WithTheSwitchOffNoQuestionIsAsked) {
    // Nothing is written to these settings, so the question counts as switched off when its entry
    // is absent. The call must then still return true, as false would end the save.
    MemorySettings settings;
    ScriptedUi ui;
    FileContext ctx{false, settings, ui};
    std::string path = "/q/261213103000.tif";
    EXPECT_TRUE(AskQuickSaveName(ctx, path));
    EXPECT_EQ(path, "/q/261213103000.tif");
}

class QuickSaveRenameDialogTest : public ::testing::Test {
  protected:
    // The toolkit has to run before a dialog is created, and once is enough for the whole suite.
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForFileDialogs()); }

    static CQuicksaveRenameDlg* ShownRenameDialog() { return ShownTopLevel<CQuicksaveRenameDlg>(); }

    // Runs each step against the shown dialog from a timer while the dialog's modal loop runs.
    void DriveRenameDialog(std::vector<std::function<void(CQuicksaveRenameDlg&)>> steps) {
        // The steps run after this function has returned, so they are kept in members. Setting the
        // position back to 0 lets one test drive several dialogs in turn.
        steps_ = std::move(steps);
        next_ = 0;
        driver_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            CQuicksaveRenameDlg* dialog = ShownRenameDialog();
            // A tick that comes before the dialog is up does nothing, and the timer keeps running,
            // so the step is tried again 30 ms later.
            if (!dialog || next_ >= steps_.size()) return;
            // Stopped before the step runs, because a step that clicks or types can process
            // events, and a tick among them would start the next step too early.
            driver_.Stop();
            steps_[next_++](*dialog);
            // Started again while steps remain, so a finished script leaves no timer ticking into
            // the next dialog.
            if (next_ < steps_.size()) driver_.Start(30);
        });
        driver_.Start(30);
    }

    static void TypeName(CQuicksaveRenameDlg& dialog, const std::string& text) {
        TypeReplacing(static_cast<wxTextCtrl*>(dialog.FindWindow(CQuicksaveRenameDlg::kNameEditId)), text);
    }

    wxTimer driver_;
    // The steps may hold references to locals of the test, so the modal call has to return before
    // those locals go out of scope.
    std::vector<std::function<void(CQuicksaveRenameDlg&)>> steps_;
    size_t next_ = 0;
};

TEST_F(QuickSaveRenameDialogTest, RefusesForbiddenNamesThenRenamesAndTurnsTheQuestionOff) {
    MemorySettings settings;
    // With the entry at 1, AskQuickSaveName opens the dialog instead of returning at once.
    settings.WriteInt("QuickSave", "ShowRenameDlg", 1);
    WxFileUi ui(nullptr);
    FileContext ctx{false, settings, ui};
    DialogAnswers answers(LetDialogShow);
    std::string shownName;
    // These start with the opposite of what is expected, so a step that never ran makes the test
    // fail.
    bool okWithBlanks = true;
    bool openAfterColon = false;
    DriveRenameDialog({
        [&](CQuicksaveRenameDlg& d) {
            shownName = static_cast<wxTextCtrl*>(d.FindWindow(CQuicksaveRenameDlg::kNameEditId))->GetValue();
            // A name of blanks alone greys OK, so there is nothing to click. A forbidden character
            // leaves OK enabled and is answered with a message on the click.
            TypeName(d, "   ");
            okWithBlanks = d.FindWindow(wxID_OK)->IsEnabled();
            TypeName(d, "a:b");
            ClickControl(d.FindWindow(wxID_OK));
        },
        [&](CQuicksaveRenameDlg& d) {
            // The refused click must have left the dialog open, or this second step would find no
            // dialog to work on.
            openAfterColon = d.IsModal();
            TypeName(d, "probe.");
            ClickControl(d.FindWindow(CQuicksaveRenameDlg::kDontShowId));
            ClickControl(d.FindWindow(wxID_OK));
        },
    });
    std::string path = "/q/261213103000.tif";
    ASSERT_TRUE(AskQuickSaveName(ctx, path));
    // The field offers the bare name; folder and extension are left out and joined on again after
    // OK.
    EXPECT_EQ(shownName, "261213103000");
    EXPECT_FALSE(okWithBlanks);
    EXPECT_TRUE(openAfterColon);
    EXPECT_EQ(answers.messages, std::vector<std::string>{FileText("ids_filenr")});
    EXPECT_EQ(path, "/q/probe.tif");
    // Ticking the box takes effect with OK and stores 0, so the next quick save asks nothing.
    EXPECT_EQ(settings.GetInt("QuickSave", "ShowRenameDlg", -1), 0);
}

TEST_F(QuickSaveRenameDialogTest, CancelEndsTheQuickSaveAndKeepsThePath) {
    MemorySettings settings;
    settings.WriteInt("QuickSave", "ShowRenameDlg", 1);
    WxFileUi ui(nullptr);
    FileContext ctx{false, settings, ui};
    DriveRenameDialog({[](CQuicksaveRenameDlg& d) {
        TypeName(d, "other");
        ClickControl(d.FindWindow(wxID_CANCEL));
    }});
    std::string path = "/q/261213103000.tif";
    // False tells the caller to give up the save. The typed text must not reach the path, and the
    // switch keeps its value.
    EXPECT_FALSE(AskQuickSaveName(ctx, path));
    EXPECT_EQ(path, "/q/261213103000.tif");
    EXPECT_EQ(settings.GetInt("QuickSave", "ShowRenameDlg", -1), 1);
}

TEST_F(QuickSaveRenameDialogTest, TheRecordingQuestionRefusesForbiddenNamesAndHasNoSwitch) {
    DialogAnswers answers(LetDialogShow);
    bool hasSwitch = true;
    DriveRenameDialog({
        [&](CQuicksaveRenameDlg& d) {
            // The recording form of the dialog is built without the tick box, so the lookup gives
            // null.
            hasSwitch = d.FindWindow(CQuicksaveRenameDlg::kDontShowId) != nullptr;
            TypeName(d, "m42|b");
            ClickControl(d.FindWindow(wxID_OK));
        },
        [&](CQuicksaveRenameDlg& d) {
            // Blanks around the name are trimmed, while the one between the words stays.
            TypeName(d, "  m42 night ");
            ClickControl(d.FindWindow(wxID_OK));
        },
    });
    EXPECT_EQ(AskRecordName(nullptr, "261213103000"), std::optional<std::string>("m42 night"));
    EXPECT_FALSE(hasSwitch);
    EXPECT_EQ(answers.messages, std::vector<std::string>{FileText("ids_filenr")});

    DriveRenameDialog({[](CQuicksaveRenameDlg& d) { ClickControl(d.FindWindow(wxID_CANCEL)); }});
    // Cancel gives no value at all, which a caller can tell apart from any name.
    EXPECT_EQ(AskRecordName(nullptr, "261213103000"), std::nullopt);
}

}  // namespace
