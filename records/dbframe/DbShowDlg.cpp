// DbShowDlg.cpp - the column choice: OK needs at least two ticked columns.
#include "records/dbframe/DbShowDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>

namespace {

constexpr unsigned kFewestShownColumns = 2;

}  // namespace

CDbShowDlg::CDbShowDlg(wxWindow* parent, const std::vector<DbColumn>& columns)
    : wxDialog(parent, wxID_ANY, "Show/Hide Column", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_wndList = new wxCheckListBox(this, kList);
    for (size_t i = 0; i < columns.size(); ++i) {
        m_wndList->Append(wxString::FromUTF8(columns[i].caption));
        m_wndList->Check(unsigned(i), columns[i].visible != 0);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_wndList, 1, wxEXPAND | wxALL, FromDIP(8));
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(sizer);
    m_wndList->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { UpdateOk(); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_shown.clear();
            for (unsigned i = 0; i < m_wndList->GetCount(); ++i)
                m_shown.push_back(m_wndList->IsChecked(i));
            EndModal(wxID_OK);
        },
        wxID_OK);
    UpdateOk();
}

void CDbShowDlg::UpdateOk() {
    wxArrayInt ticked;
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(m_wndList->GetCheckedItems(ticked) >= kFewestShownColumns);
}
