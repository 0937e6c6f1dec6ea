// TextDialog.h - the "Text" dialog that edits a text object.
#pragma once

#include <string>

#include <wx/dialog.h>
#include <wx/textctrl.h>

// The "Text" dialog: one multi-line edit for the text of a text object, OK and Cancel.
class CTextDlg : public wxDialog {
  public:
    CTextDlg(wxWindow* parent, const std::u16string& text);
    std::u16string Value() const;

    wxTextCtrl* edit;
};
