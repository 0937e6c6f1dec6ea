// CountGlobalDlg.cpp - the counting settings dialog: lists of the localised choices, the label and
// border settings kept unchanged in the area-fraction scene, the accepted values written on OK.
#include "count/CountGlobalDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Edits the caller's counting settings in a modal dialog and touches them only on OK. Each list
// position is the stored value itself, so a setting goes into its list, and comes back out,
// without a lookup. The chosen scene decides which controls are enabled and, on OK, which values
// are written.
constexpr int kAreaFractionChoice = 2;
constexpr int kLastChoice = 2;

// The order of the keys fixes the meaning of the stored numbers; each list needs three entries, as
// the selection may be anything from 0 to 2.
wxChoice* ChoiceOf(wxWindow* parent, int id, std::initializer_list<const char*> keys, int selected) {
    auto* choice = new wxChoice(parent, id);
    for (const char* key : keys)
        choice->Append(wxString::FromUTF8(lingo_string_utf8(key)));
    choice->SetSelection(std::clamp(selected, 0, kLastChoice));
    return choice;
}

// A list without a selection reports wxNOT_FOUND, which is -1, and so counts as 0.
int Clamped(const wxChoice* choice) {
    return std::clamp(choice->GetSelection(), 0, kLastChoice);
}

}  // namespace

CCountGlobalDlg::CCountGlobalDlg(wxWindow* parent, CountGlobal& settings, CountGlobalWriter write)
    : wxDialog(parent, wxID_ANY, "Settings"), settings_(settings), write_(std::move(write)) {
    scene_ = ChoiceOf(this, kSceneId, {"ids_grc", "ids_pta", "ids_phc"}, settings_.scene);
    outline_ = ChoiceOf(this, kOutlineId, {"ids_objcountosoutline", "ids_objcountosfilled", "ids_none"},
                        settings_.separation);
    holes_ = new wxCheckBox(this, kHolesId, "Fill holes");
    holes_->SetValue(settings_.withHoles);
    border_ = new wxCheckBox(this, kBorderId, "Clean borders");
    border_->SetValue(settings_.border);
    // The names cross over here: the Method list edits `label` and the Type list edits
    // `labelType`.
    method_ = ChoiceOf(this, kMethodId, {"ids_xor", "ids_true", "ids_false"}, settings_.label);
    type_ = ChoiceOf(this, kTypeId, {"ids_index", "ids_sheet4", "ids_perimeter"}, settings_.labelType);

    const int gap = FromDIP(5);
    auto* grid = new wxFlexGridSizer(2, gap, gap);
    const auto row = [&](const char* label, wxWindow* control) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 1, wxEXPAND);
    };
    row("Scenario:", scene_);
    row("Outline Style:", outline_);
    // An empty cell in the label column pushes the check box into the second column, in line with
    // the lists.
    grid->AddSpacer(0);
    grid->Add(holes_);
    grid->AddSpacer(0);
    grid->Add(border_);
    row("Method:", method_);
    row("Type:", type_);
    grid->AddGrowableCol(1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 2 * gap);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 2 * gap);
    SetSizerAndFit(sizer);

    lingo_dialog(this, "IDD_COUNT_OPTION");
    // SetSelection sends no event, so the first enabling has to be done by hand.
    OnScenarioChange();
    scene_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnScenarioChange(); });
    Bind(wxEVT_BUTTON, &CCountGlobalDlg::OnOK, this, wxID_OK);
}

void CCountGlobalDlg::OnScenarioChange() {
    const bool labelled = scene_->GetSelection() != kAreaFractionChoice;
    for (wxWindow* control :
         {static_cast<wxWindow*>(type_), static_cast<wxWindow*>(method_), static_cast<wxWindow*>(border_)})
        control->Enable(labelled);
}

void CCountGlobalDlg::OnOK(wxCommandEvent&) {
    // Up to here settings_, a reference to the caller's object, is unchanged, so Cancel has
    // nothing to restore.
    settings_.scene = Clamped(scene_);
    settings_.separation = Clamped(outline_);
    settings_.withHoles = holes_->GetValue();
    write_("scene", settings_.scene);
    write_("os", settings_.separation);
    write_("withholes", settings_.withHoles ? 1 : 0);
    // In the area-fraction scene the disabled controls are ignored, even if they were changed
    // before the switch: a border ticked in scene 0 and followed by a change to scene 2 is not
    // saved, and the former value stays.
    if (settings_.scene != kAreaFractionChoice) {
        settings_.border = border_->GetValue();
        settings_.label = Clamped(method_);
        settings_.labelType = Clamped(type_);
        write_("border", settings_.border ? 1 : 0);
        write_("label", settings_.label);
        write_("labeltype", settings_.labelType);
    }
    // This handler replaces the dialog's own treatment of OK, so it must end the modal loop
    // itself.
    EndModal(wxID_OK);
}
