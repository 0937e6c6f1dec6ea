// TargetPage.cpp - the Target page: the list, Add with its name dialog, order, removal, import and export.
#include "app/prefs/TargetPage.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <utility>

#include "app/AppState.h"
#include "app/chrome/TargetList.h"
#include "capture/TargetFile.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/lingo/Utf.h"

namespace {

// Edits a working copy of the target names; the application's own list changes only when OnApply
// passes the copy to SetTargetList. A row's position in the list control is its index in list_, so
// the two have to change together. Removal, moves and import alter list_ and redraw every row
// through FillList, while adding appends a single row. Both ways end in UpdateButtons, which looks
// the buttons up by id and so needs BuildPage to have created them.
wxString TargetFileFilter() {
    return wxString::Format("%s|%s|*.*", "Target Files|*.tgt",
                            wxString::FromUTF8(lingo_string_utf8("ids_allfiles")));
}

}  // namespace

// The state is kept by reference and the main window by plain pointer, so both must outlive the
// page. The list control stays null until BuildPage runs, which FillList and SelectedItem allow
// for.
CTargetPage::CTargetPage(wxWindow* parent, AppState& state, wxWindow* main)
    : CPreferencePage(parent, "ids_target"), state_(state), main_(main), list_(state.targets) {}

void CTargetPage::BuildPage() {
    listCtrl_ = new wxListCtrl(this, kTargetList, wxDefaultPosition, wxSize(-1, 300),
                               wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    const int indexWidth = FromDIP(50);
    listCtrl_->AppendColumn(wxString::FromUTF8(lingo_string_utf8("ids_index")), wxLIST_FORMAT_LEFT,
                            indexWidth);
    // The name column takes what is left of 360 units after the index column, a scroll bar's
    // thickness and 8 pixels, but at least 100. At 96 dots per inch with a 17 pixel bar that is
    // 360 - 50 - 17 - 8 = 285.
    listCtrl_->AppendColumn(
        wxString::FromUTF8(lingo_string_utf8("ids_name")), wxLIST_FORMAT_LEFT,
        std::max(FromDIP(100),
                 FromDIP(360) - indexWidth - wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this) - 8));
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> items[] = {
        {kAdd, "Add..."}, {kRemove, "Remove"},    {kUp, "Up"},
        {kDown, "Down"},  {kImport, "Import..."}, {kExport, "Export..."}};
    for (const auto& [id, label] : items)
        buttons->Add(new wxButton(this, id, label), 0, wxEXPAND | wxBOTTOM, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(listCtrl_, 1, wxEXPAND | wxRIGHT, 8);
    row->Add(buttons, 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND | wxALL, 8);
    SetSizer(column);
    lingo_dialog(this, "IDD_TARGET");

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, kAdd);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); }, kRemove);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Move(-1); }, kUp);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Move(1); }, kDown);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnImport(); }, kImport);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnExport(); }, kExport);
    listCtrl_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    listCtrl_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    // Filling comes last because it ends in UpdateButtons, which needs the buttons to exist.
    FillList(-1);
}

// Rebuilds all rows, which also renumbers them from 1. A selection of -1, or one past the end,
// leaves no row selected.
void CTargetPage::FillList(int selection) {
    if (!listCtrl_) return;
    listCtrl_->DeleteAllItems();
    for (size_t i = 0; i < list_.size(); ++i) {
        const long item = listCtrl_->InsertItem(long(i), wxString::Format("%u", unsigned(i + 1)));
        listCtrl_->SetItem(item, 1, wxString::FromUTF8(list_[i]));
    }
    if (selection >= 0 && size_t(selection) < list_.size()) {
        listCtrl_->SetItemState(selection, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        listCtrl_->EnsureVisible(selection);
    }
    UpdateButtons();
}

// Gives the row index only when exactly one row is selected; with none or several it is -1, which
// callers take as nothing to act on.
int CTargetPage::SelectedItem() const {
    if (!listCtrl_ || listCtrl_->GetSelectedItemCount() != 1) return -1;
    return int(listCtrl_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CTargetPage::UpdateButtons() {
    const bool one = SelectedItem() >= 0;
    // A longer list would not be read back at the next start.
    FindWindow(kAdd)->Enable(list_.size() < kMaxTargetNames);
    FindWindow(kRemove)->Enable(one);
    // Both moves stay enabled on the first and last row; Move itself ignores a step past either
    // end.
    FindWindow(kUp)->Enable(one && list_.size() >= 2);
    FindWindow(kDown)->Enable(one && list_.size() >= 2);
}

void CTargetPage::OnAdd() {
    CTargetNameDlg dialog(this);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::string name = dialog.Name().utf8_string();
    // Names are compared exactly, so two that differ only in case count as different targets.
    if (std::find(list_.begin(), list_.end(), name) != list_.end()) {
        const wxString text = wxString::Format(wxString::FromUTF8(lingo_string_utf8("ids_sametarget")),
                                               wxString::FromUTF8(name));
        wxMessageBox(text, Caption(), wxOK | wxICON_INFORMATION, this);
        return;
    }
    list_.push_back(name);
    SetModified();
    // Appending one row keeps the current selection, unlike FillList. The size already counts the
    // new name: a fourth target goes to row 3 and shows number 4.
    const long item =
        listCtrl_->InsertItem(long(list_.size() - 1), wxString::Format("%u", unsigned(list_.size())));
    listCtrl_->SetItem(item, 1, wxString::FromUTF8(name));
    UpdateButtons();
}

// Afterwards no row is selected, so another removal needs a new selection first.
void CTargetPage::OnRemove() {
    const int i = SelectedItem();
    if (i < 0) return;
    list_.erase(list_.begin() + i);
    SetModified();
    FillList(-1);
}

// Swaps the selected name with its neighbour and selects it at its new row, so repeated clicks
// carry the same name along. With no selection i is -1, and a step down would give j = 0, hence
// the test of i as well.
void CTargetPage::Move(int by) {
    const int i = SelectedItem(), j = i + by;
    if (i < 0 || j < 0 || size_t(j) >= list_.size()) return;
    std::swap(list_[size_t(i)], list_[size_t(j)]);
    SetModified();
    FillList(j);
}

std::string CTargetPage::AskTargetFile(bool save) {
    if (chooseFile) return chooseFile(save);
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxString(), wxString(), TargetFileFilter(),
                        save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return {};
    wxString path = dialog.GetPath();
    // Only the part after the last slash is searched for a dot, so a dotted folder does not count
    // as an extension: /a.b/list becomes /a.b/list.tgt.
    if (save && !path.AfterLast('/').Contains(".")) path += ".tgt";
    return path.utf8_string();
}

void CTargetPage::OnImport() {
    const std::string path = AskTargetFile(false);
    if (path.empty()) return;
    // A file that cannot be read changes nothing and says nothing.
    const auto names = ReadTargetFile(path);
    if (!names) return;
    // The imported names replace the working list instead of being added to it. It is cleared only
    // after the read succeeded.
    list_.clear();
    for (const std::u16string& name : *names)
        list_.push_back(Utf16ToUtf8(name));
    FillList(-1);
}

// Writes the working list, including edits that were not applied yet.
void CTargetPage::OnExport() {
    const std::string path = AskTargetFile(true);
    if (path.empty()) return;
    std::vector<std::u16string> names;
    for (const std::string& name : list_)
        names.push_back(Utf8ToUtf16(name));
    WriteTargetFile(path, names);
}

bool CTargetPage::OnApply() {
    SetTargetList(state_, list_, main_);
    SetModified(false);
    return true;
}
