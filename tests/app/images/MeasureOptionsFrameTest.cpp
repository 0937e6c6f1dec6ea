// MeasureOptionsFrameTest.cpp - the measurement options sheet in the real main frame: the Lua
// calculations reached from the measurement sheet page, the decimals' event and moved columns in
// the bundle before Apply.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ChromeFrameFixture.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/layers/MeasureTableBundle.h"
#include "measure/layers/sheet/SheetColumns.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/options/DefOptionSheet.h"
#include "measure/options/GeneralPage.h"
#include "measure/options/LuaDlg.h"
#include "measure/options/LuamanDlg.h"
#include "measure/options/MeasureListPage.h"
#include "measure/settings/SettingsLists.h"
#include "measure/settings/UserDataPath.h"
#include "tests/TestFiles.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestDataHome.h"

namespace {

// Presses the middle of the button with the real pointer, so the click takes the path a user's
// click takes. The two assertions leave only this helper: after a null or disabled button the
// calling step carries on, with the test already marked failed.
void ClickOptionsButton(wxWindow* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsEnabled());
    ClickAt(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
}

// The click gives the field the keyboard focus, which the simulated keys depend on because they go
// to whichever window holds it. Selecting everything first makes the typed text replace the old
// content instead of being inserted into it.
void TypeOptionsText(wxTextCtrl* edit, const char* text) {
    ClickAt(edit->GetScreenRect().GetPosition() + edit->GetSize() / 2);
    edit->SelectAll();
    wxUIActionSimulator keys;
    keys.Text(text);
    GuiSettle();
}

// A click on the page's caption in the list at the sheet's left.
void ShowOptionsPage(wxDialog* dialog, size_t index) {
    // The dialog must be the options sheet, since the cast is unchecked. `index` serves as the row
    // in the page list, so the page constants have to keep the order in which the pages were
    // added.
    auto* book = static_cast<wxListbook*>(static_cast<CDefOptionSheet*>(dialog)->GetBookCtrl());
    wxListView* list = book->GetListView();
    wxRect rect;
    list->GetItemRect(long(index), rect);
    ClickAt(list->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
}

// Finds a page by its dynamic type rather than its position and returns the first match, or null
// when the sheet has no such page.
template <typename Page>
Page* OptionsPage(wxDialog* dialog) {
    for (CMeasureOptionPage* page : static_cast<CDefOptionSheet*>(dialog)->Pages())
        if (auto* found = dynamic_cast<Page*>(page)) return found;
    return nullptr;
}

// The person at the screen: each dialog that opens runs the next step inside its own modal loop;
// message boxes are read and confirmed.
class MeasureOptionsDialogDriver : public DialogAnswers {
  public:
    MeasureOptionsDialogDriver() : DialogAnswers([this](wxDialog* dialog) { return NextStep(dialog); }) {}

    // One entry for each dialog, in the order the dialogs open, not the order they close: a dialog
    // opened from within a step takes the next entry while that step is still running.
    std::deque<std::function<void(wxDialog*)>> steps;

  private:
    int NextStep(wxDialog* dialog) {
        // Nobody picks files here.
        if (dynamic_cast<wxFileDialog*>(dialog) || steps.empty()) return wxID_CANCEL;
        // The step leaves the queue before it runs. A step may open a further dialog, which
        // re-enters this method and must find the following step at the front, not the one in
        // progress.
        auto step = std::move(steps.front());
        steps.pop_front();
        return RunOnceShown(dialog, std::move(step));
    }
};

class MeasureOptionsFrameTest : public ChromeFrameTest {
  protected:
    void SetUp() override {
        // The base fixture's answers step aside so that the driver's steps handle the dialogs;
        // TearDown registers them again.
        answers_.Unregister();
        // Set before a test starts the main frame, so that user data such as the .jlu file is
        // written inside the scratch folder.
        setenv("XDG_DATA_HOME", folder_.File("data").c_str(), 1);
        SetUserDataNames("Zenvoy", "Vireon");
        // The column table and the event hooks are shared by the whole process, so their state is
        // kept here and put back for later tests.
        savedTable_ = GetColumnTable();
        savedApplication_ = GetMeasureEventHooks().application;
    }
    void TearDown() override {
        ChromeFrameTest::TearDown();
        answers_.Register();
        // The counting callback holds a pointer to this fixture, so it must be out of the hooks
        // before the fixture is destroyed.
        GetMeasureEventHooks().application = savedApplication_;
        GetColumnTable() = savedTable_;
        GetMeasureSettings().decimals = 2;
        LuaMeasureDefList.reset();
        UserColumnList.reset();
        RestoreStartDataHome();
    }
    // The frame's application callback, with every event counted on the way.
    void CountEvents() {
        // Copied before the hook is replaced: the new callback calls this copy, whereas reading
        // the hook again at that point would make it call itself without end.
        auto chained = GetMeasureEventHooks().application;
        GetMeasureEventHooks().application = [this, chained](int code, wxWindow* view, const void* payload) {
            events_.push_back(code);
            if (chained) chained(code, view, payload);
        };
    }
    int EventCount(int code) const { return int(std::count(events_.begin(), events_.end(), code)); }

    MeasureOptionsDialogDriver driver_;
    std::vector<int> events_;
    ColumnTable savedTable_;
    std::function<void(int, wxWindow*, const void*)> savedApplication_;
};

}  // namespace

TEST_F(MeasureOptionsFrameTest, CustomCalculationReachesTheLuaFileAndDecimalsSendOneEvent) {
    StartMainFrame();
    CountEvents();
    const std::string script = folder_.File("ratio.lua");
    WriteAll(script, "function main(o) return 1.5 end\n");
    std::vector<std::string> captions;
    // Stays at -1 if the manager's step never gets as far as counting, which tells that case from
    // an empty list.
    int rowsAfterAdd = -1;
    driver_.steps.push_back([&](wxDialog* dialog) {
        wxBookCtrlBase* book = static_cast<CDefOptionSheet*>(dialog)->GetBookCtrl();
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            captions.push_back(book->GetPageText(i).utf8_string());
        ShowOptionsPage(dialog, kOptionPageMeasureList);
        EXPECT_EQ(book->GetSelection(), kOptionPageMeasureList);
        // Opens the manager, whose step opens the definition dialog in turn; the rest of this step
        // runs once both are closed.
        ClickOptionsButton(dialog->FindWindow(CMeasureListPage::kCustomCalculation));
        // Decimals 2 to 3, Apply once, then Apply again without a change.
        ShowOptionsPage(dialog, kOptionPageGeneral);
        CGeneralPage* general = OptionsPage<CGeneralPage>(dialog);
        // Setting a selection from code sends no event in wxWidgets, so the choice event a user
        // would cause is sent by hand. Index 3 stands for three decimals, as the check after the
        // dialog confirms.
        general->decimals->SetSelection(3);
        wxCommandEvent chosen(wxEVT_CHOICE, CGeneralPage::kDecimals);
        chosen.SetEventObject(general->decimals);
        general->decimals->ProcessWindowEvent(chosen);
        // Brings the Apply button's enabled state up to date now instead of at the next idle time;
        // the click helper refuses a disabled button.
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        ClickOptionsButton(dialog->FindWindow(wxID_APPLY));
        EXPECT_EQ(EventCount(kEventDecimalsChanged), 1);
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(dialog->FindWindow(wxID_APPLY)->IsEnabled());
        // Apply is disabled by now and cannot be clicked, so the pages are applied directly.
        // Neither this nor the OK below may send a second decimals event: the count is checked
        // again at the end.
        static_cast<CDefOptionSheet*>(dialog)->ApplyPages();
        ClickOptionsButton(dialog->FindWindow(wxID_OK));
    });
    // The manager: Add... opens the definition dialog.
    driver_.steps.push_back([&](wxDialog* dialog) {
        auto* manager = dynamic_cast<CLuamanDlg*>(dialog);
        ASSERT_NE(manager, nullptr);
        EXPECT_FALSE(manager->remove->IsEnabled());
        ClickOptionsButton(manager->add);
        // Read after the definition dialog has been confirmed, so the new calculation is already a
        // row.
        rowsAfterAdd = manager->list->GetItemCount();
        ClickOptionsButton(dialog->FindWindow(wxID_OK));
    });
    driver_.steps.push_back([&](wxDialog* dialog) {
        auto* lua = dynamic_cast<CLuaDlg*>(dialog);
        ASSERT_NE(lua, nullptr);
        auto* column = dynamic_cast<wxChoice*>(dialog->FindWindow(1152));
        ASSERT_NE(column, nullptr);
        column->SetSelection(0);
        wxCommandEvent chosen(wxEVT_CHOICE, column->GetId());
        chosen.SetEventObject(column);
        column->ProcessWindowEvent(chosen);
        TypeOptionsText(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(1041)), script.c_str());
        ClickOptionsButton(dialog->FindWindow(wxID_OK));
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Measurement..."}));
    ASSERT_TRUE(GuiWaitFor([&] { return driver_.steps.empty(); }));
    GuiSettle();

    EXPECT_EQ(captions, (std::vector<std::string>{"General", "Length Unit", "Angle Unit", "Measurement Sheet",
                                                  "Object"}));
    EXPECT_EQ(rowsAfterAdd, 1);
    EXPECT_EQ(GetMeasureSettings().decimals, 3);
    EXPECT_EQ(EventCount(kEventDecimalsChanged), 1);
    ASSERT_TRUE(LuaMeasureDefList);
    ASSERT_EQ(LuaMeasureDefList->size(), 1u);
    // The definition has to be on disk as well as in memory: its guid ties the entry in the list
    // to the text of the file.
    const std::string jlu = ReadAll(*GetUserDataPath(".jlu"));
    EXPECT_NE(jlu.find(LuaMeasureDefList->front().guid), std::string::npos);
    EXPECT_TRUE(driver_.messages.empty());
}

TEST_F(MeasureOptionsFrameTest, MovedColumnsReachTheBundleBeforeApply) {
    StartMainFrame();
    const std::string bundle = folder_.File("moved.jmt");
    driver_.steps.push_back([&](wxDialog* dialog) {
        ShowOptionsPage(dialog, kOptionPageMeasureList);
        CMeasureListPage* page = OptionsPage<CMeasureListPage>(dialog);
        // Length (position 5) moves up above the area, then the bundle is written before Apply.
        page->columns->SetSelection(5);
        // The list box is silent about a selection made from code too, so the page is told by
        // hand, with the row number in the event.
        wxCommandEvent selected(wxEVT_LISTBOX, CMeasureListPage::kColumns);
        selected.SetEventObject(page->columns);
        selected.SetInt(5);
        page->columns->ProcessWindowEvent(selected);
        ClickOptionsButton(page->up);
        // The selection travels with the moved row, from 5 to 4, so a further press would move the
        // same column again.
        EXPECT_EQ(page->columns->GetSelection(), 4);
        // What Export... writes: the page's working copy, moved but not applied.
        ASSERT_TRUE(ExportMeasureTable(page->Copy(), bundle));
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Measurement..."}));
    ASSERT_TRUE(GuiWaitFor([&] { return driver_.steps.empty(); }));
    GuiSettle();
    // Cancelled: the sheet's table is as it was, the file holds the moved order.
    EXPECT_EQ(GetColumnTable().key[4].quantity, 4);
    ASSERT_TRUE(std::filesystem::exists(bundle));
    // The JSON text starts 16 bytes into the bundle. Quantities 4 and 5 stood at the positions of
    // the same number; one move up swaps them, so position 4 holds 5 and position 5 holds 4.
    nlohmann::json doc = nlohmann::json::parse(ReadAll(bundle).substr(16));
    EXPECT_EQ(doc["order"][4], 5);
    EXPECT_EQ(doc["order"][5], 4);
}
