// The default-properties page: clamped values on Apply, refused prefixes, Defaults, Lua options and
// the rebuild message.
#include "measure/options/PropPage.h"
#include "tests/support/GuiHarness.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>

#include "controls/ColorControls.h"
#include "measure/layers/MeasureDefaultsStore.h"
#include "measure/layers/properties/PropertyItems.h"
#include "measure/objects/MobjStyleDefaults.h"
#include "measure/objects/shapes/Scalebar.h"
#include "measure/objects/shapes/Text.h"
#include "measure/options/PropColourItem.h"
#include "measure/settings/LabelListSync.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"
#include "tests/TestFiles.h"
#include "tests/TestPaths.h"

#include "OptionsTestSupport.h"

namespace {

// Collects the warnings, because a modal message box would wait for a user and hang the test.
class RecordingPropPage : public CPropPage {
  public:
    using CPropPage::CPropPage;
    std::vector<wxString> warnings;

  protected:
    void ShowWarning(const wxString& text) override { warnings.push_back(text); }
};

// Gives each test a page built over factory defaults and a private data folder. The style, scale
// bar and text defaults, the name prefixes and the label lists are process-wide, so TearDown puts
// them all back.
class DefaultPropertiesPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartOptionsWx();
        ASSERT_TRUE(lingo_init(std::string(SourcePath("resources/lingo")), "en"));
        const char* old = std::getenv("XDG_DATA_HOME");
        // Copied into a string at once, since the pointer from getenv may become invalid when the
        // variable is changed. An unset variable is kept as an empty string, and TearDown turns
        // that back into unset.
        oldData_ = old ? old : "";
        setenv("XDG_DATA_HOME", folder_.path().c_str(), 1);
        SetBuiltinStyleDefaults();
        frame_ = new wxFrame(nullptr, wxID_ANY, "properties");
        page_ = new RecordingPropPage(frame_, "ids_cobject");
    }
    void TearDown() override {
        frame_->Destroy();
        // Slot 0 is left out; the prefixes used in these tests are in slots 1 (point), 3 (line)
        // and 4 (rectangle).
        for (int slot = 1; slot < kAutoNameSlotCount; ++slot)
            SaveAutoNamePrefix(slot, DefaultAutoNamePrefix(slot));
        SetBuiltinStyleDefaults();
        GetScalebarDefaults() = ScalebarDefaults{};
        GetTextDefaults() = TextDefaults{};
        LabelDefaultsList.reset();
        LuaMeasureDefList.reset();
        UserMeasureTypeList.reset();
        // The variable is put back last, so the saves above still run against the test folder.
        if (oldData_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
    }
    // A missing item is reported as a failure but does not end the test, so callers have to cope
    // with null.
    wxPGProperty* Item(const char* name) {
        wxPGProperty* item = page_->Grid()->GetPropertyByName(name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    void Set(const char* name, const wxVariant& value) {
        // Changes the value in the grid alone; the stored defaults do not follow until OnApply.
        if (wxPGProperty* item = Item(name)) item->SetValue(value);
    }
    // -99 marks a missing item and cannot be mistaken for a value expected in these tests.
    long Shown(const char* name) { return Item(name) ? Item(name)->GetValue().GetLong() : -99; }

    TestFolder folder_{"propdefaults"};
    std::string oldData_;
    wxFrame* frame_ = nullptr;
    RecordingPropPage* page_ = nullptr;
};

}  // namespace

TEST_F(DefaultPropertiesPageTest, ApplyStoresClampedValuesAndShowsThem) {
    // Most of these numbers lie outside their range on purpose. A point length of 20 ends as 16, a
    // line width of -3 as 0, an auxiliary width of 12 as 8, a scale bar width of 10 percent as 25
    // and a font size of -5 percent as 400. Rotation 3 and end style 2 are valid and pass
    // unchanged.
    Set("POINT_len", 20L);
    Set("LINE_logpen.lopnWidth.x", -3L);
    Set("PARALLEL_logpenx.lopnWidth.x", 12L);
    Set("SCALEBAR_logpen.lopnWidth.x.Percent", 10L);
    Set("SCALEBAR_fontsizePercent", -5L);
    Set("SCALEBAR_rotate", 3L);
    Set("scalebar_hstyle", 2L);
    Set("TEXT_format", 0L);
    Set("RECTANGLE_prefix", wxVariant(wxString("  Box  ")));
    ASSERT_TRUE(page_->OnApply());

    EXPECT_EQ(GetStyleDefaults(StylePrefix::Point).markerLength, 16);
    // Apply writes the corrected number back into the grid too, so the user sees what was stored.
    EXPECT_EQ(Shown("POINT_len"), 16);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Line).logpen.widthX, 0);
    EXPECT_EQ(Shown("LINE_logpen.lopnWidth.x"), 0);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Parallel).auxiliaryPen.widthX, 8);
    EXPECT_EQ(Shown("PARALLEL_logpenx.lopnWidth.x"), 8);
    EXPECT_EQ(GetScalebarDefaults().widthPercent, 25);
    EXPECT_EQ(GetScalebarDefaults().fontPercent, 400);
    EXPECT_EQ(GetScalebarDefaults().rotation, 3);
    EXPECT_EQ(GetScalebarDefaults().endStyle, 2u);
    EXPECT_EQ(GetTextDefaults().align, 0u);
    // The blanks around the prefix are trimmed before it is stored.
    EXPECT_EQ(GetAutoNamePrefix(4), u"Box");
    // Correcting a number is silent; a warning is kept for input that is refused.
    EXPECT_TRUE(page_->warnings.empty());

    // Opened again, the page shows what was stored.
    page_->RebuildGrid();
    EXPECT_EQ(Shown("SCALEBAR_rotate"), 3);
    EXPECT_EQ(Item("RECTANGLE_prefix")->GetValueAsString(), "Box");
}

// Apply works through the groups in order and stores as it goes, without rolling back. The point
// group and the line width are already stored when the line prefix is refused, and the rectangle
// group after it is never reached.
TEST_F(DefaultPropertiesPageTest, ARefusedPrefixStopsApplyAfterTheGroupsBeforeIt) {
    struct Case {
        const char* prefix;
        const char* message;
    };
    // Nine characters are one too many, and a prefix of blanks counts as empty after trimming.
    const Case cases[] = {{"NineChars", "ids_nametolong"}, {"   ", "ids_errnullname"}};
    for (const Case& c : cases) {
        page_->warnings.clear();
        Set("POINT_len", 12L);
        Set("LINE_logpen.lopnWidth.x", 5L);
        Set("LINE_prefix", wxVariant(wxString(c.prefix)));
        Set("RECTANGLE_logpen.lopnWidth.x", 6L);
        EXPECT_FALSE(page_->OnApply()) << c.prefix;
        ASSERT_EQ(page_->warnings.size(), 1u);
        EXPECT_EQ(page_->warnings[0], wxString::FromUTF8(lingo_string_utf8(c.message)));
        EXPECT_EQ(GetStyleDefaults(StylePrefix::Point).markerLength, 12);
        EXPECT_EQ(GetStyleDefaults(StylePrefix::Line).logpen.widthX, 5);
        // The refused prefix leaves the old one in place.
        EXPECT_EQ(GetAutoNamePrefix(3), u"L");
        // Still the factory width 0 and not the 6 set in the grid, which shows that Apply stopped
        // before this group.
        EXPECT_EQ(GetStyleDefaults(StylePrefix::Rectangle).logpen.widthX, 0);
        // Without this the second round would find the 12 and the 5 of the first one and could not
        // tell whether its own Apply had stored them.
        SetBuiltinStyleDefaults();
    }
    // Eight characters are accepted.
    Set("LINE_prefix", wxVariant(wxString("EightChr")));
    EXPECT_TRUE(page_->OnApply());
    EXPECT_EQ(GetAutoNamePrefix(3), u"EightChr");
}

TEST_F(DefaultPropertiesPageTest, DefaultsResetTheGridOnly) {
    GetStyleDefaults(StylePrefix::Ellipse).labelMix = 0x20;
    GetStyleDefaults(StylePrefix::Parallel).auxiliaryPenOn = false;
    SaveAutoNamePrefix(1, u"Dot");
    // Loads the three changed values into the grid first, so that OnDefaults has something to
    // undo.
    page_->RebuildGrid();
    page_->OnDefaults();

    auto* ellipse = dynamic_cast<CPropLabel*>(Item("ELLIPSE_labelMix"));
    ASSERT_NE(ellipse, nullptr);
    // The factory mix of the ellipse is the area (quantity 9).
    for (const LabelOption& option : ellipse->Options())
        EXPECT_EQ(option.ticked, option.quantity == 9) << option.quantity;
    EXPECT_TRUE(Item("PARALLEL_blogpenx")->GetValue().GetBool());
    EXPECT_EQ(Shown("PARALLEL_logpenx.lopnStyle"), 2);
    EXPECT_TRUE(Item("CURVE2_bConnectionPoint")->GetValue().GetBool());
    EXPECT_FALSE(Item("POLY_bConnectionPoint")->GetValue().GetBool());
    EXPECT_EQ(Item("POINT_prefix")->GetValueAsString(), "Pt");
    // The grid now differs from the stored values, so the page has to report that there is
    // something to apply.
    EXPECT_TRUE(page_->IsModified());
    // Nothing is stored before Apply.
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Ellipse).labelMix, 0x20u);
    EXPECT_FALSE(GetStyleDefaults(StylePrefix::Parallel).auxiliaryPenOn);
    EXPECT_EQ(GetAutoNamePrefix(1), u"Dot");
}

// Two definitions are set up: one with a column and an object type the line family covers, and one
// that names no column at all. The first must appear among the line's labels but not the
// rectangle's, and the second must not be offered to the rectangle.
TEST_F(DefaultPropertiesPageTest, LuaValuesAreOfferedToTheirFamiliesAndTheRebuildShowsNewOnes) {
    LuaMeasureDefList = std::make_unique<std::list<LuaMeasureDef>>();
    LuaMeasureDef hline;
    hline.guid = "hline-def";
    hline.draw = 20;
    hline.mtype = 8;
    LuaMeasureDefList->push_back(hline);
    LuaMeasureDef nowhere;
    nowhere.guid = "no-column";
    nowhere.draw = 6;
    LuaMeasureDefList->push_back(nowhere);
    // The label entries are brought up to date before the message is sent, because the rebuilt
    // grid reads its choices from them.
    EnsureTypeLabelDefaults();
    SyncTypeLabelItems();
    // The message reaches the page through its parents' children.
    SendRebuildGridMessage(frame_);

    auto* line = dynamic_cast<CPropLabel*>(Item("LINE_labelMix"));
    auto* rect = dynamic_cast<CPropLabel*>(Item("RECTANGLE_labelMix"));
    ASSERT_TRUE(line && rect);
    // A newly offered value starts ticked, so unticking it below is a real change for Apply to
    // store.
    EXPECT_EQ(line->GetTickByKey("hline-def"), 1);
    EXPECT_FALSE(rect->HasKey("hline-def"));
    EXPECT_FALSE(rect->HasKey("no-column"));

    // Unticked and applied, the family's label item keeps the choice.
    line->SetTickByKey("hline-def", false);
    ASSERT_TRUE(page_->OnApply());
    const TypeLabelDefaults* entry = nullptr;
    for (const TypeLabelDefaults& e : *LabelDefaultsList)
        if (e.type == "line") entry = &e;
    ASSERT_NE(entry, nullptr);
    // A single entry also shows that the definition without a column was not added to the line
    // family.
    ASSERT_EQ(entry->label.size(), 1u);
    EXPECT_EQ(entry->label[0].guid, "hline-def");
    EXPECT_FALSE(entry->label[0].enable);
}

// Goes through the real mouse path: select the row, press its button, pick the automatic entry in
// the popup, then apply. Each step waits for the result of the one before, because the clicks are
// handled by the event loop.
TEST_F(DefaultPropertiesPageTest, TheAutomaticColourEntryStoresTheFamilysAutomaticColour) {
    wxVariant green;
    // Green is put in first so that it differs from the automatic colour. If the popup changed
    // nothing, Apply would store green and the last check would fail.
    green << wxColour(0, 200, 0);
    Set("POINT_logpen.lopnColor", green);
    frame_->SetSize(700, 500);
    frame_->Show();
    // The row has to be unfolded, or there would be no visible cell to click on.
    page_->Grid()->Expand("group0");
    ASSERT_TRUE(GuiWaitFor([&] { return page_->Grid()->IsShownOnScreen(); }, kGuiLongWaitMilliseconds));
    auto* item = dynamic_cast<CPropColourItem*>(Item("POINT_logpen.lopnColor"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->AutomaticColour(), 0xFF3E00u);

    // A click on the value cell selects the item and shows its button; the button opens the popup.
    wxPropertyGrid* grid = page_->Grid();
    // With the same item as both ends this is the rectangle of one row, relative to the grid's
    // panel. The click goes 20 pixels right of the splitter, inside the value column, and half way
    // down the row.
    const wxRect cell = grid->GetPropertyRect(item, item);
    ClickAt(grid->GetPanel()->ClientToScreen(
        wxPoint(grid->GetSplitterPosition() + 20, cell.y + cell.height / 2)));
    // The grid creates the button when the row is selected, so it does not exist before the click
    // has been handled.
    ASSERT_TRUE(
        GuiWaitFor([&] { return grid->GetEditorControlSecondary() != nullptr; }, kGuiLongWaitMilliseconds));
    wxWindow* button = grid->GetEditorControlSecondary();
    ClickAt(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
    ASSERT_TRUE(
        GuiWaitFor([&] { return item->Popup() && item->Popup()->IsShown(); }, kGuiLongWaitMilliseconds));
    wxWindow* automatic = item->Popup()->bar()->FindWindow(CMFCColorBarEx::kAutomaticId);
    ASSERT_NE(automatic, nullptr);
    ClickAt(automatic->GetScreenRect().GetPosition() + automatic->GetSize() / 2);
    // The item drops its popup once a colour is picked, so a null pointer is the sign that the
    // choice has been taken over.
    ASSERT_TRUE(GuiWaitFor([&] { return item->Popup() == nullptr; }, kGuiLongWaitMilliseconds));

    ASSERT_TRUE(page_->OnApply());
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Point).logpen.colour, 0xFF3E00u);
}
