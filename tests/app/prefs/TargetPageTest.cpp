// TargetPageTest.cpp - the astronomy targets: the toolbar combo of the main window and the Target page.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WxTestApp.h"
#include "app/AppStartup.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "app/Profile.h"
#include "app/chrome/TargetList.h"
#include "app/prefs/PreferencesSheet.h"
#include "app/prefs/TargetPage.h"
#include "capture/TargetFile.h"
#include "files/fits/FitsSave.h"
#include "measure/settings/UserDataPath.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "view/CommandIds.h"

namespace {

// The person at the screen: message boxes are read and confirmed, the name dialog gets the next of `names`
// typed into it; file dialogs are cancelled (the page is given its files) and other dialogs run.
class TargetDialogAnswers : public DialogAnswers {
  public:
    TargetDialogAnswers() : DialogAnswers([this](wxDialog* dialog) { return Answer(dialog); }) {}

    // Used up from the front, one for each name dialog; once empty, nothing is typed.
    std::vector<std::string> names;
    // Read before anything is typed. Each name dialog overwrites it, so a test sees the value from
    // the last one.
    bool okWasEnabled = false;

  private:
    // Returning wxID_NONE lets a dialog run for real. The preferences sheet takes that way, which
    // WithTargetPage relies on.
    int Answer(wxDialog* dialog) {
        if (dynamic_cast<wxFileDialog*>(dialog)) return wxID_CANCEL;
        if (!dynamic_cast<CTargetNameDlg*>(dialog)) return wxID_NONE;
        return RunOnceShown(dialog,
                            [this](wxDialog* shown) { TypeNextName(static_cast<CTargetNameDlg*>(shown)); });
    }

    // Types the next name and clicks OK; a refused name leaves the dialog open, which is then cancelled.
    void TypeNextName(CTargetNameDlg* dialog) {
        okWasEnabled = dialog->OkButton()->IsEnabled();
        // The name is copied before it is erased, and front() is not called on an empty vector.
        const std::string name = names.empty() ? std::string() : names.front();
        if (!names.empty()) names.erase(names.begin());
        // Simulated keys go to whichever window has the focus, so the field must have it before
        // typing starts.
        dialog->NameEdit()->SetFocus();
        GuiSettle();
        wxUIActionSimulator keys;
        keys.Text(name.c_str());
        // The typed keys have to be handled before the OK button's state means anything.
        GuiSettle();
        // The count before the click tells a new message from those of earlier dialogs.
        const size_t before = messages.size();
        if (dialog->OkButton()->IsEnabled()) {
            ClickControl(dialog->OkButton());
            // Either outcome ends the wait: an accepted name closes the dialog, a refused one adds
            // a message. Waiting for the closing alone would run to the time limit on every
            // refusal.
            GuiWaitFor([&] { return !dialog->IsModal() || messages.size() != before; },
                       kGuiLongWaitMilliseconds);
        }
    }
};

class AstronomyTargetTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "targets-test-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        const char* old = std::getenv("XDG_DATA_HOME");
        // Copied into a string, as the pointer from getenv may not survive the setenv that
        // follows.
        oldDataHome_ = old ? old : "";
        setenv("XDG_DATA_HOME", folder_.c_str(), 1);
        SetUserDataNames("Calvexa", "Astryn");
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        // Set after the product defaults so that they cannot overwrite it.
        state_.config.astronomy = true;
        // What start-up gives without a target file.
        state_.targets = DefaultAstronomyTargets();
        main_ = ShowTestMainFrame(state_, profile_, {.resource = kAstronomyMainFrame, .raise = false});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
    }

    void TearDown() override {
        // The window ends first, while the data folder and its variable are still those it was
        // started with.
        EndTestMainFrame(main_);
        if (oldDataHome_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", oldDataHome_.c_str(), 1);
        std::filesystem::remove_all(folder_);
    }

    // Gives null when the toolbar has no such combo; the first test asserts this before the others
    // rely on it.
    wxComboBox* Combo() const { return dynamic_cast<wxComboBox*>(main_->FindWindow(WxCommandId(31456))); }
    std::vector<std::string> ComboItems() const {
        std::vector<std::string> items;
        for (unsigned i = 0; i < Combo()->GetCount(); ++i)
            items.push_back(Combo()->GetString(i).utf8_string());
        return items;
    }
    std::string TargetFile() const { return *GetUserDataPath(".tgt"); }

    // Runs the sheet on the Target page; `work` acts on the page, then OK is clicked.
    void WithTargetPage(const std::function<void(CTargetPage*)>& work) {
        CPreferencesSheet sheet(main_, {profile_, state_, ProgramMetadataList(), nullptr, nullptr}, 0, 4);
        // The Target page is at index 4 of the sheet. The cast and the assertion catch a changed
        // page order.
        auto* page = dynamic_cast<CTargetPage*>(sheet.Pages()[4]);
        ASSERT_NE(page, nullptr);
        // ShowModal blocks, so the work is queued beforehand and runs inside its loop. The
        // captured references stay valid because the sheet and `work` outlive that call.
        sheet.CallAfter([&] {
            GuiWaitFor([&] { return sheet.IsShownOnScreen(); }, kGuiLongWaitMilliseconds);
            work(page);
            ClickControl(sheet.FindWindow(wxID_OK));
            // Should OK leave the sheet open, this ends it, so that the test fails on its
            // expectations instead of hanging.
            if (sheet.IsModal()) sheet.EndModal(wxID_CANCEL);
        });
        sheet.ShowModal();
    }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    std::string folder_;
    std::string oldDataHome_;
    TargetDialogAnswers answers_;
};

TEST_F(AstronomyTargetTest, ToolbarOffersTheDefaultsAndKeepsTheChoice) {
    ASSERT_NE(Combo(), nullptr);
    std::vector<std::string> expected = DefaultAstronomyTargets();
    expected.push_back(lingo_string_utf8("ids_na"));
    EXPECT_EQ(ComboItems(), expected);
    // The ten defaults take indexes 0 to 9, so 10 is the "not chosen" entry behind them.
    EXPECT_EQ(Combo()->GetSelection(), 10);
    EXPECT_FALSE(std::filesystem::exists(TargetFile())) << "the defaults are not written at start-up";

    Combo()->SetSelection(4);
    // SetSelection sends no event, so the event a user's choice would cause is built and handed to
    // the combo.
    wxCommandEvent choose(wxEVT_COMBOBOX, Combo()->GetId());
    choose.SetInt(4);
    Combo()->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(state_.target, "Mars");
    EXPECT_EQ(profile_.GetString("Settings", "Target"), "Mars");

    // A list without the current target leaves the combo on the "not chosen" entry.
    SetTargetList(state_, {"M31"}, main_);
    EXPECT_EQ(ComboItems(), (std::vector<std::string>{"M31", lingo_string_utf8("ids_na")}));
    // M31 is at 0 and "not chosen" at 1. The stored choice remains "Mars" although the list no
    // longer offers it.
    EXPECT_EQ(Combo()->GetSelection(), 1);
    EXPECT_EQ(profile_.GetString("Settings", "Target"), "Mars");
    EXPECT_EQ(ReadTargetFile(TargetFile()), std::vector<std::u16string>{u"M31"});
    // An empty list leaves the "not chosen" entry alone.
    SetTargetList(state_, {}, main_);
    EXPECT_EQ(Combo()->GetCount(), 1u);
    // An empty list is still written as a file, and reading it back gives an empty list, not a
    // failure.
    const auto size = std::filesystem::file_size(TargetFile());
    EXPECT_EQ(size, 36u);
    EXPECT_EQ(ReadTargetFile(TargetFile()), std::vector<std::u16string>{});
}

TEST_F(AstronomyTargetTest, PageAddsOnlyNewValidNamesAndApplyWritesTheList) {
    // "Mars" is already a default, "mars" differs in case and is accepted, and the last two are
    // not valid names.
    answers_.names = {"Mars", "mars", "a/b", ".."};
    WithTargetPage([&](CTargetPage* page) {
        // Each click returns only after its name dialog has closed, so the four names are taken in
        // order.
        for (int i = 0; i < 4; ++i)
            ClickControl(page->FindWindow(CTargetPage::kAdd));
    });
    EXPECT_FALSE(answers_.okWasEnabled) << "OK waits for a name";
    const std::string filenr = lingo_string_utf8("ids_filenr");
    EXPECT_EQ(answers_.messages,
              (std::vector<std::string>{"The target \"Mars\" is already in the list.", filenr, filenr}));
    // Of the four names only "mars" arrives, behind the defaults.
    std::vector<std::string> expected = DefaultAstronomyTargets();
    expected.push_back("mars");
    EXPECT_EQ(state_.targets, expected);
    ASSERT_TRUE(std::filesystem::exists(TargetFile()));
    EXPECT_EQ(ReadTargetFile(TargetFile())->back(), u"mars");
    // The new name takes index 10 and moves "not chosen" to 11, which makes 12 entries.
    EXPECT_EQ(Combo()->GetString(10), "mars");
    EXPECT_EQ(Combo()->GetCount(), 12u);
}

TEST_F(AstronomyTargetTest, PageOrdersRemovesAndImportsAndAnUnchangedListWritesNothing) {
    const std::string imported = folder_ + "/other.tgt";
    WriteTargetFile(imported, {u"Vega", u"Deneb", u"Altair"});
    WithTargetPage([&](CTargetPage* page) {
        // Stands in for the file dialog, which the answers would cancel; the flag it receives is
        // not looked at.
        page->chooseFile = [&](bool) { return imported; };
        ClickControl(page->FindWindow(CTargetPage::kImport));
        auto* list = dynamic_cast<wxListCtrl*>(page->FindWindow(CTargetPage::kTargetList));
        ASSERT_EQ(list->GetItemCount(), 3);
        // After an import no row is selected, so there is nothing to remove yet.
        EXPECT_FALSE(page->FindWindow(CTargetPage::kRemove)->IsEnabled());
        wxRect row;
        ASSERT_TRUE(list->GetItemRect(2, row));
        // Row 2 is the third, "Altair"; the click goes to its middle.
        ClickAt(list->ClientToScreen(row.GetPosition() + row.GetSize() / 2));
        ASSERT_TRUE(page->FindWindow(CTargetPage::kUp)->IsEnabled());
        ClickControl(page->FindWindow(CTargetPage::kUp));
        EXPECT_EQ(page->Names(), (std::vector<std::string>{"Vega", "Altair", "Deneb"}));
        // The selection moved up with "Altair", so Remove takes that name and not the "Deneb" now
        // in its old row.
        ClickControl(page->FindWindow(CTargetPage::kRemove));
        EXPECT_EQ(page->Names(), (std::vector<std::string>{"Vega", "Deneb"}));
        // The first column numbers the rows from 1. "Deneb" was third and is renumbered once
        // "Altair" is gone.
        EXPECT_EQ(list->GetItemText(1, 0), "2");
    });
    EXPECT_EQ(state_.targets, (std::vector<std::string>{"Vega", "Deneb"}));

    // A damaged file changes nothing; applying the same list again writes nothing.
    std::filesystem::remove(TargetFile());
    std::string damaged = imported;
    WriteTargetFile(damaged, {u"Sirius"});
    // Cutting off the last byte leaves a file that no longer reads as a whole target list.
    std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) - 1);
    WithTargetPage([&](CTargetPage* page) {
        page->chooseFile = [&](bool) { return damaged; };
        ClickControl(page->FindWindow(CTargetPage::kImport));
        // The import is refused without a message and the earlier names stay, so OK then applies
        // an unchanged list.
        EXPECT_EQ(page->Names(), (std::vector<std::string>{"Vega", "Deneb"}));
    });
    EXPECT_FALSE(std::filesystem::exists(TargetFile()));
    EXPECT_TRUE(answers_.messages.empty());
}

TEST_F(AstronomyTargetTest, AFullListTakesNoMoreNamesAndIsWrittenAndOfferedWhole) {
    const std::string full = folder_ + "/full.tgt";
    std::vector<std::u16string> names;
    for (uint32_t i = 0; i < kMaxTargetNames; ++i) {
        const std::string name = "HD " + std::to_string(i);
        // The names are plain ASCII, so widening char by char gives correct UTF-16.
        names.emplace_back(name.begin(), name.end());
    }
    WriteTargetFile(full, names);
    WithTargetPage([&](CTargetPage* page) {
        page->chooseFile = [&](bool) { return full; };
        // Checked before the import as well, so that the disabled button afterwards is due to the
        // full list.
        EXPECT_TRUE(page->FindWindow(CTargetPage::kAdd)->IsEnabled());
        ClickControl(page->FindWindow(CTargetPage::kImport));
        ASSERT_EQ(page->Names().size(), kMaxTargetNames);
        EXPECT_FALSE(page->FindWindow(CTargetPage::kAdd)->IsEnabled());
    });
    // The whole list is written, read back at the next start and offered by the toolbar.
    EXPECT_EQ(ReadTargetFile(TargetFile()), names);
    // One more than the limit, as the "not chosen" entry does not count towards it.
    EXPECT_EQ(Combo()->GetCount(), kMaxTargetNames + 1);
}

}  // namespace
