// MenuSweepTest.cpp - every menu and sub-menu of the main window opened with the pointer in four states
// (nothing open, an image, live video, a database), each item's state compared with what the program
// promises for it (tests/app/menus/main-menu-states.txt).
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/listctrl.h>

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
#include "records/database/DbSchemaCommands.h"
#include "records/dbframe/DbConnectDlg.h"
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

TEST_F(MenuSweepTest, EveryItemWithADatabase) {
    DbConnectSettings settings;
    ASSERT_TRUE(TestDbSettings(TestDbServer::PostgreSql, settings));
    ASSERT_FALSE(CreateDatabaseIfMissing(settings));
    CDb made;
    ASSERT_FALSE(made.Open(settings, true));
    std::vector<DbColumn> columns;
    AddFixedDbColumns(columns);
    columns.push_back(TestDbColumn("Sample", DbType::kText));
    ASSERT_FALSE(CreateDbSchema(made, columns));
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
    SweepAndCompare(MenuState::kDatabase);
}

}  // namespace
