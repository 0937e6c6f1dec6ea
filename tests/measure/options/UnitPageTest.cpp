// The length-unit page and its add dialog: duplicate and range checks, deleting the current unit, Apply.
#include "measure/options/UnitPage.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>

#include "measure/layers/MeasureEvents.h"
#include "platform/lingo/Lingo.h"
#include "tests/TestPaths.h"

#include "OptionsTestSupport.h"

namespace {

// Keeps the refusal texts in a list so that Accept can be called without a message box blocking
// the test.
class RecordingAddunitDlg : public CAddunitDlg {
  public:
    using CAddunitDlg::CAddunitDlg;
    std::vector<wxString> shown;

  protected:
    void ShowInformation(const wxString& text) override { shown.push_back(text); }
};

// Adds the units queued by the test in place of the dialog.
class ScriptedUnitPage : public CUnitPage {
  public:
    using CUnitPage::CUnitPage;
    // A queue: each question for a new unit takes the front entry, so the units arrive in the
    // order listed.
    std::vector<LengthUnit> toAdd;
    std::vector<wxString> warnings;

  protected:
    bool AskNewUnit(LengthUnit& unit) override {
        // An empty queue acts like a dialog that was cancelled.
        if (toAdd.empty()) return false;
        unit = toAdd.front();
        toAdd.erase(toAdd.begin());
        return true;
    }
    void ShowWarning(const wxString& text) override { warnings.push_back(text); }
};

// Hands the button event to its handlers directly, so the page has finished its work when this
// returns and no window needs to be on screen.
void ClickUnitButton(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

class UnitOptionsPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartOptionsWx();
        ASSERT_TRUE(lingo_init(std::string(SourcePath("resources/lingo")), "en"));
        InitBuiltInLengthUnits();
        SetCurrentLengthUnit(0);
        // The hook is process-wide and the recorder refers to this fixture, so the former one is
        // kept and must be put back before the fixture is gone.
        saved_ = GetMeasureEventHooks().application;
        GetMeasureEventHooks().application = [this](int code, wxWindow*, const void*) {
            events.push_back(code);
        };
        frame_ = new wxFrame(nullptr, wxID_ANY, "units");
    }
    void TearDown() override {
        frame_->Destroy();
        GetMeasureEventHooks().application = saved_;
        InitBuiltInLengthUnits();
        SetCurrentLengthUnit(0);
    }
    wxFrame* frame_ = nullptr;
    std::vector<int> events;
    std::function<void(int, wxWindow*, const void*)> saved_;
};

}  // namespace

// Runs the refusals in turn on one dialog, then a valid unit. The scale must be a whole number
// text above zero and within range, so "0", "1e40" and "4.97x" all fail. The upper-case name and
// symbol clash with the built-in millimetre.
TEST_F(UnitOptionsPageTest, AddChecksNamesSymbolsAndScale) {
    RecordingAddunitDlg dialog(frame_, LengthUnits());
    const struct {
        const char *name, *scale, *symbol, *message;
    } cases[] = {
        {"  ", "1", "x", "ids_errnullname"},
        {"Furlong", "0", "fur", "ids_invalidratio"},
        {"Furlong", "1e40", "fur", "ids_invalidratio"},
        {"Furlong", "4.97x", "fur", "ids_invalidratio"},
        {"MILLIMETRE", "1000", "q", "ids_sameunit"},
        {"Furlong", "0.00497", "MM", "ids_samesymbol"},
    };
    for (const auto& c : cases) {
        dialog.name->ChangeValue(c.name);
        dialog.scale->ChangeValue(c.scale);
        dialog.symbol->ChangeValue(c.symbol);
        dialog.shown.clear();
        EXPECT_FALSE(dialog.Accept()) << c.message;
        // Exactly one message per attempt: Accept stops at the first check that fails.
        ASSERT_EQ(dialog.shown.size(), 1u) << c.message;
        EXPECT_EQ(dialog.shown[0], wxString::FromUTF8(lingo_string_utf8(c.message))) << c.message;
    }
    dialog.name->ChangeValue(" Furlong ");
    dialog.scale->ChangeValue("0.00497");
    dialog.symbol->ChangeValue("fur");
    EXPECT_TRUE(dialog.Accept());
    // The trimmed name is written back into the field, so the caller reads it without the blanks.
    EXPECT_EQ(dialog.name->GetValue(), "Furlong");
    EXPECT_DOUBLE_EQ(dialog.scaleFactor, 0.00497);
}

TEST_F(UnitOptionsPageTest, DeletingTheCurrentUserUnitMakesPixelsCurrentAndApplySendsOneEvent) {
    auto* page = new ScriptedUnitPage(frame_);
    EXPECT_TRUE(page->OnApply());
    // Apply with nothing edited must not announce a change.
    EXPECT_TRUE(events.empty());
    page->toAdd = {LengthUnit{0, 1, 0.00497, u"Furlong", u"fur", u"fur"},
                   LengthUnit{0, 1, 1.0 / 1852, u"Nautical mile", u"nmi", u"nmi"}};
    ClickUnitButton(page->add);
    ClickUnitButton(page->add);
    // Ten built-in units take rows 0 to 9, so the two new ones land in rows 10 and 11.
    ASSERT_EQ(page->list->GetItemCount(), 12);
    EXPECT_EQ(page->list->GetItemText(11, 2), "nmi");
    page->MakeCurrent(11);
    EXPECT_EQ(page->Current(), 11);
    // Deleting the unit before the current one keeps the same unit current.
    page->list->SetItemState(10, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_TRUE(page->remove->IsEnabled());
    ClickUnitButton(page->remove);
    // The current unit is kept as a row number, so removing row 10 has to move it from 11 to 10
    // for it to go on meaning the nautical mile.
    EXPECT_EQ(page->Current(), 10);
    EXPECT_EQ(page->Units()[10].name, u"Nautical mile");
    page->list->SetItemState(10, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ClickUnitButton(page->remove);
    // With the current unit itself gone, the page falls back to row 0, the pixels.
    EXPECT_EQ(page->Current(), 0);
    // A built-in unit cannot be deleted.
    page->list->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_FALSE(page->remove->IsEnabled());

    page->toAdd = {LengthUnit{0, 1, 0.00497, u"Furlong", u"fur", u"fur"}};
    ClickUnitButton(page->add);
    page->MakeCurrent(10);
    EXPECT_TRUE(page->OnApply());
    // Until Apply the edits live in the page; now the global table holds the ten built-in units
    // and the new one.
    EXPECT_EQ(CountUnitsInUse(), 11);
    EXPECT_EQ(CurrentLengthUnit(), 10);
    EXPECT_EQ(LengthUnits()[10].abbreviation, u"fur");
    // Counts this one code, since Apply may report other events through the same hook.
    EXPECT_EQ(std::count(events.begin(), events.end(), int(kEventUserUnitsEdited)), 1);
    events.clear();
    // The first Apply made the page and the table equal, so a second one has nothing to report.
    EXPECT_TRUE(page->OnApply());
    EXPECT_TRUE(events.empty());
}

// Fourteen user units on top of the ten built-in ones fill the table. The units come straight from
// the queue and skip the add dialog's checks, which is why they can all share the symbol "u"; the
// names run from Ua to Un.
TEST_F(UnitOptionsPageTest, AFifteenthUserUnitIsRefused) {
    auto* page = new ScriptedUnitPage(frame_);
    for (int i = 0; i < 14; ++i)
        page->toAdd.push_back(
            LengthUnit{0, 1, 1.0 + i, u"U" + std::u16string(1, char16_t('a' + i)), u"u", u"u"});
    for (int i = 0; i < 14; ++i)
        ClickUnitButton(page->add);
    EXPECT_EQ(page->list->GetItemCount(), kLengthUnitCount);
    page->toAdd = {LengthUnit{0, 1, 2, u"Extra", u"x", u"x"}};
    ClickUnitButton(page->add);
    ASSERT_EQ(page->warnings.size(), 1u);
    EXPECT_EQ(page->warnings[0], "No more units can be added.");
    // The extra unit is still queued, so the page refused before asking for a unit at all.
    EXPECT_EQ(page->toAdd.size(), 1u);
}
