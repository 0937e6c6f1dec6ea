// ReportPage.cpp - listing, editing, cloning, deleting and resetting report templates.
#include "app/prefs/ReportPage.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <strings.h>

#include <filesystem>
#include <system_error>

#include "app/Profile.h"
#include "app/SystemErrorMessage.h"
#include "app/chrome/LookTexts.h"
#include "app/images/ReportCommands.h"
#include "platform/lingo/Lingo.h"
#include "records/ReportTemplates.h"
#include "records/reports/ReportGenerate.h"
#include "records/reports/ReportTemplateEdit.h"
#include "view/DesktopShow.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDocxMask = "*.docx";
constexpr const char* kXlsxMask = "*.xlsx";

std::vector<std::string> TemplatePaths() {
    std::vector<std::string> paths;
    const std::optional<std::string> folder = ReportTemplateFolder();
    if (!folder) return paths;
    for (const std::string& name : ReportTemplateList())
        paths.push_back(*folder + "/" + name);
    return paths;
}

void InstallDefaults() {
    InstallDefaultReportTemplates(ReportProgramFolder(), kDocxMask);
    InstallDefaultReportTemplates(ReportProgramFolder(), kXlsxMask);
}

void ClearAutoRecover() {
    ClearOfficeAutoRecover(true);
    ClearOfficeAutoRecover(false);
}

// A template opens for editing in the office application of its kind.
void OpenTemplate(wxWindow* parent, const std::string& path) {
    HRESULT hr;
    {
        wxBusyCursor busy;
        hr = OpenReportTemplate(path, DesktopOfficeHost());
    }
    if (hr == CO_E_CLASSSTRING || hr == REGDB_E_CLASSNOTREG) {
        const char* key = HasReportExtension(path, ".xlsx") ? "ids_noexcel" : "ids_noword";
        wxMessageBox(wxString::FromUTF8(lingo_string_utf8(key)), wxTheApp->GetAppDisplayName(),
                     wxOK | wxICON_WARNING, parent);
    } else if (hr < 0) {
        ShowSystemErrorMessage(parent, hr);
    }
}

bool Ask(wxWindow* parent, const char* key) {
    return wxMessageBox(wxString::FromUTF8(lingo_string_utf8(key)), wxTheApp->GetAppDisplayName(),
                        wxYES_NO | wxICON_INFORMATION, parent) == wxYES;
}

}  // namespace

std::string ReportCloneFileName(const std::string& name, bool excel) {
    const std::string extension = excel ? ".xlsx" : ".docx";
    if (HasReportExtension(name, extension)) return name;
    return name + (!name.empty() && name.back() == '.' ? extension.substr(1) : extension);
}

CReportNameDlg::CReportNameDlg(wxWindow* parent, bool excel)
    : CNameDlg(parent, wxString(), kNameCapacity, true), excel_(excel) {}

bool CReportNameDlg::AcceptName() {
    wxString name = Name();
    if (int(name.length()) > Capacity() - 1) name.Truncate(size_t(Capacity() - 1));
    // Checked before any file is made: the clone stays a file of the template folder.
    if (!CFileNameDlg::IsValidFileName(name)) {
        NameEdit()->SetFocus();
        wxMessageBox(wxString::FromUTF8(lingo_string_utf8("ids_filenr")), GetTitle(),
                     wxOK | wxICON_INFORMATION, this);
        return false;
    }
    const std::optional<std::string> folder = ReportTemplateFolder();
    if (folder && fs::exists(fs::path(*folder) / ReportCloneFileName(name.utf8_string(), excel_))) {
        wxMessageBox(wxString::FromUTF8(lingo_string_utf8("ids_errsamename")), GetTitle(),
                     wxOK | wxICON_INFORMATION, this);
        return false;
    }
    SetAcceptedName(name);
    return true;
}

CReportPage::CReportPage(wxWindow* parent, Profile& profile)
    : CPreferencePage(parent, "ids_report"), profile_(profile) {}

void CReportPage::BuildPage() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Template");
    list_ = new wxChoice(this, kTemplateList, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_SORT);
    list_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        SetModified();
        UpdateButtons();
    });
    group->Add(list_, 0, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    edit_ = new wxButton(this, kEditButton, "Edit");
    clone_ = new wxButton(this, kCloneButton, "Clone...");
    delete_ = new wxButton(this, kDeleteButton, "Delete");
    auto* reset = new wxButton(this, kResetButton, "Reset");
    for (wxButton* button : {edit_, clone_, delete_, reset})
        buttons->Add(button, 0, wxRIGHT, 6);
    edit_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEdit(); });
    clone_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClone(); });
    delete_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); });
    group->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    column->Add(group, 0, wxEXPAND | wxALL, 8);
    auto* tips = new wxStaticBoxSizer(wxVERTICAL, this, "Tips");
    tips->Add(new wxTextCtrl(this, kTipsEdit, wxString::FromUTF8(lingo_string_utf8("ids_reporttip")),
                             wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY),
              1, wxEXPAND | wxALL, 6);
    column->Add(tips, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(column);
    if (TemplatePaths().empty()) {
        wxBusyCursor busy;
        ClearAutoRecover();
        InstallDefaults();
    }
    FillTemplateList();
    UpdateButtons();
}

void CReportPage::FillTemplateList() {
    list_->Clear();
    for (const std::string& path : TemplatePaths())
        list_->Append(wxString::FromUTF8(path));
    std::string current = profile_.GetString("Settings", "Report", ReportTemplateApplication());
    if (current.empty()) current = ReportTemplateApplication();
    int selected = list_->IsEmpty() ? wxNOT_FOUND : 0;
    for (unsigned i = 0; i < list_->GetCount(); ++i)
        if (strcasecmp(fs::path(list_->GetString(i).utf8_string()).filename().c_str(), current.c_str()) == 0)
            selected = int(i);
    list_->SetSelection(selected);
}

void CReportPage::UpdateButtons() {
    const bool selected = !SelectedPath().empty();
    delete_->Enable(list_->GetCount() > 1);
    edit_->Enable(selected);
    clone_->Enable(selected);
}

std::string CReportPage::SelectedPath() const {
    const int selection = list_->GetSelection();
    return selection == wxNOT_FOUND ? std::string() : list_->GetString(unsigned(selection)).utf8_string();
}

bool CReportPage::OnApply() {
    if (list_ && !SelectedPath().empty())
        profile_.WriteString("Settings", "Report", fs::path(SelectedPath()).filename().string());
    return true;
}

void CReportPage::OnEdit() {
    const std::string path = SelectedPath();
    if (path.empty()) return;
    {
        wxBusyCursor busy;
        ClearAutoRecover();
    }
    OpenTemplate(this, path);
}

void CReportPage::OnClone() {
    const std::string path = SelectedPath();
    if (path.empty()) return;
    const bool excel = HasReportExtension(path, ".xlsx");
    CReportNameDlg names(this, excel);
    if (names.ShowModal() != wxID_OK) return;
    for (wxButton* button : {edit_, clone_, delete_})
        button->Disable();
    const std::optional<std::string> folder = ReportTemplateFolder();
    if (folder) {
        const std::string copy = *folder + "/" + ReportCloneFileName(names.Name().utf8_string(), excel);
        int error = 0;
        if (CopyReportTemplate(path, copy, error)) {
            list_->Append(wxString::FromUTF8(copy));
            OpenTemplate(this, copy);
        } else {
            wxMessageBox(wxString::FromUTF8(std::generic_category().message(error)),
                         wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, this);
        }
    }
    UpdateButtons();
}

void CReportPage::OnDelete() {
    const std::string path = SelectedPath();
    if (list_->GetCount() <= 1 || path.empty() || !Ask(this, "ids_deleteitem")) return;
    std::error_code error;
    fs::remove(path, error);
    list_->Delete(unsigned(list_->GetSelection()));
    list_->SetSelection(0);
    SetModified();
    UpdateButtons();
}

void CReportPage::OnReset() {
    if (!Ask(this, "ids_reportresall")) return;
    {
        wxBusyCursor busy;
        ClearAutoRecover();
        for (const std::string& path : TemplatePaths()) {
            std::error_code error;
            fs::remove(path, error);
        }
        InstallDefaults();
    }
    FillTemplateList();
    UpdateButtons();
}
