// GridPresetDialogs.cpp - the grid preset name dialogs and the preset manager.
#include "view/GridPresetDialogs.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>

#include "platform/lingo/LingoDialog.h"
#include "platform/lingo/Utf.h"
#include "view/ViewEnvironment.h"

namespace {

// Capacity of a preset name with its terminating zero: names are cut to 255 characters.
constexpr int kGridPresetNameCapacity = 256;

wxString GridPresetText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

wxString GridPresetWx(const std::u16string& name) {
    return wxString::FromUTF8(Utf16ToUtf8(name));
}

// Counts UTF-16 units, not characters on screen: 255 stay as they are, 300 become 255. Both name
// dialogs cut before they compare, so two long names that differ only after the cut count as the
// same.
std::u16string GridPresetNameOf(const wxString& name) {
    std::u16string text = Utf8ToUtf16(name.utf8_string());
    if (text.size() >= size_t(kGridPresetNameCapacity)) text.resize(size_t(kGridPresetNameCapacity - 1));
    return text;
}

// An exact comparison, so names that differ only in case are different names.
bool GridPresetNameTaken(const std::vector<GridPreset>& presets, const std::u16string& name) {
    return std::any_of(presets.begin(), presets.end(),
                       [&name](const GridPreset& p) { return p.name == name; });
}

void GridPresetMessage(wxTopLevelWindow* parent, const char* key, long icon) {
    wxMessageBox(GridPresetText(key), parent->GetTitle(), wxOK | icon, parent);
}

// An empty function, the initial state, means that the wx file dialog is used.
GridFileChooser& GridFileChooserHook() {
    static GridFileChooser chooser;
    return chooser;
}

// The open or save dialog of Import... and Export...: the preset files, then all files; a saved name
// without an extension gets ".grid".
std::string ChooseGridFile(wxWindow* parent, bool save) {
    // The hook's answer is returned as it is, without the extension handling below.
    if (GridFileChooserHook()) return GridFileChooserHook()(parent, save);
    const wxString filter =
        wxString::Format("%s|%s|*.*", "Grid Files|*.grid", GridPresetText("ids_allfiles"));
    wxFileDialog dialog(parent, wxString(), wxString(), wxString(), filter,
                        save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Callers take the empty path as a cancel and stop without a message.
    if (dialog.ShowModal() != wxID_OK) return {};
    wxString path = dialog.GetPath();
    // Only the part after the last slash is searched, so a dot in a folder name does not count:
    // "/a.b/set" becomes "/a.b/set.grid", while "set.v2" stays.
    if (save && !path.AfterLast('/').Contains(".")) path += ".grid";
    return path.utf8_string();
}

// Codes other than the two named ones get the general error text.
void ShowGridFileError(wxTopLevelWindow* parent, int code) {
    const char* key = code == kGridFileBad          ? "ids_errfileformat"
                      : code == kGridFileCannotOpen ? "ids_erropenfile"
                                                    : "ids_errgeneric";
    GridPresetMessage(parent, key, wxICON_WARNING);
}

}  // namespace

// The list is held by reference and must outlive the dialog.
CGridPresetNameDlg::CGridPresetNameDlg(wxWindow* parent, const std::vector<GridPreset>& presets)
    : CNameDlg(parent, wxString(), kGridPresetNameCapacity, true), presets_(presets) {}

bool CGridPresetNameDlg::AcceptName() {
    const std::u16string name = GridPresetNameOf(Name());
    if (GridPresetNameTaken(presets_, name)) {
        GridPresetMessage(this, "ids_errsamename", wxICON_INFORMATION);
        return false;
    }
    // Set only on acceptance, so PresetName() stays empty until a name has passed the check.
    presetName_ = name;
    return true;
}

CGridPresetRenameDlg::CGridPresetRenameDlg(wxWindow* parent, const std::vector<GridPreset>& presets,
                                           const std::u16string& name)
    : CNameDlg(parent, GridPresetWx(name), kGridPresetNameCapacity, true),
      presets_(presets),
      oldName_(name) {}

bool CGridPresetRenameDlg::AcceptName() {
    const std::u16string name = GridPresetNameOf(Name());
    // With presets A and B, renaming A to "A" or "C" passes and to "B" is refused. Without the
    // comparison with the old name, the preset's own entry would make its name count as taken. The
    // factory text is refused even if the preset already has it.
    const bool refused =
        name == lingo_string("ids_fset") || (name != oldName_ && GridPresetNameTaken(presets_, name));
    if (refused) {
        GridPresetMessage(this, "ids_errsamename", wxICON_INFORMATION);
        return false;
    }
    presetName_ = name;
    return true;
}

// Works on its own copy of the presets: each command changes `presets_` and then the rows, and row
// i always stands for preset i. Nothing reaches the program's list from here; the caller fetches
// the result through Presets() after OK.
CGridManDlg::CGridManDlg(wxWindow* parent, std::vector<GridPreset> presets)
    : wxDialog(parent, wxID_ANY, "Management", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      presets_(std::move(presets)) {
    list_ = new wxListCtrl(this, kListId, wxDefaultPosition, wxSize(FromDIP(260), FromDIP(220)),
                           wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    // The list follows the dialog's size; the command buttons stay at the top right and OK and
    // Cancel at the bottom right.
    auto* side = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> buttons[] = {
        {kRenameId, "Rename..."}, {kRemoveId, "Remove"},    {kUpId, "Up"},
        {kDownId, "Down"},        {kImportId, "Import..."}, {kExportId, "Export..."}};
    for (const auto& [id, text] : buttons)
        side->Add(new wxButton(this, id, text), 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    side->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    side->Add(ok, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    side->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(list_, 1, wxEXPAND | wxALL, FromDIP(8));
    row->Add(side, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(row);
    lingo_dialog(this, "IDD_PRESETMAN");
    ok->SetDefault();
    const int indexWidth = FromDIP(50);
    list_->AppendColumn(GridPresetText("ids_index"), wxLIST_FORMAT_LEFT, indexWidth);
    // The name column takes what the index column, a scroll bar and 8 pixels leave: a client width
    // of 260 with 50 and 15 taken gives 187. It never gets narrower than 40 DIPs.
    list_->AppendColumn(GridPresetText("ids_name"), wxLIST_FORMAT_LEFT,
                        std::max(FromDIP(40), list_->GetClientSize().x - indexWidth -
                                                  wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this) - 8));
    CentreOnParent();
    // Needs the columns and the buttons to exist, since it fills column 1 and ends by enabling or
    // disabling the buttons.
    FillList(-1);
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRename(); }, kRenameId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); }, kRemoveId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(-1); }, kUpId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(1); }, kDownId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnImport(); }, kImportId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnExport(); }, kExportId);
}

// Rebuilds all rows, because the first column shows the position counted from 1 and changes when
// presets move or go. A selection of -1, or one past the end, leaves no row selected.
void CGridManDlg::FillList(long selection) {
    list_->DeleteAllItems();
    for (size_t i = 0; i < presets_.size(); ++i) {
        const long row = list_->InsertItem(long(i), wxString::Format("%u", unsigned(i + 1)));
        list_->SetItem(row, 1, GridPresetWx(presets_[i].name));
    }
    if (selection >= 0 && selection < list_->GetItemCount()) {
        list_->SetItemState(selection, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list_->EnsureVisible(selection);
    }
    // Called directly because no selection event comes when no row is selected.
    UpdateButtons();
}

// The list allows several selected rows, but these commands work on exactly one. Up and Down stay
// enabled on the first and last row, where OnMove does nothing. Import and Export need no
// selection and are left alone.
void CGridManDlg::UpdateButtons() {
    const bool one = list_->GetSelectedItemCount() == 1;
    FindWindow(kRenameId)->Enable(one);
    FindWindow(kRemoveId)->Enable(one);
    FindWindow(kUpId)->Enable(one && presets_.size() >= 2);
    FindWindow(kDownId)->Enable(one && presets_.size() >= 2);
}

// The result can index `presets_` directly; -1 stands for no row, several rows or a row beyond the
// list.
long CGridManDlg::SelectedRow() const {
    if (list_->GetSelectedItemCount() != 1) return -1;
    const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row >= 0 && size_t(row) < presets_.size() ? row : -1;
}

void CGridManDlg::OnRename() {
    const long row = SelectedRow();
    if (row < 0) return;
    CGridPresetRenameDlg dialog(this, presets_, presets_[size_t(row)].name);
    if (dialog.ShowModal() != wxID_OK) return;
    presets_[size_t(row)].name = dialog.PresetName();
    // The position is unchanged, so updating one cell is enough and the selection stays.
    list_->SetItem(row, 1, GridPresetWx(dialog.PresetName()));
}

void CGridManDlg::OnRemove() {
    const long row = SelectedRow();
    if (row < 0) return;
    presets_.erase(presets_.begin() + row);
    // Leaves nothing selected, so another removal needs a new choice of row.
    FillList(-1);
}

void CGridManDlg::OnMove(int step) {
    const long row = SelectedRow();
    const long other = row + step;
    // The test of `row` is needed on its own: with no selection and step 1, `other` is 0 and would
    // pass. Moving the first row up gives -1 and stops here.
    if (row < 0 || other < 0 || size_t(other) >= presets_.size()) return;
    std::swap(presets_[size_t(row)], presets_[size_t(other)]);
    // The selection follows the moved preset, so repeated clicks carry it further.
    FillList(other);
}

void CGridManDlg::OnImport() {
    const std::string path = ChooseGridFile(this, false);
    if (path.empty()) return;
    // Read into a list of its own, so that a failed import keeps the presets the rows show.
    std::vector<GridPreset> read;
    const int code = LoadGridFile(path, read);
    if (code != kGridFileOk) return ShowGridFileError(this, code);
    // The imported presets replace the edited list rather than join it. The program's own list
    // changes only if the manager is closed with OK.
    presets_ = std::move(read);
    FillList(-1);
}

void CGridManDlg::OnExport() {
    const std::string path = ChooseGridFile(this, true);
    if (path.empty()) return;
    // Writes the list as edited so far, including changes not yet confirmed with OK.
    const int code = WriteGridFile(path, presets_);
    if (code != kGridFileOk) ShowGridFileError(this, code);
}

// An empty function brings back the wx file dialog.
void SetGridFileChooser(GridFileChooser chooser) {
    GridFileChooserHook() = std::move(chooser);
}

bool RunGridPresetManager(wxWindow* parent) {
    CGridManDlg dialog(parent, GridPresetList());
    if (dialog.ShowModal() != wxID_OK) return false;
    // The list is replaced before it is saved and before the callback runs, so both work with the
    // new presets. Any other way of closing the dialog leaves the program's list as it was.
    GridPresetList() = dialog.Presets();
    SaveGridPresets();
    if (GetViewEnvironment().gridPresetsChanged) GetViewEnvironment().gridPresetsChanged();
    return true;
}
