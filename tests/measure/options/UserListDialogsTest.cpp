// The user column and row dialogs, and what the measurement list page does with their lists.
#include "measure/options/UserListDialogs.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <filesystem>
#include <functional>

#include "measure/layers/sheet/SheetColumns.h"
#include "measure/options/MeasureListPage.h"
#include "measure/settings/SettingsLists.h"
#include "measure/settings/UserDataPath.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "tests/TestFiles.h"
#include "tests/TestPaths.h"

#include "OptionsTestSupport.h"
#include "tests/support/TestDataHome.h"

namespace {

class NamingColtypeDlg : public CColtypeDlg {
  public:
    using CColtypeDlg::CColtypeDlg;
    // The name the replaced question returns; an empty one means the user cancelled.
    std::u16string next;

  protected:
    std::u16string AskNewName() override { return next; }
};

class EditingListPage : public CMeasureListPage {
  public:
    using CMeasureListPage::CMeasureListPage;
    // These stand in for the user's work in the two dialogs and change the working list in place.
    // The one that is needed must be set before its page method is called, since calling an empty
    // std::function throws.
    std::function<void(std::list<UserColumnDef>&)> editColumns;
    std::function<void(std::list<SheetRowDef>&)> editRows;

  protected:
    bool EditUserColumns(std::list<UserColumnDef>& working) override {
        editColumns(working);
        // True reports the dialog as confirmed, so the page goes on to take over the working list.
        return true;
    }
    bool EditSheetRows(std::list<SheetRowDef>& working) override {
        editRows(working);
        return true;
    }
};

// Points the data folder at a test directory before any page can save, and keeps the column table
// to put it back afterwards. The global lists start out empty; a test creates those it needs.
class UserListDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartOptionsWx();
        ASSERT_TRUE(lingo_init(std::string(SourcePath("resources/lingo")), "en"));
        setenv("XDG_DATA_HOME", (folder_.path() / "data").c_str(), 1);
        SetUserDataNames("Zenvoy", "Vireon");
        saved_ = GetColumnTable();
        frame_ = new wxFrame(nullptr, wxID_ANY, "lists");
    }
    void TearDown() override {
        frame_->Destroy();
        UserColumnList.reset();
        SheetRowList.reset();
        LuaMeasureDefList.reset();
        GetColumnTable() = saved_;
        RestoreStartDataHome();
    }

    TestFolder folder_{"userlists"};
    ColumnTable saved_;
    wxFrame* frame_ = nullptr;
};

// Builds a definition bound to a column or to a row; the unused side is passed as an empty string.
LuaMeasureDef UlBound(const char* guid, const char* column, const char* row) {
    LuaMeasureDef d;
    d.guid = guid;
    d.column = column;
    d.row = row;
    return d;
}

}  // namespace

// The result is the text id of the refusal, or null when the name is free. Names are compared with
// case, so "Mine" is taken but "mine" is not. Built-in column names are refused even though they
// are not in the list passed in.
TEST_F(UserListDialogsTest, NamesOfTheListAndOfBuiltInColumnsAreRefused) {
    const std::vector<std::u16string> names = {u"Width2", u"Mine"};
    const std::u16string builtInName = Utf8ToUtf16(lingo_string_utf8("ids_name"));
    EXPECT_STREQ(RefuseUserListName(names, u"Mine"), "ids_errsamename");
    EXPECT_STREQ(RefuseUserListName(names, builtInName), "ids_errsamename");
    EXPECT_EQ(RefuseUserListName(names, u"mine"), nullptr);
    EXPECT_EQ(RefuseUserListName(names, u"Fresh"), nullptr);
}

TEST_F(UserListDialogsTest, AddAppendsAColumnWithANewKeyAndDeleteRemovesTheSelected) {
    NamingColtypeDlg dialog(frame_, {{"c0ffee00-0000-4000-8000-000000000001", u"First", false}});
    EXPECT_FALSE(dialog.remove->IsEnabled());
    dialog.next = u"Second";
    dialog.OnAdd();
    // The empty name must leave the list at two entries.
    dialog.next.clear();  // cancelled
    dialog.OnAdd();
    ASSERT_EQ(dialog.working.size(), 2u);
    EXPECT_EQ(dialog.list->GetCount(), 2u);
    const UserColumnDef& added = dialog.working.back();
    EXPECT_EQ(added.name, u"Second");
    EXPECT_EQ(added.guid.size(), 36u);
    // The new column starts out shown, unlike the first one, which was passed in as hidden.
    EXPECT_TRUE(added.shown);

    // The selection is set from code and OnDelete is called directly, so it has to read the
    // selected row from the list box itself.
    dialog.list->SetSelection(0);
    dialog.OnDelete();
    ASSERT_EQ(dialog.working.size(), 1u);
    EXPECT_EQ(dialog.working.front().name, u"Second");
    EXPECT_EQ(dialog.list->GetString(0), "Second");
    // Deleting leaves nothing selected, so the button is disabled again.
    EXPECT_FALSE(dialog.remove->IsEnabled());
}

// The edit removes ColA and adds ColC. In the live table ColB moves from slot 27 to 28's neighbour
// below, that is into 27, and slot 28 becomes empty; in the page's copy ColC then takes slot 28.
TEST_F(UserListDialogsTest, ChangedColumnsFollowInTheSheetAndThePage) {
    const std::string a = "c0ffee00-0000-4000-8000-00000000000a", b = "c0ffee00-0000-4000-8000-00000000000b";
    UserColumnList = std::make_unique<std::list<UserColumnDef>>(
        std::list<UserColumnDef>{{a, u"ColA", true}, {b, u"ColB", true}});
    LuaMeasureDefList = std::make_unique<std::list<LuaMeasureDef>>(std::list<LuaMeasureDef>{
        UlBound("def-a", a.c_str(), ""), UlBound("def-b", b.c_str(), ""), UlBound("def-row", "", "row-x")});
    GetColumnTable() = DefaultColumnTable(96);
    GetColumnTable().key[27] = ColumnKey::User(a);
    GetColumnTable().key[28] = ColumnKey::User(b);
    // The flag is set for ColB alone, so finding it in slot 27 afterwards shows that it moved
    // along with its key.
    GetColumnTable().visible[28] = 1;
    // Created after the lists and the table are filled, so that the page starts from them.
    auto* page = new EditingListPage(frame_);
    page->editColumns = [](std::list<UserColumnDef>& working) {
        working.pop_front();
        working.push_back({"c0ffee00-0000-4000-8000-00000000000c", u"ColC", true});
    };
    page->OnCustomColumn();

    ASSERT_EQ(UserColumnList->size(), 2u);
    const ColumnTable& table = GetColumnTable();
    EXPECT_EQ(table.key[27], ColumnKey::User(b));
    EXPECT_EQ(table.visible[27], 1);
    // ColC is not in the live table yet; so far it is in the user column list and in the page's
    // copy.
    EXPECT_TRUE(table.key[28].IsZero());
    // The page's copy also lists the new column, shown, after the kept one.
    EXPECT_EQ(page->Copy().key[27], ColumnKey::User(b));
    EXPECT_EQ(page->Copy().key[28], ColumnKey::User("c0ffee00-0000-4000-8000-00000000000c"));
    EXPECT_EQ(page->Copy().caption[28], u"ColC");
    EXPECT_EQ(page->Copy().visible[28], 1);
    // Slots 0 to 28 are in use, which makes 29 rows.
    EXPECT_EQ(page->columns->GetCount(), 29u);
    // The definition of the removed column is gone, the others stay.
    std::vector<std::string> left;
    for (const LuaMeasureDef& d : *LuaMeasureDefList)
        left.push_back(d.guid);
    // def-row has no column, so removing a column must not touch it.
    EXPECT_EQ(left, (std::vector<std::string>{"def-b", "def-row"}));
    // The changed column list has also been written to disk, inside the test's data folder.
    EXPECT_TRUE(std::filesystem::exists(*GetUserDataPath(".jco")));

    // Removing every user row drops the list and the definitions bound to rows.
    SheetRowList = std::make_unique<std::list<SheetRowDef>>(std::list<SheetRowDef>{{"row-x", u"Row X"}});
    page->editRows = [](std::list<SheetRowDef>& working) { working.clear(); };
    page->OnCustomRow();
    // An emptied list is dropped altogether, so code that reads it has to expect null and not an
    // empty list.
    EXPECT_EQ(SheetRowList, nullptr);
    ASSERT_EQ(LuaMeasureDefList->size(), 1u);
    // def-b is bound to a column and therefore survives the removal of the rows.
    EXPECT_EQ(LuaMeasureDefList->front().guid, "def-b");
}
