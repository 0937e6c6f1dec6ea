// The FITS options: their model and the dialog that edits them.
#include "files/fits/FitsOptions.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "files/FileTexts.h"
#include "files/SettingsStore.h"

namespace {

// Lets the user choose the zero padding for FITS files. The model loads the stored choice when
// built, the dialog copies it into its controls, and only OK hands the selection back through
// Accept, which may also store it. Compression is shown but stays locked.
constexpr int kFitsCompressionList = 1036;
constexpr int kFitsPaddingList = 1046;
constexpr int kFitsSaveDefaults = 1087;
constexpr int kFitsDefaultsButton = 1019;

}  // namespace

FitsOptionsModel::FitsOptionsModel(SettingsStore& settings, bool defaultsMode, int bitDepth)
    : settings_(settings), defaultsMode_(defaultsMode), bitDepth_(bitDepth) {
    // A missing setting gives 1. Clamping keeps the value a valid index into the two-entry padding
    // list: a stored 7 becomes 1.
    stretch_ = std::clamp(settings.GetInt("Settings", "FitsStretch", 1), 0, 1);
}

void FitsOptionsModel::Accept(int padding, bool saveAsDefaults) {
    // A list with nothing selected reports -1, which becomes 0 here.
    stretch_ = std::clamp(padding, 0, 1);
    // For depths outside 9 to 15 the choice stays in the model only, so the stored default is left
    // alone.
    if ((defaultsMode_ || saveAsDefaults) && PaddingEnabled())
        settings_.WriteInt("Settings", "FitsStretch", stretch_);
}

bool RunFitsOptionsDialog(wxWindow* parent, FitsOptionsModel& model) {
    wxDialog dialog(parent, wxID_ANY, "FITS");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 6);
    grid->Add(new wxStaticText(&dialog, wxID_ANY, "Compression:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* compression = new wxChoice(&dialog, kFitsCompressionList);
    for (const char* name : {"None", "GZIP", "RICE", "HCOMPRESS"})
        compression->Append(name);
    compression->SetSelection(model.Compression());
    compression->Disable();
    grid->Add(compression, 1, wxEXPAND);
    grid->Add(new wxStaticText(&dialog, wxID_ANY, "Zero Padding:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* padding = new wxChoice(&dialog, kFitsPaddingList);
    // The order matters: an entry's position is the stretch value itself, 0 for high-order and 1
    // for low-order.
    padding->Append(wxString::FromUTF8(FileText("ids_hord")));
    padding->Append(wxString::FromUTF8(FileText("ids_lord")));
    padding->SetSelection(model.Stretch());
    padding->Enable(model.PaddingEnabled());
    grid->Add(padding, 1, wxEXPAND);
    sizer->Add(grid, 0, wxALL | wxEXPAND, 10);
    auto* save = new wxCheckBox(&dialog, kFitsSaveDefaults, "Save these settings as defaults");
    if (model.DefaultsMode()) {
        // Only shows what will happen, since Accept stores in defaults mode whatever the box says.
        save->SetValue(true);
        save->Disable();
    }
    sizer->Add(save, 0, wxLEFT | wxRIGHT, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* defaults = new wxButton(&dialog, kFitsDefaultsButton, "Defaults");
    // Changes the controls only, so Cancel still discards it. At 12 bits it selects 1; at 16 it
    // selects the model's current value.
    defaults->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        compression->SetSelection(0);
        padding->SetSelection(model.DefaultPadding());
    });
    buttons->Add(defaults);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(&dialog, wxID_OK, "OK"), 0, wxLEFT, 6);
    buttons->Add(new wxButton(&dialog, wxID_CANCEL, "Cancel"), 0, wxLEFT, 6);
    sizer->Add(buttons, 0, wxALL | wxEXPAND, 10);
    dialog.SetSizerAndFit(sizer);
    if (dialog.ShowModal() != wxID_OK) return false;
    model.Accept(padding->GetSelection(), save->GetValue());
    return true;
}
