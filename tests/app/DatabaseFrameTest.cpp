// DatabaseFrameTest.cpp - the image database in the real main frame against the private PostgreSQL and
// MariaDB servers: a database made with the wizard, its window, connecting again (with the password kept in a
// secret store of the test's own), sorting, resizing and moving columns, an image
// inserted into the new database, and dropping.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

#include <cctype>
#include <deque>
#include <functional>
#include <optional>

#include "ChromeFrameFixture.h"
#include "DatabaseTestDriver.h"
#include "app/FrameMessage.h"
#include "platform/secret/SecretStore.h"
#include "records/database/DbSchemaCommands.h"
#include "records/dbframe/DbColumnDlg.h"
#include "records/dbframe/DbConnectDlg.h"
#include "records/dbframe/DbConnectWait.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbFrame.h"
#include "records/dbframe/DbSourceControls.h"
#include "records/dbframe/DbWizard.h"
#include "tests/records/database/LoopbackServers.h"
#include "tests/records/database/TestDbServers.h"
#include "tests/support/PrivateSecretService.h"

namespace {

// The password box of the automatic connection, answered as the user types.
void AnswerPassword(wxDialog* dialog, const std::string& password) {
    wxTextCtrl* edit = nullptr;
    for (wxWindow* child : dialog->GetChildren())
        if (!edit) edit = dynamic_cast<wxTextCtrl*>(child);
    ASSERT_TRUE(edit);
    TypeInto(dialog, edit->GetId(), password);
    ClickButton(dialog, wxID_OK);
}

struct NewColumn {
    const char* id;
    const char* caption;
    DbColumnType type;
    bool indexed;
};

class DatabaseFrameTest : public ChromeFrameTest, public ::testing::WithParamInterface<TestDbServer> {
  protected:
    void SetUp() override {
        if (!TestDbSettings(GetParam(), settings_)) GTEST_FAIL();
        StartMainFrame();
    }

    bool Pg() const { return GetParam() == TestDbServer::PostgreSql; }
    // The server's own client, started at the case's first read and kept for the rest.
    std::string Client(const std::string& sql) {
        if (!client_) client_.emplace(GetParam(), settings_, settings_.database);
        return client_->Run(sql);
    }

    // The connection page as the user fills it, all but the database's name.
    void FillConnection(wxWindow* page) {
        Choose(page, COdbcSourceImpl::kDriverCombo, wxString::FromUTF8(settings_.driver));
        TypeInto(page, COdbcSourceImpl::kServerEdit, settings_.host);
        TypeInto(page, COdbcSourceImpl::kUserEdit, settings_.user);
        TypeInto(page, COdbcSourceImpl::kPasswordEdit, settings_.password);
    }

    void AddColumnStep(const NewColumn& column) {
        driver_.Then([this, column](wxDialog* dialog) {
            TypeInto(dialog, CDbColumnDlg::kIdEdit, column.id);
            TypeInto(dialog, CDbColumnDlg::kCaptionEdit, column.caption);
            Choose(dialog, CDbColumnDlg::kTypeList, DbColumnTypeCaption(column.type));
            if (column.indexed) ClickButton(dialog, CDbColumnDlg::kIndexCheck);
            if (column.type == DbType::kSmallInt) {
                // A default the type cannot hold is refused with the type's range; the dialog stays.
                auto* defaults = FindControl<wxComboBox>(dialog, CDbColumnDlg::kDefaultCombo);
                ASSERT_TRUE(defaults);
                TypeIntoBox(defaults, "40000");
                const size_t before = driver_.messages.size();
                ClickButton(dialog, wxID_OK);
                ASSERT_EQ(driver_.messages.size(), before + 1);
                EXPECT_EQ(driver_.messages.back(), "Please enter an integer between -32768 and 32767.");
                EXPECT_TRUE(dialog->IsModal());
                TypeIntoBox(defaults, "");
            }
            ClickButton(dialog, wxID_OK);
        });
    }
    // A click into the box, its text selected and typed over (or deleted).
    static void TypeIntoBox(wxComboBox* box, const std::string& text) {
        ClickControl(box);
        box->SelectAll();
        wxUIActionSimulator keys;
        if (text.empty()) {
            keys.Char(WXK_DELETE);
        } else {
            keys.Text(text.c_str());
        }
        ASSERT_TRUE(GuiWaitFor([&] { return box->GetValue().utf8_string() == text; })) << box->GetValue();
    }

    // View > Database > Setup > New...: the connection, then the five columns, then Finish.
    void CreateWithWizard() {
        const NewColumn columns[] = {{"Sample", "O'Neil's sample", DbType::kText, true},
                                     {"Count", "Count", DbType::kSmallInt, false},
                                     {"Taken", "Taken", DbType::kDate, false},
                                     {"Ok", "Ok", DbType::kBool, false},
                                     {"Note", "'; DROP TABLE x; --", DbType::kText, false}};
        driver_.Then([this](wxDialog* dialog) {
            auto* sheet = dynamic_cast<CDbSheet*>(dialog);
            ASSERT_TRUE(sheet);
            FillConnection(sheet->m_page1);
            // A database name must be a plain identifier before Next leads on.
            for (const char* bad : {"1abc", "a-b"}) {
                TypeInto(sheet->m_page1, COdbcSourceImpl::kDatabaseEdit, bad);
                EXPECT_FALSE(sheet->FindWindow(wxID_FORWARD)->IsEnabled()) << bad;
            }
            TypeInto(sheet->m_page1, COdbcSourceImpl::kDatabaseEdit, settings_.database);
            ClickButton(sheet, wxID_FORWARD);
            ASSERT_TRUE(GuiWaitFor([&] { return sheet->GetCurrentPage() == sheet->m_page2; }));
            // Finish waits for a user column.
            EXPECT_FALSE(sheet->FindWindow(wxID_FORWARD)->IsEnabled());
            for (int i = 0; i < 5; ++i)
                ClickButton(sheet->m_page2, CDbStep2Page::kAddButton);
            ASSERT_EQ(sheet->m_page2->m_columns.size(), 8u);
            SaveWindowShot(sheet, std::string("database-wizard-") + TestDbServerName(GetParam()) + ".png");
            ClickButton(sheet, wxID_FORWARD);
        });
        for (const NewColumn& column : columns)
            AddColumnStep(column);
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Setup", "New..."}));
    }

    void Connect() {
        driver_.Then([this](wxDialog* dialog) {
            // The profile remembers all but the password.
            EXPECT_EQ(
                FindControl<wxTextCtrl>(dialog, COdbcSourceImpl::kDatabaseEdit)->GetValue().utf8_string(),
                settings_.database);
            TypeInto(dialog, COdbcSourceImpl::kPasswordEdit, settings_.password);
            ClickButton(dialog, wxID_OK);
        });
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Connect..."}));
    }

    wxListCtrl* List() const { return g_pDbFrame ? g_pDbFrame->List() : nullptr; }

    // The Count cells from the top of the list.
    std::vector<std::string> Counts() const {
        std::vector<std::string> counts;
        wxListCtrl* list = List();
        for (long row = 0; list && row < list->GetItemCount(); ++row)
            counts.push_back(list->GetItemText(row, 4).utf8_string());
        return counts;
    }

    // A click on a column's header, `part` quarters of its width from its left edge: two clicks in a row
    // land apart, as a user's do, and are not taken for a double click.
    void ClickHeader(int column, int part) {
        ClickAt(HeaderPoint(column, part));
        GuiSettle();
    }
    wxPoint HeaderPoint(int column, int part) const {
        wxListCtrl* list = List();
        int x = 0;
        for (int i = 0; i < column; ++i)
            x += list->GetColumnWidth(i);
        return list->GetScreenPosition() + wxPoint(x + list->GetColumnWidth(column) * part / 4, 8);
    }
    std::string HeaderText(int column) const {
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        if (!List() || !List()->GetColumn(column, header)) return {};
        return header.GetText().utf8_string();
    }
    // A configuration row's id as the server keeps it: folded to lower case on PostgreSQL.
    std::string RowId(std::string id) const {
        if (Pg())
            for (char& c : id)
                c = char(std::tolower(static_cast<unsigned char>(c)));
        return id;
    }

    DbConnectSettings settings_;
    std::optional<TestDbClient> client_;
    DbDialogDriver driver_{answers_};
};

}  // namespace

TEST_P(DatabaseFrameTest, WizardMakesTheDatabaseItsWindowSortsResizesAndReorders) {
    CreateWithWizard();
    ASSERT_TRUE(GuiWaitFor([&] { return List() != nullptr; }, kGuiLongWaitMilliseconds))
        << ::testing::PrintToString(driver_.messages);
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_EQ(List()->GetColumnCount(), 8);

    // The server's own client reads what the wizard made.
    EXPECT_EQ(
        Client(Pg() ? "SELECT relname FROM pg_class WHERE relname IN ('tbmainzy', 'tbcfgpz', 'tbimgtx', "
                      "'smainxl') ORDER BY 1;"
                    : "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() "
                      "ORDER BY 1;"),
        Pg() ? "smainxl\ntbcfgpz\ntbimgtx\ntbmainzy\n" : "TBCFGPZ\nTBIMGTX\nTBMAINZY\n");
    EXPECT_EQ(Client("SELECT CNAME, CORD FROM TBCFGPZ WHERE CORD >= 3 ORDER BY CORD;\n"
                     "SELECT CORD FROM TBCFGPZ WHERE CID = '@VER';"),
              "O'Neil's sample|3\nCount|4\nTaken|5\nOk|6\n'; DROP TABLE x; --|7\n-1\n");
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBCFGPZ WHERE CORD BETWEEN 0 AND 7;"), "8\n");

    const std::string insert =
        Pg()
            ? "INSERT INTO tbmainzy (cid, ctime, cimage, \"Sample\", \"Count\") VALUES (nextval('smainxl'), "
              "now(), "
              "'', 'b', 5), (nextval('smainxl'), now(), '', 'a', 2), (nextval('smainxl'), now(), '', 'c', 9);"
            : "INSERT INTO TBMAINZY (CTIME, CIMAGE, `Sample`, `Count`) VALUES (NOW(), '', 'b', 5), (NOW(), "
              "'', 'a', "
              "2), (NOW(), '', 'c', 9);";
    ASSERT_EQ(Client(insert), "");
    // Note is hidden: it keeps its place when the shown columns move.
    ASSERT_EQ(Client("UPDATE TBCFGPZ SET CVISIBLE = 0 WHERE CID = '" + RowId("Note") + "';"), "");
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Disconnect"}));
    EXPECT_EQ(g_pDb, nullptr);
    EXPECT_FALSE(FrameMenuItem(main_, {"View", "Database", "Disconnect"})->IsEnabled());
    EXPECT_FALSE(FrameMenuItem(main_, {"View", "Database", "Setup", "Drop"})->IsEnabled());
    Connect();
    ASSERT_TRUE(GuiWaitFor([&] { return List() && List()->GetItemCount() == 3; }, kGuiLongWaitMilliseconds));

    ClickHeader(4, 1);
    EXPECT_TRUE(GuiWaitFor([&] {
        return Counts() == std::vector<std::string>{"2", "5", "9"};
    })) << ::testing::PrintToString(Counts());
    ClickHeader(4, 3);
    EXPECT_TRUE(GuiWaitFor([&] {
        return Counts() == std::vector<std::string>{"9", "5", "2"};
    })) << ::testing::PrintToString(Counts());
    // Drawn afresh first: the wizard's pixels may still be on the virtual screen.
    GuiScreenshot(main_);
    SaveWindowShot(main_, std::string("database-sorted-") + TestDbServerName(GetParam()) + ".png");

    // Dragging the right edge of the Count header widens it; its share of the width is stored.
    const int32_t before = g_pDb->Columns()[4].width;
    int edge = 0;
    for (int i = 0; i <= 4; ++i)
        edge += List()->GetColumnWidth(i);
    const wxPoint divider = List()->GetScreenPosition() + wxPoint(edge - 1, 8);
    DragGesture sideways;
    sideways.nudge = wxPoint(4, 0);
    EXPECT_TRUE(DragUntil(
        divider, divider + wxPoint(80, 0), [&] { return g_pDb->Columns()[4].width > before; }, sideways));
    EXPECT_EQ(
        Client(std::string("SELECT CWIDTH FROM TBCFGPZ WHERE CID = '") + (Pg() ? "count" : "Count") + "';"),
        std::to_string(g_pDb->Columns()[4].width) + "\n");

    // The Count header dragged to the first place: Count moves there with its cells, the four before it
    // one place right, the hidden Note keeps its place; the configuration table keeps the order.
    ASSERT_EQ(List()->GetColumnCount(), 7);
    DragGesture along;
    along.nudge = wxPoint(12, 0);
    EXPECT_TRUE(DragUntil(
        HeaderPoint(4, 2), HeaderPoint(0, 1), [&] { return HeaderText(0) == "Count"; }, along));
    EXPECT_TRUE(GuiWaitFor([&] { return List()->GetItemText(0, 0) == "9"; })) << List()->GetItemText(0, 0);
    EXPECT_EQ(HeaderText(4), "O'Neil's sample");
    EXPECT_EQ(Client("SELECT CID, CORD FROM TBCFGPZ WHERE CORD >= 0 ORDER BY CORD;"),
              RowId("Count") + "|0\n" + RowId("CID") + "|1\n" + RowId("CTIME") + "|2\n" + RowId("CIMAGE") +
                  "|3\n" + RowId("Sample") + "|4\n" + RowId("Taken") + "|5\n" + RowId("Ok") + "|6\n" +
                  RowId("Note") + "|7\n");
    GuiScreenshot(main_);
    SaveWindowShot(main_, std::string("database-reordered-") + TestDbServerName(GetParam()) + ".png");
    // The next connection shows the columns in that order.
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Disconnect"}));
    Connect();
    ASSERT_TRUE(GuiWaitFor([&] { return List() && List()->GetItemCount() == 3; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(HeaderText(0), "Count");
    EXPECT_EQ(HeaderText(1), g_pDb->Columns()[0].caption);
    // Dropped beyond the last header item, Count becomes the last column and the others move left.
    g_pDbFrame->Activate();
    GuiSettle();
    EXPECT_TRUE(DragUntil(
        HeaderPoint(0, 2), HeaderPoint(6, 4) + wxPoint(4, 0), [&] { return HeaderText(6) == "Count"; },
        along));
    EXPECT_EQ(Client("SELECT CID, CORD FROM TBCFGPZ WHERE CORD >= 0 ORDER BY CORD;"),
              RowId("CID") + "|0\n" + RowId("CTIME") + "|1\n" + RowId("CIMAGE") + "|2\n" + RowId("Sample") +
                  "|3\n" + RowId("Taken") + "|4\n" + RowId("Ok") + "|5\n" + RowId("Count") + "|6\n" +
                  RowId("Note") + "|7\n");

    // Drop, after Yes, removes the tables.
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Setup", "Drop"}));
    ASSERT_FALSE(driver_.messages.empty());
    EXPECT_EQ(driver_.messages.back(), DbText("ids_dbdrop").utf8_string());
    EXPECT_EQ(g_pDb, nullptr);
    EXPECT_EQ(
        Client(Pg() ? "SELECT count(*) FROM pg_class WHERE relname IN ('tbmainzy', 'tbcfgpz', 'tbimgtx', "
                      "'smainxl');"
                    : "SELECT count(*) FROM information_schema.tables WHERE table_schema = DATABASE();"),
        "0\n");
    // The profile holds no password.
    EXPECT_FALSE(profile_.ReadString("Db", "Password"));
    EXPECT_EQ(profile_.GetString("Db", "Db"), settings_.database);
}

TEST_P(DatabaseFrameTest, WizardsNewDatabaseTakesAnOpenImageByInsertAndListsIt) {
    CreateWithWizard();
    ASSERT_TRUE(GuiWaitFor([&] { return List() != nullptr; }, kGuiLongWaitMilliseconds))
        << ::testing::PrintToString(driver_.messages);
    ASSERT_NE(OpenPicture(160, 120, "inserted.png"), nullptr);
    // The values as the dialog proposes them.
    driver_.Then([](wxDialog* dialog) { ClickButton(dialog, wxID_OK); });
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Insert..."}));
    EXPECT_TRUE(GuiWaitFor([&] { return List() && List()->GetItemCount() == 1; }, kGuiLongWaitMilliseconds))
        << ::testing::PrintToString(driver_.messages);
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX;"), "1\n");
}

TEST_P(DatabaseFrameTest, StartUpConnectsWithoutAWindowAndConnectOpensIt) {
    {
        ASSERT_FALSE(CreateDatabaseIfMissing(settings_));
        CDb made;
        ASSERT_FALSE(made.Open(settings_, true));
        std::vector<DbColumn> columns;
        AddFixedDbColumns(columns);
        DbColumn count;
        count.id = "Count";
        count.type = DbType::kSmallInt;
        count.caption = "Count";
        columns.push_back(count);
        ASSERT_FALSE(CreateDbSchema(made, columns));
    }
    profile_.WriteString("Db", "Source", settings_.driver);
    profile_.WriteString("Db", "Host", settings_.host);
    profile_.WriteString("Db", "User", settings_.user);
    profile_.WriteString("Db", "Db", settings_.database);
    profile_.WriteInt("Db", "AutoConnect", 1);
    // Everything the program logs while it connects, read at the end for passwords.
    testing::internal::CaptureStderr();

    // A wrong password: one warning with the driver's words, no connection.
    driver_.Then([](wxDialog* dialog) { AnswerPassword(dialog, "wrong-password"); });
    SendFrameMessage(main_, kMsgDbAutoConnect, 0, 0);
    GuiSettle();
    EXPECT_EQ(g_pDb, nullptr);
    ASSERT_EQ(driver_.messages.size(), 1u);
    EXPECT_EQ(driver_.messages[0].find("wrong-password"), std::string::npos);

    // The start-up connection opens no window; Connect then only opens it.
    driver_.Then([this](wxDialog* dialog) { AnswerPassword(dialog, settings_.password); });
    SendFrameMessage(main_, kMsgDbAutoConnect, 0, 0);
    GuiSettle();
    ASSERT_NE(g_pDb, nullptr);
    EXPECT_EQ(g_pDbFrame, nullptr);
    EXPECT_TRUE(FrameMenuItem(main_, {"View", "Database", "Disconnect"})->IsEnabled());
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Connect..."}));
    EXPECT_TRUE(GuiWaitFor([&] { return List() != nullptr; }));
    EXPECT_EQ(driver_.messages.size(), 1u);

    // A version row that is not this program's refuses the database.
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Disconnect"}));
    ASSERT_EQ(Client("UPDATE TBCFGPZ SET CORD = 0 WHERE CID = '@VER';"), "");
    driver_.Then([this](wxDialog* dialog) { AnswerPassword(dialog, settings_.password); });
    SendFrameMessage(main_, kMsgDbAutoConnect, 0, 0);
    GuiSettle();
    EXPECT_EQ(g_pDb, nullptr);
    ASSERT_EQ(driver_.messages.size(), 2u);
    EXPECT_EQ(driver_.messages[1], DbText("ids_dbver").utf8_string());
    EXPECT_FALSE(profile_.ReadString("Db", "Password"));
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(settings_.password.empty());
    EXPECT_EQ(logged.find(settings_.password), std::string::npos);
    EXPECT_EQ(logged.find("wrong-password"), std::string::npos);
}

TEST_P(DatabaseFrameTest, AutoConnectTakesThePasswordKeptInTheSecretStoreAndDisconnectCanForgetIt) {
    {
        ASSERT_FALSE(CreateDatabaseIfMissing(settings_));
        CDb made;
        ASSERT_FALSE(made.Open(settings_, true));
        std::vector<DbColumn> columns;
        AddFixedDbColumns(columns);
        ASSERT_FALSE(CreateDbSchema(made, columns));
    }
    PrivateSecretService::Session secrets;
    ASSERT_TRUE(secrets.Running());
    const SecretAttributes key{{"driver", settings_.driver},
                               {"host", settings_.host},
                               {"user", settings_.user},
                               {"database", settings_.database}};
    // Connect with "Connect automatically" ticked keeps the password in the store, not in the profile.
    driver_.Then([this](wxDialog* dialog) {
        Choose(dialog, COdbcSourceImpl::kDriverCombo, wxString::FromUTF8(settings_.driver));
        TypeInto(dialog, COdbcSourceImpl::kServerEdit, settings_.host);
        TypeInto(dialog, COdbcSourceImpl::kUserEdit, settings_.user);
        TypeInto(dialog, COdbcSourceImpl::kPasswordEdit, settings_.password);
        TypeInto(dialog, COdbcSourceImpl::kDatabaseEdit, settings_.database);
        ClickButton(dialog, COdbcSourceImpl::kAutoConnectCheck);
        ClickButton(dialog, wxID_OK);
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Connect..."}));
    ASSERT_TRUE(GuiWaitFor([&] { return List() != nullptr; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(secret_lookup_password(key), settings_.password);
    EXPECT_FALSE(profile_.ReadString("Db", "Password"));

    // Disconnect asks whether to forget it; No keeps it, and the start-up connection asks nothing.
    driver_.yesNoAnswer = wxID_NO;
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Disconnect"}));
    ASSERT_FALSE(driver_.messages.empty());
    EXPECT_EQ(driver_.messages.back(), DbText("ids_dbforget").utf8_string());
    EXPECT_EQ(g_pDb, nullptr);
    SendFrameMessage(main_, kMsgDbAutoConnect, 0, 0);
    GuiSettle();
    ASSERT_NE(g_pDb, nullptr);

    // Yes forgets it: the next start asks for the password again.
    driver_.yesNoAnswer = wxID_YES;
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Disconnect"}));
    EXPECT_FALSE(secret_lookup_password(key));
    bool asked = false;
    driver_.Then([&](wxDialog* dialog) {
        asked = true;
        AnswerPassword(dialog, settings_.password);
    });
    SendFrameMessage(main_, kMsgDbAutoConnect, 0, 0);
    GuiSettle();
    EXPECT_TRUE(asked);
    EXPECT_NE(g_pDb, nullptr);
}

TEST_P(DatabaseFrameTest, ConnectingToAServerThatNeverAnswersCanBeCancelled) {
    SilentServer silent;
    profile_.WriteString("Db", "Source", settings_.driver);
    profile_.WriteString("Db", "Host", "127.0.0.1:" + std::to_string(silent.port()));
    profile_.WriteString("Db", "User", settings_.user);
    profile_.WriteString("Db", "Db", settings_.database);
    driver_.Then([this](wxDialog* dialog) {
        TypeInto(dialog, COdbcSourceImpl::kPasswordEdit, settings_.password);
        ClickButton(dialog, wxID_OK);
    });
    bool answered = false;
    driver_.wait = [&](wxDialog* wait) {
        return RunOnceShown(wait, [&](wxDialog* dialog) {
            ASSERT_TRUE(dialog->FindWindow(kDbConnectWaitText));
            // The program's windows go on answering while the server keeps silent.
            main_->CallAfter([&] { answered = true; });
            EXPECT_TRUE(GuiWaitFor([&] { return answered; }));
            EXPECT_TRUE(dialog->IsModal());
            ClickButton(dialog, wxID_CANCEL);
        });
    };
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Connect..."}));
    EXPECT_TRUE(answered);
    EXPECT_EQ(g_pDb, nullptr);
    EXPECT_EQ(g_pDbFrame, nullptr);
    EXPECT_TRUE(driver_.messages.empty());
}

// Setup > New... with a server that never answers: the wizard's connection is tried behind the wait dialog
// while the program's windows go on answering, and Cancel ends it with nothing made and nothing reported.
TEST_P(DatabaseFrameTest, NewDatabaseOnAServerThatNeverAnswersCanBeCancelled) {
    SilentServer silent;
    driver_.Then([&](wxDialog* dialog) {
        auto* sheet = dynamic_cast<CDbSheet*>(dialog);
        ASSERT_TRUE(sheet);
        FillConnection(sheet->m_page1);
        TypeInto(sheet->m_page1, COdbcSourceImpl::kServerEdit, "127.0.0.1:" + std::to_string(silent.port()));
        TypeInto(sheet->m_page1, COdbcSourceImpl::kDatabaseEdit, settings_.database);
        ClickButton(sheet, wxID_FORWARD);
        ASSERT_TRUE(GuiWaitFor([&] { return sheet->GetCurrentPage() == sheet->m_page2; }));
        ClickButton(sheet->m_page2, CDbStep2Page::kAddButton);
        ClickButton(sheet, wxID_FORWARD);
    });
    AddColumnStep({"Note", "Note", DbType::kText, false});
    bool answered = false;
    driver_.wait = [&](wxDialog* wait) {
        return RunOnceShown(wait, [&](wxDialog* dialog) {
            ASSERT_TRUE(dialog->FindWindow(kDbConnectWaitText));
            main_->CallAfter([&] { answered = true; });
            EXPECT_TRUE(GuiWaitFor([&] { return answered; })) << "the main window answers meanwhile";
            ClickButton(dialog, wxID_CANCEL);
        });
    };
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Setup", "New..."}));
    EXPECT_TRUE(answered);
    EXPECT_EQ(g_pDb, nullptr);
    EXPECT_EQ(g_pDbFrame, nullptr);
    EXPECT_TRUE(driver_.messages.empty());
}

// A server that stops answering while the window asks it for records: the program waits in a dialog while
// its windows go on answering; Cancel, or else the query timeout, ends the wait with a message, the
// connection and its window are given up, and the program goes on.
TEST_P(DatabaseFrameTest, FrozenServerWaitEndsOnCancelOrAtTheQueryTimeout) {
    constexpr int kTimeoutSeconds = 2;
    ASSERT_FALSE(CreateDatabaseIfMissing(settings_));
    {
        CDb direct;
        ASSERT_FALSE(direct.Open(settings_, true));
        std::vector<DbColumn> columns;
        AddFixedDbColumns(columns);
        DbColumn note;
        note.id = note.caption = "Note";
        note.type = DbType::kText;
        columns.push_back(note);
        ASSERT_FALSE(CreateDbSchema(direct, columns));
    }
    const int serverPort = std::stoi(settings_.host.substr(settings_.host.find(':') + 1));
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "timed out");
        LoopbackRelay relay(serverPort);
        profile_.WriteString("Db", "Source", settings_.driver);
        profile_.WriteString("Db", "Host", "127.0.0.1:" + std::to_string(relay.port()));
        profile_.WriteString("Db", "User", settings_.user);
        profile_.WriteString("Db", "Db", settings_.database);
        Connect();
        ASSERT_TRUE(GuiWaitFor([&] { return g_pDb && List(); }));
        GuiSettle();
        g_pDb->Connection().SetQueryTimeout(kTimeoutSeconds);
        bool waited = false;
        driver_.wait = [&](wxDialog* wait) {
            return RunOnceShown(wait, [&](wxDialog* dialog) {
                waited = true;
                bool answered = false;
                main_->CallAfter([&] { answered = true; });
                EXPECT_TRUE(GuiWaitFor([&] { return answered; })) << "the main window answers meanwhile";
                if (cancel)
                    EXPECT_TRUE(ClickButtonUntilPressed(dialog->FindWindow(wxID_CANCEL)));
                else
                    EXPECT_TRUE(
                        GuiWaitFor([&] { return !dialog->IsModal(); }, (kTimeoutSeconds + 10) * 1000));
            });
        };
        relay.Freeze();
        // A click on a header sorts the records: the server is asked again.
        ClickHeader(1, 2);
        EXPECT_TRUE(GuiWaitFor([] { return !g_pDb && !g_pDbFrame; }, (kTimeoutSeconds + 10) * 1000));
        EXPECT_TRUE(waited);
        ASSERT_EQ(driver_.messages.size(), 1u);
        // The message as far as its first value.
        const std::string expected = DbText(cancel ? "ids_dbcancelled" : "ids_dbnoanswer").utf8_string();
        EXPECT_EQ(driver_.messages[0].rfind(expected.substr(0, expected.find('%')), 0), 0u)
            << driver_.messages[0];
        driver_.messages.clear();
        driver_.wait = {};
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, DatabaseFrameTest,
                         ::testing::Values(TestDbServer::PostgreSql, TestDbServer::MariaDb),
                         [](const auto& info) { return std::string(TestDbServerName(info.param)); });
