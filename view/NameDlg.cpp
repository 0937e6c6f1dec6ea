// NameDlg.cpp - the name entry dialog and its file-name form.
#include "view/NameDlg.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "platform/lingo/LingoDialog.h"

// Builds a one-field name dialog whose OK button follows the text as it is typed, and a form of it
// that refuses characters a file name cannot hold. An edit trims the text into name_ and sets the
// button anew; OK repeats that check and then asks the virtual AcceptName, and a true answer ends
// the dialog. The constructor runs the check once itself, so the button is right before the first
// keystroke.
CNameDlg::CNameDlg(wxWindow* parent, const wxString& name, int capacity, bool required, Validator validator)
    : wxDialog(parent, wxID_ANY, "Name"),
      capacity_(capacity),
      required_(required),
      validator_(std::move(validator)),
      name_(name) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    edit_ = new wxTextCtrl(this, kNameEditId, name, wxDefaultPosition, wxSize(FromDIP(260), -1));
    sizer->Add(edit_, 0, wxALL | wxEXPAND, FromDIP(10));
    auto* buttons = new wxStdDialogButtonSizer;
    ok_ = new wxButton(this, wxID_OK);
    buttons->AddButton(ok_);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, FromDIP(10));
    SetSizerAndFit(sizer);
    lingo_dialog(this, "IDD_NAME");
    ok_->SetDefault();
    edit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEnChangeName(); });
    Bind(wxEVT_BUTTON, &CNameDlg::OnOk, this, wxID_OK);
    OnEnChangeName();
}

void CNameDlg::OnEnChangeName() {
    name_ = edit_->GetValue();
    // The first call cuts the right end and the second the left; the edit keeps the spaces as
    // typed.
    name_.Trim(true).Trim(false);
    const bool present = !required_ || !name_.empty();
    ok_->Enable(present && (!validator_ || validator_(name_)));
}

void CNameDlg::OnOk(wxCommandEvent&) {
    OnEnChangeName();
    if (!ok_->IsEnabled() || !AcceptName()) return;
    EndModal(wxID_OK);
}

CFileNameDlg::CFileNameDlg(wxWindow* parent, const wxString& name) : CNameDlg(parent, name, kMaxPath, true) {}

// An empty name passes here; the required flag that CFileNameDlg hands to its base keeps it out.
bool CFileNameDlg::IsValidFileName(const wxString& name) {
    return name.find_first_of("<>:/\\|?*\"") == wxString::npos;
}

bool CFileNameDlg::AcceptName() {
    wxString name = Name();
    // Capacity 260 leaves 259 characters. The cut comes before the character check, so a forbidden
    // character beyond it does not refuse the name.
    if (int(name.length()) > Capacity() - 1) name.Truncate(size_t(Capacity() - 1));
    if (!IsValidFileName(name)) {
        NameEdit()->SetFocus();
        const std::string& text = lingo_string_utf8("ids_filenr");
        wxMessageBox(wxString::FromUTF8(text), GetTitle(), wxOK | wxICON_INFORMATION, this);
        return false;
    }
    // name_ still holds the uncut text, so the shortened copy has to be stored for Name() to
    // return it.
    SetAcceptedName(name);
    return true;
}
