// RecordWizard.h - the record wizard of the microscope: the folder, name and container of a recording.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string>

class wxChoice;
class wxTextCtrl;

// The recording the wizard proposes or the user chose.
struct RecordWizardChoice {
    std::string folder;
    std::string name;   // without extension
    int container = 0;  // 0 SER, 1 AVI, 2 MP4
};

// Asked before a recording that is not a quick one: the folder (typed or browsed), the file name and the
// container. OK is refused with a message for an empty name, a name with a character no file name takes,
// or a folder that is not a full path or cannot be made.
class CRecordWizardDlg : public wxDialog {
  public:
    static constexpr int kFolder = 1039;
    static constexpr int kBrowse = 1040;
    static constexpr int kName = 1012;
    static constexpr int kContainer = 1015;

    CRecordWizardDlg(wxWindow* parent, const RecordWizardChoice& proposed);
    const RecordWizardChoice& Choice() const { return choice_; }

  private:
    void OnBrowse(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void Refuse(wxWindow* control, const std::string& text);

    RecordWizardChoice choice_;
    wxTextCtrl* folder_ = nullptr;
    wxTextCtrl* name_ = nullptr;
    wxChoice* container_ = nullptr;
};

// Shows the wizard over `parent` with the proposal; the choice on OK, nullopt on Cancel.
std::optional<RecordWizardChoice> AskRecordWizard(wxWindow* parent, const RecordWizardChoice& proposed);
