// CountOtsuDlg.cpp - the Otsu and watershed method page: its caption by method, the name and the
// hand-back to the counting dialog.
#include "count/CountOtsuDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <utility>

#include "count/CountAutoDlg.h"
#include "count/CountOptionDlg.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/pixwork/PixworkSegm.h"
#include "platform/registry/Utf16Text.h"

namespace {

// Collects a category's name, colour and options and reports to the owning dialog at most once.
// OK, Cancel and closing the window lead to Finish, which calls ApplyOtsuResult and then destroys
// the page; the destructor reports a refusal if Finish never ran. Both take owner_ out before
// calling, so a null owner_ means there is nobody left to tell. The options dialog and a loaded
// preset change the page's own members, which the owner can read through the accessors.
constexpr const char* kOtsuPresetSection = "CountOtsuDlg";
constexpr const char* kOtsuPresetExtension = ".ccpst";

// Any method other than the two Otsu ones gets the watershed caption.
const char* CaptionKey(int method) {
    if (method == kSegmOtsuDark) return "ids_ocsd";
    if (method == kSegmOtsuBright) return "ids_ocsb";
    return "ids_ocws";
}

}  // namespace

// The owner must not be null here, since its view is fetched for presets_; it may become null
// later through ForgetOwner.
CCountOtsuDlg::CCountOtsuDlg(CCountAutoDlg* owner, int method, int index, const std::u16string& name,
                             uint32_t colour, const CountOptions& options)
    : wxDialog(owner, wxID_ANY, wxString()),
      owner_(owner),
      method_(method),
      index_(index),
      name_(name),
      colour_(colour),
      options_(options),
      presets_(owner->View(), kOtsuPresetSection, kPagePresetValue, kOtsuPresetExtension, WriteOtsuPresetBlob,
               ReadOtsuPresetBlob) {
    auto* label = new wxStaticText(this, wxID_ANY, "Category:");
    nameEdit_ = new wxTextCtrl(this, kNameId, wxString::FromUTF8(registry::Utf16ToUtf8(name)));
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    auto* optionsButton = new wxButton(this, kOptionsId, "Options...");
    auto* preset = new wxButton(this, kPresetId, "Preset");

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(5));
    row->Add(nameEdit_, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(preset);
    buttons->Add(optionsButton, 0, wxLEFT, FromDIP(5));
    buttons->AddStretchSpacer();
    buttons->Add(ok);
    buttons->Add(cancel, 0, wxLEFT, FromDIP(5));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, FromDIP(8));
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizer(sizer);
    SetSize(FromDIP(wxSize(360, 110)));

    lingo_dialog(this, "IDD_COUNT_COLORCUBE");
    // Comes after lingo_dialog so that the caption chosen by method is the one that stands.
    SetTitle(wxString::FromUTF8(lingo_string_utf8(CaptionKey(method))));
    ok->SetDefault();
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(true); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(false); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Finish(false); });
    optionsButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The colour and options are passed by reference and change when that dialog is accepted.
        if (owner_) RunCountOptionDlg(this, owner_->View(), colour_, options_);
    });
    preset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPresetButton(); });
}

std::unique_ptr<wxMenu> CCountOtsuDlg::BuildPresetMenu() const {
    return presets_.Build([](const CountOtsuSave&) { return true; });
}

void CCountOtsuDlg::OnPresetButton() {
    if (!owner_) return;
    std::unique_ptr<wxMenu> menu = BuildPresetMenu();
    wxWindow* button = FindWindow(kPresetId);
    const int command =
        GetPopupMenuSelectionFromUser(*menu, button->GetPosition() + wxPoint(0, button->GetSize().y));
    // The trimmed edit text serves twice, as the suggested preset name and as the category stored
    // in it. A category "Cells" saved under the name "Set A" therefore loads back as "Cells".
    wxString typed = nameEdit_->GetValue();
    typed.Trim(true).Trim(false);
    const std::u16string category = registry::Utf8ToUtf16(typed.utf8_string());
    presets_.Run(
        this, command, category,
        [&](std::u16string name) {
            return CountOtsuSave{std::move(name), category, colour_, options_};
        },
        [this](const CountOtsuSave& preset) {
            // The category takes the preset's category name, not the preset's own.
            name_ = preset.category;
            colour_ = preset.color;
            options_ = preset.extra;
            nameEdit_->SetValue(wxString::FromUTF8(registry::Utf16ToUtf8(name_)));
        });
}

// After Finish or ForgetOwner the pointer is null, so nothing is reported here.
CCountOtsuDlg::~CCountOtsuDlg() {
    // Destroyed without OK or Cancel: the owner forgets the page.
    if (CCountAutoDlg* owner = std::exchange(owner_, nullptr)) owner->ApplyOtsuResult(false);
}

// The order matters: the name is stored first so that Name() is current during the callback, and
// Destroy comes last so that the page still exists while the owner handles the result. On a
// refusal the edit is not read.
void CCountOtsuDlg::Finish(bool accepted) {
    if (accepted) {
        wxString text = nameEdit_->GetValue();
        text.Trim(true).Trim(false);
        name_ = registry::Utf8ToUtf16(text.utf8_string());
    }
    Hide();
    if (CCountAutoDlg* owner = std::exchange(owner_, nullptr)) owner->ApplyOtsuResult(accepted);
    Destroy();
}
