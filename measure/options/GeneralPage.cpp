// GeneralPage.cpp - decimals, label font size, freehand minimum length, label colour and label switches.
#include "measure/options/GeneralPage.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "controls/ColorControls.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MeasureDefaultsStore.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/objects/LabelFont.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjStyleDefaults.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Shows the current number and label settings in controls and writes them back when the sheet
// applies the page. The constructor fills the controls from the settings first and only then binds
// the handlers that mark the page modified. OnApply validates both number edits through ReadRange
// before it changes a setting, so a refusal leaves them all as they were. The freehand minimum
// length is shown as a plain length but stored as its square.
wxString GeneralText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// An edit with a spin button beside it that steps its number within low..high.
wxSizer* SpinEdit(wxWindow* parent, wxTextCtrl*& edit, int editId, int spinId, unsigned value, int low,
                  int high, unsigned long maxLength) {
    edit = new wxTextCtrl(parent, editId, wxString::Format("%u", value));
    // The limit follows the digits of the largest value: 2 for 10, 3 for 144.
    edit->SetMaxLength(maxLength);
    auto* spin = new wxSpinButton(parent, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // The range must be set before the value: a spin button starts with 0 to 100, which would not
    // hold a font size of 144.
    spin->SetRange(low, high);
    spin->SetValue(std::clamp(int(value), low, high));
    wxTextCtrl* target = edit;
    // SetValue on the edit sends wxEVT_TEXT, so a spin step marks the page modified through the
    // edit's own handler.
    spin->Bind(wxEVT_SPIN,
               [target](wxSpinEvent& e) { target->SetValue(wxString::Format("%d", e.GetPosition())); });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(spin, 0, wxEXPAND);
    return row;
}

}  // namespace

CGeneralPage::CGeneralPage(wxWindow* parent) : CMeasureOptionPage(parent, "ids_general") {
    const MeasureSettings& settings = GetMeasureSettings();
    const UnitDisplaySettings& units = GetUnitDisplaySettings();
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 8));
    decimals = new wxChoice(this, kDecimals);
    // The entry's index is the number of decimals itself, so OnApply can store the selection
    // directly. The temporary key string lives until GeneralText returns.
    for (int i = 0; i <= 6; ++i)
        decimals->Append(GeneralText(("ids_decimal" + std::to_string(i)).c_str()));
    // A stored value outside the list selects the nearest entry, for example 9 selects 6.
    decimals->SetSelection(std::clamp(settings.decimals, 0, 6));
    grid->Add(new wxStaticText(this, wxID_ANY, "The calculation results keep:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(decimals);

    // Shown within the range the page accepts, so that its own start value never refuses to apply.
    const unsigned n = std::clamp(
        IntegerSquareRoot(uint32_t(std::max(GetStyleDefaults(StylePrefix::Poly).freehandSpacing, 0))), 3u,
        10u);
    // The stored spacing is a square: 16 shows as 4. A stored 0 or negative value shows as 3, and
    // 400, whose root is 20, shows as 10.
    auto* lengthRow = SpinEdit(this, minLength, kMinLength, kMinLengthSpin, n, 3, 10, 2);
    lengthRow->Add(new wxStaticText(this, kMinLengthNote,
                                    wxString::Format("(%s: %u %s)", GeneralText("ids_default"), 4u,
                                                     GeneralText("ids_px"))),
                   0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    grid->Add(new wxStaticText(this, wxID_ANY, "Random connection minimum length:"), 0,
              wxALIGN_CENTER_VERTICAL);
    grid->Add(lengthRow);

    grid->Add(new wxStaticText(this, wxID_ANY, "Label font size:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(SpinEdit(this, fontSize, kFontSize, kFontSpin, unsigned(LabelFontSize()), 4, 144, 3));

    // Red is the automatic colour; a stored red shows as the automatic entry.
    labelColour = new CColorButton(this, kLabelColour, 0x0000FF);
    // Colours here are in COLORREF order with red in the lowest byte, so 0x0000FF is red.
    labelColour->SetColorRef(long(settings.labelColour));
    grid->Add(new wxStaticText(this, wxID_ANY, "Label color:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(labelColour);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 10);
    auto addCheck = [&](wxCheckBox*& box, int id, const char* text, bool on) {
        box = new wxCheckBox(this, id, text);
        box->SetValue(on);
        column->Add(box, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    };
    addCheck(hideMoving, kHideMoving, "Hide the label when moving the measurement object",
             settings.hideMoving);
    addCheck(withUnit, kWithUnit, "Dimensions with unit", units.appendUnit);
    addCheck(unitSpace, kUnitSpace,
             "Insert a space between numerical value and unit symbol (\"12.34 mm\" or \"12.34mm\")",
             units.space);
    addCheck(autoName, kAutoName, "Name the measurement object automatically", settings.autoName);
    SetSizer(column);
    lingo_dialog_controls(this, "IDD_GENERAL");

    // Choice, check box and colour events are command events that travel up to the page, so one
    // binding each serves all such controls. The two edits are bound directly.
    auto modified = [this](wxEvent&) { SetModified(); };
    Bind(wxEVT_CHOICE, modified);
    Bind(wxEVT_CHECKBOX, modified);
    Bind(wxEVT_COLOURPICKER_CHANGED, modified);
    fontSize->Bind(wxEVT_TEXT, modified);
    minLength->Bind(wxEVT_TEXT, modified);
}

// On failure value is left untouched, the warning names both limits and the edit's text is
// selected for retyping.
bool CGeneralPage::ReadRange(wxTextCtrl* edit, unsigned low, unsigned high, unsigned& value) {
    unsigned long number = 0;
    wxString text = edit->GetValue();
    text.Trim(true).Trim(false);
    // Empty text, letters or trailing characters such as "12a" fail the conversion; "-5" wraps to
    // a huge unsigned number and fails the upper limit.
    if (text.ToULong(&number) && number >= low && number <= high) {
        value = unsigned(number);
        return true;
    }
    ShowWarning(wxString::Format(GeneralText("ids_intminmax"), int(low), int(high)));
    edit->SetFocus();
    edit->SelectAll();
    return false;
}

bool CGeneralPage::OnApply() {
    unsigned points = 0, n = 0;
    // The first refusal ends the check, so one warning at most appears per attempt.
    if (!ReadRange(fontSize, 4, 144, points) || !ReadRange(minLength, 3, 10, n)) return false;
    MeasureSettings& settings = GetMeasureSettings();
    const int chosen = std::clamp(decimals->GetSelection(), 0, 6);
    // The event goes out only for a real change and after the assignment, so a listener that reads
    // the settings gets the new number.
    if (chosen != settings.decimals) {
        settings.decimals = chosen;
        NotifyMeasureEvent(nullptr, kEventDecimalsChanged, nullptr);
    }
    // The font is rebuilt only when the size differs from the one in use.
    if (int(points) != LabelFontSize()) RebuildLabelFont(int(points));
    // Squared again to match how the constructor reads it: 3 to 10 become 9 to 100.
    GetStyleDefaults(StylePrefix::Poly).freehandSpacing = int32_t(n * n);
    settings.labelColour = uint32_t(labelColour->GetEffectiveColorRef());
    settings.autoName = autoName->GetValue();
    GetUnitDisplaySettings().appendUnit = withUnit->GetValue();
    GetUnitDisplaySettings().space = unitSpace->GetValue();
    settings.hideMoving = hideMoving->GetValue();
    // Of the values on this page, this flag alone is written out here; the others are assigned to
    // the settings in memory.
    WriteLayerdllFlag("HideMoving", settings.hideMoving);
    // Needed for the Apply button, where the sheet stays open and ShowMeasurementOptions has not
    // yet come to its own redraw.
    MarkAllLayerSetsForRedraw();
    return true;
}
