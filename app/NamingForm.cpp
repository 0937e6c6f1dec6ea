// NamingForm - the shared folder and naming controls of the capture preference pages.
#include "app/NamingForm.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <initializer_list>

#include "app/BatchSaveDlg.h"
#include "app/NamingFolderChecks.h"
#include "capture/CaptureSubfolder.h"
#include "files/CaptureNaming.h"
#include "files/FileTexts.h"

namespace {

std::string NamingFormTrim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::vector<std::string> RawCaptureFormatList() {
    return {"dng (DNG)", "raw (RAW)"};
}

NamingForm::NamingForm(wxWindow* page, wxSizer* column, bool astronomy, const std::string& target,
                       const std::vector<std::string>& types, const std::string& type)
    : page_(page), astronomy_(astronomy), target_(target) {
    auto* folderBox = new wxStaticBoxSizer(wxVERTICAL, page, "Directory:");
    wxWindow* box = folderBox->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, 6, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(box, wxID_ANY, "Base:"), 0, wxALIGN_CENTER_VERTICAL);
    folder_ = new wxTextCtrl(box, kFolderEdit);
    grid->Add(folder_, 1, wxEXPAND);
    auto* browse = new wxButton(box, kBrowseButton, "...", wxDefaultPosition, wxSize(page->FromDIP(30), -1));
    grid->Add(browse);
    browse_ = browse;
    grid->Add(new wxStaticText(box, wxID_ANY, "Sub:"), 0, wxALIGN_CENTER_VERTICAL);
    subfolder_ = new wxChoice(box, kSubfolderList);
    for (const std::string& style : CaptureSubfolderStyles(astronomy))
        subfolder_->Append(wxString::FromUTF8(style));
    grid->Add(subfolder_, 1, wxEXPAND);
    grid->AddSpacer(0);
    folderBox->Add(grid, 0, wxALL | wxEXPAND, 6);
    column->Add(folderBox, 0, wxALL | wxEXPAND, 8);

    auto* fileBox = new wxStaticBoxSizer(wxVERTICAL, page, "File:");
    box = fileBox->GetStaticBox();
    grid = new wxFlexGridSizer(2, 6, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(box, wxID_ANY, "Name Format:"), 0, wxALIGN_CENTER_VERTICAL);
    nameStyle_ = new wxChoice(box, kNameStyleList);
    for (const std::string& style : CaptureNameStyles())
        nameStyle_->Append(wxString::FromUTF8(style));
    grid->Add(nameStyle_, 1, wxEXPAND);
    grid->Add(new wxStaticText(box, wxID_ANY, "File Prefix:"), 0, wxALIGN_CENTER_VERTICAL);
    prefix_ = new wxTextCtrl(box, kPrefixEdit);
    grid->Add(prefix_, 1, wxEXPAND);
    grid->Add(new wxStaticText(box, wxID_ANY, "File Type:"), 0, wxALIGN_CENTER_VERTICAL);
    type_ = new wxChoice(box, kTypeList);
    int selected = types.empty() ? -1 : 0;
    for (size_t i = 0; i < types.size(); ++i) {
        type_->Append(wxString::FromUTF8(types[i]));
        if (!type.empty() && types[i].rfind(type, 0) == 0) selected = int(i);
    }
    type_->SetSelection(selected);
    grid->Add(type_, 1, wxEXPAND);
    grid->Add(new wxStaticText(box, wxID_ANY, "Sample:"), 0, wxALIGN_CENTER_VERTICAL);
    sample_ = new wxTextCtrl(box, kSample, wxEmptyString, wxDefaultPosition, wxSize(page->FromDIP(360), -1),
                             wxTE_READONLY);
    grid->Add(sample_, 1, wxEXPAND);
    fileBox->Add(grid, 0, wxALL | wxEXPAND, 6);
    column->Add(fileBox, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);

    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxDirDialog chooser(page_, wxDirSelectorPromptStr, folder_->GetValue(),
                            wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (chooser.ShowModal() == wxID_OK) folder_->SetValue(chooser.GetPath());
    });
}

void NamingForm::OnChange(std::function<void()> changed) {
    for (wxTextCtrl* edit : {folder_, prefix_})
        edit->Bind(wxEVT_TEXT, [changed](wxCommandEvent&) { changed(); });
    for (wxChoice* list : {subfolder_, nameStyle_, type_})
        list->Bind(wxEVT_CHOICE, [changed](wxCommandEvent&) { changed(); });
}

void NamingForm::Enable(bool on) {
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{folder_, browse_, subfolder_, nameStyle_, prefix_, type_})
        control->Enable(on);
}

void NamingForm::Fill(const std::string& folder, int subfolder, int nameStyle, const std::string& prefix) {
    folder_->ChangeValue(wxString::FromUTF8(folder));
    subfolder_->SetSelection(std::clamp(subfolder, 0, int(subfolder_->GetCount()) - 1));
    nameStyle_->SetSelection(std::clamp(nameStyle, 0, kCounterStyle));
    prefix_->ChangeValue(wxString::FromUTF8(prefix));
}

std::string NamingForm::CheckedFolder(wxWindow* page, const SettingsStore& settings) const {
    const std::string folder = QualifyNamingPath(folder_->GetValue().utf8_string(), settings, astronomy_);
    if (folder.empty()) {
        ShowNamingMessage(page, folder_, FileText("ids_invaliddir"), wxICON_INFORMATION);
        return {};
    }
    return EnsureWritableFolder(page, folder_, folder) ? folder : std::string();
}

bool NamingForm::CheckedPrefix(wxWindow* page, std::string& prefix) const {
    prefix = NamingFormTrim(prefix_->GetValue().utf8_string());
    if (IsValidFileNamePart(prefix)) return true;
    ShowNamingMessage(page, prefix_, FileText("ids_filenr"), wxICON_INFORMATION);
    return false;
}

int NamingForm::Subfolder() const {
    return std::max(0, subfolder_->GetSelection());
}

int NamingForm::NameStyle() const {
    return std::max(0, nameStyle_->GetSelection());
}

std::string NamingForm::Type() const {
    const std::string text = type_->GetStringSelection().utf8_string();
    const size_t blank = text.find(' ');
    return blank == 0 || blank == std::string::npos ? text : text.substr(0, blank);
}

void NamingForm::ShowSample(const std::string& extension, const std::string& number,
                            const std::string& separator) {
    const std::string prefix = NamingFormTrim(prefix_->GetValue().utf8_string());
    if (!IsValidFileNamePart(prefix) || extension.empty()) {
        sample_->ChangeValue(wxString());
        return;
    }
    const int style = NameStyle();
    const std::string name = style == kCounterStyle ? (prefix.empty() ? number : prefix + separator + number)
                                                    : prefix + FormatTimeFileName(style, nullptr);
    std::string folder = NamingFormTrim(folder_->GetValue().utf8_string());
    folder = astronomy_ ? AppendAstronomySubfolder(folder, Subfolder(), target_, CaptureLocalDate())
                        : AppendDateSubfolder(folder, Subfolder(), CaptureLocalDate());
    sample_->ChangeValue(wxString::FromUTF8(folder + "/" + name + "." + extension));
}
