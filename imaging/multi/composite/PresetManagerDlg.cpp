// PresetManagerDlg.cpp - the preset management dialog: the list, rename, remove, import and export of .ccp
// files.
#include "imaging/multi/composite/PresetManagerDlg.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Shows the presets as a numbered list and edits them in memory: rename and remove change one
// entry, import replaces them all and export writes them to a file. A list row is also the index
// into presets_, so removing and importing go through Fill, which rebuilds the rows and then
// updates the buttons. Handlers that act on one preset ask SelectedRow for it at the moment of the
// click.
constexpr int kManagerGap = 4;
constexpr int kManagerIndexWidth = 50;
constexpr int kManagerListWidth = 320;
constexpr int kManagerListHeight = 220;
// A file of no more bytes than the signature and digest holds no preset.
constexpr size_t kSmallestPresetFile = 32;

// The built-in text stands in when the lookup returns an empty string.
wxString ManagerText(const char* key, const char* fallback) {
    const std::string& text = lingo_string_utf8(key);
    return wxString::FromUTF8(text.empty() ? fallback : text);
}

// The .ccp pattern must stay first: Export takes filter index 0 to mean it.
wxString PresetFileFilter() {
    return wxString::Format("%s|%s|*.*", "Color Composite Preset Files (*.ccp)|*.ccp",
                            ManagerText("ids_allfiles", "All Files (*.*)"));
}

}  // namespace

// The list and buttons are created before Fill runs, because Fill writes to list_ and
// UpdateButtons looks the buttons up by id.
CPresetManagerDlg::CPresetManagerDlg(wxWindow* parent, std::vector<CompositePreset> presets)
    : wxDialog(parent, wxID_ANY, "Preset Management", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      presets_(std::move(presets)) {
    list_ = new wxListCtrl(this, kList, wxDefaultPosition, wxSize(kManagerListWidth, kManagerListHeight),
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    list_->AppendColumn(ManagerText("ids_index", "Index"), wxLIST_FORMAT_LEFT, kManagerIndexWidth);
    // The name column takes what the index column and two gaps leave: 320 - 50 - 8 = 262.
    list_->AppendColumn(ManagerText("ids_name", "Name"), wxLIST_FORMAT_LEFT,
                        kManagerListWidth - kManagerIndexWidth - 2 * kManagerGap);
    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(new wxButton(this, kRename, "&Rename..."), 0, wxEXPAND | wxBOTTOM, kManagerGap);
    side->Add(new wxButton(this, kRemove, "Re&move"), 0, wxEXPAND | wxBOTTOM, kManagerGap);
    side->Add(new wxButton(this, kImport, "&Import..."), 0, wxEXPAND | wxBOTTOM, kManagerGap);
    side->Add(new wxButton(this, kExport, "&Export..."), 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(list_, 1, wxEXPAND | wxALL, kManagerGap);
    row->Add(side, 0, wxALL, kManagerGap);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, kManagerGap);
    SetSizerAndFit(column);
    lingo_dialog(this, "IDD_COMPOSITE_PRESETS");

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Rename(); }, kRename);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            const long row = SelectedRow();
            if (row < 0) return;
            // The rows after the erased one move up, so the list is rebuilt to keep numbers and
            // indices in step. The selection goes with the old rows, which disables Rename and
            // Remove until another row is picked.
            presets_.erase(presets_.begin() + row);
            Fill();
        },
        kRemove);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Import(); }, kImport);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Export(); }, kExport);
    // Both events are needed: without the second, Rename and Remove would stay enabled after the
    // selection is cleared.
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    Fill();
}

void CPresetManagerDlg::Fill() {
    list_->DeleteAllItems();
    for (size_t i = 0; i < presets_.size(); ++i) {
        // Rows are numbered from 1 for the user, while the row index and presets_ count from 0.
        const long row = list_->InsertItem(long(i), wxString::Format("%u", unsigned(i + 1)));
        list_->SetItem(row, 1, wxString::FromUTF8(presets_[i].name));
    }
    UpdateButtons();
}

// Returns -1 unless exactly one row is selected and it lies within presets_, so callers may index
// with any result that is not negative.
long CPresetManagerDlg::SelectedRow() const {
    if (list_->GetSelectedItemCount() != 1) return -1;
    const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row >= 0 && size_t(row) < presets_.size() ? row : -1;
}

void CPresetManagerDlg::UpdateButtons() {
    const bool one = SelectedRow() >= 0;
    FindWindow(kRename)->Enable(one);
    FindWindow(kRemove)->Enable(one);
    // Export writes the whole list, so it depends on there being presets and not on a selection.
    FindWindow(kExport)->Enable(!presets_.empty());
}

void CPresetManagerDlg::Rename() {
    const long row = SelectedRow();
    if (row < 0) return;
    wxTextEntryDialog ask(this, "Name:", ManagerText("ids_name", "Name"),
                          wxString::FromUTF8(presets_[size_t(row)].name));
    ask.SetMaxLength(kLongestPresetName);
    if (ask.ShowModal() != wxID_OK) return;
    wxString typed = ask.GetValue();
    // Trimming comes before the checks, so a name of blanks counts as empty and is dropped without
    // a message.
    typed.Trim(true).Trim(false);
    const std::string name = typed.utf8_string();
    // An unchanged name has to leave here, since the search below would find the preset's own
    // entry and report it as in use. That search is exact: names differing only in case may stand
    // side by side.
    if (name.empty() || name == presets_[size_t(row)].name) return;
    if (std::any_of(presets_.begin(), presets_.end(),
                    [&](const CompositePreset& p) { return p.name == name; })) {
        wxMessageBox(ManagerText("ids_errsamename", "The name is already in use."), GetTitle(),
                     wxOK | wxICON_INFORMATION, this);
        return;
    }
    presets_[size_t(row)].name = name;
    // Only this cell changes, which keeps the row selected; Fill would lose the selection.
    list_->SetItem(row, 1, typed);
}

void CPresetManagerDlg::Import() {
    wxFileDialog open(this, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, PresetFileFilter(),
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (open.ShowModal() != wxID_OK) return;
    std::ifstream in(open.GetPath().utf8_string(), std::ios::binary);
    // A file that cannot be opened yields no bytes and ends at the size check below.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() <= kSmallestPresetFile) return;
    // Parsed into a separate vector, so a file that gives no presets leaves the current list as it
    // was. Otherwise the result replaces the list and is not merged into it.
    std::vector<CompositePreset> read = ParseCompositePresets(bytes.data(), bytes.size());
    if (read.empty()) return;
    presets_ = std::move(read);
    Fill();
}

void CPresetManagerDlg::Export() {
    wxFileDialog save(this, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, PresetFileFilter(),
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (save.ShowModal() != wxID_OK) return;
    wxString path = save.GetPath();
    // The extension is added only under the .ccp filter and when not already there in any case:
    // "set" becomes "set.ccp", "SET.CCP" stays. Under "All Files" the name is kept as typed.
    if (!path.Lower().EndsWith(".ccp") && save.GetFilterIndex() == 0) path += ".ccp";
    const std::vector<uint8_t> bytes = SerializeCompositePresets(presets_);
    std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
