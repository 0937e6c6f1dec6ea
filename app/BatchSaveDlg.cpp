// BatchSaveDlg.cpp - the Batch Save naming dialog: folder, sub-folder, name style, prefix, type, sample.
#include "app/BatchSaveDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>

#include "app/NamingFolderChecks.h"
#include "capture/CaptureSubfolder.h"
#include "files/FileTexts.h"
#include "files/ImageDocument.h"
#include "files/SettingsStore.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/lingo/Utf.h"
#include "platform/picfile/PicFile.h"

namespace {

const char* const kBatchTimeStyles[] = {"yymmddHHMMSS",      "yyyymmddHHMMSS",
                                        "yy-mm-dd-HH-MM-SS", "yyyy-mm-dd-HH-MM-SS",
                                        "yyyymmddHHMMSSsss", "yyyy-mm-dd-HH-MM-SS-sss"};

std::string BatchTrim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The part before the first blank, when that part is not empty.
std::string BatchCutAtFirstSpace(const std::string& text) {
    const size_t blank = text.find(' ');
    return blank == 0 || blank == std::string::npos ? text : text.substr(0, blank);
}

std::string BatchSubfolderText(const char* pattern, std::initializer_list<const char*> keys) {
    std::string text = pattern;
    for (const char* key : keys)
        text = FormatOne(text, FileText(key));
    return text;
}

}  // namespace

// The sub-folder styles: three in microscope mode, eight in astronomy mode.
std::vector<std::string> CaptureSubfolderStyles(bool astronomy) {
    const std::string date = BatchSubfolderText("%s(YYYYMMDD)", {"ids_date"});
    const std::string ymd =
        BatchSubfolderText("%s(YYYY)/%s(MM)/%s(DD)", {"ids_year", "ids_month", "ids_day"});
    if (!astronomy) return {FileText("ids_none"), date, ymd};
    const std::string target = FileText("ids_target");
    return {
        FileText("ids_none"), target, date, ymd, target + "/" + date, target + "/" + ymd, date + "/" + target,
        ymd + "/" + target};
}

std::vector<std::string> CaptureNameStyles() {
    std::vector<std::string> styles(std::begin(kBatchTimeStyles), std::end(kBatchTimeStyles));
    styles.push_back(FileText("ids_nameformatnnnn"));
    return styles;
}

std::vector<std::string> CaptureFormatList(bool astronomy, bool allowBmp) {
    std::vector<std::string> list;
    std::vector<int> seen;
    for (const PicFileExt* entry = PicFile_ExtFmt(); entry && entry->ext; ++entry) {
        if (std::find(seen.begin(), seen.end(), entry->formatId) != seen.end()) continue;
        seen.push_back(entry->formatId);
        const PicFileFormatInfo* info = PicFile_GetFmtInfo(entry->formatId);
        if (!info || info->capability < 64 || !(info->flags & kPicFlagCapture)) continue;
        const std::string ext = Utf16ToUtf8(entry->ext);
        // BMP has its own switch below.
        if (ext == "bmp") continue;
        list.push_back(ext + " (" + (info->secondName ? Utf16ToUtf8(info->secondName) : ext) + ")");
    }
    if (astronomy)
        list.push_back("fit (FITS)");
    else if (allowBmp)
        list.push_back("bmp (BMP)");
    return list;
}

CBatchSaveDlg::CBatchSaveDlg(wxWindow* parent, SettingsStore& settings, bool astronomy,
                             const std::string& target)
    : wxDialog(parent, wxID_ANY, "Batch Save"), settings_(settings), astronomy_(astronomy), target_(target) {
    const char* section = astronomy ? "Autoastro" : "Auto";
    folder_ = BatchTrim(settings.GetString(section, "Path", ""));
    if (folder_.empty()) folder_ = DefaultImageFolder();
    subfolder_ = std::clamp(settings.GetInt(section, "Subdir", astronomy ? 6 : 0), 0, astronomy ? 7 : 2);
    prefix_ = settings.GetString("titleext", "title", "");
    nameStyle_ = std::clamp(settings.GetInt("Auto", "filenameFormat", astronomy ? 0 : 4), 0, kCounterStyle);
    typeText_ = settings.GetString("titleext", "ext", astronomy ? "png" : "tif");

    auto* folderBox = new wxStaticBoxSizer(wxVERTICAL, this, "Directory:");
    auto* folderGrid = new wxFlexGridSizer(3, 6, 6);
    folderGrid->AddGrowableCol(1);
    folderGrid->Add(new wxStaticText(folderBox->GetStaticBox(), wxID_ANY, "Base:"), 0,
                    wxALIGN_CENTER_VERTICAL);
    folderEdit_ = new wxTextCtrl(folderBox->GetStaticBox(), kFolderEdit, wxString::FromUTF8(folder_));
    folderGrid->Add(folderEdit_, 1, wxEXPAND);
    auto* browse = new wxButton(folderBox->GetStaticBox(), kBrowseButton, "...", wxDefaultPosition,
                                wxSize(FromDIP(30), -1));
    folderGrid->Add(browse);
    folderGrid->Add(new wxStaticText(folderBox->GetStaticBox(), wxID_ANY, "Sub:"), 0,
                    wxALIGN_CENTER_VERTICAL);
    subfolderList_ = new wxChoice(folderBox->GetStaticBox(), kSubfolderList);
    for (const std::string& style : CaptureSubfolderStyles(astronomy))
        subfolderList_->Append(wxString::FromUTF8(style));
    subfolderList_->SetSelection(subfolder_);
    folderGrid->Add(subfolderList_, 1, wxEXPAND);
    folderGrid->AddSpacer(0);
    folderBox->Add(folderGrid, 0, wxALL | wxEXPAND, 6);

    auto* fileBox = new wxStaticBoxSizer(wxVERTICAL, this, "File:");
    wxWindow* fileParent = fileBox->GetStaticBox();
    auto* fileGrid = new wxFlexGridSizer(2, 6, 6);
    fileGrid->AddGrowableCol(1);
    fileGrid->Add(new wxStaticText(fileParent, wxID_ANY, "Name Format:"), 0, wxALIGN_CENTER_VERTICAL);
    nameStyleList_ = new wxChoice(fileParent, kNameStyleList);
    for (const char* style : kBatchTimeStyles)
        nameStyleList_->Append(style);
    nameStyleList_->Append(wxString::FromUTF8(FileText("ids_nameformatnnnn")));
    nameStyleList_->SetSelection(nameStyle_);
    fileGrid->Add(nameStyleList_, 1, wxEXPAND);
    fileGrid->Add(new wxStaticText(fileParent, wxID_ANY, "File Prefix:"), 0, wxALIGN_CENTER_VERTICAL);
    prefixEdit_ = new wxTextCtrl(fileParent, kPrefixEdit, wxString::FromUTF8(prefix_));
    fileGrid->Add(prefixEdit_, 1, wxEXPAND);
    fileGrid->Add(new wxStaticText(fileParent, wxID_ANY, "File Type:"), 0, wxALIGN_CENTER_VERTICAL);
    typeList_ = new wxChoice(fileParent, kTypeList);
    const std::vector<std::string> formats =
        CaptureFormatList(astronomy, settings.GetInt("Auto", "BMP", 0) != 0);
    int typeIndex = formats.empty() ? -1 : 0;
    for (size_t i = 0; i < formats.size(); ++i) {
        typeList_->Append(wxString::FromUTF8(formats[i]));
        // The stored type selects the last entry that begins with it.
        if (!typeText_.empty() && formats[i].rfind(typeText_, 0) == 0) typeIndex = int(i);
    }
    typeList_->SetSelection(typeIndex);
    typeText_ = typeIndex >= 0 ? formats[size_t(typeIndex)] : std::string();
    fileGrid->Add(typeList_, 1, wxEXPAND);
    counterCheck_ = new wxCheckBox(fileParent, kCounterCheck, "The sequence begins with:");
    counterCheck_->SetValue(settings.GetInt("Auto", "SeqEnable", 0) != 0);
    fileGrid->Add(counterCheck_, 0, wxALIGN_CENTER_VERTICAL);
    counterEdit_ =
        new wxSpinCtrl(fileParent, kCounterEdit, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                       wxSP_ARROW_KEYS, 0, 2147483647, std::max(0, settings.GetInt("Auto", "SeqStart", 1)));
    fileGrid->Add(counterEdit_, 1, wxEXPAND);
    fileBox->Add(fileGrid, 0, wxALL | wxEXPAND, 6);

    auto* sampleRow = new wxBoxSizer(wxHORIZONTAL);
    sampleRow->Add(new wxStaticText(this, wxID_ANY, "Sample:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    sample_ = new wxTextCtrl(this, kSample, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(380), -1),
                             wxTE_READONLY);
    sampleRow->Add(sample_, 1, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(folderBox, 0, wxALL | wxEXPAND, 8);
    sizer->Add(fileBox, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
    sizer->Add(sampleRow, 0, wxALL | wxEXPAND, 8);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(sizer);
    lingo_dialog(this, "IDD_BATCHSAVE");

    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxDirDialog chooser(this, wxDirSelectorPromptStr, folderEdit_->GetValue(),
                            wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (chooser.ShowModal() == wxID_OK) folderEdit_->SetValue(chooser.GetPath());
    });
    for (wxTextCtrl* edit : {folderEdit_, prefixEdit_})
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateSample(); });
    counterEdit_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { UpdateSample(); });
    counterEdit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateSample(); });
    for (wxChoice* list : {subfolderList_, typeList_})
        list->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateSample(); });
    nameStyleList_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateCounterControls(); });
    counterCheck_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateSample(); });
    Bind(wxEVT_BUTTON, &CBatchSaveDlg::OnOK, this, wxID_OK);
    UpdateCounterControls();
    CentreOnParent();
}

void CBatchSaveDlg::UpdateCounterControls() {
    const bool counter = nameStyleList_->GetSelection() == kCounterStyle;
    counterCheck_->Enable(counter);
    counterEdit_->Enable(counter);
    UpdateSample();
}

void CBatchSaveDlg::UpdateSample() {
    const std::string type = BatchCutAtFirstSpace(typeList_->GetStringSelection().utf8_string());
    const int style = nameStyleList_->GetSelection();
    const std::string prefix = BatchTrim(prefixEdit_->GetValue().utf8_string());
    // A type the image writer does not know, or no name style, gives no sample.
    if (CaptureFormatIdOf(type, astronomy_) == 0 || style < 0 || !IsValidFileNamePart(prefix)) {
        sample_->ChangeValue(wxString());
        return;
    }
    std::string name;
    if (style == kCounterStyle) {
        char counter[16];
        std::snprintf(counter, sizeof counter, "%04u",
                      counterCheck_->GetValue() ? unsigned(counterEdit_->GetValue()) : 1u);
        name = counter;
    } else {
        name = FormatTimeFileName(style, nullptr);
    }
    std::string folder = BatchTrim(folderEdit_->GetValue().utf8_string());
    const int sub = std::max(0, subfolderList_->GetSelection());
    folder = astronomy_ ? AppendAstronomySubfolder(folder, sub, target_, CaptureLocalDate())
                        : AppendDateSubfolder(folder, sub, CaptureLocalDate());
    sample_->ChangeValue(wxString::FromUTF8(folder + "/" + prefix + name + "." + type));
}

bool CBatchSaveDlg::CheckFolder() {
    const std::string folder =
        QualifyNamingPath(folderEdit_->GetValue().utf8_string(), settings_, astronomy_);
    if (folder.empty()) {
        ShowNamingMessage(this, folderEdit_, FileText("ids_invaliddir"), wxICON_WARNING);
        return false;
    }
    if (!EnsureWritableFolder(this, folderEdit_, folder)) return false;
    folder_ = folder;
    return true;
}

void CBatchSaveDlg::OnOK(wxCommandEvent&) {
    if (!CheckFolder()) return;
    subfolder_ = std::max(0, subfolderList_->GetSelection());
    const std::string prefix = BatchTrim(prefixEdit_->GetValue().utf8_string());
    if (!IsValidFileNamePart(prefix)) {
        ShowNamingMessage(this, prefixEdit_, FileText("ids_filenr"), wxICON_INFORMATION);
        return;
    }
    prefix_ = prefix;
    nameStyle_ = std::max(0, nameStyleList_->GetSelection());
    counterEnabled_ = false;
    counterStart_ = 1;
    if (nameStyle_ == kCounterStyle) {
        counterEnabled_ = counterCheck_->GetValue();
        if (counterEnabled_) {
            counterStart_ = uint32_t(std::max(0, counterEdit_->GetValue()));
            settings_.WriteInt("Auto", "SeqStart", int(counterStart_));
        }
        settings_.WriteInt("Auto", "SeqEnable", counterEnabled_ ? 1 : 0);
    }
    typeText_ = BatchCutAtFirstSpace(typeList_->GetStringSelection().utf8_string());
    const char* section = astronomy_ ? "Autoastro" : "Auto";
    settings_.WriteInt(section, "Subdir", subfolder_);
    settings_.WriteString(section, "Path", folder_);
    settings_.WriteString("titleext", "title", prefix_);
    settings_.WriteInt("Auto", "filenameFormat", nameStyle_);
    if (CaptureFormatIdOf(typeText_, astronomy_) != 0) settings_.WriteString("titleext", "ext", typeText_);
    EndModal(wxID_OK);
}

NamingSettings CBatchSaveDlg::Naming(NamingSettings base) const {
    base.folder = folder_;
    base.prefix = prefix_;
    base.nameStyle = nameStyle_;
    if (CaptureFormatIdOf(typeText_, astronomy_) != 0) base.extensions.capture = typeText_;
    if (astronomy_) {
        const int style = subfolder_;
        const std::string target = target_;
        base.appendAstronomySubfolder = [style, target](const std::string& folder) {
            return AppendAstronomySubfolder(folder, style, target, CaptureLocalDate());
        };
    } else {
        base.dateSubfolder = subfolder_;
    }
    return base;
}
