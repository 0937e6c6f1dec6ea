// QuickSaveRenameDlg.h - the Rename dialogs asked before a quick save and before a recording.
#pragma once

#include <wx/dialog.h>

#include <optional>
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

  protected:
    // The record dialog has the same edit and checks, without the "don't show" switch.
    CQuicksaveRenameDlg(wxWindow* parent, const std::string& name, bool offerDontShow);

  private:
    void OnNameChange(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* edit_;
    wxCheckBox* dontShow_ = nullptr;
};

// The Rename dialog asked before a recording: the proposed name (no folder, no extension) edited
// with the same rules.
class CRecordRenameDlg : public CQuicksaveRenameDlg {
  public:
    CRecordRenameDlg(wxWindow* parent, const std::string& name);
};

// Offers a recording's name in `CRecordRenameDlg`; the trimmed name after OK, nullopt after Cancel.
std::optional<std::string> AskRecordName(wxWindow* parent, const std::string& name);
