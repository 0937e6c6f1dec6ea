// The General page of the measurement options: refused numbers, the freehand spacing and the switches.
#include "measure/options/GeneralPage.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "controls/ColorControls.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/objects/LabelFont.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjStyleDefaults.h"
#include "platform/lingo/Lingo.h"
#include "tests/TestPaths.h"

#include "OptionsTestSupport.h"

namespace {

// Fills in the General options page, applies it and checks which settings change and which events
// are sent. The subclass collects warnings so that a refused number does not open a message box.
// The page reads the settings when it is built and writes them in OnApply, which returns false and
// keeps the page open on a bad number. The settings are shared by the process, so each test puts
// back what it changed.
class RecordingGeneralPage : public CGeneralPage {
  public:
    using CGeneralPage::CGeneralPage;
    std::vector<wxString> warnings;

  protected:
    void ShowWarning(const wxString& text) override { warnings.push_back(text); }
};

}  // namespace

TEST(MeasureGeneralPageTest, RefusedNumbersKeepThePageAndGoodOnesApply) {
    StartOptionsWx();
    ASSERT_TRUE(lingo_init(std::string(SourcePath("resources/lingo")), "en"));
    // The style stores the spacing as a square: 16 is shown as a minimum length of 4.
    GetStyleDefaults(StylePrefix::Poly).freehandSpacing = 16;
    GetMeasureSettings().decimals = 2;
    std::vector<int> events;
    // The hook set below refers to the local events vector, so the earlier one is kept and must be
    // put back before this test returns.
    auto saved = GetMeasureEventHooks().application;
    GetMeasureEventHooks().application = [&](int code, wxWindow*, const void*) { events.push_back(code); };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "general");
    auto* page = new RecordingGeneralPage(frame);
    EXPECT_EQ(page->minLength->GetValue(), "4");

    // 200 is above the limit of 144. ChangeValue sets the field without a text event, so the
    // refusal comes from OnApply.
    page->fontSize->ChangeValue("200");
    EXPECT_FALSE(page->OnApply());
    ASSERT_EQ(page->warnings.size(), 1u);
    EXPECT_EQ(page->warnings[0], "Please enter an integer between 4 and 144.");
    // Trailing letters make the whole entry invalid; it is not read as 1.
    page->fontSize->ChangeValue("1a");
    EXPECT_FALSE(page->OnApply());
    page->fontSize->ChangeValue("20");
    // The font size is now valid, so this refusal comes from the minimum length, whose range is 3
    // to 10.
    page->minLength->ChangeValue("11");
    EXPECT_FALSE(page->OnApply());
    ASSERT_EQ(page->warnings.size(), 3u);
    EXPECT_EQ(page->warnings[2], "Please enter an integer between 3 and 10.");
    // The refused attempts left the stored spacing as it was.
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Poly).freehandSpacing, 16);

    page->minLength->ChangeValue("3");
    page->decimals->SetSelection(3);
    page->unitSpace->SetValue(true);
    page->autoName->SetValue(false);
    ASSERT_TRUE(page->OnApply());
    // The minimum length of 3 is stored as its square, 9.
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Poly).freehandSpacing, 9);
    EXPECT_EQ(LabelFontSize(), 20);
    EXPECT_EQ(GetMeasureSettings().decimals, 3);
    EXPECT_TRUE(GetUnitDisplaySettings().space);
    EXPECT_FALSE(GetMeasureSettings().autoName);
    // Of the settings changed here, the decimals are the one that sends an application event.
    EXPECT_EQ(events, std::vector<int>{kEventDecimalsChanged});
    // Applying again with nothing changed succeeds and sends no further event.
    ASSERT_TRUE(page->OnApply());
    EXPECT_EQ(events.size(), 1u);

    frame->Destroy();
    GetMeasureEventHooks().application = saved;
    GetMeasureSettings().decimals = 2;
    GetUnitDisplaySettings() = UnitDisplaySettings{};
    GetMeasureSettings().autoName = false;
    SetBuiltinStyleDefaults();
}

// Red is the label colour button's automatic colour: stored red shows as the automatic entry, and the
// automatic entry stores red.
TEST(MeasureGeneralPageTest, RedLabelColourIsTheAutomaticEntry) {
    StartOptionsWx();
    ASSERT_TRUE(lingo_init(std::string(SourcePath("resources/lingo")), "en"));
    const uint32_t before = GetMeasureSettings().labelColour;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "general");
    // In this colour layout red is the low byte, so 0x0000FF is pure red.
    GetMeasureSettings().labelColour = 0x0000FF;
    auto* red = new RecordingGeneralPage(frame);
    EXPECT_EQ(red->labelColour->GetColorRef(), kAutomaticColor);
    GetMeasureSettings().labelColour = 0x123456;
    // A second page is built because the colour button takes its value from the settings at
    // construction.
    auto* page = new RecordingGeneralPage(frame);
    EXPECT_EQ(page->labelColour->GetColorRef(), 0x123456);
    ASSERT_TRUE(page->OnApply());
    EXPECT_EQ(GetMeasureSettings().labelColour, 0x123456u);
    // Picks the automatic entry, which must be stored as plain red and not as the kAutomaticColor
    // marker.
    page->labelColour->ChooseFromBar(kAutomaticColor);
    ASSERT_TRUE(page->OnApply());
    EXPECT_EQ(GetMeasureSettings().labelColour, 0x0000FFu);
    frame->Destroy();
    GetMeasureSettings().labelColour = before;
}
