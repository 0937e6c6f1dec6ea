// DatabaseInsertTest.cpp - Insert into Database in the real main frame against the private PostgreSQL
// and MariaDB servers: the active image and selected thumbnails stored as records with the values typed
// into the insert dialog, read back by the servers' own clients and decoded by an outside reader.
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/uiaction.h>

#include <opencv2/imgcodecs.hpp>

#include "ChromeFrameFixture.h"
#include "DatabaseTestDriver.h"
#include "app/images/BrowseCommand.h"
#include "browse/ThumbnailStrip.h"
#include "records/database/DbImageFiles.h"
#include "records/database/DbSchemaCommands.h"
#include "records/dbframe/DbConnectDlg.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbFrame.h"
#include "records/dbframe/DbInsertDlg.h"
#include "records/dbframe/DbSourceControls.h"
#include "tests/records/database/TestDbServers.h"

namespace {

constexpr int kToolThumbnails = 31476;

// The grid's item of a column, found by its caption.
wxPGProperty* Item(wxPropertyGrid* grid, const char* caption) {
    for (wxPropertyGridIterator it = grid->GetIterator(); !it.AtEnd(); ++it)
        if ((*it)->GetLabel() == caption) return *it;
    return nullptr;
}

// A click into the item's value, its text typed over, Enter.
void TypeIntoItem(wxPropertyGrid* grid, const char* caption, const std::string& text) {
    wxPGProperty* item = Item(grid, caption);
    ASSERT_TRUE(item) << caption;
    const wxRect row = grid->GetPropertyRect(item, item);
    ClickAt(grid->ClientToScreen(wxPoint(grid->GetSplitterPosition() + 20, row.y + row.height / 2)));
    ASSERT_TRUE(GuiWaitFor([&] { return grid->GetSelection() == item && grid->GetEditorControl(); }));
    auto* edit = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
    ASSERT_TRUE(edit);
    edit->SetFocus();
    edit->SelectAll();
    wxUIActionSimulator keys;
    keys.Text(text.c_str());
    ASSERT_TRUE(GuiWaitFor([&] { return edit->GetValue().utf8_string() == text; })) << edit->GetValue();
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(GuiWaitFor([&] { return item->GetValueAsString().utf8_string() == text; }))
        << item->GetValueAsString();
}

class DatabaseInsertTest : public ChromeFrameTest, public ::testing::WithParamInterface<TestDbServer> {
  protected:
    void SetUp() override {
        if (!TestDbSettings(GetParam(), settings_)) GTEST_FAIL();
        ASSERT_FALSE(CreateDatabaseIfMissing(settings_));
        CDb made;
        ASSERT_FALSE(made.Open(settings_, true));
        std::vector<DbColumn> columns;
        AddFixedDbColumns(columns);
        for (const auto& [id, type] : {std::pair{"Sample", DbType::kText},
                                       {"Count", DbType::kSmallInt},
                                       {"Ok", DbType::kBool},
                                       {"Note", DbType::kText}})
            columns.push_back(TestDbColumn(id, type));
        ASSERT_FALSE(CreateDbSchema(made, columns));
        StartMainFrame();
        profile_.WriteString("Db", "Source", settings_.driver);
        profile_.WriteString("Db", "Host", settings_.host);
        profile_.WriteString("Db", "User", settings_.user);
        profile_.WriteString("Db", "Db", settings_.database);
    }

    bool Pg() const { return GetParam() == TestDbServer::PostgreSql; }
    std::string Client(const std::string& sql) {
        return RunTestDbClient(GetParam(), settings_, settings_.database, sql);
    }

    void Connect() {
        driver_.Then([this](wxDialog* dialog) {
            TypeInto(dialog, COdbcSourceImpl::kPasswordEdit, settings_.password);
            ClickButton(dialog, wxID_OK);
        });
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Connect..."}));
        ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame != nullptr; }, kGuiLongWaitMilliseconds));
    }

    DbConnectSettings settings_;
    DbDialogDriver driver_{answers_};
};

}  // namespace

TEST_P(DatabaseInsertTest, ImageAndThumbnailsBecomeRecordsWithTheTypedValues) {
    Connect();
    CScopeView* view = OpenPicture(640, 480, "source.tif");
    ASSERT_TRUE(view);

    // The values typed into the grid; 70000 does not fit a small integer and keeps the dialog open.
    size_t messagesBefore = 0;
    driver_.Then([&](wxDialog* dialog) {
        auto* grid = FindControl<wxPropertyGrid>(dialog, CDbInserDlg::kGrid);
        ASSERT_TRUE(grid);
        TypeIntoItem(grid, "Sample", "O'Neil");
        TypeIntoItem(grid, "Count", "70000");
        TypeIntoItem(grid, "Note", "'; DROP TABLE TBMAINZY; --");
        // Without a last input a boolean starts ticked.
        EXPECT_TRUE(Item(grid, "Ok")->GetValue().GetBool());
        SaveWindowShot(dialog, std::string("database-insert-") + TestDbServerName(GetParam()) + ".png");
        messagesBefore = driver_.messages.size();
        ClickButton(dialog, wxID_OK);
        ASSERT_EQ(driver_.messages.size(), messagesBefore + 1);
        EXPECT_EQ(driver_.messages.back(), "Please enter an integer between -32768 and 32767.");
        EXPECT_TRUE(dialog->IsModal());
        TypeIntoItem(grid, "Count", "5");
        ClickButton(dialog, wxID_OK);
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Insert..."}));
    ASSERT_TRUE(GuiWaitFor([&] { return Client("SELECT COUNT(*) FROM TBMAINZY;") == "1\n"; },
                           kGuiLongWaitMilliseconds))
        << ::testing::PrintToString(driver_.messages);

    const std::string imageId = Client("SELECT CID FROM TBIMGTX;");
    ASSERT_EQ(imageId.size(), 37u) << imageId;
    EXPECT_EQ(Client(Pg() ? "SELECT CIMAGE, \"Sample\", \"Count\", \"Ok\", \"Note\" FROM TBMAINZY;"
                          : "SELECT CIMAGE, Sample, Count, Ok, Note FROM TBMAINZY;"),
              imageId.substr(0, 36) + "|O'Neil|5|" + (Pg() ? "t" : "1") + "|'; DROP TABLE TBMAINZY; --\n");
    EXPECT_EQ(Client("SELECT CFNAME FROM TBIMGTX;"), "source.tif\n");
    // The stored file is the image: an outside reader decodes the source's pixels from it.
    DbImageFile stored;
    stored.cid = imageId.substr(0, 36);
    ASSERT_FALSE(ReadDbImageFile(g_pDb->Connection(), stored));
    const cv::Mat decoded = cv::imdecode(stored.bytes, cv::IMREAD_UNCHANGED);
    ASSERT_EQ(decoded.cols, 640);
    ASSERT_EQ(decoded.rows, 480);
    const cv::Mat source = cv::imread(folder_.File("source.tif"), cv::IMREAD_UNCHANGED);
    EXPECT_EQ(cv::norm(decoded, source, cv::NORM_INF), 0);
    // The last inputs are offered next time.
    EXPECT_EQ(profile_.GetString("DbDef", "Sample"), "O'Neil");
    EXPECT_EQ(profile_.GetString("DbDef", "Ok"), "1");
    // The database window shows the new record.
    EXPECT_TRUE(GuiWaitFor([] { return g_pDbFrame && g_pDbFrame->List()->GetItemCount() == 1; }));

    // Three selected thumbnails become the images of one record.
    OpenPicture(200, 150, "b.png");
    OpenPicture(200, 150, "c.png");
    wxToolBar* tools = main_->GetToolBar();
    tools->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxCommandEvent press(wxEVT_TOOL, kToolThumbnails);
    press.SetEventObject(tools);
    tools->ProcessWindowEvent(press);
    GuiSettle();
    ASSERT_TRUE(CurrentThumbnailFrame());
    CThumbnailView* strip = CurrentThumbnailFrame()->view();
    strip->SyncWithViews();
    ASSERT_EQ(strip->ItemCount(), 3u);
    strip->SelectAllItems(true);
    driver_.Then([&](wxDialog* dialog) {
        auto* grid = FindControl<wxPropertyGrid>(dialog, CDbInserDlg::kGrid);
        ASSERT_TRUE(grid);
        // The last input comes back.
        EXPECT_EQ(Item(grid, "Sample")->GetValueAsString(), "O'Neil");
        TypeIntoItem(grid, "Sample", "Ann");
        ClickButton(dialog, wxID_OK);
    });
    std::unique_ptr<wxMenu> menu = strip->BuildContextMenu();
    const int insert = menu->FindItem("Insert into Database...");
    ASSERT_NE(insert, wxNOT_FOUND);
    ASSERT_TRUE(menu->IsEnabled(insert));
    wxCommandEvent choose(wxEVT_MENU, insert);
    choose.SetEventObject(menu.get());
    strip->ProcessWindowEvent(choose);
    ASSERT_TRUE(GuiWaitFor([&] { return Client("SELECT COUNT(*) FROM TBMAINZY;") == "2\n"; },
                           kGuiLongWaitMilliseconds));
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX;"), "4\n");
    const std::string ids = Client(Pg() ? "SELECT CIMAGE FROM TBMAINZY WHERE \"Sample\" = 'Ann';"
                                        : "SELECT CIMAGE FROM TBMAINZY WHERE Sample = 'Ann';");
    ASSERT_EQ(ids.size(), 3 * 36 + 2 + 1u) << ids;
    EXPECT_EQ(ids[36], ';');
    EXPECT_EQ(ids[73], ';');
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX WHERE CID IN ('" + ids.substr(0, 36) + "', '" +
                     ids.substr(37, 36) + "', '" + ids.substr(74, 36) + "');"),
              "3\n");
    EXPECT_TRUE(GuiWaitFor([] { return g_pDbFrame && g_pDbFrame->List()->GetItemCount() == 2; }));
    GuiScreenshot(main_);
    SaveWindowShot(main_, std::string("database-inserted-") + TestDbServerName(GetParam()) + ".png");
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Setup", "Drop"}));
}

INSTANTIATE_TEST_SUITE_P(Servers, DatabaseInsertTest,
                         ::testing::Values(TestDbServer::PostgreSql, TestDbServer::MariaDb),
                         [](const auto& info) { return std::string(TestDbServerName(info.param)); });
