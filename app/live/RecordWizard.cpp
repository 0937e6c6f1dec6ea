// RecordWizard.cpp - the record wizard of the microscope: the folder, name and container of a recording.
#include "app/live/RecordWizard.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <system_error>

#include "files/FileTexts.h"
#include "files/QuickSaveRename.h"

namespace {

// Asks for a recording's folder, name and container in a modal dialog. AskRecordWizard fills the
// controls from a proposal; OK trims and checks the texts, makes the folder and only then replaces
// the stored choice. A refused value leaves the dialog open with the focus on the control at
// fault.
constexpr int kGap = 8;
constexpr int kFolderWidth = 360;
// The position here is the container number in RecordWizardChoice, so the order must stay SER,
// AVI, MP4.
const char* const kContainers[] = {"SER (*.ser)", "AVI (*.avi)", "MP4 (*.mp4)"};
constexpr int kContainerCount = int(sizeof kContainers / sizeof *kContainers);

}  // namespace

CRecordWizardDlg::CRecordWizardDlg(wxWindow* parent, const RecordWizardChoice& proposed)
    : wxDialog(parent, wxID_ANY, "Record"), choice_(proposed) {
    auto* grid = new wxFlexGridSizer(3, kGap, kGap);
    grid->AddGrowableCol(1);
    folder_ = new wxTextCtrl(this, kFolder, wxString::FromUTF8(proposed.folder), wxDefaultPosition,
                             wxSize(kFolderWidth, -1));
    grid->Add(new wxStaticText(this, wxID_ANY, "Folder:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(folder_, 1, wxEXPAND);
    grid->Add(new wxButton(this, kBrowse, "..."));
    name_ = new wxTextCtrl(this, kName, wxString::FromUTF8(proposed.name));
    grid->Add(new wxStaticText(this, wxID_ANY, "File Name:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(name_, 1, wxEXPAND);
    grid->AddSpacer(0);
    container_ = new wxChoice(this, kContainer);
    for (const char* container : kContainers)
        container_->Append(container);
    // A proposed container outside 0..2, such as -1 or 3, selects entry 0, SER.
    container_->SetSelection(
        proposed.container >= 0 && proposed.container < kContainerCount ? proposed.container : 0);
    grid->Add(new wxStaticText(this, wxID_ANY, "Container:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(container_);
    grid->AddSpacer(0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 1, wxEXPAND | wxALL, kGap);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, kGap);
    SetSizerAndFit(column);
    Bind(wxEVT_BUTTON, &CRecordWizardDlg::OnBrowse, this, kBrowse);
    // OnOK does not skip the event, so the dialog's own OK handling does not run and EndModal
    // there is the only way to accept.
    Bind(wxEVT_BUTTON, &CRecordWizardDlg::OnOK, this, wxID_OK);
}

void CRecordWizardDlg::OnBrowse(wxCommandEvent&) {
    wxDirDialog dialog(this, wxDirSelectorPromptStr, folder_->GetValue());
    if (dialog.ShowModal() == wxID_OK) folder_->SetValue(dialog.GetPath());
}

void CRecordWizardDlg::Refuse(wxWindow* control, const std::string& text) {
    control->SetFocus();
    wxMessageBox(wxString::FromUTF8(text), GetTitle(), wxOK | wxICON_INFORMATION, this);
}

void CRecordWizardDlg::OnOK(wxCommandEvent&) {
    // Trimming works on a copy, so the box keeps what was typed: " run 1 " gives "run 1" and inner
    // blanks stay.
    const std::string name = wxString(name_->GetValue()).Trim(true).Trim(false).utf8_string();
    const std::string folder = wxString(folder_->GetValue()).Trim(true).Trim(false).utf8_string();
    if (name.empty() || HasForbiddenNameCharacter(name)) return Refuse(name_, FileText("ids_filenr"));
    // Only a path from the root passes: "/data/runs" does, while "runs" and "~/runs" are refused.
    if (folder.empty() || folder.front() != '/') return Refuse(folder_, "The folder must be a full path.");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // This test decides, not the result of create_directories, which also returns false for a
    // folder that already exists. The error_code overloads keep a file system failure from
    // throwing.
    if (!std::filesystem::is_directory(folder, error))
        return Refuse(folder_, "The folder cannot be made:\n" + folder);
    choice_ = {folder, name, container_->GetSelection()};
    EndModal(wxID_OK);
}

std::optional<RecordWizardChoice> AskRecordWizard(wxWindow* parent, const RecordWizardChoice& proposed) {
    CRecordWizardDlg dialog(parent, proposed);
    // Any result but OK drops the edits, and the caller's proposal stays untouched.
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Choice();
}
