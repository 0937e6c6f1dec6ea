// DyeListDlg.cpp - the dye list editor's selection, edits, new and deleted dyes and its file.
#include "imaging/multi/composite/DyeListDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include <algorithm>

#include "imaging/multi/composite/HueStripCtrl.h"
#include "imaging/multi/composite/SelectColorDlg.h"
#include "platform/lingo/LingoDialog.h"

namespace {

constexpr int kShortestWave = 300;
constexpr int kLongestWave = 800;
constexpr int32_t kNewExcitation = 546;
constexpr int32_t kNewEmission = 647;
// Red, as the lowest byte holds the red part.
constexpr uint32_t kNewColour = 0x0000FF;
constexpr int kDyeGap = 4;
constexpr int kDyeSwatchSide = 28;
constexpr int kDyeStripHeight = 20;
// The strip runs through every hue from red.
constexpr uint32_t kDyeStripHeld = 0x0000FF;

// Proposed names run on across the program's run.
int nextProposal = 1;

wxString DyeText(const char* key, const char* fallback) {
    const std::string& text = lingo_string_utf8(key);
    return wxString::FromUTF8(text.empty() ? fallback : text);
}

// Compares decoded text, so letters outside ASCII are also matched regardless of case.
bool SameName(const std::string& a, const std::string& b) {
    return wxString::FromUTF8(a).CmpNoCase(wxString::FromUTF8(b)) == 0;
}

}  // namespace

// The user's path is the one that Save writes; the default path is only read, as the fallback in
// Load and as the source for "Reload All".
CDialogDyeList::CDialogDyeList(wxWindow* parent, std::string userPath, std::string defaultPath)
    : wxDialog(parent, wxID_ANY, "Edit Dye List"),
      userPath_(std::move(userPath)),
      defaultPath_(std::move(defaultPath)) {
    names_ = new wxChoice(this, kNames);
    excitationSpin_ = new wxSpinCtrl(this, kExcitation, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxSP_ARROW_KEYS, kShortestWave, kLongestWave, excitation_);
    emissionSpin_ = new wxSpinCtrl(this, kEmission, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxSP_ARROW_KEYS, kShortestWave, kLongestWave, emission_);
    swatch_ =
        new wxButton(this, kColour, wxEmptyString, wxDefaultPosition, wxSize(kDyeSwatchSide, kDyeSwatchSide));
    colourText_ = new wxStaticText(this, wxID_ANY, wxEmptyString);
    // Strip and slider share kHueStripColours, so a slider position is directly an index into the
    // strip's colours. Changing one of the two alone would break the lookup in the slider's
    // handler.
    strip_ = new CGradient(this, kHueStrip, kDyeStripHeld, wxSize(kHueStripColours, kDyeStripHeight));
    hue_ = new wxSlider(this, kHueSlider, 0, 0, kHueStripColours - 1, wxDefaultPosition,
                        wxSize(kHueStripColours, -1));
    auto* grid = new wxFlexGridSizer(2, kDyeGap, kDyeGap);
    grid->Add(new wxStaticText(this, wxID_ANY, "Dye:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(names_, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Extraction Wavelength:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(excitationSpin_);
    grid->Add(new wxStaticText(this, wxID_ANY, "Emission Wavelength:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(emissionSpin_);
    grid->Add(swatch_);
    grid->Add(colourText_, 0, wxALIGN_CENTER_VERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // "Close" carries wxID_OK, so the handler bound to that id below runs before the dialog ends.
    // The cast gives all pairs the same type, which the braced list needs.
    for (auto [id, label] :
         {std::pair{kNew, "New..."}, std::pair{kDelete, "Delete"}, std::pair{kSave, "Save"},
          std::pair{kReset, "Reset"}, std::pair{kReloadAll, "Reload All"}, std::pair{int(wxID_OK), "Close"}})
        buttons->Add(new wxButton(this, id, label), 0, wxALL, kDyeGap);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxALL, kDyeGap);
    column->Add(strip_, 0, wxLEFT | wxRIGHT, kDyeGap);
    column->Add(hue_, 0, wxLEFT | wxRIGHT, kDyeGap);
    column->Add(buttons);
    SetSizerAndFit(column);
    lingo_dialog(this, "IDD_DIALOG_DYE_LIST");

    // Picking another dye loads its values over edits that were not saved.
    names_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowSelected(); });
    // Edits go into excitation_, emission_ and colour_, not into list_. StoreEdits carries them
    // over, which is what makes "Reset" possible.
    auto edited = [this](wxSpinEvent&) {
        excitation_ = excitationSpin_->GetValue();
        emission_ = emissionSpin_->GetValue();
        modified_ = true;
        UpdateDisplay();
    };
    excitationSpin_->Bind(wxEVT_SPINCTRL, edited);
    emissionSpin_->Bind(wxEVT_SPINCTRL, edited);
    hue_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        colour_ = strip_->GetColors()[size_t(hue_->GetValue())];
        modified_ = true;
        UpdateDisplay();
    });
    swatch_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        std::string noDye;
        if (!SelectDyeColour(this, {}, colour_, noDye)) return;
        modified_ = true;
        UpdateDisplay();
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Asks again until the name is accepted or the prompt is cancelled. Every prompt uses
            // up a number, so after a refused "New Dye 1" the next proposal is "New Dye 2".
            for (;;) {
                wxTextEntryDialog ask(this, "Name:", DyeText("IDD_DIALOG_NEW_DYE", "New Dye"),
                                      wxString::Format("New Dye %d", nextProposal++));
                if (ask.ShowModal() != wxID_OK) return;
                const std::string name = ask.GetValue().utf8_string();
                // A name is one to kLongestDyeName characters, so the file reads it back whole.
                if (name.empty() || wxString::FromUTF8(name).length() > kLongestDyeName) {
                    wxMessageBox(DyeText("ids_nametolong", "The name is too long."), GetTitle(), wxOK, this);
                    continue;
                }
                // Names must be unique because Selected finds a dye by its name and returns the
                // first match.
                if (std::any_of(list_.dyes.begin(), list_.dyes.end(),
                                [&](const DyeEntry& d) { return SameName(d.name, name); })) {
                    wxMessageBox(DyeText("ids_extradyeexist", "A dye of this name exists already."),
                                 GetTitle(), wxOK, this);
                    continue;
                }
                list_.dyes.push_back({kNewExcitation, kNewEmission, kNewColour, name});
                Save();
                Select(int(list_.dyes.size()) - 1);
                return;
            }
        },
        kNew);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            const int index = Selected();
            if (index < 0) return;
            Ask("ids_extradeleteitem", wxICON_QUESTION, [this, index] {
                // Read before Select rebuilds the list. The same position then holds the next dye,
                // or the new last one: deleting item 4 of 5 gives min(4, 3) = 3. Once the list is
                // empty the result is -1, no selection.
                const int position = names_->GetSelection();
                list_.dyes.erase(list_.dyes.begin() + index);
                Save();
                Select(std::min(position, int(list_.dyes.size()) - 1));
            });
        },
        kDelete);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (Selected() < 0 || !modified_) return;
            Ask("ids_extrasavedata", 0, [this] {
                // StoreEdits has to come first, as Save writes list_ and knows nothing of the
                // edited values. If writing fails, modified_ stays set and "Save" stays enabled.
                StoreEdits();
                Save();
                UpdateDisplay();
            });
        },
        kSave);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Goes back to the values in list_; the file is not read again.
            if (Selected() >= 0 && modified_) ShowSelected();
        },
        kReset);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            Ask("ids_extrareloaddata", wxICON_QUESTION, [this] {
                // Replaces the user's file with the default dyes. If the default list cannot be
                // read, the user's file is not touched.
                if (Load(true)) Save();
            });
        },
        kReloadAll);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The question is put only for unsaved edits of a selected dye; the dialog closes
            // whatever the answer.
            if (modified_ && Selected() >= 0)
                Ask("ids_extrasaveit", wxICON_QUESTION, [this] {
                    StoreEdits();
                    Save();
                });
            EndModal(wxID_OK);
        },
        wxID_OK);
    // Has to follow the creation of the controls, since filling the list also updates the spin
    // controls, the swatch, the slider and the buttons.
    Load(false);
    CentreOnParent();
}

// The action runs before Ask returns, so the callers' lambdas may refer to the dialog and to their
// local values.
void CDialogDyeList::Ask(const char* key, long style, const std::function<void()>& onYes) {
    if (wxMessageBox(DyeText(key, "Continue?"), GetTitle(), wxYES_NO | style, this) == wxYES) onYes();
}

bool CDialogDyeList::Load(bool defaultOnly) {
    std::vector<std::string> paths;
    if (!defaultOnly) paths.push_back(userPath_);
    paths.push_back(defaultPath_);
    std::optional<DyeList> read = ReadDyeList(paths);
    // Returns before list_ is replaced, so the dyes already shown stay after a failed reload.
    if (!read) {
        wxMessageBox(DyeText("ids_extraopenfail", "The dye list could not be opened."), GetTitle(), wxOK,
                     this);
        return false;
    }
    list_ = std::move(*read);
    // Select sorts first, so index 0 is the first dye by name, not the first in the file.
    Select(list_.dyes.empty() ? -1 : 0);
    return true;
}

bool CDialogDyeList::Save() {
    // Written in the order of the names, as the list shows them.
    std::stable_sort(list_.dyes.begin(), list_.dyes.end(),
                     [](const DyeEntry& a, const DyeEntry& b) { return a.name < b.name; });
    // Writes to the user's path even when the dyes came from the default list. Names are compared
    // by bytes, which puts "Zinc" before "alexa".
    if (!WriteDyeList(userPath_, list_)) {
        wxMessageBox(DyeText("ids_extraopenfail", "The dye list could not be written."), GetTitle(), wxOK,
                     this);
        return false;
    }
    // Reached only after a successful write; until then the edits still count as unsaved.
    modified_ = false;
    return true;
}

int CDialogDyeList::Selected() const {
    const int item = names_->GetSelection();
    if (item == wxNOT_FOUND) return -1;
    // Goes by the name shown, so it gives the right entry even while list_ and the choice are in a
    // different order, as after appending a dye.
    const std::string name = names_->GetString(unsigned(item)).utf8_string();
    for (size_t i = 0; i < list_.dyes.size(); ++i)
        if (list_.dyes[i].name == name) return int(i);
    return -1;
}

void CDialogDyeList::Select(int index) {
    // The list is kept sorted by name, so the item of a dye is its index in the sorted list.
    std::stable_sort(list_.dyes.begin(), list_.dyes.end(),
                     [](const DyeEntry& a, const DyeEntry& b) { return a.name < b.name; });
    // Clearing also drops the selection. An index out of range, such as -1, leaves nothing
    // selected.
    names_->Clear();
    for (const DyeEntry& d : list_.dyes)
        names_->Append(wxString::FromUTF8(d.name));
    if (index >= 0 && index < int(list_.dyes.size())) names_->SetSelection(index);
    // Setting a selection in code sends no choice event, so the fields have to be filled here.
    ShowSelected();
}

void CDialogDyeList::ShowSelected() {
    const int index = Selected();
    // With no dye selected the last values stay on show.
    if (index >= 0) {
        const DyeEntry& d = list_.dyes[size_t(index)];
        excitation_ = d.excitation;
        emission_ = d.emission;
        colour_ = d.colour;
    }
    // The shown values now count as unedited, which disables "Save" and "Reset" in UpdateDisplay.
    modified_ = false;
    UpdateDisplay();
}

// Changes the entry in memory only; the callers follow with Save. The name is not editable, so the
// sort order holds.
void CDialogDyeList::StoreEdits() {
    const int index = Selected();
    if (index < 0) return;
    DyeEntry& d = list_.dyes[size_t(index)];
    d.excitation = excitation_;
    d.emission = emission_;
    d.colour = colour_;
}

void CDialogDyeList::UpdateDisplay() {
    // Setting these controls in code sends no edit events, so the handlers that call this are not
    // started again.
    excitationSpin_->SetValue(excitation_);
    emissionSpin_->SetValue(emission_);
    swatch_->SetBackgroundColour(wxColour(colour_ & 0xFF, (colour_ >> 8) & 0xFF, (colour_ >> 16) & 0xFF));
    // Moves only the slider. colour_ keeps its exact value even if the strip does not contain it.
    hue_->SetValue(FindHueIndex(strip_->GetColors(), colour_));
    colourText_->SetLabel(wxString::Format("%s: %03u, %s: %03u, %s: %03u", DyeText("ids_red", "Red"),
                                           colour_ & 0xFF, DyeText("ids_green", "Green"),
                                           (colour_ >> 8) & 0xFF, DyeText("ids_blue", "Blue"),
                                           (colour_ >> 16) & 0xFF));
    // "Save" and "Reset" depend on unsaved edits, "Delete" on a selected dye.
    FindWindow(kSave)->Enable(modified_);
    FindWindow(kReset)->Enable(modified_);
    FindWindow(kDelete)->Enable(Selected() >= 0);
}
