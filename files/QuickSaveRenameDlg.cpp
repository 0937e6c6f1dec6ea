// QuickSaveRenameDlg.cpp - the Rename dialogs asked before a quick save and before a recording.
#include "files/QuickSaveRenameDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "files/FileTexts.h"
#include "files/QuickSaveRename.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// GetValue returns a copy, so trimming leaves the text in the field, and the user's caret, as they
// are.
wxString TrimmedRenameText(const wxTextCtrl* edit) {
    wxString text = edit->GetValue();
    return text.Trim(true).Trim(false);
}

}  // namespace

CQuicksaveRenameDlg::CQuicksaveRenameDlg(wxWindow* parent, const std::string& initial)
    : CQuicksaveRenameDlg(parent, initial, true) {}

// The order matters: the button sizer creates the wxID_OK button that FindWindow looks up below,
// and edit_ must exist before its event is bound.
CQuicksaveRenameDlg::CQuicksaveRenameDlg(wxWindow* parent, const std::string& initial, bool offerDontShow)
    : wxDialog(parent, wxID_ANY, "Rename") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    edit_ =
        new wxTextCtrl(this, kNameEditId, wxString::FromUTF8(initial), wxDefaultPosition, wxSize(320, -1));
    column->Add(edit_, 0, wxEXPAND | wxALL, 8);
    if (offerDontShow) {
        dontShow_ = new wxCheckBox(this, kDontShowId, "Don't show the rename dialog later");
        column->Add(dontShow_, 0, wxLEFT | wxRIGHT, 8);
    }
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    lingo_dialog(this, "IDD_QUICKSAVERENAME");
    edit_->Bind(wxEVT_TEXT, &CQuicksaveRenameDlg::OnNameChange, this);
    Bind(wxEVT_BUTTON, &CQuicksaveRenameDlg::OnOK, this, wxID_OK);
    // The initial text was set before the handler was bound, so the first state of OK has to be
    // worked out here.
    FindWindow(wxID_OK)->Enable(!TrimmedRenameText(edit_).empty());
    edit_->SetFocus();
    edit_->SelectAll();
}

void CQuicksaveRenameDlg::OnNameChange(wxCommandEvent&) {
    FindWindow(wxID_OK)->Enable(!TrimmedRenameText(edit_).empty());
}

// Replaces the default OK handling, so the dialog closes only through EndModal below. `name` and
// `dontShowAgain` are written only for an accepted name; "a:b" shows the message and leaves both
// untouched.
void CQuicksaveRenameDlg::OnOK(wxCommandEvent&) {
    const std::string typed = TrimmedRenameText(edit_).utf8_string();
    if (typed.empty()) return;
    if (HasForbiddenNameCharacter(typed)) {
        edit_->SetFocus();
        wxMessageBox(wxString::FromUTF8(FileText("ids_filenr")), GetTitle(), wxOK | wxICON_INFORMATION, this);
        return;
    }
    name = typed;
    // dontShow_ is null in the record dialog, which makes this false there.
    dontShowAgain = dontShow_ && dontShow_->GetValue();
    EndModal(wxID_OK);
}

CRecordRenameDlg::CRecordRenameDlg(wxWindow* parent, const std::string& initial)
    : CQuicksaveRenameDlg(parent, initial, false) {}

std::optional<std::string> AskRecordName(wxWindow* parent, const std::string& name) {
    CRecordRenameDlg dialog(parent, name);
    // Any ending other than OK, closing the window included, counts as Cancel.
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.name;
}
