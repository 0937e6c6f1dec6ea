// GridPresetDialogsTest.cpp - the grid preset name dialogs refuse taken names and keep the dialog open,
// and the preset manager renames, removes, reorders, imports and exports its copy of the presets.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/listctrl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/lingo/Lingo.h"
#include "tests/support/GuiHarness.h"
#include "view/GridPresetDialogs.h"

namespace {

// The person at the screen: message boxes are read and confirmed, and a name dialog is given `typed` and
// confirmed with its OK button; a refused name is then cancelled.
class GridDialogsPerson : public DialogAnswers {
  public:
    // The callback captures `this` while `typed` is not yet constructed, so no dialog may appear
    // until the constructor has finished.
    GridDialogsPerson() : DialogAnswers([this](wxDialog* dialog) { return Name(dialog); }) {}
    // UTF-8 text, read when a name dialog is worked; set it before the dialog is opened.
    std::string typed;

  private:
    int Name(wxDialog* dialog) {
        // Other dialogs, such as message boxes and the preset manager, are not handled here. The
        // check also makes the static_cast below valid.
        if (!dynamic_cast<CNameDlg*>(dialog)) return wxID_NONE;
        return RunOnceShown(dialog, [this](wxDialog* shown) {
            auto* names = static_cast<CNameDlg*>(shown);
            names->NameEdit()->SetValue(wxString::FromUTF8(typed));
            ClickControl(names->OkButton());
        });
    }
};

class GridPresetDialogsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Static, because the application object outlives this function and may go on using its
        // arguments.
        static int argc = 1;
        static char name[] = "vireon_view_tests";
        static char* argv[] = {name, nullptr};
        // A process can have only one application object, and another suite in the same program
        // may have started it already. The instance is set before wxEntryStart so that the toolkit
        // uses it instead of creating its own.
        if (!wxTheApp) {
            wxApp::SetInstance(new wxApp);
            ASSERT_TRUE(wxEntryStart(argc, argv));
            wxTheApp->CallOnInit();
            // SetActive keeps only the pointer, so the loop must outlive this function. It is
            // never run here; modal dialogs run loops of their own.
            static wxGUIEventLoop loop;
            wxEventLoopBase::SetActive(&loop);
        }
        // Outside the block above, so the English texts are loaded even when the application
        // already exists.
        ASSERT_TRUE(lingo_init(std::string(SourcePath("resources")) + "/lingo", "en"));
    }
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "grid-presets-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why the pattern is a modifiable string.
        folder_ = ::mkdtemp(pattern.data());
        // The file the person picks in Import... and Export....
        SetGridFileChooser([this](wxWindow*, bool) { return chosenPath_; });
    }
    void TearDown() override {
        // The chooser captures the fixture, so it has to be taken out before the fixture is
        // destroyed.
        SetGridFileChooser(nullptr);
        std::filesystem::remove_all(folder_);
        MovePointerAway();
    }

    // Runs the dialog modally while `body` works it; the body ends it.
    template <class Dialog>
    int RunWhileShown(Dialog& dialog, std::function<void()> body) {
        // ShowModal blocks until the dialog ends, so the work is queued first and runs from within
        // the modal loop.
        dialog.CallAfter([&dialog, body] {
            GuiSettle();
            body();
            // A body that leaves the dialog open would block the test for good. One that has
            // clicked OK has already ended it, and its result stands.
            if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
        });
        return dialog.ShowModal();
    }

    std::string folder_;
    // Read at the moment the chooser is called, so a test can change it between clicks.
    std::string chosenPath_;
    GridDialogsPerson person_;
};

// The last two numbers of a line are its value and its spacing. They differ between the presets,
// so later checks can tell whether a preset's lines stayed with its name.
const std::vector<GridPreset> kGridDialogsPresets = {
    {u"Cross", {{1, 100, 0}, {0, 80, 0}}},
    {u"Thirds", {{2, 50, 0}}},
    {u"Fine", {{6, 0, 1e-5}}},
};

std::vector<std::u16string> GridDialogsNames(const std::vector<GridPreset>& presets) {
    std::vector<std::u16string> names;
    for (const auto& p : presets)
        names.push_back(p.name);
    return names;
}

// Each row as its number and name, such as "2 Thirds", so a comparison also catches rows that were
// not renumbered.
std::vector<std::string> GridDialogsRows(wxListCtrl* list) {
    std::vector<std::string> rows;
    for (long row = 0; row < list->GetItemCount(); ++row)
        rows.push_back((list->GetItemText(row, 0) + " " + list->GetItemText(row, 1)).utf8_string());
    return rows;
}

void GridDialogsClickRow(wxListCtrl* list, long row) {
    wxRect rect;
    // The rectangle is in the list's client coordinates, while the click needs screen ones. A
    // failed assertion leaves only this helper, not the calling test.
    ASSERT_TRUE(list->GetItemRect(row, rect));
    ClickAt(list->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
}

}  // namespace

TEST_F(GridPresetDialogsTest, NameDialogsRefuseTakenNamesAndStayOpen) {
    const std::string taken = lingo_string_utf8("ids_errsamename");
    const std::string longName(300, 'x');
    struct Case {
        bool rename;  // the rename dialog of "Cross", else the new-name dialog
        std::string typed;
        std::u16string accepted;  // empty: refused with the message, the dialog stayed open
    };
    // Outer spaces are dropped and 300 letters are cut to 255. The text of ids_fset is refused
    // although no preset bears that name.
    const Case cases[] = {
        {false, "Cross", u""},
        {false, "cross", u"cross"},  // letter case counts
        {false, "  Wide grid ", u"Wide grid"},
        {false, longName, std::u16string(255, u'x')},
        {true, "Cross", u"Cross"},  // its own name
        {true, "Thirds", u""},
        {true, "thirds", u"thirds"},
        {true, lingo_string_utf8("ids_fset"), u""},
    };
    for (const Case& c : cases) {
        person_.messages.clear();
        person_.typed = c.typed;
        std::u16string name;
        int result = 0;
        if (c.rename) {
            CGridPresetRenameDlg dialog(nullptr, kGridDialogsPresets, u"Cross");
            result = dialog.ShowModal();
            name = dialog.PresetName();
        } else {
            CGridPresetNameDlg dialog(nullptr, kGridDialogsPresets);
            result = dialog.ShowModal();
            name = dialog.PresetName();
        }
        if (c.accepted.empty()) {
            EXPECT_EQ(result, wxID_CANCEL) << c.typed;
            // Exactly one message: the refusal is shown once, and cancelling afterwards adds none.
            EXPECT_EQ(person_.messages, std::vector<std::string>{taken}) << c.typed;
        } else {
            EXPECT_EQ(result, wxID_OK) << c.typed;
            EXPECT_EQ(name, c.accepted) << c.typed;
            EXPECT_TRUE(person_.messages.empty()) << c.typed;
        }
    }
    // An empty name cannot be confirmed.
    CGridPresetNameDlg blank(nullptr, kGridDialogsPresets);
    // Spaces alone count as empty. The dialog is never shown; the change of text by itself must
    // keep the button disabled.
    blank.NameEdit()->SetValue("   ");
    EXPECT_FALSE(blank.OkButton()->IsEnabled());
}

TEST_F(GridPresetDialogsTest, ManagerRenamesRemovesAndMovesTheSelectedPreset) {
    CGridManDlg dialog(nullptr, kGridDialogsPresets);
    wxListCtrl* list = dialog.List();
    auto enabled = [&dialog](int id) { return dialog.FindWindow(id)->IsEnabled(); };
    std::vector<std::string> rowsShown;
    // Gathered while the dialog runs and checked after it has closed.
    bool noneSelectedGreys = false, upAfterMove = false;
    const int result = RunWhileShown(dialog, [&] {
        rowsShown = GridDialogsRows(list);
        // Nothing is selected when the dialog opens, so the four buttons that need a row are
        // disabled.
        noneSelectedGreys = !enabled(CGridManDlg::kRenameId) && !enabled(CGridManDlg::kRemoveId) &&
                            !enabled(CGridManDlg::kUpId) && !enabled(CGridManDlg::kDownId);
        // "Thirds" up: it becomes the first and stays selected.
        GridDialogsClickRow(list, 1);
        ClickControl(dialog.FindWindow(CGridManDlg::kUpId));
        upAfterMove = list->GetItemState(0, wxLIST_STATE_SELECTED) != 0;
        // Up again on the first row does nothing.
        ClickControl(dialog.FindWindow(CGridManDlg::kUpId));
        // Renamed to a taken name: refused; then to a free one.
        person_.typed = "Fine";
        ClickControl(dialog.FindWindow(CGridManDlg::kRenameId));
        // The first rename must be over by now, because its dialog reads the same `typed`.
        person_.typed = "Thirds & more";
        ClickControl(dialog.FindWindow(CGridManDlg::kRenameId));
        // "Fine" removed: no row stays selected.
        GridDialogsClickRow(list, 2);
        ClickControl(dialog.FindWindow(CGridManDlg::kRemoveId));
        EXPECT_EQ(list->GetSelectedItemCount(), 0);
        EXPECT_FALSE(enabled(CGridManDlg::kRemoveId));
        ClickControl(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(rowsShown, (std::vector<std::string>{"1 Cross", "2 Thirds", "3 Fine"}));
    EXPECT_TRUE(noneSelectedGreys);
    EXPECT_TRUE(upAfterMove);
    EXPECT_EQ(person_.messages, std::vector<std::string>{lingo_string_utf8("ids_errsamename")});
    // Cross, Thirds, Fine became Thirds, Cross, Fine by the move; then the first was renamed and
    // the third removed.
    EXPECT_EQ(GridDialogsNames(dialog.Presets()), (std::vector<std::u16string>{u"Thirds & more", u"Cross"}));
    EXPECT_EQ(dialog.Presets()[0].lines.size(), 1u);
    // The 50 belongs to "Thirds", so its line moved and was renamed along with it.
    EXPECT_EQ(dialog.Presets()[0].lines[0].value, 50);
    EXPECT_EQ(GridDialogsRows(list), (std::vector<std::string>{"1 Thirds & more", "2 Cross"}));
}

TEST_F(GridPresetDialogsTest, ImportAndExportShowTheFileErrorsAndKeepTheRows) {
    const std::string good = folder_ + "/two.grid";
    ASSERT_EQ(WriteGridFile(good, {{u"A", {{1, 10, 0}}}, {u"B", {}}}), kGridFileOk);
    const std::string damaged = folder_ + "/damaged.grid";
    {
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Changing this one bit only switches the letter's case, so sizes and layout still fit and
        // the digest alone gives the damage away.
        bytes[24] ^= 0x20;  // a letter of the first name: the digest no longer fits
        std::ofstream(damaged, std::ios::binary) << bytes;
    }
    struct Case {
        int button;
        std::string path;
        const char* message;  // null: no message
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {CGridManDlg::kImportId, damaged, "ids_errfileformat", {"1 Cross", "2 Thirds", "3 Fine"}},
        {CGridManDlg::kImportId,
         folder_ + "/absent.grid",
         "ids_erropenfile",
         {"1 Cross", "2 Thirds", "3 Fine"}},
        {CGridManDlg::kExportId,
         folder_ + "/no/such/folder/out.grid",
         "ids_erropenfile",
         {"1 Cross", "2 Thirds", "3 Fine"}},
        {CGridManDlg::kImportId, good, nullptr, {"1 A", "2 B"}},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so that rows changed by one import cannot hide the failure
        // of another.
        CGridManDlg dialog(nullptr, kGridDialogsPresets);
        person_.messages.clear();
        chosenPath_ = c.path;
        // The body leaves the dialog open, so RunWhileShown cancels it; its rows and presets can
        // still be read afterwards.
        RunWhileShown(dialog, [&] { ClickControl(dialog.FindWindow(c.button)); });
        EXPECT_EQ(person_.messages, c.message ? std::vector<std::string>{lingo_string_utf8(c.message)}
                                              : std::vector<std::string>{})
            << c.path;
        // A failed import leaves the three rows alone, and a good one replaces them instead of
        // adding to them.
        EXPECT_EQ(GridDialogsRows(dialog.List()), c.rows) << c.path;
        EXPECT_EQ(dialog.Presets().size(), c.rows.size()) << c.path;
    }

    // Exported, the file reads back as the same presets.
    CGridManDlg dialog(nullptr, kGridDialogsPresets);
    chosenPath_ = folder_ + "/exported.grid";
    RunWhileShown(dialog, [&] { ClickControl(dialog.FindWindow(CGridManDlg::kExportId)); });
    std::vector<GridPreset> read;
    ASSERT_EQ(LoadGridFile(chosenPath_, read), kGridFileOk);
    EXPECT_EQ(GridDialogsNames(read), GridDialogsNames(kGridDialogsPresets));
    // Compared exactly, so the file must keep the spacing to its full precision.
    EXPECT_EQ(read[2].lines[0].spacing, 1e-5);
}
