// EngineExposureDialogs.cpp - exposure-time entry of the engine's fbs, his and sam devices.
#include "camera/engine/EngineExposureDialogs.h"

#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

#include "camera/EntryChecks.h"
#include "camera/EntryInput.h"
#include "camera/ExposureDialogs.h"
#include "platform/lingo/Lingo.h"

namespace {

wxString EngineEntryLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

void FinishEngineEntryDialog(wxDialog* dialog, wxSizer* row, const wxString& rangeLine) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(dialog, kEntryRangeLine, rangeLine, wxDefaultPosition, wxDefaultSize,
                                 wxALIGN_CENTRE_HORIZONTAL),
                0, wxEXPAND | wxALL, 8);
    column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    column->Add(dialog->CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    dialog->SetSizerAndFit(column);
    dialog->CentreOnParent();
}

}  // namespace

std::string SamMillisecondsText(uint32_t microseconds) {
    if (microseconds % 1000 == 0) return std::to_string(microseconds / 1000);
    std::string text = std::to_string(microseconds / 1000) + ".";
    const std::string fraction = std::to_string(1000 + microseconds % 1000).substr(1);
    text += fraction.substr(0, fraction.find_last_not_of('0') + 1);
    return text;
}

CExposureTimeFbsHisDlg::CExposureTimeFbsHisDlg(wxWindow* parent, uint32_t minimum, uint32_t maximum,
                                               uint32_t current)
    : wxDialog(parent, wxID_ANY, EngineEntryLingo("ids_exposuretime")), minimum_(minimum), maximum_(maximum) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    edit_ = new wxTextCtrl(this, kEntryMilliseconds, wxString::Format("%u", current), wxDefaultPosition,
                           wxSize(110, -1), wxTE_RIGHT);
    spin_ = new wxSpinButton(this, kEntryUpDown, wxDefaultPosition, wxDefaultSize,
                             wxSP_VERTICAL | wxSP_ARROW_KEYS);
    spin_->SetRange(static_cast<int>(minimum), static_cast<int>(maximum));
    spin_->SetValue(static_cast<int>(current));
    spin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
        edit_->ChangeValue(wxString::Format("%d", event.GetPosition()));
    });
    row->Add(edit_, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(spin_, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(new wxStaticText(this, wxID_ANY, "ms"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    FinishEngineEntryDialog(
        this, row, wxString::Format("%s: [%u, %u] ms", EngineEntryLingo("ids_range"), minimum, maximum));
    Bind(wxEVT_BUTTON, &CExposureTimeFbsHisDlg::OnOk, this, wxID_OK);
}

void CExposureTimeFbsHisDlg::OnOk(wxCommandEvent&) {
    uint64_t value = 0;
    if (ParseUnsignedEntry(edit_->GetValue().utf8_string(), &value) != EntryVerdict::Number) {
        TellPaneInfoKey(this, edit_, "ids_exptimeinvalid");
        return;
    }
    if (value < minimum_ || value > maximum_) {
        ShowExposureOutOfRange(this, edit_, minimum_ * 1000, maximum_ * 1000);
        return;
    }
    result = static_cast<uint32_t>(value);
    EndModal(wxID_OK);
}

CExposureTimeSamDlg::CExposureTimeSamDlg(wxWindow* parent, uint32_t minimum, uint32_t maximum,
                                         uint32_t current)
    : wxDialog(parent, wxID_ANY, EngineEntryLingo("ids_exposuretime")), minimum_(minimum), maximum_(maximum) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    edit_ = new wxTextCtrl(this, kEntryMilliseconds, SamMillisecondsText(current), wxDefaultPosition,
                           wxSize(110, -1), wxTE_RIGHT);
    row->Add(edit_, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(new wxStaticText(this, wxID_ANY, "ms"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    FinishEngineEntryDialog(this, row,
                            wxString::Format("%s: [%s, %s] ms", EngineEntryLingo("ids_range"),
                                             SamMillisecondsText(minimum), SamMillisecondsText(maximum)));
    Bind(wxEVT_BUTTON, &CExposureTimeSamDlg::OnOk, this, wxID_OK);
}

void CExposureTimeSamDlg::OnOk(wxCommandEvent&) {
    double ms = 0;
    const EntryVerdict verdict = ParseDecimalEntry(edit_->GetValue().utf8_string(), &ms);
    if (verdict != EntryVerdict::Number) {
        TellPaneInfoKey(this, edit_,
                        verdict == EntryVerdict::Empty ? "ids_exptimeempty" : "ids_exptimeinvalid");
        return;
    }
    // Truncated, and compared before narrowing so a huge entry is out of range rather than wrapped.
    const double value = std::trunc(ms * 1000.0);
    if (value < minimum_ || value > maximum_) {
        ShowExposureOutOfRange(this, edit_, minimum_, maximum_);
        return;
    }
    result = static_cast<uint32_t>(value);
    EndModal(wxID_OK);
}
