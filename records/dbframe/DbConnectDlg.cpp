// DbConnectDlg.cpp - the connect dialog.
#include "records/dbframe/DbConnectDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>

// Shows the connection settings in a modal dialog whose OK button follows the validity the
// controls report, and which ends with wxID_OK only after the settings passed Validate(), were
// read from the controls and were saved.
CDbConnectDlg::CDbConnectDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Connect to database") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    wxSizer* controls = CreateControls(this, false, [this](bool valid) {
        // The button is looked up on each call, since it is created after the controls.
        if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(valid);
    });
    column->Add(controls, 1, wxEXPAND);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    InitControls();
    GetSizer()->SetSizeHints(this);
    Bind(wxEVT_BUTTON, &CDbConnectDlg::OnOK, this, wxID_OK);
}

void CDbConnectDlg::OnOK(wxCommandEvent&) {
    if (!COdbcSourceImpl::Validate() || !ReadControls()) return;
    SaveSettings();
    EndModal(wxID_OK);
}
