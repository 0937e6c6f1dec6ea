// Column presets: the items a preset keeps, the name checks, management and the menu's limit.
#include "measure/layers/sheet/ColumnPresetDialogs.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "LayerTestSupport.h"
#include "measure/settings/SettingsLists.h"
#include "measure/settings/UserDataPath.h"
#include "platform/lingo/Utf.h"
#include "tests/TestFiles.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestDataHome.h"

namespace {

// Exercises column presets from the table a user has arranged to the file on disk, with dialogs
// answered by code instead of a person. Queued names are typed into the name dialog by
// PresetDialogAnswers, while RecordingPresetNameDlg collects its refusals in a list so that
// nothing waits for a click. The preset and user column lists are globals shared by the tests, so
// the fixture clears them after each one and sends the preset file to a temporary data folder.
class RecordingPresetNameDlg : public CPresetNameDlg {
  public:
    using CPresetNameDlg::CPresetNameDlg;
    std::vector<wxString> shown;

  protected:
    void ShowInformation(const wxString& text) override { shown.push_back(text); }
};

// Message boxes are read and confirmed; the name dialog is answered with `names`.
class PresetDialogAnswers : public DialogAnswers {
  public:
    // The base receives the lambda before names is constructed, so it may store the lambda but
    // must not call it until construction is over.
    PresetDialogAnswers() : DialogAnswers([this](wxDialog* dialog) { return Name(dialog); }) {}
    std::vector<wxString> names;

  private:
    int Name(wxDialog* dialog) {
        auto* name = dynamic_cast<CPresetNameDlg*>(dialog);
        if (!name || names.empty()) return wxID_CANCEL;
        name->edit->SetValue(names.front());
        // The answer is removed before Accept runs, so a refused name is used up too and the next
        // dialog gets the following one.
        names.erase(names.begin());
        return name->Accept() ? wxID_OK : wxID_CANCEL;
    }
};

class ColumnPresetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureWxApp();
        // The data folder is redirected before any preset is saved; otherwise PresetFile and the
        // saving code would work in the user's own data.
        setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        SetUserDataNames("Zenvoy", "Vireon");
        frame_ = new wxFrame(nullptr, wxID_ANY, "presets");
    }
    void TearDown() override {
        frame_->Destroy();
        // Null is the state in which a test expects the lists, since saving the first preset has
        // to create its list by itself.
        ColumnPresetList.reset();
        UserColumnList.reset();
        RestoreStartDataHome();
    }
    std::filesystem::path PresetFile() const { return *GetUserDataPath(".jct"); }

    TestFolder folder_{"presets"};
    // The window toolkit owns the frame; it is released through Destroy, not delete.
    wxFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(ColumnPresetTest, ItemsKeepTheIndexBuiltInsAndExistingUserColumns) {
    UserColumnList = std::make_unique<std::list<UserColumnDef>>();
    UserColumnList->push_back({"c0ffee00-0000-4000-8000-000000000001", u"Kept", true});
    ColumnTable table = DefaultColumnTable(96);
    table.width[2] = 5;
    table.width[3] = 900;
    table.key[27] = ColumnKey::User("c0ffee00-0000-4000-8000-000000000001");
    table.key[28] = ColumnKey::User("c0ffee00-0000-4000-8000-0000000000ff");  // deleted since
    const std::vector<ColumnPresetItem> items = ColumnPresetItemsOf(table, 96);
    // Built-in columns 0 to 26 and the user column at 27 make 28 items. The column at 28 names a
    // guid missing from UserColumnList and is left out.
    ASSERT_EQ(items.size(), 28u);
    EXPECT_EQ(items[0].mtype, 0);
    // Widths are brought into the range 16 to 512: 5 becomes 16 and 900 becomes 512.
    EXPECT_EQ(items[2].width, 16);
    EXPECT_EQ(items[3].width, 512);
    EXPECT_EQ(items[26].mtype, 26);
    // User columns share the type number 128 and are told apart by their guid.
    EXPECT_EQ(items[27].mtype, 128);
    EXPECT_EQ(items[27].guid, "c0ffee00-0000-4000-8000-000000000001");
}

TEST_F(ColumnPresetTest, SavedNamesAreTrimmedAndDuplicatesRefused) {
    PresetDialogAnswers answers;
    answers.names = {"  Wide  "};
    SaveColumnPresetWithDialog(frame_, DefaultColumnTable(96), 96);
    ASSERT_TRUE(ColumnPresetList);
    EXPECT_EQ(ColumnPresetList->front().name, u"Wide");
    EXPECT_TRUE(std::filesystem::exists(PresetFile()));

    RecordingPresetNameDlg dialog(frame_, {}, 256, [](const std::u16string& typed) -> const char* {
        return typed == u"Wide" ? "ids_errsamename" : nullptr;
    });
    dialog.edit->SetValue(" Wide ");
    // The check compares with "Wide" exactly, so refusing " Wide " shows that the name is trimmed
    // before the check sees it.
    EXPECT_FALSE(dialog.Accept());
    ASSERT_EQ(dialog.shown.size(), 1u);
    dialog.edit->SetValue("   ");
    EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());

    // The menu has twenty commands: a twenty-first preset is refused.
    for (int i = 2; i <= 20; ++i)
        ColumnPresetList->push_back({u"P" + Utf8ToUtf16(std::to_string(i)), {}});
    answers.names = {"Extra"};
    SaveColumnPresetWithDialog(frame_, DefaultColumnTable(96), 96);
    // The same answers object served the first save, so a count of one also shows that the first
    // save raised no message.
    EXPECT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(ColumnPresetList->size(), 20u);
}

TEST_F(ColumnPresetTest, ManagementRenamesRemovesAndOkWritesTheFile) {
    ColumnPresetList = std::make_unique<std::vector<ColumnPreset>>();
    ColumnPresetList->push_back({u"One", ColumnPresetItemsOf(DefaultColumnTable(96), 96)});
    ColumnPresetList->push_back({u"Two", ColumnPresetItemsOf(DefaultColumnTable(96), 96)});
    // The file has to exist beforehand, or its absence at the end of the test would prove nothing.
    SaveColumnPresetFile();
    PresetDialogAnswers answers;
    {
        CColpresetManDlg dialog(frame_);
        EXPECT_FALSE(dialog.rename->IsEnabled());
        dialog.list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        ASSERT_TRUE(dialog.rename->IsEnabled());
        // One name for each of the three OnRename calls below, in order.
        answers.names = {"One", "Two", "Second"};
        dialog.OnRename();  // "One" is taken by the other preset: refused
        EXPECT_EQ(dialog.WorkingCopy()[1].name, u"Two");
        dialog.OnRename();  // its own name: accepted without a message
        dialog.OnRename();
        EXPECT_EQ(dialog.WorkingCopy()[1].name, u"Second");
        EXPECT_EQ(dialog.list->GetItemText(1, 1), "Second");
        dialog.list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        dialog.OnRemove();
        // Column 0 shows the position counted from one, so the rows are renumbered after a
        // removal.
        EXPECT_EQ(dialog.list->GetItemText(0, 0), "1");
        // Cancel: nothing changes.
    }
    // The first dialog was dropped without ApplyWorkingCopy, so its rename and removal stayed in
    // the working copy.
    EXPECT_EQ(ColumnPresetList->size(), 2u);
    {
        CColpresetManDlg dialog(frame_);
        for (int i = 0; i < 2; ++i) {
            // Row 0 is removed twice because the second preset moves up into it.
            dialog.list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            dialog.OnRemove();
        }
        dialog.ApplyWorkingCopy();
    }
    // Applying an empty working copy resets the list to null and deletes the file instead of
    // writing an empty one.
    EXPECT_FALSE(ColumnPresetList);
    EXPECT_FALSE(std::filesystem::exists(PresetFile()));
}
