// Adding a scale bar: the pixel and length dialogs' checks, and the bar added selected or not at all.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "LayerTestSupport.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MobjSelection.h"
#include "measure/layers/ScalebarDialogs.h"
#include "measure/objects/shapes/Scalebar.h"
#include "tests/support/GuiHarness.h"

namespace {

// Types `text` into whichever scale-bar dialog opens and presses OK (or cancels); warnings are
// read and confirmed.
class ScalebarAnswers : public DialogAnswers {
  public:
    // The handler captures this object, so a test can change text or cancel between two dialogs
    // and the next one to open uses the new values.
    ScalebarAnswers() : DialogAnswers([this](wxDialog* dialog) { return Type(dialog); }) {}
    std::string text;
    bool cancel = false;

  private:
    int Type(wxDialog* dialog) {
        if (cancel) return wxID_CANCEL;
        if (auto* px = dynamic_cast<CScalebarPixelsDlg*>(dialog)) {
            px->edit->ChangeValue(wxString::FromUTF8(text));
            // Accept checks the text itself, so a refused text ends the dialog as a cancel instead
            // of leaving it open.
            return px->Accept() ? wxID_OK : wxID_CANCEL;
        }
        if (auto* len = dynamic_cast<CScalebarLengthDlg*>(dialog)) {
            len->edit->ChangeValue(wxString::FromUTF8(text));
            return len->Accept() ? wxID_OK : wxID_CANCEL;
        }
        return wxID_CANCEL;
    }
};

}  // namespace

TEST_F(LayerFixture, ScalebarPixelDialogTakesTenToTenThousand) {
    ScalebarAnswers answers;
    CScalebarPixelsDlg dialog(frame, 100);
    struct Case {
        const char* text;
        bool taken;
    };
    // Both ends are tried from either side: 9 and 10001 are refused, 10 and 10000 taken, blanks
    // included. The taken texts come last, so pixels must end at 10000, and the four refusals
    // account for the four messages.
    for (Case c : {Case{"9", false}, Case{"10001", false}, Case{"abc", false}, Case{"-20", false},
                   Case{"10", true}, Case{" 10000 ", true}}) {
        dialog.edit->ChangeValue(c.text);
        EXPECT_EQ(dialog.Accept(), c.taken) << c.text;
    }
    EXPECT_EQ(dialog.pixels, 10000);
    EXPECT_EQ(answers.messages.size(), 4u);
}

TEST_F(LayerFixture, AddScalebarAsksForItsLengthAndSelectsTheNewBar) {
    ScalebarAnswers answers;
    answers.cancel = true;
    // A cancelled dialog must not leave an empty layer behind; the accepted call below is the one
    // that creates it.
    EXPECT_FALSE(AddScalebar(set, {100, 80}, frame));
    EXPECT_TRUE(set.Layers().empty());

    answers.cancel = false;
    answers.text = "250";
    ASSERT_TRUE(AddScalebar(set, {100, 80}, frame));
    ASSERT_NE(set.CurrentLayer(), nullptr);
    ASSERT_EQ(set.CurrentLayer()->objects.size(), 1u);
    auto* bar = dynamic_cast<Scalebar*>(set.CurrentLayer()->objects[0].get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->pixelLength, 250);
    EXPECT_EQ(bar->Anchor(), (IPoint{100, 80}));
    EXPECT_TRUE(set.Selection()->Contains(bar));

    // A calibrated image asks for a length in a unit.
    InitBuiltInLengthUnits();
    // The search skips unit 0 and units without a positive scale, because the expected length is
    // divided by that scale.
    int unit = 1;
    while (unit < kLengthUnitCount && !(LengthUnits()[size_t(unit)].scale > 0))
        ++unit;
    ASSERT_LT(unit, kLengthUnitCount);
    SetCurrentLengthUnit(unit);
    set.SetResolution(1e6);
    answers.text = "5";
    ASSERT_TRUE(AddScalebar(set, {10, 10}, frame));
    auto* physical = dynamic_cast<Scalebar*>(set.CurrentLayer()->objects.back().get());
    ASSERT_NE(physical, nullptr);
    // A bar with a physical length holds -1 as its pixel length. The typed value is divided by the
    // unit's scale: at 1000 units per metre, 5 would become 0.005.
    EXPECT_EQ(physical->pixelLength, -1);
    EXPECT_DOUBLE_EQ(physical->lengthMetres, 5 / LengthUnits()[size_t(unit)].scale);
    SetCurrentLengthUnit(0);
}
