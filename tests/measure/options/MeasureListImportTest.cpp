// The measurement list page's Import button: a damaged bundle is refused with a message and
// changes nothing.
#include "measure/options/MeasureListPage.h"
#include "tests/support/GuiHarness.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "measure/layers/MeasureTableBundle.h"
#include "measure/layers/sheet/SheetColumns.h"
#include "measure/settings/SettingsLists.h"
#include "measure/settings/UserDataPath.h"
#include "platform/lingo/Lingo.h"
#include "tests/TestFiles.h"
#include "tests/TestPaths.h"

#include "OptionsTestSupport.h"
#include "tests/support/TestDataHome.h"

namespace {

// The page with its file dialog answered by the test.
class ImportingListPage : public CMeasureListPage {
  public:
    using CMeasureListPage::CMeasureListPage;
    // The path the replaced file dialog returns; it has to be set before the button is clicked.
    std::string chosen;
    std::vector<wxString> warnings;

  protected:
    std::string AskBundlePath(bool) override { return chosen; }
    void ShowWarning(const wxString& text) override { warnings.push_back(text); }
};

}  // namespace

TEST(MeasureListPageImportTest, ABundleWithMissingWidthsIsRefusedThroughTheButton) {
    StartOptionsWx();
    ASSERT_TRUE(lingo_init(std::string(SourcePath("resources/lingo")), "en"));
    TestFolder folder("jmtimport");
    // The data home moves into the test folder before the page exists, so its files stay out of
    // the user's own settings.
    setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    SetUserDataNames("Zenvoy", "Vireon");
    const ColumnTable saved = GetColumnTable();
    GetColumnTable() = DefaultColumnTable(96);
    // Two swapped keys make the current table differ from the default one. An import that fell
    // back to the defaults would then show up in the key comparisons below.
    std::swap(GetColumnTable().key[5], GetColumnTable().key[6]);
    const std::string good = (folder.path() / "good.jmt").string();
    ASSERT_TRUE(ExportMeasureTable(GetColumnTable(), good));
    const std::string whole = ReadAll(good);
    // The JSON document starts after the first 16 bytes. Those are copied unchanged into the
    // damaged file, so the refusal comes from the missing width and not from a broken start.
    nlohmann::json document = nlohmann::json::parse(whole.substr(16));
    document["width"].erase(document["width"].size() - 1);  // 127 widths
    const std::string damaged = (folder.path() / "short.jmt").string();
    WriteAll(damaged, whole.substr(0, 16) + document.dump());
    const ColumnTable before = GetColumnTable();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "import", wxPoint(40, 40), wxSize(900, 700));
    auto* page = new ImportingListPage(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(page, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    frame->Raise();
    page->chosen = damaged;
    wxWindow* button = page->FindWindow(CMeasureListPage::kImport);
    ASSERT_NE(button, nullptr);
    // The window system shows the frame in its own time, so the click waits until the button is
    // really on screen.
    ASSERT_TRUE(GuiWaitFor([button] { return button->IsShownOnScreen(); }, kGuiLongWaitMilliseconds));
    ClickControl(button);

    // The click is handled later by the event loop, hence the wait for the warning instead of a
    // direct check.
    ASSERT_TRUE(GuiWaitFor([page] { return !page->warnings.empty(); }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(page->warnings[0], wxString::FromUTF8(lingo_string_utf8("ids_jmtimportfail")));
    EXPECT_TRUE(GetColumnTable().key == before.key);
    // The page edits its own copy of the table, so both the live table and this copy must be
    // unchanged.
    EXPECT_TRUE(page->Copy().key == before.key);

    frame->Destroy();
    GuiSettle();
    GetColumnTable() = saved;
    RestoreStartDataHome();
}
