// DatabaseInsertTest.cpp - Insert into Database in the real main frame against the private PostgreSQL
// and MariaDB servers: the active image and selected thumbnails stored as records with the values typed
// into the insert dialog, read back by the servers' own clients and decoded by an outside reader; a stored
// record found, edited in place and its image opened again, changed and saved back; a record the server
// refuses; a stored name without an extension; an enumerated column defined with its values; a 4K capture
// stored as its compressed file under MariaDB's default packet size, and one too large for it refused with
// the server setting named.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/uiaction.h>

#include <array>
#include <cstring>
#include <opencv2/imgcodecs.hpp>
#include <optional>

#include "ChromeFrameFixture.h"
#include "DatabaseTestDriver.h"
#include "app/images/BrowseCommand.h"
#include "browse/ThumbnailStrip.h"
#include "commands/CommandNames.h"
#include "platform/picfile/DibLayout.h"
#include "records/database/DbImageFiles.h"
#include "records/database/DbSchemaCommands.h"
#include "records/dbframe/DbCellEditor.h"
#include "records/dbframe/DbColumnDlg.h"
#include "records/dbframe/DbConnectDlg.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbFrame.h"
#include "records/dbframe/DbInsertDlg.h"
#include "records/dbframe/DbSourceControls.h"
#include "records/dbframe/DbValueDlg.h"
#include "tests/records/database/TestDbServers.h"

namespace {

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
                                       {"Note", DbType::kText},
                                       {"Taken", DbType::kTimestamp}})
            columns.push_back(TestDbColumn(id, type));
        ASSERT_FALSE(CreateDbSchema(made, columns));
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
        ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame != nullptr; }, kGuiLongWaitMilliseconds));
    }

    // The screen point of a record's cell in the database window's list.
    static wxPoint CellPoint(long row, const char* column) {
        wxListCtrl* list = g_pDbFrame->List();
        int subItem = -1;
        for (const DbColumn& c : g_pDb->Columns())
            if (c.id == column) subItem = c.order;
        wxRect cell;
        list->GetSubItemRect(row, subItem, cell);
        return list->ClientToScreen(cell.GetPosition() + wxSize(cell.width / 2, cell.height / 2));
    }

    // A click into the cell opens its editor; the text typed there is written with Enter.
    void TypeIntoCell(const char* column, const std::string& text) {
        ClickAt(CellPoint(0, column));
        TypeIntoCellEditor(text);
    }
    void TypeIntoCellEditor(const std::string& text) {
        CDbCellEditor& editor = g_pDbFrame->CellEditor();
        ASSERT_TRUE(GuiWaitFor([&] { return editor.Editing(); }));
        auto* edit = dynamic_cast<wxTextCtrl*>(editor.Editor());
        ASSERT_TRUE(edit);
        edit->SelectAll();
        wxUIActionSimulator keys;
        keys.Text(text.c_str());
        ASSERT_TRUE(GuiWaitFor([&] { return edit->GetValue().utf8_string() == text; })) << edit->GetValue();
        keys.Char(WXK_RETURN);
        ASSERT_TRUE(GuiWaitFor([&] { return !editor.Editing(); }));
        GuiSettle();
    }

    std::string Stored(const char* column) {
        return Client(std::string("SELECT ") + (Pg() ? "\"" + std::string(column) + "\"" : column) +
                      " FROM TBMAINZY;");
    }

    void EditCellsAndOpenTheImage() {
        ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame && g_pDbFrame->List()->GetItemCount() == 1; }));
        g_pDbFrame->Activate();
        GuiSettle();
        // A double click on the Note cell: its editor opens and the text typed is stored verbatim.
        DoubleClickAt(CellPoint(0, "Note"));
        TypeIntoCell("Note", "x'; DROP TABLE TBMAINZY; --");
        EXPECT_EQ(Stored("Note"), "x'; DROP TABLE TBMAINZY; --\n");
        EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX;"), "1\n");
        // 70000 does not fit a small integer: the message comes, the value stays.
        const size_t before = driver_.messages.size();
        TypeIntoCell("Count", "70000");
        ASSERT_TRUE(GuiWaitFor([&] { return driver_.messages.size() == before + 1; }));
        EXPECT_EQ(driver_.messages.back(), "Please enter an integer between -32768 and 32767.");
        EXPECT_EQ(Stored("Count"), "5\n");
        EXPECT_EQ(g_pDbFrame->List()->GetItemText(0, CellColumn("Count")), "5");
        // The boolean's list: No stores false.
        ClickAt(CellPoint(0, "Ok"));
        CDbCellEditor& editor = g_pDbFrame->CellEditor();
        ASSERT_TRUE(GuiWaitFor([&] { return editor.Editing(); }));
        auto* choice = dynamic_cast<wxChoice*>(editor.Editor());
        ASSERT_TRUE(choice);
        choice->SetSelection(1);
        wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
        chosen.SetEventObject(choice);
        chosen.SetInt(1);
        choice->ProcessWindowEvent(chosen);
        ASSERT_TRUE(GuiWaitFor([&] { return !editor.Editing(); }));
        EXPECT_EQ(Stored("Ok"), Pg() ? "f\n" : "0\n");
        EXPECT_EQ(g_pDbFrame->List()->GetItemText(0, CellColumn("Ok")), "No");

        OpenFirstRecordsImage(std::string("database-opened-") + TestDbServerName(GetParam()) + ".png");
    }

    // A double click on the first row's ID opens the record's image: the pixels of source.tif.
    void OpenFirstRecordsImage(const std::string& shot) {
        const size_t views = ScopeViewList().size();
        DoubleClickAt(CellPoint(0, "CID"));
        ASSERT_TRUE(GuiWaitFor([&] { return ScopeViewList().size() == views + 1; }));
        CScopeView* opened = ScopeViewList().back();
        ASSERT_TRUE(opened->Image());
        const BitmapInfoHeader& header = *DibHeader(opened->Image());
        const cv::Mat source = cv::imread(folder_.File("source.tif"), cv::IMREAD_UNCHANGED);
        ASSERT_EQ(header.biWidth, source.cols);
        ASSERT_EQ(header.biHeight, source.rows);
        ASSERT_EQ(header.biBitCount, 24);
        // The image's rows are stored bottom up, blue first, as the source's.
        const uint8_t* pixels = DibPixels(opened->Image());
        const size_t stride = (size_t(source.cols) * 3 + 3) / 4 * 4;
        size_t differing = 0;
        for (int y = 0; y < source.rows; ++y)
            for (int x = 0; x < source.cols; ++x) {
                const uint8_t* p = pixels + size_t(source.rows - 1 - y) * stride + size_t(x) * 3;
                const cv::Vec3b& q = source.at<cv::Vec3b>(y, x);
                differing += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
            }
        EXPECT_EQ(differing, 0u);
        SaveWindowShot(main_, shot);
        opened->GetParent()->Close(true);
        ASSERT_TRUE(GuiWaitFor([&] { return ScopeViewList().size() == views; }));
    }

    // The toolbar's Thumbnails button clicked; the strip shows `count` thumbnails, all selected.
    void SelectAllThumbnails(size_t count, CThumbnailView*& strip) {
        ASSERT_TRUE(ClickToolUntilPressed(*main_->GetToolBar(), kCmdThumbnails));
        ASSERT_TRUE(GuiWaitFor([] { return CurrentThumbnailFrame() != nullptr; }));
        strip = CurrentThumbnailFrame()->view();
        strip->SyncWithViews();
        ASSERT_EQ(strip->ItemCount(), count);
        strip->SelectAllItems(true);
    }

    // A right click on a selected thumbnail keeps the selection; the item is chosen from its menu.
    // The menu asks the windows above which items work before it shows; the keys pass over the greyed ones.
    static void InsertFromStrip(CThumbnailView* strip) {
        std::unique_ptr<wxMenu> menu = strip->BuildContextMenu();
        menu->UpdateUI(strip->GetEventHandler());
        const std::vector<int> keys = PopupMenuKeys(menu.get(), {"Insert into Database..."});
        ASSERT_FALSE(keys.empty());
        const wxRect first = strip->CellRect(0);
        ASSERT_TRUE(RightClickAndType(
            strip,
            strip->ClientToScreen(strip->CalcScrolledPosition(first.GetPosition() + first.GetSize() / 2)),
            keys));
    }

    static int CellColumn(const char* column) {
        for (const DbColumn& c : g_pDb->Columns())
            if (c.id == column) return c.order;
        return -1;
    }

    DbConnectSettings settings_;
    std::optional<TestDbClient> client_;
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
        // A date and time typed in the edit format of the date option (0: year first).
        TypeIntoItem(grid, "Taken", "2026-03-04 11:20:30");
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
    EXPECT_EQ(Client(Pg() ? "SELECT \"Taken\" FROM TBMAINZY;" : "SELECT Taken FROM TBMAINZY;"),
              "2026-03-04 11:20:30\n");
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

    EditCellsAndOpenTheImage();

    // Three selected thumbnails become the images of one record.
    OpenPicture(200, 150, "b.png");
    OpenPicture(200, 150, "c.png");
    CThumbnailView* strip = nullptr;
    SelectAllThumbnails(3, strip);
    driver_.Then([&](wxDialog* dialog) {
        auto* grid = FindControl<wxPropertyGrid>(dialog, CDbInserDlg::kGrid);
        ASSERT_TRUE(grid);
        // The last input comes back.
        EXPECT_EQ(Item(grid, "Sample")->GetValueAsString(), "O'Neil");
        TypeIntoItem(grid, "Sample", "Ann");
        ClickButton(dialog, wxID_OK);
    });
    InsertFromStrip(strip);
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

TEST_P(DatabaseInsertTest, InsertedRecordIsFoundEditedVerbatimAndItsImageOpens) {
    Connect();
    // A picture whose every row and column differs, so that a turned or shifted copy shows.
    cv::Mat picture(480, 640, CV_8UC3);
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.cols; ++x)
            picture.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(x), uint8_t(y), uint8_t(x / 3 + y * 2));
    ASSERT_TRUE(cv::imwrite(folder_.File("source.tif"), picture));
    main_->imageFrames().OpenPath(folder_.File("source.tif"));
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 1; }));
    GuiSettle();
    driver_.Then([&](wxDialog* dialog) {
        auto* grid = FindControl<wxPropertyGrid>(dialog, CDbInserDlg::kGrid);
        ASSERT_TRUE(grid);
        TypeIntoItem(grid, "Sample", "O'Neil");
        TypeIntoItem(grid, "Count", "5");
        EXPECT_TRUE(Item(grid, "Ok")->GetValue().GetBool());
        ClickButton(dialog, wxID_OK);
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Insert..."}));
    ASSERT_TRUE(GuiWaitFor([&] { return Client("SELECT COUNT(*) FROM TBMAINZY;") == "1\n"; },
                           kGuiLongWaitMilliseconds))
        << ::testing::PrintToString(driver_.messages);

    // Two other pictures, the source's view closed, become one record of Ann's from their thumbnails.
    ScopeViewList().back()->GetParent()->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().empty(); }));
    OpenPicture(200, 150, "b.png");
    OpenPicture(160, 120, "c.png");
    CThumbnailView* strip = nullptr;
    SelectAllThumbnails(2, strip);
    driver_.Then([&](wxDialog* dialog) {
        auto* grid = FindControl<wxPropertyGrid>(dialog, CDbInserDlg::kGrid);
        ASSERT_TRUE(grid);
        TypeIntoItem(grid, "Sample", "Ann");
        ClickButton(dialog, wxID_OK);
    });
    InsertFromStrip(strip);
    ASSERT_TRUE(GuiWaitFor([&] { return Client("SELECT COUNT(*) FROM TBMAINZY;") == "2\n"; },
                           kGuiLongWaitMilliseconds))
        << ::testing::PrintToString(driver_.messages);
    EXPECT_EQ(Client(Pg() ? "SELECT LENGTH(CIMAGE) FROM TBMAINZY WHERE \"Sample\" = 'Ann';"
                          : "SELECT LENGTH(CIMAGE) FROM TBMAINZY WHERE Sample = 'Ann';"),
              "73\n");
    ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame && g_pDbFrame->List()->GetItemCount() == 2; }));
    g_pDbFrame->Activate();
    GuiSettle();

    // The find box: Sample starting with O'N.
    Choose(g_pDbFrame, kCmdDbFindColumn, "Sample");
    FindRecords("O'N*");
    ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame->List()->GetItemCount() == 1; }));
    EXPECT_EQ(g_pDbFrame->List()->GetItemText(0, CellColumn("Sample")), "O'Neil");

    // A double click on the Note cell, the text typed, Enter: stored verbatim, nothing else touched.
    const std::string note = "'; DROP TABLE TBMAINZY; --";
    DoubleClickAt(CellPoint(0, "Note"));
    TypeIntoCellEditor(note);
    const std::string imageId = Client("SELECT CID FROM TBIMGTX WHERE CFNAME = 'source.tif';");
    ASSERT_EQ(imageId.size(), 37u) << imageId;
    EXPECT_EQ(Client(Pg() ? "SELECT CIMAGE, \"Sample\", \"Count\", \"Ok\", \"Note\" FROM TBMAINZY WHERE "
                            "\"Sample\" <> 'Ann';"
                          : "SELECT CIMAGE, Sample, Count, Ok, Note FROM TBMAINZY WHERE Sample <> 'Ann';"),
              imageId.substr(0, 36) + "|O'Neil|5|" + (Pg() ? "t" : "1") + "|" + note + "\n");
    EXPECT_EQ(
        Client(Pg() ? "SELECT relname FROM pg_class WHERE relname IN ('tbmainzy', 'tbcfgpz', 'tbimgtx', "
                      "'smainxl') ORDER BY 1;"
                    : "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() "
                      "ORDER BY 1;"),
        Pg() ? "smainxl\ntbcfgpz\ntbimgtx\ntbmainzy\n" : "TBCFGPZ\nTBIMGTX\nTBMAINZY\n");
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBMAINZY; SELECT COUNT(*) FROM TBIMGTX;"), "2\n3\n");
    EXPECT_EQ(g_pDbFrame->List()->GetItemText(0, CellColumn("Note")).utf8_string(), note);
    GuiScreenshot(main_);
    SaveWindowShot(main_, std::string("database-found-edited-") + TestDbServerName(GetParam()) + ".png");

    OpenFirstRecordsImage(std::string("database-found-opened-") + TestDbServerName(GetParam()) + ".png");
}

TEST_P(DatabaseInsertTest, RecordTheServerRefusesIsReportedOnceAndLeavesNoImages) {
    Connect();
    ASSERT_TRUE(OpenPicture(640, 480, "source.tif"));
    // The records' table refuses new rows, after the image's row was written.
    ASSERT_EQ(
        Client(Pg()
                   ? "CREATE RULE refuse AS ON INSERT TO TBMAINZY DO INSTEAD SELECT 1/0;"
                   : "CREATE TRIGGER refuse BEFORE INSERT ON TBMAINZY FOR EACH ROW SIGNAL SQLSTATE '45000';"),
        "");
    const size_t before = driver_.messages.size();
    driver_.Then([](wxDialog* dialog) { ClickButton(dialog, wxID_OK); });
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Insert..."}));
    ASSERT_TRUE(GuiWaitFor([&] { return driver_.messages.size() > before; }, kGuiLongWaitMilliseconds));
    GuiSettle();
    EXPECT_EQ(driver_.messages.size(), before + 1) << ::testing::PrintToString(driver_.messages);
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX; SELECT COUNT(*) FROM TBMAINZY;"), "0\n0\n");
}

TEST_P(DatabaseInsertTest, EnumeratedColumnDefinedInTheColumnDialogIsOfferedOnInsertAndStored) {
    Connect();
    ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame->List()->GetColumnCount() > 0; }));
    g_pDbFrame->Activate();
    GuiSettle();
    // Add... of the header menu: "Define..." gives the new column the values red and blue, enum only;
    // red a second time is refused and the value dialog's OK waits for a value while "Enum type" is ticked.
    bool okWithoutValues = true, okWithValues = false;
    const auto value = [&](const char* text) {
        driver_.Then([text](wxDialog* dialog) {
            TypeInto(dialog, CNameDlg::kNameEditId, text);
            ClickButton(dialog, wxID_OK);
            if (dialog->IsModal()) ClickButton(dialog, wxID_CANCEL);
        });
    };
    driver_.Then([](wxDialog* dialog) {
        TypeInto(dialog, CDbColumnDlg::kIdEdit, "Stain");
        Choose(dialog, CDbColumnDlg::kTypeList, DbColumnTypeCaption(DbType::kText));
        ClickButton(dialog, CDbColumnDlg::kDefineValues);
        ClickButton(dialog, wxID_OK);
    });
    driver_.Then([&](wxDialog* dialog) {
        ClickButton(dialog, CDbValueDlg::kEnumOnly);
        okWithoutValues = dialog->FindWindow(wxID_OK)->IsEnabled();
        for (int k = 0; k < 3; ++k)
            ClickButton(dialog, CDbValueDlg::kAdd);
        okWithValues = dialog->FindWindow(wxID_OK)->IsEnabled();
        ClickButton(dialog, wxID_OK);
    });
    value("red");
    value("blue");
    value("red");
    const size_t messagesBefore = driver_.messages.size();
    const std::vector<int> keys = PopupMenuKeys(CDbFrame::BuildColumnMenu().get(), {"Add..."});
    ASSERT_FALSE(keys.empty());
    const CDbFrame* before = g_pDbFrame;
    ASSERT_TRUE(RightClickAndType(main_, g_pDbFrame->List()->GetScreenPosition() + wxPoint(20, 8), keys));
    ASSERT_TRUE(GuiWaitFor([&] { return g_pDbFrame && g_pDbFrame != before; }, kGuiLongWaitMilliseconds));
    EXPECT_FALSE(okWithoutValues);
    EXPECT_TRUE(okWithValues);
    ASSERT_EQ(driver_.messages.size(), messagesBefore + 1);
    EXPECT_EQ(driver_.messages.back(), "The name is already in use.");
    EXPECT_EQ(Client(std::string("SELECT CVLIST, CBENUM FROM TBCFGPZ WHERE CID = '") +
                     (Pg() ? "stain" : "Stain") + "';"),
              "red;blue|1\n");

    // Insert offers the values only, the first one chosen, and the record keeps it.
    ASSERT_TRUE(OpenPicture(64, 48, "stained.tif"));
    wxArrayString offered;
    driver_.Then([&](wxDialog* dialog) {
        auto* grid = FindControl<wxPropertyGrid>(dialog, CDbInserDlg::kGrid);
        ASSERT_TRUE(grid);
        wxPGProperty* stain = Item(grid, "Stain");
        ASSERT_TRUE(stain);
        offered = stain->GetChoices().GetLabels();
        EXPECT_EQ(stain->GetValueAsString(), "red");
        ClickButton(dialog, wxID_OK);
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Insert..."}));
    ASSERT_TRUE(GuiWaitFor([&] { return Client("SELECT COUNT(*) FROM TBMAINZY;") == "1\n"; },
                           kGuiLongWaitMilliseconds));
    EXPECT_EQ(offered, wxArrayString(2, std::array<const char*, 2>{"red", "blue"}.data()));
    EXPECT_EQ(Client(Pg() ? "SELECT \"Stain\" FROM TBMAINZY;" : "SELECT Stain FROM TBMAINZY;"), "red\n");
}

TEST_P(DatabaseInsertTest, RecordsImageChangedInItsWindowIsSavedBackIntoItsStoredFile) {
    Connect();
    CScopeView* inserted = OpenPicture(64, 48, "source.tif");
    ASSERT_TRUE(inserted);
    driver_.Then([](wxDialog* dialog) { ClickButton(dialog, wxID_OK); });
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Insert..."}));
    ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame && g_pDbFrame->List()->GetItemCount() == 1; },
                           kGuiLongWaitMilliseconds))
        << ::testing::PrintToString(driver_.messages);
    DbImageFile stored;
    stored.cid = Client("SELECT CID FROM TBIMGTX;").substr(0, 36);
    const cv::Mat source = cv::imread(folder_.File("source.tif"), cv::IMREAD_UNCHANGED);
    const cv::Mat inverted = cv::Scalar::all(255) - source;
    const auto storedPicture = [&] {
        EXPECT_FALSE(ReadDbImageFile(g_pDb->Connection(), stored));
        return cv::imdecode(stored.bytes, cv::IMREAD_UNCHANGED);
    };

    // Inserted from its window, the image belongs to its new stored file: nothing is left to save, and
    // File Save writes the stored file, not the image's own file.
    auto* insertedFrame = dynamic_cast<wxMDIChildFrame*>(inserted->GetParent());
    ASSERT_TRUE(insertedFrame);
    insertedFrame->Activate();
    GuiSettle();
    EXPECT_EQ(insertedFrame->GetTitle(), "source.tif");
    ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Invert"));
    ASSERT_TRUE(GuiWaitFor([&] { return insertedFrame->GetTitle() == "source.tif*"; }))
        << insertedFrame->GetTitle();
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Save"}));
    ASSERT_TRUE(
        GuiWaitFor([&] { return insertedFrame->GetTitle() == "source.tif"; }, kGuiLongWaitMilliseconds))
        << insertedFrame->GetTitle() << ::testing::PrintToString(driver_.messages);
    EXPECT_EQ(cv::norm(storedPicture(), inverted, cv::NORM_INF), 0);
    EXPECT_EQ(cv::norm(cv::imread(folder_.File("source.tif"), cv::IMREAD_UNCHANGED), source, cv::NORM_INF),
              0);
    inserted->GetParent()->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().empty(); }));
    g_pDbFrame->Activate();
    GuiSettle();

    // Opened from its record the image is the stored file as it is: nothing to save.
    DoubleClickAt(CellPoint(0, "CID"));
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 1; }));
    CScopeView* view = ScopeViewList().back();
    auto* frame = dynamic_cast<wxFrame*>(view->GetParent());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTitle(), "source.tif");
    ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Invert"));
    ASSERT_TRUE(GuiWaitFor([&] { return frame->GetTitle() == "source.tif*"; })) << frame->GetTitle();

    // The server refuses the new bytes: its text is shown once, the stored file and the mark stay.
    ASSERT_EQ(Client(Pg() ? "CREATE RULE refuse AS ON UPDATE TO TBIMGTX DO INSTEAD SELECT 1/0;"
                          : "CREATE TRIGGER refuse BEFORE UPDATE ON TBIMGTX FOR EACH ROW SIGNAL SQLSTATE "
                            "'45000' SET MESSAGE_TEXT = 'update refused';"),
              "");
    const size_t before = driver_.messages.size();
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Save"}));
    ASSERT_TRUE(GuiWaitFor([&] { return driver_.messages.size() > before; }, kGuiLongWaitMilliseconds));
    GuiSettle();
    ASSERT_EQ(driver_.messages.size(), before + 1) << ::testing::PrintToString(driver_.messages);
    EXPECT_NE(driver_.messages.back().find(Pg() ? "division by zero" : "update refused"), std::string::npos)
        << driver_.messages.back();
    EXPECT_EQ(frame->GetTitle(), "source.tif*");
    EXPECT_EQ(cv::norm(storedPicture(), inverted, cv::NORM_INF), 0);

    // Accepted, the stored file holds the pixels inverted back and the image is saved.
    ASSERT_EQ(Client(Pg() ? "DROP RULE refuse ON TBIMGTX;" : "DROP TRIGGER refuse;"), "");
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Save"}));
    ASSERT_TRUE(GuiWaitFor([&] { return frame->GetTitle() == "source.tif"; }, kGuiLongWaitMilliseconds))
        << frame->GetTitle() << ::testing::PrintToString(driver_.messages);
    EXPECT_EQ(driver_.messages.size(), before + 1) << ::testing::PrintToString(driver_.messages);
    const cv::Mat saved = storedPicture();
    ASSERT_EQ(saved.size(), source.size());
    EXPECT_EQ(cv::norm(saved, source, cv::NORM_INF), 0);
    EXPECT_EQ(Client("SELECT COUNT(*), MIN(CFNAME) FROM TBIMGTX;"), "1|source.tif\n");
    SaveWindowShot(main_, std::string("database-saved-back-") + TestDbServerName(GetParam()) + ".png");

    // The stored file deleted meanwhile: the save is refused once and the image stays modified.
    ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Invert"));
    ASSERT_TRUE(GuiWaitFor([&] { return frame->GetTitle() == "source.tif*"; })) << frame->GetTitle();
    ASSERT_EQ(Client("DELETE FROM TBIMGTX;"), "");
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Save"}));
    ASSERT_TRUE(GuiWaitFor([&] { return driver_.messages.size() > before + 1; }, kGuiLongWaitMilliseconds));
    GuiSettle();
    ASSERT_EQ(driver_.messages.size(), before + 2) << ::testing::PrintToString(driver_.messages);
    EXPECT_EQ(driver_.messages.back(), "The file was not found.\n" + stored.cid);
    EXPECT_EQ(frame->GetTitle(), "source.tif*");
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX;"), "0\n");
}

TEST_P(DatabaseInsertTest, StoredNameWithoutExtensionIsTheTitleAndTheStoredFormatStays) {
    // A PNG stored by another program under a name without an extension, as the image of one record.
    cv::Mat picture(48, 64, CV_8UC3);
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.cols; ++x)
            picture.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(x * 3), uint8_t(y * 5), uint8_t(x + y));
    DbImageFile png;
    png.name = "sample";
    ASSERT_TRUE(cv::imencode(".png", picture, png.bytes));
    {
        CDb other;
        ASSERT_FALSE(other.Open(settings_, true));
        ASSERT_FALSE(InsertDbImageFile(other.Connection(), png));
    }
    ASSERT_EQ(Client(Pg() ? "INSERT INTO tbmainzy (cid, ctime, cimage) VALUES (nextval('smainxl'), now(), '" +
                                png.cid + "');"
                          : "INSERT INTO TBMAINZY (CTIME, CIMAGE) VALUES (NOW(), '" + png.cid + "');"),
              "");
    Connect();
    ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame->List()->GetItemCount() == 1; }, kGuiLongWaitMilliseconds));
    g_pDbFrame->Activate();
    GuiSettle();

    // Opened, the name is its title; changed and saved, the stored file is still a PNG, of the new pixels.
    DoubleClickAt(CellPoint(0, "CID"));
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 1; }));
    auto* frame = dynamic_cast<wxFrame*>(ScopeViewList().back()->GetParent());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTitle(), "sample");
    ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Invert"));
    ASSERT_TRUE(GuiWaitFor([&] { return frame->GetTitle() == "sample*"; })) << frame->GetTitle();
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Save"}));
    ASSERT_TRUE(GuiWaitFor([&] { return frame->GetTitle() == "sample"; }, kGuiLongWaitMilliseconds))
        << frame->GetTitle() << ::testing::PrintToString(driver_.messages);
    DbImageFile stored;
    stored.cid = png.cid;
    ASSERT_FALSE(ReadDbImageFile(g_pDb->Connection(), stored));
    const std::vector<uint8_t> pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(stored.bytes.size(), pngSignature.size());
    EXPECT_TRUE(std::equal(pngSignature.begin(), pngSignature.end(), stored.bytes.begin()));
    const cv::Mat inverted = cv::Scalar::all(255) - picture;
    EXPECT_EQ(cv::norm(cv::imdecode(stored.bytes, cv::IMREAD_UNCHANGED), inverted, cv::NORM_INF), 0);
    EXPECT_EQ(stored.name, "sample");
    ScopeViewList().back()->GetParent()->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().empty(); }));

    // An image without a file of its own is stored without a name.
    ASSERT_TRUE(main_->imageFrames().NewCapturedImageFrame(AllocateDib(40, 30, 24), {}));
    GuiSettle();
    driver_.Then([](wxDialog* dialog) { ClickButton(dialog, wxID_OK); });
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Insert..."}));
    ASSERT_TRUE(GuiWaitFor([&] { return Client("SELECT COUNT(*) FROM TBIMGTX;") == "2\n"; },
                           kGuiLongWaitMilliseconds))
        << ::testing::PrintToString(driver_.messages);
    EXPECT_EQ(Client("SELECT CFNAME FROM TBIMGTX WHERE CID <> '" + png.cid + "';"), "\n");
}

INSTANTIATE_TEST_SUITE_P(Servers, DatabaseInsertTest,
                         ::testing::Values(TestDbServer::PostgreSql, TestDbServer::MariaDb),
                         [](const auto& info) { return std::string(TestDbServerName(info.param)); });

TEST_P(DatabaseInsertTest, FourKCaptureGoesInAsItsCompressedFileAndOneTooLargeNamesTheServersSetting) {
    // The servers keep their default packet size: MariaDB's 16 MB.
    if (!Pg()) {
        ASSERT_EQ(Client("SELECT @@max_allowed_packet;"), "16777216\n");
    }
    Connect();
    constexpr int kWidth = 3840, kHeight = 2160;
    // A captured picture of ramps with a little noise, as a camera gives it: no file of its own.
    const auto capture = [&](bool noiseOnly) {
        DibBuffer picture = AllocateDib(kWidth, kHeight, 24);
        const size_t stride = DibStride(*DibHeader(picture.get()));
        uint32_t seed = 7;
        for (int y = 0; y < kHeight; ++y) {
            uint8_t* row = DibPixels(picture.get()) + size_t(y) * stride;
            for (int x = 0; x < kWidth * 3; ++x) {
                seed = seed * 1103515245 + 12345;
                const auto noise = uint8_t(seed >> 16);
                row[x] = noiseOnly ? noise : uint8_t(x / 12 + y / 9 + (noise & 1));
            }
        }
        cv::Mat pixels(kHeight, kWidth, CV_8UC3);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(pixels.ptr(y), DibPixels(picture.get()) + size_t(kHeight - 1 - y) * stride,
                        size_t(kWidth) * 3);
        EXPECT_NE(main_->imageFrames().NewCapturedImageFrame(std::move(picture), {}), nullptr);
        GuiSettle();
        return pixels;
    };
    const auto insert = [&] {
        driver_.Then([](wxDialog* dialog) { ClickButton(dialog, wxID_OK); });
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Insert..."}));
    };

    const cv::Mat source = capture(false);
    insert();
    ASSERT_TRUE(GuiWaitFor([&] { return Client("SELECT COUNT(*) FROM TBMAINZY;") == "1\n"; },
                           kGuiLongWaitMilliseconds))
        << ::testing::PrintToString(driver_.messages);
    DbImageFile stored;
    stored.cid = Client("SELECT CID FROM TBIMGTX;").substr(0, 36);
    ASSERT_FALSE(ReadDbImageFile(g_pDb->Connection(), stored));
    EXPECT_LT(stored.bytes.size(), size_t(kWidth) * kHeight * 3 / 2);
    const std::string file = folder_.File("stored.tif");
    WriteAll(file, std::string(stored.bytes.begin(), stored.bytes.end()));
    const cv::Mat decoded = cv::imread(file, cv::IMREAD_UNCHANGED);
    ASSERT_EQ(decoded.size(), source.size());
    EXPECT_EQ(cv::norm(decoded, source, cv::NORM_INF), 0.0);

    // Noise alone does not compress: refused on MariaDB, with the limit and the setting that raises it.
    capture(true);
    insert();
    if (Pg()) {
        EXPECT_TRUE(GuiWaitFor([&] { return Client("SELECT COUNT(*) FROM TBMAINZY;") == "2\n"; },
                               kGuiLongWaitMilliseconds))
            << ::testing::PrintToString(driver_.messages);
        return;
    }
    ASSERT_TRUE(GuiWaitFor([&] { return !driver_.messages.empty(); }, kGuiLongWaitMilliseconds));
    const std::string& message = driver_.messages.back();
    EXPECT_EQ(message.rfind("The image takes ", 0), 0u) << message;
    EXPECT_NE(message.find(
                  " bytes as a file; the database takes files of at most 16711680 bytes.\nThe limit follows "
                  "from the database server's max_allowed_packet setting (16777216 bytes), which its "
                  "administrator can raise."),
              std::string::npos)
        << message;
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBMAINZY; SELECT COUNT(*) FROM TBIMGTX;"), "1\n1\n");
}
