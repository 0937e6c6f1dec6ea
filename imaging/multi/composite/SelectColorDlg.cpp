// SelectColorDlg.cpp - choosing a colour by hue, swatch or dye, and the add-image form with "Background".
#include "imaging/multi/composite/SelectColorDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>

#include "imaging/multi/composite/HueStripCtrl.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Lets the user choose a colour by hue slider, swatch or dye. Each handler stores the colour in
// chosen_, notes its kind in source_ and calls UpdateColorDisplay, which brings the other controls
// into line. The add-image form puts a tick box on top that switches those controls off, and
// SelectDyeColour runs the plain dialog and copies the result out. The dialog keeps pointers into
// the caller's dye vector, so that vector must stay alive and unchanged while the dialog exists.
constexpr int kColourGap = 4;
constexpr int kSwatchSide = 28;
constexpr int kHueStripHeight = 20;
// The strip runs through every hue from red.
constexpr uint32_t kHueStripHeld = 0x0000FF;
// These windows are not kept in members but found again by id, so the ids must stay unique within
// the dialog.
constexpr int kChosenSwatch = 1212, kChosenText = 1268, kCurrentSwatch = 1219, kCurrentText = 1271;

// What each preset swatch shows and the colour a click on it chooses (0x00BBGGRR), in the order of
// CDialogSelectColor::kSwatchIds.
struct Swatch {
    uint32_t shows;
    uint32_t chooses;
};
// The first and sixth swatches choose a slightly different colour than they show: the red one
// gives red 255 and blue 3, the magenta one blue 239.
constexpr Swatch kSwatches[] = {{0x0000FF, 0x0300FF}, {0x00FF00, 0x00FF00}, {0xFF0000, 0xFF0000},
                                {0x00FFFF, 0x00FFFF}, {0xFFFF00, 0xFFFF00}, {0xFF00FF, 0xEF00FF},
                                {0xFFFFFF, 0xFFFFFF}};
// The constructor walks both tables with one index, so they must have the same length.
static_assert(std::size(kSwatches) == std::size(CDialogSelectColor::kSwatchIds));

wxColour PickerColour(uint32_t c) {
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

wxString ColourText(const char* key, const char* fallback) {
    const std::string& text = lingo_string_utf8(key);
    return wxString::FromUTF8(text.empty() ? fallback : text);
}

// Pads each value to three digits, as in "Red: 255, Green: 000, Blue: 003" for 0x0300FF.
wxString ColourValues(uint32_t c) {
    return wxString::Format("%s: %03u, %s: %03u, %s: %03u", ColourText("ids_red", "Red"), c & 0xFF,
                            ColourText("ids_green", "Green"), (c >> 8) & 0xFF, ColourText("ids_blue", "Blue"),
                            (c >> 16) & 0xFF);
}

}  // namespace

CDialogSelectColor::CDialogSelectColor(wxWindow* parent, const std::vector<DyeEntry>& dyes, uint32_t colour,
                                       const std::string& dyeName)
    : wxDialog(parent, wxID_ANY, "Select Color"), chosen_(colour), dyeName_(dyeName) {
    // The strip is as many pixels wide as it has colours, and the slider below runs over the same
    // 0..359, so a slider value is directly a strip index.
    strip_ = new CGradient(this, kHueStrip, kHueStripHeld, wxSize(kHueStripColours, kHueStripHeight));
    hue_ = new wxSlider(this, kHueSlider, 0, 0, kHueStripColours - 1, wxDefaultPosition,
                        wxSize(kHueStripColours, -1));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (size_t i = 0; i < std::size(kSwatches); ++i) {
        auto* button = new wxButton(this, kSwatchIds[i], wxEmptyString, wxDefaultPosition,
                                    wxSize(kSwatchSide, kSwatchSide));
        button->SetBackgroundColour(PickerColour(kSwatches[i].shows));
        button->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) {
            chosen_ = kSwatches[i].chooses;
            source_ = Source::Swatch;
            UpdateColorDisplay();
        });
        swatches_.push_back(button);
        row->Add(button, 0, wxALL, kColourGap);
    }
    // The dyes by name.
    for (const DyeEntry& d : dyes)
        sorted_.push_back(&d);
    // Sorts pointers, leaving the caller's vector in its order. The choice is filled in this same
    // order, so position i in the list is sorted_[i] in both directions.
    std::sort(sorted_.begin(), sorted_.end(),
              [](const DyeEntry* a, const DyeEntry* b) { return a->name < b->name; });
    dyes_ = new wxChoice(this, kDyeList);
    for (const DyeEntry* d : sorted_)
        dyes_->Append(wxString::FromUTF8(d->name));
    // Calling this creates the swatch and text windows, so the FindWindow calls for them must come
    // after the rows are added.
    const auto swatchRow = [this](int swatchId, int textId, const char* label) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        auto* swatch = new wxPanel(this, swatchId, wxDefaultPosition, wxSize(kSwatchSide, kSwatchSide / 2));
        line->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kColourGap);
        line->Add(swatch, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kColourGap);
        line->Add(new wxStaticText(this, textId, wxEmptyString), 1, wxALIGN_CENTER_VERTICAL);
        return line;
    };
    hue_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        chosen_ = strip_->GetColors()[size_t(hue_->GetValue())];
        source_ = Source::Hue;
        UpdateColorDisplay();
    });
    dyes_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        const int i = dyes_->GetSelection();
        if (i == wxNOT_FOUND) return;
        chosen_ = sorted_[size_t(i)]->colour;
        source_ = Source::Dye;
        UpdateColorDisplay();
    });
    column_ = new wxBoxSizer(wxVERTICAL);
    column_->Add(strip_, 0, wxLEFT | wxRIGHT | wxTOP, kColourGap);
    column_->Add(hue_, 0, wxLEFT | wxRIGHT, kColourGap);
    column_->Add(row);
    column_->Add(dyes_, 0, wxEXPAND | wxALL, kColourGap);
    column_->Add(swatchRow(kChosenSwatch, kChosenText, "Selected:"), 0, wxEXPAND | wxALL, kColourGap);
    column_->Add(swatchRow(kCurrentSwatch, kCurrentText, "Current:"), 0, wxEXPAND | wxALL, kColourGap);
    column_->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, kColourGap);
    // The "Current" row is filled once and keeps the starting colour for comparison while
    // "Selected" follows chosen_.
    FindWindow(kCurrentSwatch)->SetBackgroundColour(PickerColour(colour));
    FindWindow(kCurrentText)->SetLabel(ColourValues(colour));
    // The caller's dye, when the list has it in the caller's colour.
    for (size_t i = 0; i < sorted_.size() && !dyeName.empty(); ++i)
        if (wxString::FromUTF8(sorted_[i]->name).IsSameAs(wxString::FromUTF8(dyeName), false) &&
            sorted_[i]->colour == colour) {
            // Marking the source as Dye makes UpdateColorDisplay keep this entry. Otherwise it
            // would select the first dye of that colour, which may carry another name.
            dyes_->SetSelection(int(i));
            source_ = Source::Dye;
            break;
        }
    UpdateColorDisplay();
    SetSizerAndFit(column_);
    lingo_dialog(this, "IDD_DIALOG_SELECT_COLOR");
    Bind(wxEVT_BUTTON, &CDialogSelectColor::OnOK, this, wxID_OK);
}

// Refreshes everything that depends on chosen_ but leaves alone the control the user has just
// used, as told by source_.
void CDialogSelectColor::UpdateColorDisplay() {
    if (source_ != Source::Dye) {
        // Selects the first dye by name with exactly this colour, or none. OnOK reads this
        // selection, so a hue or swatch that matches a dye also returns its name.
        auto same = std::find_if(sorted_.begin(), sorted_.end(),
                                 [this](const DyeEntry* d) { return d->colour == chosen_; });
        dyes_->SetSelection(same == sorted_.end() ? wxNOT_FOUND : int(same - sorted_.begin()));
    }
    // The slider goes to the nearest strip colour while chosen_ stays exact. The red swatch's
    // 0x0300FF lands on 359, whose blue is 4 (distance 1), rather than on 0 (distance 9).
    if (source_ != Source::Hue) hue_->SetValue(FindHueIndex(strip_->GetColors(), chosen_));
    FindWindow(kChosenSwatch)->SetBackgroundColour(PickerColour(chosen_));
    FindWindow(kChosenSwatch)->Refresh();
    FindWindow(kChosenText)->SetLabel(ColourValues(chosen_));
}

// chosen_ is not touched, so the earlier colour still stands when choosing is enabled again.
void CDialogSelectColor::EnableChoosing(bool enable) {
    for (wxWindow* swatch : swatches_)
        swatch->Enable(enable);
    hue_->Enable(enable);
    dyes_->Enable(enable);
}

void CDialogSelectColor::OnOK(wxCommandEvent& event) {
    const int dye = dyes_->GetSelection();
    // The name follows the list selection at the time of OK, so the caller's name gives way to an
    // empty one when no dye is selected.
    dyeName_ = dye == wxNOT_FOUND ? std::string() : sorted_[size_t(dye)]->name;
    // Lets the dialog's own OK handling run; without it the dialog would not close.
    event.Skip();
}

CDialogAddImage::CDialogAddImage(wxWindow* parent, const std::vector<DyeEntry>& dyes, uint32_t colour,
                                 const std::string& dyeName, bool background, bool backgroundAllowed)
    : CDialogSelectColor(parent, dyes, colour, dyeName), background_(background) {
    box_ = new wxCheckBox(this, kBackground, "Background");
    Column()->Insert(0, box_, 0, wxLEFT | wxRIGHT | wxTOP, kColourGap);
    // The base constructor has already fitted the window to its rows, so it is fitted again to
    // make room for the box.
    Column()->SetSizeHints(this);
    lingo_dialog(this, "IDD_DIALOG_SELECT_COLOR");
    box_->SetValue(background_);
    box_->Enable(backgroundAllowed);
    // Called directly because SetValue sends no checkbox event.
    EnableChoosing(!background_);
    box_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        background_ = box_->GetValue();
        EnableChoosing(!background_);
    });
}

bool SelectDyeColour(wxWindow* parent, const std::vector<DyeEntry>& dyes, uint32_t& colour,
                     std::string& dyeName) {
    CDialogSelectColor dialog(parent, dyes, colour, dyeName);
    // Results are read only after OK, since OnOK is what sets the name; it may be empty and then
    // overwrites dyeName.
    if (dialog.ShowModal() != wxID_OK) return false;
    colour = dialog.Colour();
    dyeName = dialog.DyeName();
    return true;
}
