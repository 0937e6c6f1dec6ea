// PresetDialogs.cpp - the preset name dialogs and the preset manager of the camera pane's Presets group.
#include "camera/presets/PresetDialogs.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>

// The generic box needs the message dialog declarations first.
#include <wx/generic/msgdlgg.h>

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "driver/include/zenvoycam.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"

namespace {

wxString PresetLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

wxString PresetWx(const std::u16string& text) {
    return wxString::FromUTF8(PresetNameUtf8(text));
}

void PresetMessage(wxWindow* parent, const wxString& text, long icon) {
    wxGenericMessageDialog box(parent, text, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                               wxOK | icon);
    box.ShowModal();
}

PresetFileChooser& PresetChooser() {
    static PresetFileChooser chooser;
    return chooser;
}

std::string ChoosePresetFile(wxWindow* parent, bool save) {
    if (PresetChooser()) return PresetChooser()(parent, save);
    const wxString filter =
        wxString::Format("%s|%s|*.*", "Preset Files (*.pgt)|*.pgt", PresetLingo("ids_allfiles"));
    wxFileDialog dialog(parent, wxString(), wxString(), wxString(), filter,
                        save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return {};
    wxString path = dialog.GetPath();
    if (save && !path.Contains(".")) path += ".pgt";
    return path.utf8_string();
}

CameraPresetRecord PresetRecordAt(IPreset* preset, int index) {
    CameraPresetRecord record;
    preset->get_PresetName(static_cast<uint32_t>(index), record.bytes.data());
    return record;
}

}  // namespace

void SetPresetFileChooser(PresetFileChooser chooser) {
    PresetChooser() = std::move(chooser);
}

void ShowPresetError(wxWindow* parent, int code) {
    const char* key = "ids_errgeneric";
    switch (code) {
        case -2:
            key = "ids_errnullname";
            break;
        case -3:
            key = "ids_errsamename";
            break;
        case -4:
            key = "ids_erropenfile";
            break;
        case -5:
            key = "ids_errfileformat";
            break;
        case -6:
            key = "ids_errmsgproduct";
            break;
        case -7:
            key = "ids_errusb";
            break;
        case -8:
            key = "ids_errmode";
            break;
        default:
            break;
    }
    PresetMessage(parent, PresetLingo(key), wxICON_WARNING);
}

std::u16string PresetNameFromDialog(const wxString& text, int capacity) {
    std::u16string name = PresetNameUtf16(text.utf8_string());
    if (capacity > 0 && name.size() >= static_cast<size_t>(capacity))
        name.resize(static_cast<size_t>(capacity - 1));
    return name;
}

CCameraPresetNameDlg::CCameraPresetNameDlg(wxWindow* parent, IPreset* preset, const HisPresetList& his)
    : CNameDlg(parent, wxString(), 128, true), preset_(preset), his_(his) {
    NameEdit()->SetMaxLength(127);
}

bool CCameraPresetNameDlg::AcceptName() {
    const std::u16string name = PresetName();
    bool taken = name == PresetNameUtf16(lingo_string_utf8("ids_fset"));
    if (preset_) {
        for (int i = 0; i < preset_->get_PresetCount() && !taken; ++i)
            taken = PresetRecordAt(preset_, i).Name() == name;
    } else {
        for (const HisPreset& p : his_)
            taken = taken || p.name == name;
    }
    if (taken) {
        PresetMessage(this, PresetLingo("ids_errsamename"), wxICON_WARNING);
        return false;
    }
    return true;
}

CCameraPresetRenameDlg::CCameraPresetRenameDlg(wxWindow* parent, const CameraPresetList& records,
                                               const HisPresetList& his, const std::u16string& oldName,
                                               bool driverMode)
    : CNameDlg(parent, PresetWx(oldName), 128, true),
      records_(records),
      his_(his),
      oldName_(oldName),
      driverMode_(driverMode) {
    NameEdit()->SetMaxLength(127);
}

bool CCameraPresetRenameDlg::AcceptName() {
    const std::u16string name = PresetName();
    if (!oldName_.empty() && name == oldName_) return true;
    bool taken = false;
    if (driverMode_) {
        for (const CameraPresetRecord& r : records_)
            taken = taken || r.Name() == name;
    } else {
        for (const HisPreset& p : his_)
            taken = taken || p.name == name;
    }
    if (taken) {
        PresetMessage(this, PresetLingo("ids_errsamename"), wxICON_INFORMATION);
        return false;
    }
    return true;
}

CPresetManDlg::CPresetManDlg(wxWindow* parent, IPreset* preset, const HisPresetList& his)
    : wxDialog(parent, wxID_ANY, "Management", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      preset_(preset),
      hisPresets_(his) {
    if (preset_) {
        preset_->get_PresetModelName(modelTag_.data());
        for (int i = 0; i < preset_->get_PresetCount(); ++i)
            records_.push_back(PresetRecordAt(preset_, i));
    }
    list_ = new wxListCtrl(this, kPresetManList, wxDefaultPosition, wxSize(FromDIP(260), FromDIP(220)),
                           wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    auto* side = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> buttons[] = {
        {kPresetManRename, "Rename..."}, {kPresetManRemove, "Remove"},    {kPresetManUp, "Up"},
        {kPresetManDown, "Down"},        {kPresetManImport, "Import..."}, {kPresetManExport, "Export..."}};
    for (const auto& [id, text] : buttons)
        side->Add(new wxButton(this, id, text), 0, wxEXPAND | wxBOTTOM, 4);
    side->AddStretchSpacer();
    side->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND | wxBOTTOM, 4);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    side->Add(ok, 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(list_, 1, wxEXPAND | wxALL, 8);
    row->Add(side, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(row);
    lingo_dialog(this, "IDD_PRESETMAN");
    const int indexWidth = FromDIP(50);
    list_->AppendColumn(PresetLingo("ids_index"), wxLIST_FORMAT_LEFT, indexWidth);
    list_->AppendColumn(
        PresetLingo("ids_name"), wxLIST_FORMAT_LEFT,
        list_->GetClientSize().x - indexWidth - wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y) - 8);
    CentreOnParent();
    FillList(-1);
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    Bind(wxEVT_BUTTON, &CPresetManDlg::OnRename, this, kPresetManRename);
    Bind(wxEVT_BUTTON, &CPresetManDlg::OnRemove, this, kPresetManRemove);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(-1); }, kPresetManUp);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(1); }, kPresetManDown);
    Bind(wxEVT_BUTTON, &CPresetManDlg::OnImport, this, kPresetManImport);
    Bind(wxEVT_BUTTON, &CPresetManDlg::OnExport, this, kPresetManExport);
    Bind(wxEVT_BUTTON, &CPresetManDlg::OnOk, this, wxID_OK);
}

std::u16string CPresetManDlg::EntryName(size_t index) const {
    return preset_ ? records_[index].Name() : hisPresets_[index].name;
}

void CPresetManDlg::FillList(long selection) {
    list_->DeleteAllItems();
    for (size_t i = 0; i < Count(); ++i) {
        const long item = list_->InsertItem(static_cast<long>(i), wxString::Format("%u", unsigned(i + 1)));
        list_->SetItem(item, 1, PresetWx(EntryName(i)));
    }
    if (selection >= 0 && selection < list_->GetItemCount()) {
        list_->SetItemState(selection, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    UpdateButtons();
}

void CPresetManDlg::UpdateButtons() {
    const bool one = list_->GetSelectedItemCount() == 1;
    FindWindow(kPresetManRename)->Enable(one);
    FindWindow(kPresetManRemove)->Enable(one);
    FindWindow(kPresetManUp)->Enable(one && Count() >= 2);
    FindWindow(kPresetManDown)->Enable(one && Count() >= 2);
}

long CPresetManDlg::SelectedIndex() const {
    if (list_->GetSelectedItemCount() != 1) return -1;
    return list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CPresetManDlg::OnRename(wxCommandEvent&) {
    const long i = SelectedIndex();
    if (i < 0 || static_cast<size_t>(i) >= Count()) return;
    CCameraPresetRenameDlg dialog(this, records_, hisPresets_, EntryName(i), preset_ != nullptr);
    if (dialog.ShowModal() != wxID_OK) return;
    if (preset_)
        records_[i].SetName(dialog.PresetName());
    else
        hisPresets_[i].name = dialog.PresetName();
    list_->SetItem(i, 1, PresetWx(dialog.PresetName()));
}

void CPresetManDlg::OnRemove(wxCommandEvent&) {
    const long i = SelectedIndex();
    if (i < 0 || static_cast<size_t>(i) >= Count()) return;
    if (preset_)
        records_.erase(records_.begin() + i);
    else
        hisPresets_.erase(hisPresets_.begin() + i);
    FillList(-1);
}

void CPresetManDlg::OnMove(int step) {
    const long i = SelectedIndex();
    const long j = i + step;
    if (i < 0 || j < 0 || static_cast<size_t>(j) >= Count()) return;
    if (preset_)
        std::swap(records_[i], records_[j]);
    else
        std::swap(hisPresets_[i], hisPresets_[j]);
    FillList(j);
}

void CPresetManDlg::OnImport(wxCommandEvent&) {
    const std::string path = ChoosePresetFile(this, false);
    if (path.empty()) return;
    int result = 0;
    if (preset_) {
        result = ReadCameraPresetFile(path, modelTag_, records_);
    } else {
        HisPresetList read;
        result = ReadHpstFile(path, read);
        if (result == 0) hisPresets_ = std::move(read);
    }
    if (result < 0)
        ShowPresetError(this, result);
    else
        FillList(-1);
}

void CPresetManDlg::OnExport(wxCommandEvent&) {
    const std::string path = ChoosePresetFile(this, true);
    if (path.empty()) return;
    const int result =
        preset_ ? WriteCameraPresetFile(path, modelTag_, records_) : WriteHpstFile(path, hisPresets_);
    if (result < 0) ShowPresetError(this, result);
}

void CPresetManDlg::OnOk(wxCommandEvent&) {
    if (preset_) {
        const int result = preset_->put_Presets(records_.empty() ? nullptr : records_.data()->bytes.data(),
                                                static_cast<uint32_t>(records_.size()));
        // The driver keeps its old list when it cannot take the new one; the user is told so.
        if (result < 0) {
            ShowPresetError(this, result);
            return;
        }
    }
    EndModal(wxID_OK);
}
