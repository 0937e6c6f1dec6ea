// AutoClippingDlg.cpp - the Auto Range dialog and the stored clip values.
#include "imaging/ops/AutoClippingDlg.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

#include "imaging/ops/PddllKey.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Lets the user edit four clip values that are stored as whole ten-thousandths but shown as
// fractions. ReadAutoClipSettings loads them from the Adjust subkey, the constructor shows them
// through ClipText, and OnOK turns the texts back with ParseClipFraction. kClipValues ties each
// edit field to its stored name, so its ids must match those passed to AddClipRow. Nothing is
// written until all four texts have parsed.
struct ClipValueName {
    int editId;
    int spinId;
    const char* value;
};

constexpr ClipValueName kClipValues[] = {{1427, 1469, "low_level"},
                                         {1472, 1475, "high_level"},
                                         {1479, 1481, "low_contrast"},
                                         {1485, 1489, "high_contrast"}};

// Falls back to 50 whether the settings key, its Adjust subkey or the value itself is absent.
uint32_t ReadAdjustValue(const char* name) {
    const registry::RegKey* key = PddllKey();
    if (!key) return 50;
    auto adjust = key->OpenSubKey("Adjust");
    if (!adjust) return 50;
    return adjust->QueryDword(name).value_or(50);
}

// Four decimals show every stored step exactly: 50 becomes "0.0050" and 999 becomes "0.0999".
wxString ClipText(uint32_t value) {
    return wxString::Format("%.4f", value / 10000.0);
}

}  // namespace

AutoClipSettings ReadAutoClipSettings() {
    // Positional initialisation: the order must follow the fields of AutoClipSettings.
    return {ReadAdjustValue("low_level"), ReadAdjustValue("high_level"), ReadAdjustValue("low_contrast"),
            ReadAdjustValue("high_contrast")};
}

std::optional<uint32_t> ParseClipFraction(const wxString& text) {
    double fraction = 0;
    // The finite check matters for NaN, which would pass the range test below because both of its
    // comparisons are false.
    if (!text.Strip(wxString::both).ToCDouble(&fraction) || !std::isfinite(fraction)) return std::nullopt;
    if (fraction < 0 || fraction > 0.0999) return std::nullopt;
    // Nearest, so that 0.0999 (998.99... in binary) is stored as the 999 it stands for.
    return uint32_t(std::lround(fraction * 10000.0));
}

CAutoClippingDlg::CAutoClippingDlg(wxWindow* parent) : wxDialog(parent, 521, "Auto Range") {
    const AutoClipSettings stored = ReadAutoClipSettings();
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* level = new wxStaticBoxSizer(wxVERTICAL, this, "Auto Level");
    AddClipRow(level, "Low Clipping", 1427, 1469, stored.lowLevel);
    AddClipRow(level, "High Clipping", 1472, 1475, stored.highLevel);
    auto* contrast = new wxStaticBoxSizer(wxVERTICAL, this, "Auto Contrast");
    AddClipRow(contrast, "Low Clipping", 1479, 1481, stored.lowContrast);
    AddClipRow(contrast, "High Clipping", 1485, 1489, stored.highContrast);
    content->Add(level, 0, wxEXPAND | wxALL, 6);
    content->Add(contrast, 0, wxEXPAND | wxALL, 6);
    content->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(content);
    m_ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK));
    Bind(wxEVT_BUTTON, &CAutoClippingDlg::OnOK, this, wxID_OK);
    lingo_dialog(this, "IDD_AUTOSETUP");
    if (m_ok) m_ok->Enable(false);
    // Changes the user makes from here on enable OK.
    for (const ClipValueName& clip : kClipValues)
        Edit(clip.editId)->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (m_ok) m_ok->Enable(true);
        });
    CentreOnParent();
}

void CAutoClippingDlg::AddClipRow(wxSizer* sizer, const wxString& label, int editId, int spinId,
                                  uint32_t value) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, label, wxDefaultPosition, wxSize(100, -1)), 0,
             wxALIGN_CENTER_VERTICAL);
    // A stored value above 999 is shown as 0.0999; the stored one stays as it is unless the user
    // confirms with OK.
    auto* edit = new wxTextCtrl(this, editId, ClipText(value > 999 ? 999 : value));
    auto* spin = new wxSpinButton(this, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // The same span that ParseClipFraction accepts, so the arrows can't produce a text that OnOK
    // rejects.
    spin->SetRange(0, 999);
    spin->SetValue(int(value > 999 ? 999 : value));
    // SetValue raises wxEVT_TEXT, unlike ChangeValue, so a click on the arrows also enables OK
    // through the constructor's handler.
    spin->Bind(wxEVT_SPIN, [edit](wxSpinEvent& e) { edit->SetValue(ClipText(uint32_t(e.GetPosition()))); });
    row->Add(edit, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, 3);
}

// Null when no child has this id or the child is not a text control.
wxTextCtrl* CAutoClippingDlg::Edit(int id) const {
    return dynamic_cast<wxTextCtrl*>(FindWindow(id));
}

bool CAutoClippingDlg::IsOkEnabled() const {
    return m_ok && m_ok->IsEnabled();
}

void CAutoClippingDlg::OnOK(wxCommandEvent&) {
    // Values are gathered here first, so a bad fourth field can't leave the first three already
    // stored.
    uint32_t values[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        wxTextCtrl* edit = Edit(kClipValues[i].editId);
        const std::optional<uint32_t> value = ParseClipFraction(edit->GetValue());
        if (!value) {
            wxMessageBox(wxString::FromUTF8(lingo_string_utf8("ids_outofrange")), wxMessageBoxCaptionStr,
                         wxOK | wxICON_WARNING, this);
            // Takes the user to the first field that failed, in kClipValues order; returning
            // without EndModal keeps the dialog open.
            edit->SetFocus();
            return;
        }
        values[i] = *value;
    }
    if (const registry::RegKey* key = PddllKey())
        if (auto adjust = key->CreateSubKey("Adjust"))
            for (size_t i = 0; i < 4; ++i)
                adjust->SetDword(kClipValues[i].value, values[i]);
    EndModal(wxID_OK);
}
