// MenuSweepTest.cpp - every menu and sub-menu of the main window opened with the pointer in four states
// (nothing open, an image, live video, a database), and the database window's header and row menus opened
// with a right click, each item's state compared with what the program promises for it
// (tests/app/menus/main-menu-states.txt, tests/app/menus/database-menu-states.txt).
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../DatabaseTestDriver.h"
#include "../GtkProbe.h"
#include "LiveFrameFixture.h"
#include "app/images/ImageFrames.h"
#include "camera/NoseConfig.h"
#include "records/ReportTemplates.h"
#include "records/database/DbRecordInsert.h"
#include "records/database/DbSchemaCommands.h"
#include "records/dbframe/DbConnectDlg.h"
#include "records/dbframe/DbFrame.h"
#include "records/dbframe/DbSourceControls.h"
#include "tests/records/database/TestDbServers.h"
#include "view/ScopeViewList.h"

namespace {

// The columns of the table, in its order.
enum class MenuState { kNone, kImage, kLive, kDatabase };
constexpr size_t kMenuStates = 4;
const char* const kStateNames[kMenuStates] = {"nothing open", "an image", "live video", "a database"};
// A table line for every item of a menu the program fills as it runs ends in this.
const std::string kAnyItem = " > *";

// One item as a sweep found it: its labels joined by " > " and whether its menu showed it enabled.
struct SweptItem {
    std::string path;
    bool enabled;
};

std::string JoinLabels(const std::vector<wxString>& labels) {
    std::string joined;
    for (const wxString& label : labels)
        joined += (joined.empty() ? "" : " > ") + label.utf8_string();
    return joined;
}

// Opens every menu and sub-menu of the frame's menu bar with the pointer and reads each item's state as its
// open menu shows it, in menu order. A sub-menu that is greyed or does not open fails the test, named.
std::vector<SweptItem> SweepFrameMenus(wxFrame* frame) {
    std::vector<SweptItem> items;
    const std::function<void(const std::vector<wxString>&)> sweep = [&](const std::vector<wxString>& labels) {
        wxMenu* menu = OpenFrameMenu(frame, labels);
        if (!menu) return;
        std::vector<wxString> subMenus;
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSeparator()) continue;
            std::vector<wxString> path = labels;
            path.push_back(item->GetItemLabelText());
            items.push_back({JoinLabels(path), MenuItemShownEnabled(*item)});
            if (item->GetSubMenu()) subMenus.push_back(item->GetItemLabelText());
        }
        CloseFrameMenus(frame->GetMenuBar());
        for (const wxString& sub : subMenus) {
            std::vector<wxString> deeper = labels;
            deeper.push_back(sub);
            sweep(deeper);
        }
    };
    wxMenuBar* bar = frame->GetMenuBar();
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
        sweep({bar->GetMenuLabelText(i)});
    return items;
}

// Reads the items of a popup menu and of its sub-menus as the screen shows them. The shown menu holds its
// own event loop, where only timers reach the test: each step runs from a timer, the pointer resting on a
// sub-menu's item opens it, and Escape closes the menus at the end.
class PopupMenuSweep : public wxEvtHandler {
  public:
    explicit PopupMenuSweep(std::string title) : title_(std::move(title)) {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
    }
    void OnMenuOpen(wxMenuEvent& event) {
        event.Skip();
        // Sub-menus report their opening too; the first report is the popup's.
        if (top_ || !event.GetMenu()) return;
        top_ = event.GetMenu();
        waiting_.push_back({top_, title_, nullptr});
        timer_.StartOnce(kStepMilliseconds);
    }
    // The popup goes with its window's command, and its menus with it.
    void OnMenuClose(wxMenuEvent& event) {
        event.Skip();
        if (top_ && event.GetMenu() == top_) closed_ = true;
    }
    std::vector<SweptItem> items;
    std::vector<std::string> failures;
    bool done = false;

  private:
    // A menu to read once it shows, and the item whose sub-menu it is (none for the popup).
    struct Waiting {
        wxMenu* menu;
        std::string path;
        wxMenuItem* holder;
    };
    static constexpr int kStepMilliseconds = 50;
    // Steps a menu may take to show, a few seconds on a loaded machine.
    static constexpr int kMostWaitingSteps = 200;
    // Steps between two arrivals of the pointer on a sub-menu's item.
    static constexpr int kPointerSteps = 20;

    void Step() {
        if (closed_) {
            if (!waiting_.empty()) failures.push_back("\"" + title_ + "\" closed before it was read");
            done = true;
            return;
        }
        if (waiting_.empty()) return Finish();
        Waiting& next = waiting_.front();
        if (!MenuShownOnScreen(*next.menu)) {
            if (++steps_ > kMostWaitingSteps) {
                failures.push_back("\"" + next.path + "\" did not open");
                waiting_.clear();
                return Finish();
            }
            // The pointer comes to rest on the sub-menu's item, now and again, until the sub-menu opens.
            if (next.holder && steps_ % kPointerSteps == 1) {
                const wxRect rect = MenuItemScreenRect(*next.holder);
                if (!rect.IsEmpty()) wxUIActionSimulator().MouseMove(rect.GetPosition() + rect.GetSize() / 2);
            }
            timer_.StartOnce(kStepMilliseconds);
            return;
        }
        steps_ = 0;
        const Waiting shown = next;
        waiting_.erase(waiting_.begin());
        for (wxMenuItem* item : shown.menu->GetMenuItems()) {
            if (item->IsSeparator()) continue;
            const std::string path = shown.path + " > " + item->GetItemLabelText().utf8_string();
            items.push_back({path, MenuItemShownEnabled(*item)});
            if (item->GetSubMenu()) waiting_.push_back({item->GetSubMenu(), path, item});
        }
        timer_.StartOnce(kStepMilliseconds);
    }
    void Finish() {
        if (!closed_) {
            wxUIActionSimulator().Char(WXK_ESCAPE);
            timer_.StartOnce(kStepMilliseconds);
            return;
        }
        done = true;
    }

    std::string title_;
    wxMenu* top_ = nullptr;
    bool closed_ = false;
    std::vector<Waiting> waiting_;
    int steps_ = 0;
    wxTimer timer_;
};

// The table: for each item's path, E or G for each state. Lines hold "path|none|image|live|database", a
// comment after ';'.
using StateTable = std::map<std::string, std::array<char, kMenuStates>>;

StateTable ReadStateTable(const std::string& file) {
    StateTable table;
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';') continue;
        std::stringstream fields(line);
        std::string path;
        std::getline(fields, path, '|');
        std::array<char, kMenuStates> states{};
        for (char& state : states) {
            std::string field;
            std::getline(fields, field, '|');
            const size_t at = field.find_first_not_of(' ');
            state = at == std::string::npos ? '?' : field[at];
        }
        EXPECT_TRUE(table.emplace(path, states).second) << "listed twice: " << path;
    }
    return table;
}

// The table's line for a path: its own, else the longest "... > *" line above it.
const std::array<char, kMenuStates>* Expected(const StateTable& table, const std::string& path) {
    if (auto found = table.find(path); found != table.end()) return &found->second;
    for (std::string prefix = path; prefix.find(" > ") != std::string::npos;) {
        prefix.erase(prefix.rfind(" > "));
        if (auto found = table.find(prefix + kAnyItem); found != table.end()) return &found->second;
    }
    return nullptr;
}

// Every difference between the sweep and the table in one state, a line each.
std::string CompareWithTable(const std::vector<SweptItem>& swept, const StateTable& table, MenuState state) {
    const size_t column = size_t(state);
    std::ostringstream differences;
    std::map<std::string, bool> seen;
    for (const SweptItem& item : swept) {
        seen[item.path] = true;
        const auto* expected = Expected(table, item.path);
        if (!expected) {
            differences << "  not in the table: " << item.path << "\n";
            continue;
        }
        if ((*expected)[column] != 'E' && (*expected)[column] != 'G') {
            differences << "  no state in the table: " << item.path << "\n";
            continue;
        }
        if (((*expected)[column] == 'E') != item.enabled)
            differences << "  " << item.path << ": " << (item.enabled ? "enabled" : "greyed")
                        << ", should be " << ((*expected)[column] == 'E' ? "enabled" : "greyed") << "\n";
    }
    for (const auto& [path, states] : table)
        if (!seen.count(path) && !path.ends_with(kAnyItem))
            differences << "  not in the menus: " << path << "\n";
    return differences.str();
}

class MenuSweepTest : public LiveFrameFixture {
  protected:
    // The main window as `make run` shows it: start-up has installed the default report templates (into the
    // test's own data folder) and read the nosepiece configuration.
    void SetUp() override {
        setenv("XDG_DATA_HOME", folder_.Path().c_str(), 1);
        OpenMainFrame({.configure = [this] {
            SetReportTemplateOwner(state_.config.company, state_.config.app);
            const std::string programFolder =
                std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
            InstallDefaultReportTemplates(programFolder, "*.docx");
            InstallDefaultReportTemplates(programFolder, "*.xlsx");
            LoadNoseConfig(std::nullopt);
        }});
    }

    // Sweeps the menus and compares them with the table's column for `state`.
    void SweepAndCompare(MenuState state) {
        const std::vector<SweptItem> swept = SweepFrameMenus(frame_);
        ASSERT_FALSE(swept.empty());
        const StateTable table = ReadStateTable(SourcePath("tests/app/menus/main-menu-states.txt"));
        const std::string differences = CompareWithTable(swept, table, state);
        EXPECT_TRUE(differences.empty()) << "with " << kStateNames[size_t(state)] << ":\n" << differences;
    }

    // A colour picture opened as File > Open opens it.
    void OpenPicture() {
        wxImage picture(320, 240);
        picture.SetRGB(wxRect(0, 0, 320, 240), 90, 140, 200);
        const std::string path = folder_.File("sweep.png");
        ASSERT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
        frame_->imageFrames().OpenPath(path);
        ASSERT_TRUE(GuiWaitFor([] { return !ScopeViewList().empty(); }, kGuiLongWaitMilliseconds));
        GuiSettle();
    }

    // The test's PostgreSQL database made afresh with `columns` after the fixed ones and the records of
    // `fill`, then connected as View > Database > Connect... does with the password typed.
    void ConnectDatabase(const std::vector<DbColumn>& columns, const std::function<void(CDb&)>& fill) {
        DbConnectSettings settings;
        ASSERT_TRUE(TestDbSettings(TestDbServer::PostgreSql, settings));
        ASSERT_FALSE(CreateDatabaseIfMissing(settings));
        CDb made;
        ASSERT_FALSE(made.Open(settings, true));
        std::vector<DbColumn> all;
        AddFixedDbColumns(all);
        all.insert(all.end(), columns.begin(), columns.end());
        ASSERT_FALSE(CreateDbSchema(made, all));
        std::vector<DbNotice> notices;
        ASSERT_TRUE(made.Initialize(notices));
        fill(made);
        profile_.WriteString("Db", "Source", settings.driver);
        profile_.WriteString("Db", "Host", settings.host);
        profile_.WriteString("Db", "User", settings.user);
        profile_.WriteString("Db", "Db", settings.database);
        DbDialogDriver driver(answers_);
        driver.Then([&](wxDialog* dialog) {
            TypeInto(dialog, COdbcSourceImpl::kPasswordEdit, settings.password);
            ClickButton(dialog, wxID_OK);
        });
        ASSERT_TRUE(ClickFrameMenu(frame_, {"View", "Database", "Connect..."}));
        ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame && g_pDbFrame->List(); }, kGuiLongWaitMilliseconds))
            << ::testing::PrintToString(driver.messages);
    }

    // The popup menu a right click at `at` on the database window opens, read as it shows.
    std::vector<SweptItem> SweepPopup(const wxPoint& at, const std::string& title) {
        PopupMenuSweep sweep(title);
        g_pDbFrame->Bind(wxEVT_MENU_OPEN, &PopupMenuSweep::OnMenuOpen, &sweep);
        g_pDbFrame->Bind(wxEVT_MENU_CLOSE, &PopupMenuSweep::OnMenuClose, &sweep);
        wxUIActionSimulator mouse;
        mouse.MouseMove(at);
        GuiSettle();
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
        EXPECT_TRUE(GuiWaitFor([&] { return sweep.done; }, kGuiGestureMilliseconds)) << title;
        g_pDbFrame->Unbind(wxEVT_MENU_OPEN, &PopupMenuSweep::OnMenuOpen, &sweep);
        g_pDbFrame->Unbind(wxEVT_MENU_CLOSE, &PopupMenuSweep::OnMenuClose, &sweep);
        GuiSettle();
        for (const std::string& failure : sweep.failures)
            ADD_FAILURE() << failure;
        return sweep.items;
    }

    // The list column that shows the database column `id`.
    static int SubItem(const char* id) {
        for (const DbColumn& column : g_pDb->Columns())
            if (column.id == id && column.visible) return column.order;
        return -1;
    }
    static wxPoint CellPoint(const char* id) {
        wxRect cell;
        g_pDbFrame->List()->GetSubItemRect(0, SubItem(id), cell);
        return g_pDbFrame->List()->ClientToScreen(cell.GetPosition() +
                                                  wxSize(cell.width / 2, cell.height / 2));
    }
    static wxPoint HeaderPoint(const char* id) {
        wxListCtrl* list = g_pDbFrame->List();
        int x = 0;
        for (int i = 0; i < SubItem(id); ++i)
            x += list->GetColumnWidth(i);
        // The header's middle row.
        constexpr int kHeaderMiddle = 8;
        return list->GetScreenPosition() + wxPoint(x + list->GetColumnWidth(SubItem(id)) / 2, kHeaderMiddle);
    }

    FrameScratchFolder folder_;
    FrameDialogAnswers answers_;
};

TEST_F(MenuSweepTest, EveryItemWithNothingOpen) {
    SweepAndCompare(MenuState::kNone);
}

TEST_F(MenuSweepTest, EveryItemWithAnImage) {
    OpenPicture();
    SweepAndCompare(MenuState::kImage);
}

TEST_F(MenuSweepTest, EveryItemWithLiveVideo) {
    ASSERT_TRUE(OpenCamera(0, 2));
    SweepAndCompare(MenuState::kLive);
}

TEST_F(MenuSweepTest, EveryItemWithADatabase) {
    ASSERT_NO_FATAL_FAILURE(ConnectDatabase({TestDbColumn("Sample", DbType::kText)}, [](CDb&) {}));
    SweepAndCompare(MenuState::kDatabase);
}

// The database window's header menu on a fixed and on a user column, and its row menu on a plain cell, an
// empty file cell and a file cell with a file, of a record with an image, each opened with a right click.
TEST_F(MenuSweepTest, EveryItemOfTheDatabaseWindowsPopupMenus) {
    const std::vector<DbColumn> columns = {TestDbColumn("Attachment", DbType::kFile),
                                           TestDbColumn("Other", DbType::kFile)};
    ASSERT_NO_FATAL_FAILURE(ConnectDatabase(columns, [](CDb& db) {
        std::vector<DbImageFile> images(1);
        images[0].bytes = DbBytes(16, 7);
        images[0].name = "r.tif";
        std::vector<DbInsertValue> values(2);
        values[0].text = "a.txt";
        values[0].file.bytes = DbBytes(4, 1);
        ASSERT_FALSE(InsertDbRecord(db, images, values));
    }));
    ASSERT_TRUE(GuiWaitFor([] { return g_pDbFrame->List()->GetItemCount() == 1; }, kGuiLongWaitMilliseconds));
    g_pDbFrame->Activate();
    GuiSettle();

    std::vector<SweptItem> swept;
    const auto add = [&swept](std::vector<SweptItem> items) {
        swept.insert(swept.end(), items.begin(), items.end());
    };
    add(SweepPopup(HeaderPoint("CID"), "Header menu (CID column)"));
    add(SweepPopup(HeaderPoint("Attachment"), "Header menu (file column)"));
    add(SweepPopup(CellPoint("CID"), "Row menu (CID cell)"));
    add(SweepPopup(CellPoint("Other"), "Row menu (empty file cell)"));
    add(SweepPopup(CellPoint("Attachment"), "Row menu (file cell with a file)"));
    const StateTable table = ReadStateTable(SourcePath("tests/app/menus/database-menu-states.txt"));
    // The database window's table has one column: its menus exist only with a database.
    const std::string differences = CompareWithTable(swept, table, MenuState::kNone);
    EXPECT_TRUE(differences.empty()) << "in the database window:\n" << differences;
}

}  // namespace
