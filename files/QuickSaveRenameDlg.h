// QuickSaveRenameDlg.h - the Rename dialog asked before a quick save.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxCheckBox;
class wxTextCtrl;

// Edits the file name (no folder, no extension) of a quick save. OK is enabled only while the trimmed name is
// not empty; a name with a character files may not hold is refused with "ids_filenr" and the dialog stays.
class CQuicksaveRenameDlg : public wxDialog {
  public:
    static constexpr int kNameEditId = 1412;
    static constexpr int kDontShowId = 1059;

    CQuicksaveRenameDlg(wxWindow* parent, const std::string& name);

    std::string name;            // the trimmed name after OK
    bool dontShowAgain = false;  // "Don't show the rename dialog later" after OK

  private:
    void OnNameChange(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* edit_;
    wxCheckBox* dontShow_;
};
