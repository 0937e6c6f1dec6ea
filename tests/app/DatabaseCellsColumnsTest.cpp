// DatabaseCellsColumnsTest.cpp - the record list's row and header menus in the real main frame against
// the private PostgreSQL and MariaDB servers: a file cell opened, saved, replaced and deleted, and user
// columns added, indexed, unindexed and deleted, and a timestamp cell changed with its date-time picker, read
// back by the servers' own clients; a record's report from its row menu.
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/spinctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <tuple>

#include "ChromeFrameFixture.h"
#include "DatabaseTestDriver.h"
#include "commands/CommandNames.h"
#include "platform/office/OfficePackage.h"
#include "records/ReportTemplates.h"
#include "records/database/DbRecordInsert.h"
#include "records/database/DbSchemaCommands.h"
#include "records/dbframe/DbCellEditor.h"
#include "records/dbframe/DbColumnDlg.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbFrame.h"
#include "records/dbframe/DbSourceControls.h"
#include "tests/records/database/TestDbServers.h"
#include "tests/support/DesktopStandIn.h"

namespace {

const std::string kScript = "#!/bin/sh\ntouch ran\n";

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The Current Report item's state while its menu is shown, and the windows its command reaches.
struct ReportProbe : wxEvtHandler {
    ReportProbe() {
        // Read from a timer, before the keys are typed: the shown menu holds its own event loop.
        reading.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (wxMenuItem* item = shown ? shown->FindItem(kCmdCurrentReport) : nullptr)
                offered = item->IsEnabled();
        });
    }
    void Opened(wxMenuEvent& event) {
        event.Skip();
        if (!event.GetMenu() || !event.GetMenu()->FindItem(kCmdCurrentReport)) return;
        shown = event.GetMenu();
        constexpr int kMenuStatesSetMilliseconds = 50;
        reading.StartOnce(kMenuStatesSetMilliseconds);
    }
    void Closed(wxMenuEvent& event) {
        event.Skip();
        if (event.GetMenu() == shown) shown = nullptr;
    }
    wxMenu* shown = nullptr;
    wxTimer reading;
    void AtWindow(wxCommandEvent& event) {
        ++atWindow;
        event.Skip();
    }
    void AtMain(wxCommandEvent& event) {
        ++atMain;
        event.Skip();
    }
    std::optional<bool> offered;
    int atWindow = 0;
    int atMain = 0;
};

class DatabaseCellsColumnsTest : public ChromeFrameTest, public ::testing::WithParamInterface<TestDbServer> {
  protected:
    void SetUp() override {
        if (!TestDbSettings(GetParam(), settings_)) GTEST_FAIL();
        ASSERT_FALSE(CreateDatabaseIfMissing(settings_));
        CDb made;
        ASSERT_FALSE(made.Open(settings_, true));
        std::vector<DbColumn> columns;
        AddFixedDbColumns(columns);
        columns.push_back(TestDbColumn("Sample", DbType::kText));
        columns.push_back(TestDbColumn("Attachment", DbType::kFile));
        columns.push_back(TestDbColumn("Taken", DbType::kTimestamp));
        ASSERT_FALSE(CreateDbSchema(made, columns));
        std::vector<DbNotice> notices;
        ASSERT_TRUE(made.Initialize(notices));
        // One record with one image and a script in its file cell.
        std::vector<DbImageFile> images(1);
        images[0].bytes = DbBytes(16, 7);
        images[0].name = "r.tif";
        std::vector<DbInsertValue> values(3);
        values[0].text = "O'Neil";
        values[1].text = "x.sh";
        values[1].file.bytes.assign(kScript.begin(), kScript.end());
        values[2].stamp = OdbcTimestamp{2026, 3, 4, 10, 20, 30};
        ASSERT_FALSE(InsertDbRecord(made, images, values));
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
    // A user column as the client names it.
    std::string Column(const char* id) const {
        return Pg() ? "\"" + std::string(id) + "\"" : std::string(id);
    }

    void Connect(int rows = 1) {
        driver_.Then([this](wxDialog* dialog) {
            TypeInto(dialog, COdbcSourceImpl::kPasswordEdit, settings_.password);
            ClickButton(dialog, wxID_OK);
        });
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Connect..."}));
        ASSERT_TRUE(GuiWaitFor([rows] { return g_pDbFrame && g_pDbFrame->List()->GetItemCount() == rows; },
                               kGuiLongWaitMilliseconds));
        g_pDbFrame->Activate();
        GuiSettle();
    }

    static int SubItem(const char* column) {
        for (const DbColumn& c : g_pDb->Columns())
            if (c.id == column && c.visible) return c.order;
        return -1;
    }
    static wxPoint CellPoint(const char* column, long row = 0) {
        wxRect cell;
        g_pDbFrame->List()->GetSubItemRect(row, SubItem(column), cell);
        return g_pDbFrame->List()->ClientToScreen(cell.GetPosition() +
                                                  wxSize(cell.width / 2, cell.height / 2));
    }
    static wxPoint HeaderPoint(const char* column) {
        wxListCtrl* list = g_pDbFrame->List();
        int x = 0;
        for (int i = 0; i < SubItem(column); ++i)
            x += list->GetColumnWidth(i);
        return list->GetScreenPosition() + wxPoint(x + list->GetColumnWidth(SubItem(column)) / 2, 8);
    }

    // The file cell's row menu opened with a right click and the item with `label` chosen.
    void PickFileCommand(const char* label) {
        const std::vector<int> keys = PopupMenuKeys(CDbFrame::BuildRowMenu(true).get(), {label});
        ASSERT_FALSE(keys.empty()) << label;
        ASSERT_TRUE(RightClickAndType(g_pDbFrame, CellPoint("Attachment"), keys)) << label;
    }
    // The menu's opening reaches the main frame too, which outlives the database window that a column
    // command replaces.
    void PickColumnCommand(const char* column, const char* label) {
        const std::vector<int> keys = PopupMenuKeys(CDbFrame::BuildColumnMenu().get(), {label});
        ASSERT_FALSE(keys.empty()) << label;
        ASSERT_TRUE(RightClickAndType(main_, HeaderPoint(column), keys)) << label;
    }

    std::string FileCell() { return Client("SELECT " + Column("Attachment") + " FROM TBMAINZY;"); }

    DbConnectSettings settings_;
    std::optional<TestDbClient> client_;
    DbDialogDriver driver_{answers_};
    // Outlives the windows it is bound to.
    ReportProbe reportProbe_;
};

}  // namespace

TEST_P(DatabaseCellsColumnsTest, FileCellOpensAPrivateCopySavesReplacesAndDeletes) {
    // The stored name climbs out of any folder; the copy stays in its own.
    const std::string cell = FileCell();
    const std::string fileId = cell.substr(0, cell.find('*'));
    ASSERT_EQ(fileId.size(), 36u) << cell;
    ASSERT_EQ(Client("UPDATE TBMAINZY SET " + Column("Attachment") + " = '" + fileId + "*../../x.sh';"), "");
    Connect();
    EXPECT_EQ(g_pDbFrame->List()->GetItemText(0, SubItem("Attachment")), "../../x.sh");

    // The opener records its arguments; nothing is opened before the question is answered Yes.
    const std::string opener = folder_.File("opener.sh");
    const std::string record = folder_.File("opened.txt");
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ::setenv("VIREON_FOLDER_OPENER", opener.c_str(), 1);
    driver_.yesNoAnswer = wxID_NO;
    DoubleClickAt(CellPoint("Attachment"));
    ASSERT_TRUE(GuiWaitFor([&] { return driver_.messages.size() == 1; })) << driver_.messages.size();
    EXPECT_EQ(driver_.messages[0],
              "Do you want to open the file x.sh with the program the desktop chooses for it?");
    GuiSettle();
    EXPECT_FALSE(std::filesystem::exists(record));
    // Open of the cell's menu asks the same; Yes opens it.
    driver_.yesNoAnswer = wxID_YES;
    PickFileCommand("Open");
    ASSERT_TRUE(GuiWaitFor([&] { return driver_.messages.size() == 2; })) << driver_.messages.size();
    ASSERT_TRUE(GuiWaitFor([&] { return std::filesystem::exists(record) && !ReadWhole(record).empty(); },
                           kGuiLongWaitMilliseconds));
    ::setenv("VIREON_FOLDER_OPENER", kStandInOpener, 1);
    EXPECT_EQ(driver_.messages.size(), 2u);
    std::ifstream lines(record);
    std::string count, path;
    std::getline(lines, count);
    std::getline(lines, path);
    EXPECT_EQ(count, "1");
    const std::filesystem::path copy(path);
    EXPECT_EQ(copy.filename(), "x.sh");
    struct stat folder {
    }, file{};
    ASSERT_EQ(::stat(copy.parent_path().c_str(), &folder), 0) << path;
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat(path.c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0111, 0u);
    EXPECT_EQ(ReadWhole(path), kScript);
    // The copy's folder is fresh and holds only the copy; the script never ran.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(copy.parent_path()), {}), 1);
    EXPECT_FALSE(std::filesystem::exists(copy.parent_path() / "ran"));
    std::filesystem::remove_all(copy.parent_path());

    // Save As writes the bytes under the chosen name, by way of a temporary one that does not stay.
    answers_.savePath = folder_.File("saved.sh");
    PickFileCommand("Save As...");
    ASSERT_TRUE(
        GuiWaitFor([&] { return ReadWhole(answers_.savePath) == kScript; }, kGuiLongWaitMilliseconds));
    for (const auto& entry : std::filesystem::directory_iterator(folder_.File("")))
        EXPECT_EQ(entry.path().filename().string().rfind("saved.sh.", 0), std::string::npos) << entry.path();

    // Replace stores the chosen file under a new id: one file for the cell, the old one gone.
    const std::string replacement = "replaced bytes\n";
    answers_.savePath = folder_.File("new.txt");
    std::ofstream(answers_.savePath) << replacement;
    PickFileCommand("Modify...");
    ASSERT_TRUE(
        GuiWaitFor([&] { return g_pDbFrame->List()->GetItemText(0, SubItem("Attachment")) == "new.txt"; },
                   kGuiLongWaitMilliseconds));
    const std::string replaced = FileCell();
    const std::string newId = replaced.substr(0, replaced.find('*'));
    EXPECT_EQ(replaced, newId + "*new.txt\n");
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX WHERE CID = '" + fileId + "';"), "0\n");
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX;"), "2\n");
    DbImageFile stored;
    stored.cid = newId;
    ASSERT_FALSE(ReadDbImageFile(g_pDb->Connection(), stored));
    EXPECT_EQ(std::string(stored.bytes.begin(), stored.bytes.end()), replacement);

    // Delete, after Yes, removes the file and empties the cell; the record keeps its image.
    PickFileCommand("Delete");
    ASSERT_TRUE(
        GuiWaitFor([&] { return g_pDbFrame->List()->GetItemText(0, SubItem("Attachment")).empty(); }));
    EXPECT_EQ(driver_.messages.back(), "Do you want to delete the file new.txt of this record?");
    EXPECT_EQ(FileCell(), "\n");
    EXPECT_EQ(
        Client("SELECT COUNT(*) FROM TBIMGTX; SELECT COUNT(*) FROM TBMAINZY m, TBIMGTX f WHERE m.CIMAGE = "
               "f.CID;"),
        "1\n1\n");
    SaveWindowShot(main_, std::string("database-file-cell-") + TestDbServerName(GetParam()) + ".png");
}

TEST_P(DatabaseCellsColumnsTest, ColumnsAddedIndexedUnindexedAndDeletedOnTheServer) {
    Connect();
    // The configuration row, the table column and the index of Sample2, as the server's client reads them.
    const auto state = [&] {
        const std::string row = Client(std::string("SELECT COUNT(*) FROM TBCFGPZ WHERE CID = '") +
                                       (Pg() ? "sample2" : "Sample2") + "';");
        const std::string column = Client(
            Pg() ? "SELECT COUNT(*) FROM information_schema.columns WHERE table_name = 'tbmainzy' AND "
                   "column_name = 'Sample2';"
                 : "SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = DATABASE() AND "
                   "table_name = 'TBMAINZY' AND column_name = 'Sample2';");
        const std::string index = Client(
            Pg() ? "SELECT COUNT(*) FROM pg_indexes WHERE tablename = 'tbmainzy' AND indexname = "
                   "'indexsample2';"
                 : "SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema = DATABASE() AND "
                   "index_name = 'INDEXSample2';");
        return row + column + index;
    };
    ASSERT_EQ(state(), "0\n0\n0\n");
    const int columnsBefore = g_pDbFrame->List()->GetColumnCount();

    // Add...: a text column, indexed.
    const CDbFrame* before = g_pDbFrame;
    driver_.Then([](wxDialog* dialog) {
        TypeInto(dialog, CDbColumnDlg::kIdEdit, "Sample2");
        TypeInto(dialog, CDbColumnDlg::kCaptionEdit, "Second sample");
        Choose(dialog, CDbColumnDlg::kTypeList, DbColumnTypeCaption(DbType::kText));
        ClickButton(dialog, CDbColumnDlg::kIndexCheck);
        ClickButton(dialog, wxID_OK);
    });
    PickColumnCommand("Sample", "Add...");
    ASSERT_TRUE(GuiWaitFor([&] { return g_pDbFrame && g_pDbFrame != before && SubItem("Sample2") >= 0; },
                           kGuiLongWaitMilliseconds));
    EXPECT_EQ(state(), "1\n1\n1\n");
    EXPECT_EQ(g_pDbFrame->List()->GetColumnCount(), columnsBefore + 1);
    ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame->List()->GetItemCount() == 1; }, kGuiLongWaitMilliseconds));
    g_pDbFrame->Activate();
    GuiSettle();

    // Modify...: the index off, then on again.
    for (const char* expected : {"1\n1\n0\n", "1\n1\n1\n"}) {
        driver_.Then([](wxDialog* dialog) {
            ClickButton(dialog, CDbColumnDlg::kIndexCheck);
            ClickButton(dialog, wxID_OK);
        });
        PickColumnCommand("Sample2", "Modify...");
        EXPECT_TRUE(GuiWaitFor([&] { return state() == expected; }, kGuiLongWaitMilliseconds)) << state();
    }

    // Modify... gives a fixed-point column another scale, which the server's table takes.
    const auto scale = [&] {
        return Client(Pg() ? "SELECT numeric_scale FROM information_schema.columns WHERE table_name = "
                             "'tbmainzy' AND column_name = 'Ratio';"
                           : "SELECT numeric_scale FROM information_schema.columns WHERE table_schema = "
                             "DATABASE() AND table_name = 'TBMAINZY' AND column_name = 'Ratio';");
    };
    const auto typeDecimals = [](wxDialog* dialog, int decimals) {
        auto* spin = FindControl<wxSpinCtrl>(dialog, CDbColumnDlg::kDecimalsEdit);
        ASSERT_TRUE(spin && spin->IsEnabled());
        ClickControl(spin);
        spin->SetSelection(-1, -1);
        wxUIActionSimulator keys;
        keys.Text(std::to_string(decimals).c_str());
        keys.Char(WXK_TAB);
        ASSERT_TRUE(GuiWaitFor([&] { return spin->GetValue() == decimals; })) << spin->GetValue();
    };
    before = g_pDbFrame;
    driver_.Then([&](wxDialog* dialog) {
        TypeInto(dialog, CDbColumnDlg::kIdEdit, "Ratio");
        Choose(dialog, CDbColumnDlg::kTypeList, DbColumnTypeCaption(DbType::kFixed));
        typeDecimals(dialog, 2);
        ClickButton(dialog, wxID_OK);
    });
    PickColumnCommand("Sample", "Add...");
    ASSERT_TRUE(GuiWaitFor([&] { return g_pDbFrame && g_pDbFrame != before && SubItem("Ratio") >= 0; },
                           kGuiLongWaitMilliseconds));
    EXPECT_EQ(scale(), "2\n");
    ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame->List()->GetItemCount() == 1; }, kGuiLongWaitMilliseconds));
    g_pDbFrame->Activate();
    GuiSettle();
    const size_t quiet = driver_.messages.size();
    driver_.Then([&](wxDialog* dialog) {
        typeDecimals(dialog, 3);
        ClickButton(dialog, wxID_OK);
    });
    PickColumnCommand("Ratio", "Modify...");
    EXPECT_TRUE(GuiWaitFor([&] { return scale() == "3\n"; }, kGuiLongWaitMilliseconds)) << scale();
    EXPECT_EQ(driver_.messages.size(), quiet) << ::testing::PrintToString(driver_.messages);
    ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame->List()->GetItemCount() == 1; }, kGuiLongWaitMilliseconds));
    g_pDbFrame->Activate();
    GuiSettle();

    // Delete, after Yes: index, column and row go.
    before = g_pDbFrame;
    PickColumnCommand("Sample2", "Delete");
    ASSERT_FALSE(driver_.messages.empty());
    EXPECT_EQ(driver_.messages.back(), "Do you want to delete this column and all its values?");
    ASSERT_TRUE(GuiWaitFor([&] { return g_pDbFrame && g_pDbFrame != before; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(state(), "0\n0\n0\n");
    EXPECT_EQ(SubItem("Sample2"), -1);

    // An Add whose configuration row is refused leaves no column behind either.
    ASSERT_EQ(
        Client(Pg() ? "CREATE RULE refuse AS ON INSERT TO TBCFGPZ DO INSTEAD SELECT 1/0;"
                    : "CREATE TRIGGER refuse BEFORE INSERT ON TBCFGPZ FOR EACH ROW SIGNAL SQLSTATE '45000';"),
        "");
    ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame->List()->GetItemCount() == 1; }, kGuiLongWaitMilliseconds));
    g_pDbFrame->Activate();
    GuiSettle();
    const size_t messages = driver_.messages.size();
    driver_.Then([](wxDialog* dialog) {
        TypeInto(dialog, CDbColumnDlg::kIdEdit, "Sample2");
        Choose(dialog, CDbColumnDlg::kTypeList, DbColumnTypeCaption(DbType::kText));
        ClickButton(dialog, CDbColumnDlg::kIndexCheck);
        ClickButton(dialog, wxID_OK);
    });
    PickColumnCommand("Sample", "Add...");
    EXPECT_TRUE(GuiWaitFor([&] { return driver_.messages.size() == messages + 1; }, kGuiLongWaitMilliseconds))
        << ::testing::PrintToString(driver_.messages);
    EXPECT_EQ(state(), "0\n0\n0\n");

    // Hide takes the column out of the list and keeps that in its configuration row.
    const int shown = g_pDbFrame->List()->GetColumnCount();
    PickColumnCommand("Sample", "Hide");
    EXPECT_TRUE(GuiWaitFor([&] { return g_pDbFrame->List()->GetColumnCount() == shown - 1; }));
    EXPECT_EQ(SubItem("Sample"), -1);
    EXPECT_EQ(Client(std::string("SELECT CVISIBLE FROM TBCFGPZ WHERE CID = '") +
                     (Pg() ? "sample" : "Sample") + "';"),
              "0\n");
    SaveWindowShot(main_, std::string("database-columns-") + TestDbServerName(GetParam()) + ".png");
}

TEST_P(DatabaseCellsColumnsTest, TimestampCellIsChangedWithItsDateTimePicker) {
    Connect();
    const std::string stored = Client("SELECT " + Column("Taken") + " FROM TBMAINZY;");
    ASSERT_EQ(stored, "2026-03-04 10:20:30\n");
    CDbCellEditor& editor = g_pDbFrame->CellEditor();
    wxUIActionSimulator keys;
    // The pickers open on the cell's moment; Escape drops the edit.
    ClickAt(CellPoint("Taken"));
    ASSERT_TRUE(GuiWaitFor([&] { return editor.TimePicker() && editor.DatePicker()->IsShownOnScreen(); }));
    EXPECT_EQ(editor.DatePicker()->GetValue().Format("%Y-%m-%d"), "2026-03-04");
    int hour = 0, minute = 0, second = 0;
    editor.TimePicker()->GetTime(&hour, &minute, &second);
    EXPECT_EQ(std::tuple(hour, minute, second), std::tuple(10, 20, 30));
    keys.Char(WXK_ESCAPE);
    ASSERT_TRUE(GuiWaitFor([&] { return !editor.Editing(); }));
    EXPECT_EQ(Client("SELECT " + Column("Taken") + " FROM TBMAINZY;"), stored);

    // The hour moved up with the arrow key is written on Enter. A second click this soon at the same point
    // would be paired with the first into a double click, which never opens an editor: it lands beyond the
    // toolkit's double-click distance.
    ClickAt(CellPoint("Taken") + wxPoint(wxSystemSettings::GetMetric(wxSYS_DCLICK_X) + 1, 0));
    ASSERT_TRUE(GuiWaitFor([&] { return editor.TimePicker() && editor.TimePicker()->IsShownOnScreen(); }));
    wxTimePickerCtrl* time = editor.TimePicker();
    ClickAt(time->GetScreenPosition() + wxPoint(time->FromDIP(4), time->GetSize().y / 2));
    ASSERT_TRUE(GuiWaitFor([&] {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == time || focus->GetParent() == time);
    }));
    keys.Char(WXK_UP);
    ASSERT_TRUE(GuiWaitFor([&] {
        time->GetTime(&hour, &minute, &second);
        return hour == 11;
    }));
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(GuiWaitFor([&] { return !editor.Editing(); }));
    EXPECT_EQ(Client("SELECT " + Column("Taken") + " FROM TBMAINZY;"), "2026-03-04 11:20:30\n");
    EXPECT_TRUE(g_pDbFrame->List()->GetItemText(0, SubItem("Taken")).Contains("11:20:30"));
    SaveWindowShot(main_, std::string("database-timestamp-cell-") + TestDbServerName(GetParam()) + ".png");
}

TEST_P(DatabaseCellsColumnsTest, CurrentReportOfTheRowMenuIsOfferedForARecordWithImagesAndMadeByTheWindow) {
    // A second record, without images.
    {
        CDb db;
        ASSERT_FALSE(db.Open(settings_, true));
        std::vector<DbNotice> notices;
        ASSERT_TRUE(db.Initialize(notices));
        std::vector<DbImageFile> none;
        std::vector<DbInsertValue> values(3);
        values[0].text = "Bare";
        ASSERT_FALSE(InsertDbRecord(db, none, values));
    }
    Connect(2);
    wxListCtrl* list = g_pDbFrame->List();
    const long imaged = list->GetItemText(0, SubItem("Sample")) == "O'Neil" ? 0 : 1;
    ASSERT_EQ(list->GetItemText(imaged, SubItem("Sample")), "O'Neil");

    ReportProbe& probe = reportProbe_;
    main_->Bind(wxEVT_MENU, &ReportProbe::AtMain, &probe, kCmdCurrentReport);
    g_pDbFrame->Bind(wxEVT_MENU, &ReportProbe::AtWindow, &probe, kCmdCurrentReport);
    g_pDbFrame->Bind(wxEVT_MENU_OPEN, &ReportProbe::Opened, &probe);
    g_pDbFrame->Bind(wxEVT_MENU_CLOSE, &ReportProbe::Closed, &probe);
    std::optional<bool>& offered = probe.offered;

    ASSERT_TRUE(RightClickAndType(g_pDbFrame, CellPoint("Sample", 1 - imaged), {WXK_ESCAPE}));
    ASSERT_TRUE(offered.has_value());
    EXPECT_FALSE(*offered);

    offered.reset();
    const std::vector<int> keys = PopupMenuKeys(CDbFrame::BuildRowMenu(false).get(), {"Current Report"});
    ASSERT_FALSE(keys.empty());
    ASSERT_TRUE(RightClickAndType(g_pDbFrame, CellPoint("Sample", imaged), keys));
    ASSERT_TRUE(offered.has_value());
    EXPECT_TRUE(*offered);
    EXPECT_TRUE(GuiWaitFor([&] { return probe.atWindow == 1; })) << probe.atWindow;
    GuiSettle();
    EXPECT_EQ(probe.atMain, 0);
    // The window read the record's image for the report: its bytes are no picture, which it says, naming it.
    ASSERT_EQ(driver_.messages.size(), 1u);
    EXPECT_NE(driver_.messages[0].find("r.tif"), std::string::npos) << driver_.messages[0];
}

TEST_P(DatabaseCellsColumnsTest, ReportOfTheRowMenuFillsTheChosenTemplateWithTheRecordsImage) {
    // Templates in a scratch data folder, the filled copy in a scratch temporary folder, and an opener
    // that records the path it is given.
    std::filesystem::create_directories(folder_.File("tmp"));
    setenv("XDG_DATA_HOME", folder_.File("data").c_str(), 1);
    setenv("TMPDIR", folder_.File("tmp").c_str(), 1);
    const std::string opened = folder_.File("opened.txt");
    const std::string opener = folder_.File("opener.sh");
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    setenv("VIREON_FOLDER_OPENER", opener.c_str(), 1);
    struct Restore {
        ~Restore() {
            setenv("VIREON_FOLDER_OPENER", kStandInOpener, 1);
            unsetenv("TMPDIR");
        }
    } restore;
    SetReportTemplateOwner("Calvexa", "Vireon");
    SetReportProgramFolder(BuildPath("bin"));
    InstallDefaultReportTemplates(BuildPath("bin"), "*.docx");
    InstallDefaultReportTemplates(BuildPath("bin"), "*.xlsx");

    // A second record whose image is a 90 x 60 picture.
    {
        const cv::Mat picture(60, 90, CV_8UC3, cv::Scalar(90, 160, 30));
        std::vector<uchar> png;
        ASSERT_TRUE(cv::imencode(".png", picture, png));
        std::vector<DbImageFile> images(1);
        images[0].bytes.assign(png.begin(), png.end());
        images[0].name = "picture.png";
        CDb db;
        ASSERT_FALSE(db.Open(settings_, true));
        std::vector<DbNotice> notices;
        ASSERT_TRUE(db.Initialize(notices));
        std::vector<DbInsertValue> values(3);
        values[0].text = "Picture";
        ASSERT_FALSE(InsertDbRecord(db, images, values));
    }
    Connect(2);
    wxListCtrl* list = g_pDbFrame->List();
    const long row = list->GetItemText(0, SubItem("Sample")) == "Picture" ? 0 : 1;
    ASSERT_EQ(list->GetItemText(row, SubItem("Sample")), "Picture");

    const std::vector<int> keys =
        PopupMenuKeys(CDbFrame::BuildRowMenu(false, true).get(), {"Report", "Vireon.docx"});
    ASSERT_FALSE(keys.empty());
    ASSERT_TRUE(RightClickAndType(g_pDbFrame, CellPoint("Sample", row), keys));
    std::string copy;
    ASSERT_TRUE(GuiWaitFor(
        [&] {
            std::ifstream in(opened);
            return bool(std::getline(in, copy));
        },
        kGuiLongWaitMilliseconds));
    EXPECT_TRUE(driver_.messages.empty()) << ::testing::PrintToString(driver_.messages);
    EXPECT_EQ(std::filesystem::path(copy).parent_path(), std::filesystem::path(folder_.File("tmp")));
    ASSERT_EQ(std::filesystem::path(copy).extension(), ".docx");

    // The template's picture placeholder holds the record's image now.
    const std::optional<OfficePackage> report = OfficePackage::Open(copy);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->Read("word/document.xml").find("{{IP"), std::string::npos);
    // The fill adds each picture as the next free "word/media/image<n>.png", after the template's own.
    std::string added;
    for (int n = 1; report->Has("word/media/image" + std::to_string(n) + ".png"); ++n)
        added = "word/media/image" + std::to_string(n) + ".png";
    ASSERT_FALSE(added.empty());
    const std::string& bytes = report->Read(added);
    const cv::Mat image = cv::imdecode(std::vector<uchar>(bytes.begin(), bytes.end()), cv::IMREAD_COLOR);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.cols * 2, image.rows * 3);
    EXPECT_EQ(image.at<cv::Vec3b>(image.rows / 2, image.cols / 2), cv::Vec3b(90, 160, 30));
}

INSTANTIATE_TEST_SUITE_P(Servers, DatabaseCellsColumnsTest,
                         ::testing::Values(TestDbServer::PostgreSql, TestDbServer::MariaDb),
                         [](const auto& info) { return std::string(TestDbServerName(info.param)); });
