// The dialog in which the user types the text of a text object.
#include "measure/objects/shapes/TextDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "platform/lingo/Utf.h"

// Shows the text in a multi-line edit that breaks lines only where the user does, with the caret
// placed after the existing text.
CTextDlg::CTextDlg(wxWindow* parent, const std::u16string& text)
    : wxDialog(parent, wxID_ANY, "Text", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    edit = new wxTextCtrl(this, 1048, wxString::FromUTF8(Utf16ToUtf8(text)), wxDefaultPosition,
                          wxSize(360, 160), wxTE_MULTILINE | wxHSCROLL | wxTE_DONTWRAP);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(edit, 1, wxEXPAND | wxALL, 8);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
    edit->SetFocus();
    edit->SetInsertionPointEnd();
    edit->ShowPosition(edit->GetLastPosition());
}

// Reads the live control, so it must be called while the dialog object exists; after ShowModal has
// returned it still works.
std::u16string CTextDlg::Value() const {
    return Utf8ToUtf16(edit->GetValue().utf8_string());
}
