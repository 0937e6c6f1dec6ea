// CountOptionDlg.cpp - the counting options dialog: colours and limits shown, limit texts checked as
// whole numbers, the accepted colours and switches written as the start of later categories.
#include "count/CountOptionDlg.h"

#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <optional>

#include "controls/ColorControls.h"
#include "count/CountDlgBusyGuard.h"
#include "count/CountViewHost.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/registry/Utf16Text.h"

namespace {

// Edits a private copy of one category's colour and options. UpdateControls puts the copy into the
// controls, ReadControls checks the controls and replaces the copy, and RunCountOptionDlg hands it
// back after OK, so Cancel leaves the caller's values alone. The Preset menu uses the same path:
// saving first runs ReadControls, loading overwrites the copy and runs UpdateControls. OK starts
// disabled and is enabled by Changed, which the control events and a loaded preset call. Without a
// view, the Preset button is disabled and OK writes no profile.
constexpr char kOptionSection[] = "CountOption";
constexpr const char* kOptionPresetValue = "preset";
constexpr const char* kOptionPresetExtension = ".copst";

// Goes through UTF-8 because wchar_t is 16 bits wide on some platforms and 32 on others, so
// copying code units one by one could leave surrogate pairs split.
wxString OptionWide(const std::u16string& text) {
    return wxString::FromUTF8(registry::Utf16ToUtf8(text));
}

std::u16string OptionNarrow(const wxString& text) {
    return registry::Utf8ToUtf16(text.utf8_string());
}

wxString LimitLabel(const char* key, const std::u16string& unit) {
    return wxString::Format("%s (%s)", wxString::FromUTF8(lingo_string_utf8(key)), OptionWide(unit));
}

// A colour button's choice, the automatic entry standing for its automatic colour.
uint32_t ChosenColour(const CColorButton* button) {
    return uint32_t(button->GetEffectiveColorRef());
}

}  // namespace

// A null view is accepted: the unit name is then empty. The Preset button must stay disabled in
// that case, because presets_ uses its view pointer without testing it.
CCountOptionDlg::CCountOptionDlg(wxWindow* parent, CountViewHost* view, uint32_t colour,
                                 const CountOptions& options)
    : wxDialog(parent, wxID_ANY, "Count Options"),
      view_(view),
      colour_(colour),
      options_(options),
      presets_(view, kOptionSection, kOptionPresetValue, kOptionPresetExtension, WriteCountOptionsPresetBlob,
               ReadCountOptionsPresetBlob) {
    const std::u16string unit = view_ ? view_->CountPixelUnitName() : std::u16string();
    fill_ = new CColorButton(this, kColourId, kAutomaticFill);
    label_ = new CColorButton(this, kLabelColourId, kAutomaticLabel);
    area_ = new wxCheckBox(this, kAreaId, LimitLabel("ids_sheet4", unit));
    minArea_ = new wxTextCtrl(this, kMinAreaId);
    maxArea_ = new wxTextCtrl(this, kMaxAreaId);
    perimeter_ = new wxCheckBox(this, kPerimeterId, LimitLabel("ids_perimeter", unit));
    minPerimeter_ = new wxTextCtrl(this, kMinPerimeterId);
    maxPerimeter_ = new wxTextCtrl(this, kMaxPerimeterId);
    auto* preset = new wxButton(this, kPresetId, "Preset");
    // Presets live in the view's profile.
    preset->Enable(view_ != nullptr);
    ok_ = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");

    const int gap = FromDIP(5);
    auto* colours = new wxFlexGridSizer(2, gap, gap);
    colours->Add(new wxStaticText(this, wxID_ANY, "Color:"), 0, wxALIGN_CENTER_VERTICAL);
    colours->Add(fill_);
    colours->Add(new wxStaticText(this, wxID_ANY, "Label color:"), 0, wxALIGN_CENTER_VERTICAL);
    colours->Add(label_);
    // Groups one switch with its two edits. The lambda holds gap by reference, so it must not
    // outlive the constructor.
    const auto limits = [&](wxCheckBox* check, wxTextCtrl* low, wxTextCtrl* high) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this);
        auto* grid = new wxFlexGridSizer(2, gap, gap);
        grid->Add(new wxStaticText(this, wxID_ANY, "Minimum:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(low, 1, wxEXPAND);
        grid->Add(new wxStaticText(this, wxID_ANY, "Maximum:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(high, 1, wxEXPAND);
        grid->AddGrowableCol(1);
        box->Add(check, 0, wxBOTTOM, gap);
        box->Add(grid, 0, wxEXPAND);
        return box;
    };
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(preset);
    buttons->AddStretchSpacer();
    buttons->Add(ok_);
    buttons->Add(cancel, 0, wxLEFT, gap);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(colours, 0, wxALL, 2 * gap);
    sizer->Add(limits(area_, minArea_, maxArea_), 0, wxEXPAND | wxLEFT | wxRIGHT, 2 * gap);
    sizer->Add(limits(perimeter_, minPerimeter_, maxPerimeter_), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP,
               2 * gap);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 2 * gap);
    SetSizerAndFit(sizer);

    lingo_dialog(this, "IDD_COUNT_OPTION");
    // The controls are filled before the handlers are bound and OK is disabled afterwards, so
    // opening the dialog does not count as a change.
    UpdateControls();
    ok_->Disable();

    Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) { Changed(); });
    // Both boxes share one handler that sets the four edits from both switches, so it need not
    // know which box was clicked. Switching a pair off greys its texts but keeps them; they are
    // dropped later, when ReadControls runs ApplyLimitTexts.
    for (wxCheckBox* check : {area_, perimeter_})
        check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            minArea_->Enable(area_->GetValue());
            maxArea_->Enable(area_->GetValue());
            minPerimeter_->Enable(perimeter_->GetValue());
            maxPerimeter_->Enable(perimeter_->GetValue());
            Changed();
        });
    for (wxTextCtrl* edit : {minArea_, maxArea_, minPerimeter_, maxPerimeter_})
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Changed(); });
    Bind(wxEVT_BUTTON, &CCountOptionDlg::OnOK, this, wxID_OK);
    preset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPresetButton(); });
}

std::unique_ptr<wxMenu> CCountOptionDlg::BuildPresetMenu() const {
    return presets_.Build([](const CountOptionsSave&) { return true; });
}

void CCountOptionDlg::OnPresetButton() {
    if (!view_) return;
    std::unique_ptr<wxMenu> menu = BuildPresetMenu();
    wxWindow* button = FindWindow(kPresetId);
    // The menu opens at the button's lower left corner. The button is a child of the dialog, so
    // its position is already in the client coordinates the popup call expects.
    const int command =
        GetPopupMenuSelectionFromUser(*menu, button->GetPosition() + wxPoint(0, button->GetSize().y));
    // What is saved is what the controls show, and only when their limits are numbers.
    if (command == kCmdCountPresetSave && !ReadControls()) return;
    // Save stores colour_ and options_, which ReadControls has just brought up to date. Loading
    // overwrites both and has to call Changed itself, since refilling the controls does not enable
    // OK.
    presets_.Run(
        this, command, u"",
        [this](std::u16string name) {
            return CountOptionsSave{std::move(name), colour_, options_};
        },
        [this](const CountOptionsSave& preset) {
            colour_ = preset.color;
            options_ = preset.extra;
            UpdateControls();
            Changed();
        });
}

void CCountOptionDlg::UpdateControls() {
    fill_->SetColorRef(long(colour_));
    label_->SetColorRef(long(options_.labelcolor));
    area_->SetValue(options_.bEnableArea != 0);
    // ChangeValue, unlike SetValue, sends no wxEVT_TEXT, so filling the edits from code does not
    // run Changed.
    minArea_->ChangeValue(OptionWide(options_.strminArea));
    maxArea_->ChangeValue(OptionWide(options_.strmaxArea));
    minArea_->Enable(options_.bEnableArea != 0);
    maxArea_->Enable(options_.bEnableArea != 0);
    perimeter_->SetValue(options_.bEnablePerimeter != 0);
    minPerimeter_->ChangeValue(OptionWide(options_.strminPerimeter));
    maxPerimeter_->ChangeValue(OptionWide(options_.strmaxPerimeter));
    minPerimeter_->Enable(options_.bEnablePerimeter != 0);
    maxPerimeter_->Enable(options_.bEnablePerimeter != 0);
}

void CCountOptionDlg::Changed() {
    ok_->Enable();
}

// Collects into a local copy and commits after the checks, so a rejected text leaves options_ and
// colour_ as they were. With the area switch on, a minimum of "10" and an empty maximum give
// minArea 10 and maxArea kNoUpperLimit. With it off, the area texts are not checked, even if they
// hold letters.
bool CCountOptionDlg::ReadControls() {
    CountOptions read = options_;
    read.bEnableArea = area_->GetValue() ? 1 : 0;
    read.bEnablePerimeter = perimeter_->GetValue() ? 1 : 0;
    read.strminArea = OptionNarrow(minArea_->GetValue());
    read.strmaxArea = OptionNarrow(maxArea_->GetValue());
    read.strminPerimeter = OptionNarrow(minPerimeter_->GetValue());
    read.strmaxPerimeter = OptionNarrow(maxPerimeter_->GetValue());
    // The first limit that is no number as a whole takes the focus.
    const struct {
        bool on;
        wxTextCtrl* edit;
        double empty;
    } checks[] = {{read.bEnableArea != 0, minArea_, 0},
                  {read.bEnableArea != 0, maxArea_, kNoUpperLimit},
                  {read.bEnablePerimeter != 0, minPerimeter_, 0},
                  {read.bEnablePerimeter != 0, maxPerimeter_, kNoUpperLimit}};
    for (const auto& check : checks) {
        // The result is an optional, so a limit of 0 counts as present and passes. An empty edit
        // yields its row's fallback and passes too.
        if (!check.on || ParseLimitText(OptionNarrow(check.edit->GetValue()), check.empty)) continue;
        check.edit->SetFocus();
        wxMessageBox(wxString::FromUTF8(lingo_string_utf8("ids_inputv")), GetTitle(), wxOK | wxICON_ERROR,
                     this);
        return false;
    }
    // The return value can be ignored: pairs that are on were parsed just above by the same
    // ParseLimitText, and a pair that is off cannot fail.
    ApplyLimitTexts(read);
    read.labelcolor = ChosenColour(label_);
    options_ = read;
    colour_ = ChosenColour(fill_);
    return true;
}

// A rejected limit leaves the dialog open and the profile untouched. Mind the key names: "color"
// holds the label colour and "ocolor" the category colour, matching ReadNewCategoryDefaults. The
// limit texts are not written.
void CCountOptionDlg::OnOK(wxCommandEvent&) {
    if (!ReadControls()) return;
    if (view_) {
        view_->WriteCountProfile(kOptionSection, "color", options_.labelcolor);
        view_->WriteCountProfile(kOptionSection, "ocolor", colour_);
        view_->WriteCountProfile(kOptionSection, "area", options_.bEnableArea);
        view_->WriteCountProfile(kOptionSection, "perimeter", options_.bEnablePerimeter);
    }
    EndModal(wxID_OK);
}

// The colour and options are input and output, assigned after OK alone. The busy guard is declared
// after the dialog, so on either return it is released first, while the dialog object still
// exists.
bool RunCountOptionDlg(wxWindow* parent, CountViewHost* view, uint32_t& colour, CountOptions& options) {
    CCountOptionDlg dialog(parent, view, colour, options);
    const CountDlgBusyGuard busy(view);
    if (dialog.ShowModal() != wxID_OK) return false;
    colour = dialog.Colour();
    options = dialog.Options();
    return true;
}
