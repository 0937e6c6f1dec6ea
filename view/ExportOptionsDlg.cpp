// ExportOptionsDlg.cpp - the export label options: slider, weight list, Defaults and the stored values.
#include "view/ExportOptionsDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>

#include "files/FileTexts.h"
#include "files/SettingsStore.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Where each kind keeps its choice, and its default size per 1024 image rows.
struct ExportOptionsKeys {
    // Each kind has its own section, so the two choices do not overwrite each other.
    const char* section;
    const char* zoom;
    const char* weight;
    // For 2048 image rows the first kind starts from 32 and the second from 200.
    int basePer1024Rows;
};
constexpr ExportOptionsKeys kExportOptionsKeys[] = {{"ExportOptions", "fontzoom", "fontweight", 16},
                                                    {"ManualCountExport", "zoom", "weight", 100}};
constexpr int kRowsPerBase = 1024;

// The table order matters: kLabels takes the first entry and any other kind the second.
const ExportOptionsKeys& KeysOf(ExportOptionsKind kind) {
    return kExportOptionsKeys[kind == ExportOptionsKind::kLabels ? 0 : 1];
}

}  // namespace

// Loads the stored choice in the member initialisers, builds the controls from it and binds the
// handlers. Stored values are clamped to weights 0 to 2 and zooms 25 to 400, so an out-of-range
// setting cannot reach the list or the slider. The base height multiplies before it divides: 600
// rows give 600 * 16 / 1024 = 9, whereas dividing first would give 0.
CExportOptionsDlg::CExportOptionsDlg(wxWindow* parent, SettingsStore& settings, int imageHeight,
                                     ExportOptionsKind kind)
    : wxDialog(parent, wxID_ANY, "Export Options"),
      settings_(settings),
      kind_(kind),
      baseHeight_(imageHeight * KeysOf(kind).basePer1024Rows / kRowsPerBase),
      fontWeight_(std::clamp(settings.GetInt(KeysOf(kind).section, KeysOf(kind).weight, 1), 0, 2)),
      zoom_(std::clamp(settings.GetInt(KeysOf(kind).section, KeysOf(kind).zoom, 100), 25, 400)) {
    fontHeight_ = zoom_ * baseHeight_ / 100;

    auto* grid = new wxFlexGridSizer(2, 6, 10);
    // height_ is created for labels only. The other kind shows its result in base_, and
    // ShowHeights has to make the same distinction.
    if (kind_ == ExportOptionsKind::kLabels) {
        grid->Add(new wxStaticText(this, wxID_ANY, "Default height:"));
        base_ = new wxStaticText(this, kBaseHeightText, wxString::Format("%u", unsigned(baseHeight_)));
        grid->Add(base_);
        grid->Add(new wxStaticText(this, wxID_ANY, "Font height:"));
        height_ = new wxStaticText(this, kFontHeightText, wxString());
        grid->Add(height_);
    } else {
        // The marker size alone, as a percentage.
        grid->Add(new wxStaticText(this, wxID_ANY, "Size:"));
        base_ = new wxStaticText(this, kBaseHeightText, wxString());
        grid->Add(base_);
    }

    // The limits repeat those of the clamp on zoom_ and those in OnDefaults, so all three have to
    // change together.
    slider_ = new wxSlider(this, kZoomSlider, zoom_, 25, 400, wxDefaultPosition, wxSize(FromDIP(260), -1),
                           wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    slider_->SetTickFreq(25);
    auto* sliderRow = new wxBoxSizer(wxHORIZONTAL);
    sliderRow->Add(new wxStaticText(this, wxID_ANY, "25%"), 0, wxALIGN_CENTER_VERTICAL);
    sliderRow->Add(slider_, 1, wxEXPAND | wxLEFT | wxRIGHT, 4);
    sliderRow->Add(new wxStaticText(this, wxID_ANY, "400%"), 0, wxALIGN_CENTER_VERTICAL);

    weights_ = new wxChoice(this, kWeightList);
    // The list position is the stored weight (0 normal, 1 bold, 2 heavy), so reordering these keys
    // would change the meaning of saved settings.
    for (const char* key : {"ids_fontweightnormal", "ids_fontweightbold", "ids_fontweightheavy"})
        weights_->Append(wxString::FromUTF8(FileText(key)));
    weights_->SetSelection(fontWeight_);
    auto* weightRow = new wxBoxSizer(wxHORIZONTAL);
    weightRow->Add(new wxStaticText(this, wxID_ANY, "Font weight:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    weightRow->Add(weights_, 1);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kDefaultsButton, "Defaults"));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL, 10);
    sizer->Add(sliderRow, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    sizer->Add(weightRow, 0, wxALL | wxEXPAND, 10);
    sizer->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 10);
    SetSizerAndFit(sizer);
    lingo_dialog(this, "IDD_EXPORTOPTIONS");
    // Fills in the text that was created empty above.
    ShowHeights();
    // Dragging updates only the members and the shown size; nothing is stored until OK.
    slider_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        zoom_ = slider_->GetValue();
        ShowHeights();
    });
    Bind(wxEVT_BUTTON, &CExportOptionsDlg::OnDefaults, this, kDefaultsButton);
    Bind(wxEVT_BUTTON, &CExportOptionsDlg::OnOK, this, wxID_OK);
    CentreOnParent();
}

// Recomputes the size from the zoom in whole numbers: base 32 at 150% gives 48, and base 9 at 150%
// gives 13. With 1024 image rows the marker kind has base 100, so its percentage equals the slider
// value.
void CExportOptionsDlg::ShowHeights() {
    fontHeight_ = zoom_ * baseHeight_ / 100;
    if (kind_ == ExportOptionsKind::kLabels)
        height_->SetLabel(wxString::Format("%u", unsigned(fontHeight_)));
    else
        base_->SetLabel(wxString::Format("%d%%", fontHeight_));
}

// Resets the controls and members but not the settings, so Cancel still keeps the stored choice.
// The zoom and the text are updated directly here, without relying on a slider event.
void CExportOptionsDlg::OnDefaults(wxCommandEvent&) {
    slider_->SetRange(25, 400);
    slider_->SetValue(100);
    zoom_ = 100;
    fontWeight_ = 1;
    weights_->SetSelection(fontWeight_);
    ShowHeights();
}

// Reads both controls again, since the weight list has no handler of its own, then stores the
// values under the keys of this kind and closes the dialog.
void CExportOptionsDlg::OnOK(wxCommandEvent&) {
    // GetSelection gives -1 when nothing is selected, which becomes weight 0.
    fontWeight_ = std::max(0, weights_->GetSelection());
    zoom_ = slider_->GetValue();
    // Brings fontHeight_ in line with the zoom about to be stored.
    ShowHeights();
    settings_.WriteInt(KeysOf(kind_).section, KeysOf(kind_).zoom, zoom_);
    settings_.WriteInt(KeysOf(kind_).section, KeysOf(kind_).weight, fontWeight_);
    EndModal(wxID_OK);
}
