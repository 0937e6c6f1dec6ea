// CountPresetManagerDlg.cpp - the preset manager's list, its buttons and the preset files it imports
// and exports.
#include "count/CountPresetManagerDlg.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <fstream>
#include <iterator>

#include "count/CountPresetBlob.h"
#include "count/CountViewHost.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/registry/ReplaceFile.h"
#include "platform/registry/Utf16Text.h"

namespace {

// The sizes are in device-independent pixels and go through FromDIP before use.
constexpr int kIndexColumnWidth = 50;
constexpr int kListWidth = 390;
constexpr int kListHeight = 300;

wxString ManagerText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// Holds the view's tool windows open while a modal step of the manager runs.
class ModalStep {
  public:
    // The view is used without a null check and must outlive the step. The destructor sets the
    // windows closable whatever the state was before, so steps must not be nested: the inner one
    // would release them while the outer still runs.
    explicit ModalStep(CountViewHost* view) : view_(view) { view_->SetToolWindowsClosable(false); }
    ~ModalStep() { view_->SetToolWindowsClosable(true); }
    ModalStep(const ModalStep&) = delete;
    ModalStep& operator=(const ModalStep&) = delete;

  private:
    CountViewHost* view_;
};

}  // namespace

// Builds the controls but leaves the list empty: Names is pure virtual and can't reach the derived
// class while the base is being constructed. The derived constructor calls FillList once its
// presets exist. The extension is kept as a pointer, so its text must outlive the dialog.
CCountPresetManagerDlg::CCountPresetManagerDlg(wxWindow* parent, CountViewHost* view, const char* extension)
    : wxDialog(parent, wxID_ANY, "Management", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      view_(view),
      extension_(extension) {
    list_ = new wxListCtrl(this, kListId, wxDefaultPosition, FromDIP(wxSize(kListWidth, kListHeight)),
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    list_->AppendColumn(ManagerText("ids_index"), wxLIST_FORMAT_LEFT, FromDIP(kIndexColumnWidth));
    list_->AppendColumn(ManagerText("ids_name"), wxLIST_FORMAT_LEFT,
                        FromDIP(kListWidth - kIndexColumnWidth) - 8);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (const auto& [id, label] : {std::pair{kRenameId, "Rename..."}, std::pair{kRemoveId, "Remove"},
                                    std::pair{kImportId, "Import..."}, std::pair{kExportId, "Export..."}})
        buttons->Add(new wxButton(this, id, label), 0, wxEXPAND | wxBOTTOM, FromDIP(6));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND | wxBOTTOM, FromDIP(6));
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(list_, 1, wxEXPAND | wxALL, FromDIP(8));
    row->Add(buttons, 0, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, FromDIP(8));
    SetSizerAndFit(row);
    lingo_dialog(this, "IDD_COUNT_PRESET");
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRename(); }, kRenameId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); }, kRemoveId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnImport(); }, kImportId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnExport(); }, kExportId);
    // Both events are needed: a deselection with no new selection must also switch the row buttons
    // off.
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
}

// Rebuilds all rows in the order of Names, so a row number is also the preset's index in Rename
// and Remove. The selection is lost with the old rows, hence Rename and Remove are disabled here,
// while Export depends just on there being a preset.
void CCountPresetManagerDlg::FillList() {
    list_->DeleteAllItems();
    const std::vector<std::u16string> names = Names();
    for (size_t i = 0; i < names.size(); ++i) {
        // Rows count from 0 but are shown from 1.
        const long row = list_->InsertItem(long(i), wxString::Format("%u", unsigned(i + 1)));
        list_->SetItem(row, 1, wxString::FromUTF8(registry::Utf16ToUtf8(names[i])));
    }
    FindWindow(kRenameId)->Disable();
    FindWindow(kRemoveId)->Disable();
    FindWindow(kExportId)->Enable(!names.empty());
}

// Gives -1 when nothing is selected, which the callers test before turning the row into an index.
long CCountPresetManagerDlg::Selected() const {
    if (list_->GetSelectedItemCount() != 1) return -1;
    return list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CCountPresetManagerDlg::UpdateButtons() {
    const bool one = Selected() >= 0;
    FindWindow(kRenameId)->Enable(one);
    FindWindow(kRemoveId)->Enable(one);
}

void CCountPresetManagerDlg::OnRename() {
    const long row = Selected();
    if (row < 0) return;
    const std::vector<std::u16string> names = Names();
    // The full list of names goes along with the current one. An empty answer leaves the preset as
    // it was.
    const std::optional<std::u16string> name = view_->AskCountPresetName(this, names[size_t(row)], names);
    if (!name) return;
    Rename(size_t(row), *name);
    // Changing the one cell instead of refilling keeps the selection, so the row buttons stay
    // enabled.
    list_->SetItem(row, 1, wxString::FromUTF8(registry::Utf16ToUtf8(*name)));
}

void CCountPresetManagerDlg::OnRemove() {
    const long row = Selected();
    if (row < 0) return;
    Remove(size_t(row));
    // A refill renumbers what follows: with the second of three removed, the former third shows as
    // 2.
    FillList();
}

// For ".capst" the first entry's pattern is *.capst. That entry has index 0, which OnExport relies
// on when it completes a file name.
wxString CCountPresetManagerDlg::FileFilter() const {
    return wxString::Format("%s|*%s|%s|*", "Preset Files", extension_, ManagerText("ids_allfiles"));
}

void CCountPresetManagerDlg::ShowWarning(const char* key) {
    ModalStep step(view_);
    wxMessageBox(ManagerText(key), GetTitle(), wxOK | wxICON_WARNING, this);
}

// Replaces the whole list with the file's presets instead of adding to it. The present list stays
// untouched until Replace succeeds, so every early return leaves it as it was.
void CCountPresetManagerDlg::OnImport() {
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, FileFilter(),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    {
        // The inner block ends the step before ShowWarning can start its own.
        ModalStep step(view_);
        if (dialog.ShowModal() != wxID_OK) return;
    }
    std::ifstream in(dialog.GetPath().utf8_string(), std::ios::binary);
    if (!in) {
        ShowWarning("ids_erropenfile");
        return;
    }
    // A file no longer than its tag and a digest is passed over; a very large one is no preset file.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // The tag has two bytes per character, so ".capst" gives 2 * 6 + 16 = 28.
    const size_t least = 2 * std::char_traits<char>::length(extension_) + kPresetDigestSize;
    // Also covers a failed tellg, which gives -1, and so must precede the conversion to size_t.
    if (size <= std::streamoff(least)) return;
    if (size > std::streamoff(kLargestPresetFile)) {
        ShowWarning("ids_errfileformat");
        return;
    }
    in.seekg(0);
    std::string bytes(size_t(size), '\0');
    if (!in.read(bytes.data(), size)) return;
    // The blob is a view into bytes, which stays in scope until Replace has read it.
    const std::optional<std::string_view> blob = PresetFileBlob(extension_, bytes);
    // Replace also refuses a well-formed file whose list is empty, so importing can't clear the
    // presets.
    if (!blob || !Replace(*blob)) {
        ShowWarning("ids_errfileformat");
        return;
    }
    FillList();
}

// Writes the list as edited in the dialog so far, whether or not it is later confirmed with OK.
void CCountPresetManagerDlg::OnExport() {
    if (Names().empty()) return;
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, FileFilter(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    {
        ModalStep step(view_);
        if (dialog.ShowModal() != wxID_OK) return;
    }
    std::string path = dialog.GetPath().utf8_string();
    // The comparison ignores the case of the path, so "Set.CAPST" stays as it is and "set" becomes
    // "set.capst". The extension itself is not lowered and must be lower case to match. Under the
    // all-files filter the name is used as typed.
    if (dialog.GetFilterIndex() == 0 && !wxString::FromUTF8(path).Lower().EndsWith(extension_))
        path += extension_;
    const std::string blob = Serialise();
    if (blob.empty()) return;
    if (!ReplaceFileBytes(path, PresetFileBytes(extension_, blob))) ShowWarning("ids_erropenfile");
}
