// EdfWizard.cpp - the pages of the focus-stacking wizard, their navigation and stored settings.
#include "imaging/multi/stacking/EdfWizard.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>

#include "platform/lingo/LingoDialog.h"
#include "platform/picfile/DibLayout.h"

namespace {

// Builds and steers a wizard that collects a fusion method, its parameters and an alignment mode,
// starting with a choice of open images when the mode asks for it. The wizard owns the shared
// state (method, alignment, parameter array, settings callbacks); the pages read it when they are
// constructed and write it back in their Store methods. The method choice splits the path: the
// Fourier entry leads to the reference page, the others to the level sliders and then alignment.
// Store calls are driven by the page-changing event, and settings are written as pages are left,
// so a later Cancel does not take them back.
constexpr int kLowestLevel = 10;
constexpr int kHighestLevel = 240;
// Index i ties together the slider, its caption, its stored name and params().values[i], so these
// three-element arrays must keep the same order.
constexpr int32_t kFirstRunLevels[3] = {107, 125, 93};
constexpr int32_t kWeightedDefaults[3] = {110, 150, 90};
constexpr int kFirstPosition = 1;
constexpr int kLastPosition = 201;
constexpr int kMiddlePosition = 101;
constexpr int32_t kDefaultAngle = 10;  // tenths of a degree
constexpr int32_t kLargestAngle = 100;
constexpr int kMaxAngleParam = 5;
// Slot 0 is shared: the pyramid page stores its first level there and the focus measure page its
// checkbox. The two pages lie on different branches, so the last one stored decides what the slot
// holds.
constexpr int kAutoReferenceParam = 0;
constexpr int kPageWidth = 460;
// These are the stored names and differ from the captions below: the "Detail Clarity:" slider is
// saved under "Brightness". Renaming one would lose the values already saved under it.
const char* const kLevelNames[3] = {"Brightness", "Foreground", "Background"};
const char* const kLevelLabels[3] = {"Detail Clarity:", "Total Brightness:", "Background Brightness:"};

// An empty lingo entry selects the fallback; both are taken as UTF-8.
wxString Text(const char* key, const char* fallback) {
    const std::string& text = lingo_string_utf8(key);
    return wxString::FromUTF8(text.empty() ? fallback : text);
}

// Method 0 has its own set of names and any other method shares the second, so the first slider is
// kept as "Brightness0" or "Brightness1".
std::string LevelName(int index, int32_t method) {
    return std::string(kLevelNames[index]) + (method == 0 ? "0" : "1");
}

}  // namespace

// Two linear pieces meet at the middle position, giving fine control over small angles. Position 1
// gives 100 / 100 = 1 and 101 gives 1000 / 100 = 10, so the lower half covers 0.1 to 1.0 degree;
// 201 gives 1000 / 10 = 100, or 10.0 degrees. Integer division makes neighbours share an angle:
// positions 1 to 12 all give 1.
int32_t EdfAngleOfPosition(int p) {
    return p <= kMiddlePosition ? (9 * p + 91) / 100 : (9 * p - 809) / 10;
}

int EdfPositionOfAngle(int32_t angle) {
    // The smallest position that gives the angle back, so a stored position survives reopening.
    for (int p = kFirstPosition; p <= kLastPosition; ++p)
        if (EdfAngleOfPosition(p) == angle) return p;
    // Reached only for angles outside 1 to 100, since the loop finds each one inside. The result
    // then lies off the slider: 110 gives 1000 / 9 + 101 = 212.
    return angle > kDefaultAngle ? (10 * angle - 100) / 9 + kMiddlePosition : (100 * angle - 91) / 9;
}

EdfWizard::EdfWizard(wxWindow* parent, EdfWizardMode mode, EdfSettings settings,
                     std::vector<EdfCandidate> candidates)
    : wxWizard(parent, wxID_ANY, Text("ids_edf", "Extended Depth of Field")),
      mode_(mode),
      settings_(std::move(settings)) {
    // The clamp matters because the method page uses this value directly as a list index. All
    // state is read before the pages are created, since their constructors take their initial
    // values from it.
    method_ = std::clamp(settings_.read("Edf", "Method", 0), 0, 2);
    params_.values[kAutoReferenceParam] = settings_.read("Edf", "AutoRef", 1);
    alignment_ = std::clamp(settings_.read("EdfAlign", "AutoAlign", 0), 0, 2);
    // The profile holds the slider position, not the angle. A position outside 1 to 201 is
    // replaced by the middle one, which gives 10, or 1.0 degree.
    int position = settings_.read("EdfAlign", "MaxAngleP", kMiddlePosition);
    if (position < kFirstPosition || position > kLastPosition) position = kMiddlePosition;
    int32_t angle = EdfAngleOfPosition(position);
    if (angle < 1 || angle > kLargestAngle) angle = kDefaultAngle;
    params_.values[kMaxAngleParam] = angle;
    // In the other modes select_ stays null and the candidates are dropped; later code uses that
    // null to tell whether there is a selection page.
    if (mode == kEdfFromOpenImages) select_ = new EdfSelectPage(this, std::move(candidates));
    method0_ = new EdfMethodPage(this);
    pyramid_ = new EdfPyramidPage(this);
    align_ = new EdfAlignPage(this);
    focusMeasure_ = new EdfFocusMeasurePage(this);
    // Pages of both branches go into the sizer, so the wizard's page area is large enough for
    // whichever one is shown.
    for (wxWizardPage* page : {static_cast<wxWizardPage*>(select_), static_cast<wxWizardPage*>(method0_),
                               static_cast<wxWizardPage*>(pyramid_), static_cast<wxWizardPage*>(align_),
                               static_cast<wxWizardPage*>(focusMeasure_)})
        if (page) GetPageAreaSizer()->Add(page);
    // This event names the page being left, and it also comes on Finish, which is how the two last
    // pages get stored.
    Bind(wxEVT_WIZARD_PAGE_CHANGING, [this](wxWizardEvent& event) {
        wxWizardPage* page = event.GetPage();
        if (page == select_ && event.GetDirection() && select_->Chosen().size() < 2) {
            event.Veto();
            return;
        }
        // The method and the levels are stored in both directions, so going back keeps them. The
        // two last pages store only when going forward.
        if (page == method0_) method0_->Store();
        if (page == pyramid_) pyramid_->Store();
        if (page == align_ && event.GetDirection()) align_->Store();
        if (page == focusMeasure_ && event.GetDirection()) focusMeasure_->Store();
    });
    // Here the event names the page just shown. The levels are loaded now because they depend on
    // the method, which is settled only once the method page has been left.
    Bind(wxEVT_WIZARD_PAGE_CHANGED, [this](wxWizardEvent& event) {
        if (event.GetPage() == pyramid_) pyramid_->Load();
        if (event.GetPage() == select_) FindWindow(wxID_FORWARD)->Enable(select_->Chosen().size() >= 2);
    });
}

bool EdfWizard::Run() {
    // Without a selection page the method page comes first, and its GetPrev returns null to match.
    return RunWizard(select_ ? static_cast<wxWizardPage*>(select_) : method0_);
}

std::vector<uint8_t*> EdfWizard::ChosenImages() const {
    return select_ ? select_->ChosenImages() : std::vector<uint8_t*>{};
}

EdfSelectPage::EdfSelectPage(EdfWizard* wizard, std::vector<EdfCandidate> candidates)
    : wxWizardPage(wizard), wizard_(wizard), candidates_(std::move(candidates)) {
    SetLabel(Text("ids_edfself", "Select Images"));
    open_ = new wxListBox(this, kOpenList, wxDefaultPosition, wxSize(200, 200), 0, nullptr, wxLB_EXTENDED);
    selected_ =
        new wxListBox(this, kSelectedList, wxDefaultPosition, wxSize(200, 200), 0, nullptr, wxLB_EXTENDED);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (auto [id, label] : {std::pair{kAdd, "Add>>"}, std::pair{kAddAll, "Add all"},
                             std::pair{kDelete, "Delete"}, std::pair{kClear, "Clear"}})
        buttons->Add(new wxButton(this, id, label), 0, wxEXPAND | wxBOTTOM, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "Open:"));
    left->Add(open_, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, "Selected:"));
    right->Add(selected_, 1, wxEXPAND);
    row->Add(left, 1, wxEXPAND | wxALL, 4);
    row->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(right, 1, wxEXPAND | wxALL, 4);
    SetSizerAndFit(row);
    for (const EdfCandidate& c : candidates_)
        open_->Append(wxString::FromUTF8(c.name));
    lingo_dialog_controls(this, "IDD_EDF_SELECT");
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            wxArrayInt picked;
            open_->GetSelections(picked);
            // Sorted so that the images are added in list order.
            std::sort(picked.begin(), picked.end());
            Add({picked.begin(), picked.end()}, true);
        },
        kAdd);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            std::vector<size_t> all(candidates_.size());
            for (size_t i = 0; i < all.size(); ++i)
                all[i] = i;
            Add(all, false);
        },
        kAddAll);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            wxArrayInt picked;
            selected_->GetSelections(picked);
            std::sort(picked.begin(), picked.end());
            // Deleting from the highest index down keeps the remaining indices valid: with 1 and 3
            // picked, removing 1 first would move 3 to 2. The list box and chosen_ must lose the
            // same entry, as they run in parallel.
            for (auto i = picked.rbegin(); i != picked.rend(); ++i) {
                selected_->Delete(unsigned(*i));
                chosen_.erase(chosen_.begin() + *i);
            }
            UpdateButtons();
        },
        kDelete);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            selected_->Clear();
            chosen_.clear();
            UpdateButtons();
        },
        kClear);
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    UpdateButtons();
}

// The first image chosen sets the width, height and bit depth for the rest. The first mismatch
// shows a message and ends the whole batch, though entries already added stay: for sizes A, B, A
// the first is added, the second reported and the third never reached. When nothing is chosen yet,
// the first entry goes in unchecked and later ones in the same call are compared with it.
void EdfSelectPage::Add(const std::vector<size_t>& entries, bool informationIcon) {
    for (size_t i : entries) {
        const uint8_t* image = candidates_[i].image();
        if (!chosen_.empty()) {
            const BitmapInfoHeader& first = *DibHeader(candidates_[chosen_.front()].image());
            const BitmapInfoHeader& h = *DibHeader(image);
            if (h.biWidth != first.biWidth || h.biHeight != first.biHeight ||
                h.biBitCount != first.biBitCount) {
                const wxString message = wxString::Format(
                    Text("ids_imagesizenotsame", "The image size of %s is not the same as the others."),
                    wxString::FromUTF8(candidates_[i].name));
                wxMessageBox(message, Text("ids_edf", "Extended Depth of Field"),
                             wxOK | (informationIcon ? wxICON_INFORMATION : wxICON_NONE), this);
                break;
            }
            // Duplicates are recognised by image pointer, not by index, and skipped silently, so
            // "Add all" can be pressed again and two candidates sharing an image count once.
            if (std::any_of(chosen_.begin(), chosen_.end(),
                            [&](size_t c) { return candidates_[c].image() == image; }))
                continue;
        }
        chosen_.push_back(i);
        selected_->Append(wxString::FromUTF8(candidates_[i].name));
    }
    open_->DeselectAll();
    UpdateButtons();
}

void EdfSelectPage::UpdateButtons() {
    wxArrayInt picked;
    FindWindow(kAdd)->Enable(open_->GetSelections(picked) > 0);
    FindWindow(kAddAll)->Enable(!open_->IsEmpty());
    FindWindow(kDelete)->Enable(selected_->GetSelections(picked) > 0);
    FindWindow(kClear)->Enable(!selected_->IsEmpty());
    // The forward button belongs to the wizard, not to this page, hence the lookup there. It may
    // not be found, so the result is tested. The limit of two matches the veto in the
    // page-changing handler.
    if (wxWindow* next = wizard_->FindWindow(wxID_FORWARD)) next->Enable(chosen_.size() >= 2);
}

wxWizardPage* EdfSelectPage::GetNext() const {
    return wizard_->methodPage();
}

// Each candidate is asked again here, so the pointers can differ from those compared in Add.
std::vector<uint8_t*> EdfSelectPage::ChosenImages() const {
    std::vector<uint8_t*> images;
    for (size_t i : chosen_)
        images.push_back(candidates_[i].image());
    return images;
}

EdfMethodPage::EdfMethodPage(EdfWizard* wizard) : wxWizardPage(wizard), wizard_(wizard) {
    SetLabel(Text("ids_edfmethod", "Method"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The list index is itself the method number that gets stored, so the order of the entries
    // must not change.
    methods_ = new wxChoice(this, kMethodList);
    methods_->Append(Text("ids_edfc", "Contrast (sharpest detail)"));
    methods_->Append(Text("ids_edfw", "Weighted average"));
    methods_->Append(Text("ids_edff", "Fourier"));
    methods_->SetSelection(wizard->method());
    sizer->Add(methods_, 0, wxEXPAND | wxALL, 4);
    auto* description =
        new wxStaticText(this, wxID_ANY, Text("ids_edfmdesc", "Choose how the images are fused."));
    description->Wrap(kPageWidth);
    sizer->Add(description, 0, wxALL, 4);
    SetSizerAndFit(sizer);
    lingo_dialog_controls(this, "IDD_EDF_METHOD");
}

wxWizardPage* EdfMethodPage::GetPrev() const {
    return wizard_->selectPage();
}

wxWizardPage* EdfMethodPage::GetNext() const {
    // Reads the list directly because wizard_->method() is updated only in Store, and the wizard
    // asks for the next page before that runs.
    return methods_->GetSelection() == kEdfMethodFft ? static_cast<wxWizardPage*>(wizard_->focusMeasurePage())
                                                     : wizard_->pyramidPage();
}

void EdfMethodPage::Store() {
    // With no selection the list returns -1, which becomes method 0.
    wizard_->method() = std::max(methods_->GetSelection(), 0);
    wizard_->settings().write("Edf", "Method", wizard_->method());
}

EdfPyramidPage::EdfPyramidPage(EdfWizard* wizard) : wxWizardPage(wizard), wizard_(wizard) {
    SetLabel(Text("ids_options", "Options"));
    auto* grid = new wxFlexGridSizer(3, 4, 8);
    grid->AddGrowableCol(1);
    for (int i = 0; i < 3; ++i) {
        grid->Add(new wxStaticText(this, wxID_ANY, kLevelLabels[i]), 0, wxALIGN_CENTER_VERTICAL);
        // The starting value is only a placeholder until Load runs when the page is shown.
        sliders_[i] = new wxSlider(this, kSliders[i], kFirstRunLevels[i], kLowestLevel, kHighestLevel,
                                   wxDefaultPosition, wxSize(260, -1));
        grid->Add(sliders_[i], 1, wxEXPAND);
        labels_[i] = new wxStaticText(this, kLabels[i], "000");
        grid->Add(labels_[i], 0, wxALIGN_CENTER_VERTICAL);
        sliders_[i]->Bind(wxEVT_SLIDER, [this, i](wxCommandEvent&) {
            labels_[i]->SetLabel(wxString::Format("%d", sliders_[i]->GetValue()));
        });
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 4);
    sizer->Add(new wxButton(this, kDefaults, "Defaults"), 0, wxALL, 4);
    auto* description = new wxStaticText(this, wxID_ANY, Text("ids_edfpdesc", "Shape the fused image."));
    description->Wrap(kPageWidth);
    sizer->Add(description, 0, wxALL, 4);
    SetSizerAndFit(sizer);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) { ShowLevels(wizard_->method() == 0 ? kFirstRunLevels : kWeightedDefaults); },
        kDefaults);
    lingo_dialog_controls(this, "IDD_EDF_PYD");
}

void EdfPyramidPage::ShowLevels(const int32_t (&values)[3]) {
    for (int i = 0; i < 3; ++i) {
        sliders_[i]->SetValue(values[i]);
        // Setting a slider from code sends no slider event, so the number beside it must be
        // updated here too.
        labels_[i]->SetLabel(wxString::Format("%d", values[i]));
    }
}

void EdfPyramidPage::Load() {
    const int32_t method = wizard_->method();
    // Returning with the same method keeps the sliders as they are; a changed method loads that
    // method's own set. The initial -1 matches no method, so the first showing always loads.
    if (method == loadedFor_) return;
    int32_t values[3];
    // Levels never saved fall back to kFirstRunLevels for either method. Stored values are clamped
    // to 10 to 240, so 300 is shown as 240.
    for (int i = 0; i < 3; ++i)
        values[i] = std::clamp(wizard_->settings().read("EdfPyd", LevelName(i, method), kFirstRunLevels[i]),
                               kLowestLevel, kHighestLevel);
    ShowLevels(values);
    loadedFor_ = method;
}

void EdfPyramidPage::Store() {
    for (int i = 0; i < 3; ++i) {
        const int32_t v = std::clamp(sliders_[i]->GetValue(), kLowestLevel, kHighestLevel);
        wizard_->params().values[i] = v;
        // The method cannot change while this page is shown, so the values are saved under the
        // same names Load read them from.
        wizard_->settings().write("EdfPyd", LevelName(i, wizard_->method()), v);
    }
}

wxWizardPage* EdfPyramidPage::GetPrev() const {
    return wizard_->methodPage();
}

wxWizardPage* EdfPyramidPage::GetNext() const {
    return wizard_->alignPage();
}

EdfAlignPage::EdfAlignPage(EdfWizard* wizard) : wxWizardPage(wizard), wizard_(wizard) {
    SetLabel(Text("ids_edfaa", "Alignment"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    modes_[0] = new wxRadioButton(this, kNone, "None", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    modes_[1] = new wxRadioButton(this, kShiftScale, "Shift + Scale");
    modes_[2] = new wxRadioButton(this, kRotate, "Shift + Scale + Rotate");
    for (int m = 0; m < 3; ++m) {
        sizer->Add(modes_[m], 0, wxALL, 4);
        modes_[m]->Bind(wxEVT_RADIOBUTTON, [this, m](wxCommandEvent&) {
            // The shared alignment changes at the click, even if the user then goes back; the
            // profile and the angle wait for Store.
            wizard_->alignment() = m;
            ShowAngle();
        });
    }
    modes_[wizard->alignment()]->SetValue(true);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, 1177, "Maximum Angle:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    // The slider is placed from the angle, not the stored position, so it can land on a lower
    // position with the same angle: 102 gives 10, which maps back to 101.
    angle_ = new wxSlider(this, kAngleSlider, EdfPositionOfAngle(wizard->params().values[kMaxAngleParam]),
                          kFirstPosition, kLastPosition, wxDefaultPosition, wxSize(240, -1));
    row->Add(angle_, 1, wxEXPAND);
    angleLabel_ = new wxStaticText(this, kAngleLabel, "00.0");
    row->Add(angleLabel_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    sizer->Add(row, 0, wxEXPAND);
    auto* description =
        new wxStaticText(this, wxID_ANY, Text("ids_edfadesc", "Align the images before fusing."));
    description->Wrap(kPageWidth);
    sizer->Add(description, 0, wxALL, 4);
    SetSizerAndFit(sizer);
    angle_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { ShowAngle(); });
    lingo_dialog_controls(this, "IDD_EDF_ALIGN");
    // Selecting the radio button from code sends no event, so the angle row's first state and text
    // are set here.
    ShowAngle();
}

void EdfAlignPage::ShowAngle() {
    const bool rotate = modes_[2]->GetValue();
    // The pyramid page uses these same three ids. Searching from this page finds only its own
    // controls; a search from the wizard could reach the other page's.
    for (int id : {kAngleSlider, kAngleLabel, 1177})
        FindWindow(id)->Enable(rotate);
    angleLabel_->SetLabel(wxString::Format("%.1f", EdfAngleOfPosition(angle_->GetValue()) / 10.0) +
                          Text("ids_anglesym1", "\u00b0"));
}

void EdfAlignPage::Store() {
    const int32_t mode = modes_[1]->GetValue() ? 1 : modes_[2]->GetValue() ? 2 : 0;
    wizard_->alignment() = mode;
    wizard_->settings().write("EdfAlign", "AutoAlign", mode);
    // Without rotation the angle is left alone, so the last saved position is still there when
    // rotation is chosen again.
    if (mode != 2) return;
    int position = angle_->GetValue();
    int32_t angle = kDefaultAngle;
    // The fallback pair agrees with the conversion: the middle position 101 gives the default
    // angle 10.
    if (position < kFirstPosition || position > kLastPosition)
        position = kMiddlePosition;
    else
        angle = EdfAngleOfPosition(position);
    if (angle < 1 || angle > kLargestAngle) angle = kDefaultAngle;
    wizard_->params().values[kMaxAngleParam] = angle;
    wizard_->settings().write("EdfAlign", "MaxAngleP", position);
}

wxWizardPage* EdfAlignPage::GetPrev() const {
    return wizard_->pyramidPage();
}

EdfFocusMeasurePage::EdfFocusMeasurePage(EdfWizard* wizard) : wxWizardPage(wizard), wizard_(wizard) {
    SetLabel(Text("ids_edffm", "Focus Measure"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    autoReference_ = new wxCheckBox(this, kAutoReference, "Determine the reference image automatically");
    // Read at construction, while slot 0 still holds the AutoRef setting; once the pyramid page
    // has stored, the slot holds a level instead.
    autoReference_->SetValue(wizard->params().values[kAutoReferenceParam] != 0);
    sizer->Add(autoReference_, 0, wxALL, 4);
    SetSizerAndFit(sizer);
    lingo_dialog_controls(this, "IDD_EDF_FM");
}

void EdfFocusMeasurePage::Store() {
    const int32_t on = autoReference_->GetValue() ? 1 : 0;
    // Replaces any level left in slot 0 by an earlier visit to the pyramid page, for instance when
    // the user went back and switched to Fourier.
    wizard_->params().values[kAutoReferenceParam] = on;
    wizard_->settings().write("Edf", "AutoRef", on);
}

wxWizardPage* EdfFocusMeasurePage::GetPrev() const {
    return wizard_->methodPage();
}
