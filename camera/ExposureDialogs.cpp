// ExposureDialogs.cpp - the exposure-time and gain entry dialogs of the exposure groups.
#include "camera/ExposureDialogs.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

#include "camera/EntryChecks.h"
#include "camera/EntryInput.h"
#include "camera/ExposureScale.h"
#include "platform/lingo/Lingo.h"

namespace {

wxString EntryLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// One row of an entry dialog: field, up-down and unit.
wxTextCtrl* AddEntryRow(wxDialog* dialog, wxSizer* row, int editId, int spinId, const wxString& unit,
                        wxSpinButton** spin) {
    auto* edit = new wxTextCtrl(dialog, editId, wxString(), wxDefaultPosition, wxSize(110, -1), wxTE_RIGHT);
    row->Add(edit, 1, wxALIGN_CENTER_VERTICAL);
    if (spinId) {
        *spin = new wxSpinButton(dialog, spinId, wxDefaultPosition, wxDefaultSize,
                                 wxSP_VERTICAL | wxSP_ARROW_KEYS);
        row->Add(*spin, 0, wxALIGN_CENTER_VERTICAL);
    }
    row->Add(new wxStaticText(dialog, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    return edit;
}

// The range line above the fields and OK / Cancel below them.
void FinishEntryDialog(wxDialog* dialog, wxSizer* fields, const wxString& rangeLine) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(dialog, kEntryRangeLine, rangeLine, wxDefaultPosition, wxDefaultSize,
                                 wxALIGN_CENTRE_HORIZONTAL),
                0, wxEXPAND | wxALL, 8);
    column->Add(fields, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    column->Add(dialog->CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    dialog->SetSizerAndFit(column);
    dialog->CentreOnParent();
}

wxString MillisecondsText(uint32_t microseconds) {
    return wxString::Format("%.3f", microseconds / 1000.0);
}

}  // namespace

CExposureTimeDlg::CExposureTimeDlg(wxWindow* parent, uint32_t minimum, uint32_t maximum, uint32_t current)
    : wxDialog(parent, wxID_ANY, EntryLingo("ids_exposuretime")), minimum_(minimum), maximum_(maximum) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    edit_ = AddEntryRow(this, row, kEntryMilliseconds, kEntryUpDown, "ms", &spin_);
    spin_->SetRange(static_cast<int>(minimum), static_cast<int>(maximum));
    spin_->SetValue(static_cast<int>(current));
    const wxString range =
        wxString::Format("%s: [%.3f, %.3f] ms", EntryLingo("ids_range"), minimum / 1000.0, maximum / 1000.0);
    edit_->ChangeValue(MillisecondsText(current));
    FinishEntryDialog(this, row, range);
    Bind(wxEVT_BUTTON, &CExposureTimeDlg::OnOk, this, wxID_OK);
    spin_->Bind(wxEVT_SPIN, &CExposureTimeDlg::OnSpin, this);
    edit_->Bind(wxEVT_TEXT, &CExposureTimeDlg::OnEdit, this);
}

bool CExposureTimeDlg::ParseEntry(bool tell, uint32_t* value) {
    double ms = 0;
    const EntryVerdict verdict = ParseDecimalEntry(edit_->GetValue().utf8_string(), &ms);
    if (verdict != EntryVerdict::Number) {
        if (tell)
            TellPaneInfoKey(this, edit_,
                            verdict == EntryVerdict::Empty ? "ids_exptimeempty" : "ids_exptimeinvalid");
        return false;
    }
    // Compared before narrowing, so a huge entry is out of range rather than wrapped into it.
    const double microseconds = std::trunc(ms * 1000.0 + 0.5);
    if (microseconds < minimum_ || microseconds > maximum_) {
        if (tell) ShowExposureOutOfRange(this, edit_, minimum_, maximum_);
        return false;
    }
    *value = static_cast<uint32_t>(microseconds);
    return true;
}

void CExposureTimeDlg::OnOk(wxCommandEvent&) {
    uint32_t value = 0;
    if (!ParseEntry(true, &value)) return;
    result = value;
    EndModal(wxID_OK);
}

void CExposureTimeDlg::OnSpin(wxSpinEvent& event) {
    const int pos = event.GetPosition();
    if (pos != 0) edit_->ChangeValue(MillisecondsText(static_cast<uint32_t>(pos)));
}

void CExposureTimeDlg::OnEdit(wxCommandEvent&) {
    uint32_t value = 0;
    if (ParseEntry(false, &value)) spin_->SetValue(static_cast<int>(value));
}

CExposureTimeSecDlg::CExposureTimeSecDlg(wxWindow* parent, uint32_t minimum, uint32_t maximum,
                                         uint32_t current)
    : wxDialog(parent, wxID_ANY, EntryLingo("ids_exposuretime")), minimum_(minimum), maximum_(maximum) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxSpinButton* spins[3] = {};
    wxTextCtrl* seconds = AddEntryRow(this, row, kEntrySeconds, kEntrySecondsUpDown, "s", &spins[0]);
    wxTextCtrl* millis = AddEntryRow(this, row, kEntryMilliseconds, kEntryUpDown, "ms", &spins[1]);
    wxTextCtrl* micros =
        AddEntryRow(this, row, kEntryMicroseconds, kEntryMicrosecondsUpDown, EntryLingo("ids_us"), &spins[2]);
    const uint32_t parts[3] = {current / 1000000, (current % 1000000) / 1000, current % 1000};
    wxTextCtrl* edits[3] = {seconds, millis, micros};
    spins[0]->SetRange(0, static_cast<int>(maximum / 1000000));
    for (int i = 0; i < 3; ++i) {
        if (i) spins[i]->SetRange(0, 999999);
        edits[i]->SetMaxLength(6);
        spins[i]->SetValue(static_cast<int>(parts[i]));
        edits[i]->ChangeValue(wxString::Format("%u", parts[i]));
        spins[i]->Bind(wxEVT_SPIN, [edit = edits[i]](wxSpinEvent& event) {
            edit->ChangeValue(wxString::Format("%d", event.GetPosition()));
        });
    }
    const wxString range = wxString::Format("%s: [%s, %s]", EntryLingo("ids_range"),
                                            FormatExposureTime(minimum), FormatExposureTime(maximum));
    FinishEntryDialog(this, row, range);
    Bind(wxEVT_BUTTON, &CExposureTimeSecDlg::OnOk, this, wxID_OK);
}

void CExposureTimeSecDlg::OnOk(wxCommandEvent&) {
    uint64_t us = 0;
    double ms = 0, s = 0;
    if (ParseUnsignedEntry(DialogFieldText(this, kEntryMicroseconds), &us) == EntryVerdict::Invalid) {
        TellPaneInfoKey(this, FindWindow(kEntryMicroseconds), "ids_exptimeinvalid");
        return;
    }
    if (ParseDecimalEntry(DialogFieldText(this, kEntryMilliseconds), &ms) == EntryVerdict::Invalid) {
        TellPaneInfoKey(this, FindWindow(kEntryMilliseconds), "ids_exptimeinvalid");
        return;
    }
    if (ParseDecimalEntry(DialogFieldText(this, kEntrySeconds), &s) == EntryVerdict::Invalid) {
        TellPaneInfoKey(this, FindWindow(kEntrySeconds), "ids_exptimeinvalid");
        return;
    }
    // The sum is range-checked before it is narrowed to 32 bits.
    const double total = std::trunc(s * 1000000.0 + ms * 1000.0 + static_cast<double>(us));
    if (total < minimum_ || total > maximum_) {
        ShowExposureOutOfRange(this, nullptr, minimum_, maximum_);
        return;
    }
    result = static_cast<uint32_t>(total);
    EndModal(wxID_OK);
}

CGainDlg::CGainDlg(wxWindow* parent, uint16_t minimum, uint16_t maximum, uint16_t current)
    : wxDialog(parent, wxID_ANY, EntryLingo("ids_gain")), minimum_(minimum), maximum_(maximum) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxSpinButton* spin = nullptr;
    wxTextCtrl* edit = AddEntryRow(this, row, kEntryMilliseconds, kEntryUpDown, wxString(), &spin);
    spin->SetRange(minimum, maximum);
    spin->SetValue(current);
    edit->ChangeValue(wxString::Format("%u", unsigned{current}));
    spin->Bind(wxEVT_SPIN, [edit](wxSpinEvent& event) {
        edit->ChangeValue(wxString::Format("%d", event.GetPosition()));
    });
    const wxString range =
        wxString::Format("%s: [%u, %u]", EntryLingo("ids_range"), unsigned{minimum}, unsigned{maximum});
    FinishEntryDialog(this, row, range);
    Bind(wxEVT_BUTTON, &CGainDlg::OnOk, this, wxID_OK);
}

void CGainDlg::OnOk(wxCommandEvent&) {
    uint16_t value = 0;
    if (!GetDlgItemUShortChecked(this, kEntryMilliseconds, &value)) return;
    if (value < minimum_ || value > maximum_) {
        TellPaneInfoKey(this, FindWindow(kEntryMilliseconds), "ids_outofrange");
        return;
    }
    result = value;
    EndModal(wxID_OK);
}
