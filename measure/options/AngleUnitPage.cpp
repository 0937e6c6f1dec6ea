// AngleUnitPage.cpp - the angle unit combo and the "all angle units" switch.
#include "measure/options/AngleUnitPage.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>

#include "measure/layers/LengthUnits.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/objects/MeasureSettings.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"

// Shows the current angle unit and the switch for listing all units, and stores them only when
// OnApply runs. User input merely marks the page as modified; applying compares each control with
// its setting and announces just the differences.
CAunitPage::CAunitPage(wxWindow* parent) : CMeasureOptionPage(parent, "ids_angleunit") {
    unit = new wxChoice(this, kAngleUnit);
    for (int i = 0; i < 3; ++i) {
        const std::string name = lingo_string_utf8(("ids_angle" + std::to_string(i)).c_str());
        const std::string symbol = lingo_string_utf8(("ids_anglesym" + std::to_string(i)).c_str());
        // The symbol is added in brackets only if it differs from the name, so a unit is not shown
        // twice.
        unit->Append(wxString::FromUTF8(name == symbol ? name : name + " (" + symbol + ")"));
    }
    unit->SetSelection(AngleUnit());
    showAll = new wxCheckBox(this, kShowAll, "Show all the angle units in the measurement sidebar.");
    showAll->SetValue(GetMeasureSettings().showAllAngle);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(unit, 0, wxALL, 10);
    column->Add(showAll, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizer(column);
    lingo_dialog_controls(this, "IDD_AUNIT");
    // Bound after the initial values are set; from here on user choices mark the page.
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SetModified(); });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetModified(); });
}

bool CAunitPage::OnApply() {
    // A negative selection means that nothing is chosen and leaves the unit alone.
    if (unit->GetSelection() >= 0 && unit->GetSelection() != AngleUnit()) {
        SetAngleUnit(unit->GetSelection());
        // Sent after the unit is stored, so listeners that query it get the new one.
        NotifyMeasureEvent(nullptr, kEventAngleUnitChanged, nullptr);
    }
    MeasureSettings& settings = GetMeasureSettings();
    if (showAll->GetValue() != settings.showAllAngle) {
        settings.showAllAngle = showAll->GetValue();
        NotifyMeasureEvent(nullptr, kEventShowAllAngle, nullptr);
    }
    return true;
}
