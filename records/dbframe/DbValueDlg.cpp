// DbValueDlg.cpp - the value list dialog of an enumerable column and the dialog of one value.
#include "records/dbframe/DbValueDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <algorithm>

#include "platform/lingo/LingoDialog.h"
#include "records/database/DbValueFormats.h"
#include "records/dbframe/DbEnvironment.h"

namespace {

constexpr int kValueGap = 8;
constexpr int kValueListWidth = 200, kValueListHeight = 160;  // at 96 dots per inch

}  // namespace

CDbValueDlg::CDbValueDlg(wxWindow* parent, DbColumnType type, std::vector<std::string>& values,
                         uint8_t& enumOnly)
    : wxDialog(parent, wxID_ANY, "Value"), m_nType(type), m_pValues(values), m_pEnumOnly(enumOnly) {
    m_list = new wxListBox(this, kValueList, wxDefaultPosition,
                           FromDIP(wxSize(kValueListWidth, kValueListHeight)));
    for (const std::string& value : m_pValues)
        m_list->Append(wxString::FromUTF8(value));
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, kAdd, "Add..."), 0, wxEXPAND | wxBOTTOM, kValueGap);
    buttons->Add(new wxButton(this, kDelete, "Delete"), 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_list, 1, wxEXPAND | wxRIGHT, kValueGap);
    row->Add(buttons);
    m_enumOnly = new wxCheckBox(this, kEnumOnly, "Enum type");
    m_enumOnly->SetValue(m_pEnumOnly != 0);
    auto* layout = new wxBoxSizer(wxVERTICAL);
    layout->Add(row, 1, wxEXPAND | wxALL, kValueGap);
    layout->Add(m_enumOnly, 0, wxLEFT | wxRIGHT, kValueGap);
    layout->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, kValueGap);
    SetSizerAndFit(layout);
    lingo_dialog(this, "IDD_DBVALUE");
    UpdateOk();
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, kAdd);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, kDelete);
    m_enumOnly->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateOk(); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_pEnumOnly = m_enumOnly->GetValue() ? 1 : 0;
            EndModal(wxID_OK);
        },
        wxID_OK);
}

void CDbValueDlg::OnAdd() {
    CDbValueNameDlg name(this, m_nType, m_pValues);
    if (name.ShowModal() != wxID_OK) return;
    m_pValues.push_back(name.Name().utf8_string());
    m_list->Append(name.Name());
    UpdateOk();
}

void CDbValueDlg::OnDelete() {
    const int selected = m_list->GetSelection();
    if (selected == wxNOT_FOUND) return;
    m_list->Delete(unsigned(selected));
    m_pValues.erase(m_pValues.begin() + selected);
    UpdateOk();
}

void CDbValueDlg::UpdateOk() {
    FindWindow(wxID_OK)->Enable(!m_enumOnly->GetValue() || !m_pValues.empty());
}

CDbValueNameDlg::CDbValueNameDlg(wxWindow* parent, DbColumnType type, const std::vector<std::string>& values)
    : CNameDlg(parent, wxString(), kMaxValue, true), m_nType(type), m_pValues(values) {
    SetTitle(DbText("ids_enum"));
}

bool CDbValueNameDlg::AcceptName() {
    wxString name = Name();
    if (int(name.length()) > Capacity() - 1) name.Truncate(size_t(Capacity() - 1));
    const std::string value = name.utf8_string();
    if (const auto refusal = CheckDbDefaultValue(m_nType, value, false, {})) {
        wxString text = DbText(refusal->key.c_str());
        if (refusal->key == "ids_intminmax")
            text = wxString::Format(text, int(refusal->min), int(refusal->max));
        NameEdit()->SetFocus();
        wxMessageBox(text, GetTitle(), wxOK | wxICON_WARNING, this);
        return false;
    }
    if (std::find(m_pValues.begin(), m_pValues.end(), value) != m_pValues.end()) {
        NameEdit()->SetFocus();
        wxMessageBox(DbText("ids_errsamename"), GetTitle(), wxOK | wxICON_INFORMATION, this);
        return false;
    }
    SetAcceptedName(name);
    return true;
}
