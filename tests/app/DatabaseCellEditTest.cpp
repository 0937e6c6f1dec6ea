// DatabaseCellEditTest.cpp - the record list's in-place editors in the real main frame against the private
// PostgreSQL and MariaDB servers: a cell of every editor kind edited with the pointer and the keys, the edit
// ended by Enter, by a click on another cell or by a click outside the list, and the value read back by the
// servers' own clients.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <optional>

#include "ChromeFrameFixture.h"
#include "DatabaseTestDriver.h"
#include "records/database/DbRecordInsert.h"
#include "records/database/DbSchemaCommands.h"
#include "records/dbframe/DbCellEditor.h"
#include "records/dbframe/DbFrame.h"
#include "records/dbframe/DbSourceControls.h"
#include "tests/records/database/TestDbServers.h"

namespace {

// The first window of a kind inside `window`.
template <typename Control>
Control* FindDescendant(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* found = dynamic_cast<Control*>(child)) return found;
        if (auto* found = FindDescendant<Control>(child)) return found;
    }
    return nullptr;
}

bool IsFocusIn(const wxWindow* window) {
    for (const wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
        if (focus == window) return true;
    return false;
}

// A column with a value list: only the listed values, or any text.
DbColumn ListColumn(const char* id, bool enumOnly) {
    DbColumn column = TestDbColumn(id, DbType::kText);
    column.valueList = JoinValueList({"DAPI", "FITC", "TRITC"});
    column.enumOnly = enumOnly ? 1 : 0;
    return column;
}

class DatabaseCellEditTest : public ChromeFrameTest, public ::testing::WithParamInterface<TestDbServer> {
  protected:
    void SetUp() override {
        if (!TestDbSettings(GetParam(), settings_)) GTEST_FAIL();
        ASSERT_FALSE(CreateDatabaseIfMissing(settings_));
        CDb made;
        ASSERT_FALSE(made.Open(settings_, true));
        std::vector<DbColumn> columns;
        AddFixedDbColumns(columns);
        columns.push_back(TestDbColumn("Note", DbType::kText));
        columns.push_back(TestDbColumn("Count", DbType::kSmallInt));
        columns.push_back(TestDbColumn("Ok", DbType::kBool));
        columns.push_back(ListColumn("Dye", true));
        columns.push_back(ListColumn("Stain", false));
        columns.push_back(TestDbColumn("Day", DbType::kDate));
        ASSERT_FALSE(CreateDbSchema(made, columns));
        std::vector<DbNotice> notices;
        ASSERT_TRUE(made.Initialize(notices));
        std::vector<DbImageFile> none;
        std::vector<DbInsertValue> values(6);
        values[0].text = "old";
        values[1].text = "1";
        values[3].text = "DAPI";
        values[4].text = "DAPI";
        values[5].stamp = OdbcTimestamp{2026, 3, 4, 0, 0, 0};
        ASSERT_FALSE(InsertDbRecord(made, none, values));
        StartMainFrame();
        profile_.WriteString("Db", "Source", settings_.driver);
        profile_.WriteString("Db", "Host", settings_.host);
        profile_.WriteString("Db", "User", settings_.user);
        profile_.WriteString("Db", "Db", settings_.database);
    }

    bool Pg() const { return GetParam() == TestDbServer::PostgreSql; }
    std::string Stored(const char* column) {
        if (!client_) client_.emplace(GetParam(), settings_, settings_.database);
        return client_->Run(std::string("SELECT ") + (Pg() ? "\"" + std::string(column) + "\"" : column) +
                            " FROM TBMAINZY;");
    }

    void Connect() {
        driver_.Then([this](wxDialog* dialog) {
            TypeInto(dialog, COdbcSourceImpl::kPasswordEdit, settings_.password);
            ClickButton(dialog, wxID_OK);
        });
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Database", "Connect..."}));
        ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame && g_pDbFrame->List()->GetItemCount() == 1; },
                               kGuiLongWaitMilliseconds));
        g_pDbFrame->Activate();
        GuiSettle();
    }

    static int SubItem(const char* column) {
        for (const DbColumn& c : g_pDb->Columns())
            if (c.id == column && c.visible) return c.order;
        return -1;
    }
    // The middle of a cell; a click that follows another soon at the same point would make a double click,
    // so each click lands `shift` pixels further right.
    static wxPoint CellPoint(const char* column, int shift = 0) {
        wxRect cell;
        g_pDbFrame->List()->GetSubItemRect(0, SubItem(column), cell);
        return g_pDbFrame->List()->ClientToScreen(cell.GetPosition() +
                                                  wxSize(cell.width / 2 + shift, cell.height / 2));
    }
    static wxString Shown(const char* column) { return g_pDbFrame->List()->GetItemText(0, SubItem(column)); }

    // The editor of a cell opened with a click.
    template <typename Editor>
    Editor* Open(const char* column) {
        CDbCellEditor& editor = g_pDbFrame->CellEditor();
        ClickAt(CellPoint(column, clicks_++ % 2 ? wxSystemSettings::GetMetric(wxSYS_DCLICK_X) + 1 : 0));
        if (!GuiWaitFor([&] { return editor.Editing() && editor.Editor()->IsShownOnScreen(); }))
            return nullptr;
        return dynamic_cast<Editor*>(editor.Editor());
    }
    // The text typed over the editor's text.
    static void TypeOver(wxTextEntry* entry, wxWindow* window, const std::string& text) {
        ClickControl(window);
        entry->SelectAll();
        wxUIActionSimulator().Text(text.c_str());
        ASSERT_TRUE(GuiWaitFor([&] { return entry->GetValue().utf8_string() == text; })) << entry->GetValue();
    }
    // The value list dropped down with a click on its button, `steps` entries down chosen with the keys.
    static void PickFromList(wxComboBox* combo, int steps) {
        bool dropped = false;
        combo->Bind(wxEVT_COMBOBOX_DROPDOWN, [&](wxCommandEvent& event) {
            dropped = true;
            event.Skip();
        });
        const int button = combo->GetSize().y / 2;
        ClickControl(combo, {combo->GetSize().x - button, button});
        ASSERT_TRUE(GuiWaitFor([&] { return dropped; }));
        wxUIActionSimulator keys;
        for (int k = 0; k < steps; ++k)
            keys.Char(WXK_DOWN);
        keys.Char(WXK_RETURN);
        GuiSettle();
    }
    // A click outside the list: into the window's find box.
    static void ClickOutsideTheList() { ClickControl(g_pDbFrame->FindTextBox()); }

    DbConnectSettings settings_;
    std::optional<TestDbClient> client_;
    DbDialogDriver driver_{answers_};
    int clicks_ = 0;
};

}  // namespace

TEST_P(DatabaseCellEditTest, EveryEditorKindWritesItsValueHoweverTheEditEnds) {
    Connect();
    CDbCellEditor& editor = g_pDbFrame->CellEditor();
    const auto ended = [&] { return GuiWaitFor([&] { return !editor.Editing(); }); };
    struct Case {
        const char* column;
        std::function<void()> edit;  // opens the editor, changes the value and ends the edit
        std::string stored;          // as the server's client prints it
        wxString shown;
    };
    const Case cases[] = {
        {"Note",
         [&] {
             auto* edit = Open<wxTextCtrl>("Note");
             ASSERT_TRUE(edit);
             TypeOver(edit, edit, "Cy5 stained");
             wxUIActionSimulator().Char(WXK_RETURN);
             ASSERT_TRUE(ended());
         },
         "Cy5 stained", "Cy5 stained"},
        {"Count",
         [&] {
             auto* edit = Open<wxTextCtrl>("Count");
             ASSERT_TRUE(edit);
             TypeOver(edit, edit, "42");
             ClickOutsideTheList();
             ASSERT_TRUE(ended());
         },
         "42", "42"},
        {"Ok",
         [&] {
             auto* choice = Open<wxChoice>("Ok");
             ASSERT_TRUE(choice);
             ASSERT_EQ(choice->GetStringSelection(), DbText("ids_false"));
             ClickControl(choice);
             wxUIActionSimulator keys;
             keys.Char(WXK_UP);
             keys.Char(WXK_RETURN);
             ASSERT_TRUE(ended());
         },
         Pg() ? "t" : "1", DbText("ids_true")},
        // A value picked from an enum-only list, the edit ended by a click on another cell, whose editor
        // the Escape key closes again.
        {"Dye",
         [&] {
             auto* combo = Open<wxComboBox>("Dye");
             ASSERT_TRUE(combo);
             EXPECT_EQ(combo->GetValue(), "DAPI");
             PickFromList(combo, 1);
             ASSERT_TRUE(GuiWaitFor([&] { return combo->GetValue() == "FITC"; })) << combo->GetValue();
             ASSERT_TRUE(Open<wxTextCtrl>("Note"));
             wxUIActionSimulator().Char(WXK_ESCAPE);
             ASSERT_TRUE(ended());
         },
         "FITC", "FITC"},
        // Picked again, the edit ended by a click outside the list.
        {"Dye",
         [&] {
             auto* combo = Open<wxComboBox>("Dye");
             ASSERT_TRUE(combo);
             PickFromList(combo, 1);
             ASSERT_TRUE(GuiWaitFor([&] { return combo->GetValue() == "TRITC"; })) << combo->GetValue();
             ClickOutsideTheList();
             ASSERT_TRUE(ended());
             // The click's window keeps the focus it took.
             EXPECT_TRUE(GuiWaitFor([] { return IsFocusIn(g_pDbFrame->FindTextBox()); }));
         },
         "TRITC", "TRITC"},
        // A text of its own typed into a free list, the edit ended by a click on another cell.
        {"Stain",
         [&] {
             auto* combo = Open<wxComboBox>("Stain");
             ASSERT_TRUE(combo);
             TypeOver(combo, combo, "Cy5");
             ASSERT_TRUE(Open<wxTextCtrl>("Count"));
             wxUIActionSimulator().Char(WXK_ESCAPE);
             ASSERT_TRUE(ended());
         },
         "Cy5", "Cy5"},
        // A value picked from a free list, the edit ended by a click outside the list.
        {"Stain",
         [&] {
             auto* combo = Open<wxComboBox>("Stain");
             ASSERT_TRUE(combo);
             combo->SetSelection(wxNOT_FOUND);
             PickFromList(combo, 2);
             ASSERT_TRUE(GuiWaitFor([&] { return combo->GetValue() == "TRITC"; })) << combo->GetValue();
             ClickOutsideTheList();
             ASSERT_TRUE(ended());
         },
         "TRITC", "TRITC"},
        {"Day",
         [&] {
             ASSERT_TRUE(Open<wxWindow>("Day"));
             wxDatePickerCtrl* date = editor.DatePicker();
             ASSERT_TRUE(date);
             EXPECT_EQ(date->GetValue().Format("%Y-%m-%d"), "2026-03-04");
             // The next day typed over the picker's text as it shows the date; Enter takes it and ends the
             // edit.
             auto* text = FindDescendant<wxTextCtrl>(date);
             ASSERT_TRUE(text);
             wxString typed = text->GetValue();
             ASSERT_EQ(typed.Replace("04", "05"), 1u) << typed;
             TypeOver(text, text, typed.utf8_string());
             wxUIActionSimulator().Char(WXK_RETURN);
             ASSERT_TRUE(ended());
         },
         "2026-03-05", "2026-03-05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column + (": " + c.stored));
        c.edit();
        EXPECT_EQ(Stored(c.column), c.stored + "\n");
        EXPECT_EQ(Shown(c.column), c.shown);
    }
    SaveWindowShot(main_, std::string("database-cell-edits-") + TestDbServerName(GetParam()) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Servers, DatabaseCellEditTest,
                         ::testing::Values(TestDbServer::PostgreSql, TestDbServer::MariaDb),
                         [](const auto& info) { return std::string(TestDbServerName(info.param)); });
