// DatabaseBrowseTest.cpp - the database window's toolbar and records in the real main frame against the
// private PostgreSQL and MariaDB servers: paging, go to page, the find box with refused input, the time
// filter, and deleting records together with their stored images.
#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <optional>

#include "ChromeFrameFixture.h"
#include "DatabaseTestDriver.h"
#include "app/chrome/StatusBarLayouts.h"
#include "commands/CommandNames.h"
#include "records/database/DbRecordInsert.h"
#include "records/database/DbSchemaCommands.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbFrame.h"
#include "records/dbframe/DbOptionDlg.h"
#include "records/dbframe/DbShowDlg.h"
#include "records/dbframe/DbSourceControls.h"
#include "tests/records/database/TestDbServers.h"

namespace {

// Records of today and records three days old.
constexpr int kTodayRecords = 25;
constexpr int kOldRecords = 2;
constexpr int kRowsPerPage = 10;
// Each record weighs its count and this fraction; the list rounds it to the chosen decimals.
constexpr const char* kWeightFraction = ".23456";
constexpr int kWeightColumn = 5;
// The main status bar's panes of the database window.
constexpr int kTotalPane = 563;
constexpr int kPagePane = 566;

class DatabaseBrowseTest : public ChromeFrameTest, public ::testing::WithParamInterface<TestDbServer> {
  protected:
    void SetUp() override {
        if (!TestDbSettings(GetParam(), settings_)) GTEST_FAIL();
        ASSERT_FALSE(CreateDatabaseIfMissing(settings_));
        CDb made;
        ASSERT_FALSE(made.Open(settings_, true));
        std::vector<DbColumn> columns;
        AddFixedDbColumns(columns);
        columns.push_back(TestDbColumn("Sample", DbType::kText));
        columns.push_back(TestDbColumn("Count", DbType::kSmallInt));
        columns.push_back(TestDbColumn("Weight", DbType::kFloat));
        ASSERT_FALSE(CreateDbSchema(made, columns));
        std::vector<DbNotice> notices;
        ASSERT_TRUE(made.Initialize(notices));
        // Each record with one stored image; the first one is O'Neil's.
        for (int i = 0; i < kTodayRecords + kOldRecords; ++i) {
            std::vector<DbImageFile> images(1);
            images[0].bytes = DbBytes(16, uint8_t(i));
            images[0].name = "r" + std::to_string(i) + ".tif";
            std::vector<DbInsertValue> values(3);
            values[0].text = i == 0 ? "O'Neil" : "Ann" + std::to_string(i);
            values[1].text = std::to_string(i);
            values[2].text = std::to_string(i) + kWeightFraction;
            ASSERT_FALSE(InsertDbRecord(made, images, values));
        }
        ASSERT_EQ(Client(Pg() ? "UPDATE TBMAINZY SET CTIME = NOW() - INTERVAL '3 days' WHERE \"Count\" >= 25;"
                              : "UPDATE TBMAINZY SET CTIME = NOW() - INTERVAL 3 DAY WHERE Count >= 25;"),
                  "");
        StartMainFrame();
        profile_.WriteString("Db", "Source", settings_.driver);
        profile_.WriteString("Db", "Host", settings_.host);
        profile_.WriteString("Db", "User", settings_.user);
        profile_.WriteString("Db", "Db", settings_.database);
    }

    bool Pg() const { return GetParam() == TestDbServer::PostgreSql; }
    // The server's own client, started at the case's first read and kept for the rest.
    std::string Client(const std::string& sql) {
        if (!client_) client_.emplace(GetParam(), settings_, settings_.database);
        return client_->Run(sql);
    }

    void Connect() {
        driver_.Then([this](wxDialog* dialog) {
            TypeInto(dialog, COdbcSourceImpl::kPasswordEdit, settings_.password);
            ClickButton(dialog, wxID_OK);
        });
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Connect..."}));
        ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame && g_pDbFrame->List()->GetItemCount() > 0; },
                               kGuiLongWaitMilliseconds));
    }

    // The main window's height made such that the list shows ten rows.
    void FitTenRows() {
        wxListCtrl* list = g_pDbFrame->List();
        for (int attempt = 0; attempt < 20 && list->GetCountPerPage() != kRowsPerPage; ++attempt) {
            wxRect first;
            list->GetItemRect(0, first);
            const int row = first.height;
            const int change = (kRowsPerPage - list->GetCountPerPage()) * row + (attempt % 2 ? 3 : -3);
            main_->SetSize(main_->GetSize() + wxSize(0, change));
            GuiSettle();
        }
        ASSERT_EQ(list->GetCountPerPage(), kRowsPerPage);
        ASSERT_TRUE(GuiWaitFor([&] { return list->GetItemCount() == kRowsPerPage; }));
    }

    // A mouse click on an enabled button of the window's toolbar; the list shows the page it asked for.
    void Press(int tool, const char* page) {
        ASSERT_TRUE(ClickToolUntilPressed(*g_pDbFrame->ToolBar(), tool)) << tool;
        EXPECT_TRUE(GuiWaitFor([&] { return g_pDbFrame->PageText() == page; })) << g_pDbFrame->PageText();
    }
    bool Enabled(int tool) {
        g_pDbFrame->ToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return g_pDbFrame->ToolBar()->GetToolEnabled(tool);
    }

    // The start of the time filter set to a day, as the picker reports a change.
    void StartTimeFilter(const wxDateTime& day) {
        wxDatePickerCtrl* picker = g_pDbFrame->TimeFromDate();
        picker->SetValue(day);
        wxDateEvent changed(picker, day, wxEVT_DATE_CHANGED);
        picker->ProcessWindowEvent(changed);
        GuiSettle();
    }

    int Rows() const { return g_pDbFrame->List()->GetItemCount(); }

    DbConnectSettings settings_;
    std::optional<TestDbClient> client_;
    DbDialogDriver driver_{answers_};
};

}  // namespace

TEST_P(DatabaseBrowseTest, PagesFindsFiltersByTimeAndDeletesRecordsWithTheirImages) {
    Connect();
    FitTenRows();
    // Today's records only, as the time filter starts.
    EXPECT_EQ(g_pDbFrame->PageText(), "Page: 1/3");
    EXPECT_EQ(g_pDbFrame->TotalText(), "Total: 25/27");
    EXPECT_FALSE(Enabled(kCmdDbFirstPage));
    EXPECT_FALSE(Enabled(kCmdDbPreviousPage));
    // The main status bar shows the same while the window is active.
    g_pDbFrame->Activate();
    EXPECT_TRUE(GuiWaitFor([&] { return main_->statusBar()->PaneText(kPagePane) == "Page: 1/3"; }))
        << main_->statusBar()->PaneText(kPagePane);
    EXPECT_EQ(main_->statusBar()->PaneText(kTotalPane), "Total: 25/27");
    Press(kCmdDbNextPage, "Page: 2/3");
    EXPECT_EQ(Rows(), 10);
    EXPECT_TRUE(GuiWaitFor([&] { return main_->statusBar()->PaneText(kPagePane) == "Page: 2/3"; }));
    Press(kCmdDbLastPage, "Page: 3/3");
    EXPECT_EQ(Rows(), 5);
    EXPECT_FALSE(Enabled(kCmdDbNextPage));
    Press(kCmdDbFirstPage, "Page: 1/3");
    EXPECT_EQ(Rows(), 10);
    // Go to page: 2 goes, 0, 4 and a word stay where they are.
    for (const auto& [typed, page] :
         {std::pair{"2", "Page: 2/3"}, {"0", "Page: 2/3"}, {"4", "Page: 2/3"}, {"two", "Page: 2/3"}}) {
        TypeInto(g_pDbFrame, kCmdDbPageNumber, typed);
        wxUIActionSimulator().Char(WXK_RETURN);
        GuiSettle();
        EXPECT_EQ(g_pDbFrame->PageText(), page) << typed;
    }
    SaveWindowShot(main_, std::string("database-pages-") + TestDbServerName(GetParam()) + ".png");

    // The time filter from three days ago holds the old records too; from yesterday only today's.
    StartTimeFilter(wxDateTime::Today() - wxDateSpan::Days(3));
    EXPECT_EQ(g_pDbFrame->TotalText(), "Total: 27");
    StartTimeFilter(wxDateTime::Today() - wxDateSpan::Day());
    EXPECT_EQ(g_pDbFrame->TotalText(), "Total: 25/27");

    // A find by column and text with the wildcard.
    Choose(g_pDbFrame, kCmdDbFindColumn, "Sample");
    FindRecords("O'N*");
    EXPECT_TRUE(GuiWaitFor([&] { return Rows() == 1; }));
    EXPECT_EQ(g_pDbFrame->List()->GetItemText(0, 3), "O'Neil");

    // Input that is not one comparison or one range of the column's numbers is refused and nothing
    // runs; the list keeps its row. A range of an integer column asks for whole numbers.
    struct Refused {
        const char* column;
        const char* typed;
        const char* message;
    };
    for (const Refused& refused : {Refused{"Count", "> 0 OR 1=1", "Please enter a valid value."},
                                   {"Count", "1; DROP TABLE TBMAINZY", "Please enter a whole number."},
                                   {"Count", "abc", "Please enter a valid value."},
                                   {"Count", "< abc", "Please enter a whole number."},
                                   {"Count", "abc;5", "Please enter a whole number."},
                                   {"Weight", "> 0 OR 1=1", "Please enter a valid value."},
                                   {"Weight", "1; DROP TABLE TBMAINZY", "Please enter a valid value."}}) {
        Choose(g_pDbFrame, kCmdDbFindColumn, refused.column);
        const size_t before = driver_.messages.size();
        FindRecords(refused.typed);
        ASSERT_EQ(driver_.messages.size(), before + 1) << refused.typed;
        EXPECT_EQ(driver_.messages.back(), refused.message) << refused.typed;
        EXPECT_EQ(Rows(), 1) << refused.typed;
        EXPECT_EQ(g_pDbFrame->List()->GetItemText(0, 3), "O'Neil") << refused.typed;
    }
    Choose(g_pDbFrame, kCmdDbFindColumn, "Count");
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBMAINZY;"), "27\n");
    // A comparison on the integer column is one.
    FindRecords("< 3");
    EXPECT_TRUE(GuiWaitFor([&] { return Rows() == 3; }));

    // Two records clicked, the second with Ctrl: Edit > Copy puts their cells on the clipboard, tab
    // between cells and a line per record.
    wxListCtrl* list = g_pDbFrame->List();
    const auto rowPoint = [&](long row) {
        wxRect cell;
        list->GetSubItemRect(row, 0, cell);
        return list->ClientToScreen(cell.GetPosition() + wxSize(cell.width / 2, cell.height / 2));
    };
    ClickAt(rowPoint(0));
    {
        wxUIActionSimulator keys;
        keys.KeyDown(WXK_CONTROL);
        ClickAt(rowPoint(1));
        keys.KeyUp(WXK_CONTROL);
    }
    ASSERT_TRUE(GuiWaitFor([&] { return list->GetSelectedItemCount() == 2; }));
    wxString expected;
    for (long row : {0L, 1L}) {
        for (int column = 0; column < list->GetColumnCount(); ++column)
            expected += (column > 0 ? "\t" : "") + list->GetItemText(row, column);
        expected += "\n";
    }
    ASSERT_TRUE(ClickFrameMenu(main_, {"Edit", "Copy"}));
    wxString copied;
    ASSERT_TRUE(GuiWaitFor([&] {
        if (!wxTheClipboard->Open()) return false;
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) copied = data.GetText();
        wxTheClipboard->Close();
        return copied == expected;
    })) << copied
        << "\n"
        << expected;
    EXPECT_TRUE(expected.Contains("\t"));

    // The two selected records go with their images, after Yes.
    const std::string gone = std::to_string(g_pDbFrame->List()->GetItemData(0)) + "," +
                             std::to_string(g_pDbFrame->List()->GetItemData(1));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Edit", "Delete"}));
    EXPECT_EQ(driver_.messages.back(), "Do you want to delete the 2 selected items?");
    EXPECT_TRUE(GuiWaitFor([&] { return Rows() == 1; }));
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBMAINZY; SELECT COUNT(*) FROM TBIMGTX;"), "25\n25\n");
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBMAINZY WHERE CID IN (" + gone + ");"), "0\n");
    // Every remaining record keeps its image.
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBMAINZY m, TBIMGTX f WHERE m.CIMAGE = f.CID;"), "25\n");
}

TEST_P(DatabaseBrowseTest, DeletingRecordsWhoseImagesCannotGoDeletesNothing) {
    Connect();
    // The images' table refuses deletions: the records stay too.
    ASSERT_EQ(
        Client(Pg() ? "CREATE RULE keep AS ON DELETE TO TBIMGTX DO INSTEAD SELECT 1/0;"
                    : "CREATE TRIGGER keep BEFORE DELETE ON TBIMGTX FOR EACH ROW SIGNAL SQLSTATE '45000';"),
        "");
    g_pDbFrame->List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Edit", "Delete"}));
    EXPECT_TRUE(GuiWaitFor([&] { return driver_.messages.size() >= 2; }));
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBMAINZY; SELECT COUNT(*) FROM TBIMGTX;"), "27\n27\n");
}

TEST_P(DatabaseBrowseTest, OptionsChangeTheDateFormatDecimalsAndSearchMode) {
    Connect();
    const CDbFrame* before = g_pDbFrame;
    driver_.Then([](wxDialog* dialog) {
        // The search modes are explained beside their buttons, whole inside the dialog.
        auto* help = dynamic_cast<wxStaticText*>(dialog->FindWindow(CDbOptionDlg::kSearchHelp));
        ASSERT_TRUE(help && help->IsShownOnScreen());
        wxString shown = help->GetLabel();
        shown.Replace("\n", " ");
        EXPECT_TRUE(shown.StartsWith("Normal mode: a * in the find text stands for any run of characters"))
            << shown;
        EXPECT_TRUE(shown.Contains("% stands for any run of characters, _ for any one character.")) << shown;
        EXPECT_TRUE(dialog->GetClientRect().Contains(
            wxRect(dialog->ScreenToClient(help->GetScreenPosition()), help->GetSize())));
        Choose(dialog, CDbOptionDlg::kDateFormatList, "MM/DD/YYYY");
        Choose(dialog, CDbOptionDlg::kDecimalsList, "3");
        ClickControl(dialog->FindWindow(CDbOptionDlg::kSqlMode));
        ASSERT_TRUE(GuiWaitFor([&] {
            return dynamic_cast<wxRadioButton*>(dialog->FindWindow(CDbOptionDlg::kSqlMode))->GetValue();
        }));
        ClickButton(dialog, wxID_OK);
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Setup", "Options..."}));
    EXPECT_EQ(profile_.GetInt("Db", "DateFormat", 0), 4);
    EXPECT_EQ(profile_.GetInt("Db", "Decimal", 0), 3);
    EXPECT_EQ(profile_.GetInt("Db", "Search", 0), 1);
    // The window opens again and its dates follow the new format.
    ASSERT_TRUE(GuiWaitFor([&] { return g_pDbFrame && g_pDbFrame != before && Rows() > 0; },
                           kGuiLongWaitMilliseconds));
    const std::string today = wxDateTime::Today().Format("%m/%d/%Y ").utf8_string();
    EXPECT_EQ(g_pDbFrame->List()->GetItemText(0, 1).utf8_string().substr(0, today.size()), today);
    const auto weight = [] { return g_pDbFrame->List()->GetItemText(0, kWeightColumn).utf8_string(); };
    const std::string count = g_pDbFrame->List()->GetItemText(0, 4).utf8_string();
    EXPECT_EQ(weight(), count + ".235");

    // Fewer decimals alone, from the window's own Options button, redraw the same window's list with them.
    const CDbFrame* reopened = g_pDbFrame;
    driver_.Then([](wxDialog* dialog) {
        Choose(dialog, CDbOptionDlg::kDecimalsList, "1");
        ClickButton(dialog, wxID_OK);
    });
    EXPECT_EQ(g_pDbFrame->ToolBar()->GetToolShortHelp(kCmdOptions), "Options...");
    ASSERT_TRUE(ClickToolUntilPressed(*g_pDbFrame->ToolBar(), kCmdOptions));
    EXPECT_TRUE(GuiWaitFor([&] { return profile_.GetInt("Db", "Decimal", 0) == 1; }));
    EXPECT_TRUE(GuiWaitFor([&] { return weight() == count + ".2"; })) << weight();
    EXPECT_EQ(g_pDbFrame, reopened);

    // F5 reads the records again: a weight changed on the server shows.
    ASSERT_EQ(
        Client(Pg() ? "UPDATE TBMAINZY SET \"Weight\" = 1000.5;" : "UPDATE TBMAINZY SET Weight = 1000.5;"),
        "");
    g_pDbFrame->List()->SetFocus();
    GuiSettle();
    wxUIActionSimulator().Char(WXK_F5);
    EXPECT_TRUE(GuiWaitFor([&] { return weight() == "1000.5"; }, kGuiLongWaitMilliseconds)) << weight();
}

TEST_P(DatabaseBrowseTest, ColumnChoiceNeedsTwoColumnsAndChangesTheList) {
    Connect();
    const auto tick = [](wxCheckListBox* list, unsigned item, bool on) {
        list->Check(item, on);
        wxCommandEvent changed(wxEVT_CHECKLISTBOX, list->GetId());
        changed.SetEventObject(list);
        changed.SetInt(int(item));
        list->ProcessWindowEvent(changed);
    };
    driver_.Then([&](wxDialog* dialog) {
        auto* list = FindControl<wxCheckListBox>(dialog, CDbShowDlg::kList);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->GetCount(), 6u);
        for (unsigned i = 1; i < list->GetCount(); ++i)
            tick(list, i, false);
        EXPECT_FALSE(dialog->FindWindow(wxID_OK)->IsEnabled());
        tick(list, 4, true);
        ClickButton(dialog, wxID_OK);
    });
    // Select... of the header's right-click menu; the menu's opening reaches the main frame too.
    g_pDbFrame->Activate();
    GuiSettle();
    wxListCtrl* list = g_pDbFrame->List();
    const std::vector<int> keys = PopupMenuKeys(CDbFrame::BuildColumnMenu().get(), {"Select..."});
    ASSERT_FALSE(keys.empty());
    ASSERT_TRUE(
        RightClickAndType(main_, list->GetScreenPosition() + wxPoint(list->GetColumnWidth(0) / 2, 8), keys));
    EXPECT_TRUE(GuiWaitFor([] { return g_pDbFrame->List()->GetColumnCount() == 2; }));
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(g_pDbFrame->List()->GetColumn(1, header));
    EXPECT_EQ(header.GetText(), "Count");
    EXPECT_EQ(Client("SELECT CID, CVISIBLE FROM TBCFGPZ WHERE CORD >= 0 ORDER BY CID;"),
              Pg() ? "cid|1\ncimage|0\ncount|1\nctime|0\nsample|0\nweight|0\n"
                   : "CID|1\nCIMAGE|0\nCount|1\nCTIME|0\nSample|0\nWeight|0\n");
}

INSTANTIATE_TEST_SUITE_P(Servers, DatabaseBrowseTest,
                         ::testing::Values(TestDbServer::PostgreSql, TestDbServer::MariaDb),
                         [](const auto& info) { return std::string(TestDbServerName(info.param)); });
