// ColumnPresetDialogs.cpp - the preset name dialog, the management dialog and saving a preset.
#include "measure/layers/sheet/ColumnPresetDialogs.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "measure/objects/Geometry.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/lingo/Utf.h"

namespace {

// Turns the sheet's current columns into a named preset and lets the user rename or remove stored
// ones. Saving asks for a name, converts the ColumnTable to preset items, appends them to
// ColumnPresetList and writes the file. Management works on a copy of that list, which replaces it
// only on OK, so Cancel leaves the stored presets as they were. Both paths ask for names through
// the same dialog and hand it a check that refuses duplicates. The list pointer may be null, which
// means that there are no presets.
wxString PresetText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

wxString PresetWide(const std::u16string& text) {
    return wxString::FromUTF8(Utf16ToUtf8(text));
}

void ShowPresetInformation(wxWindow* parent, const char* key) {
    wxMessageBox(PresetText(key), wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION, parent);
}

}  // namespace

// Walks the columns in table order and leaves out those a preset could not restore, so the result
// can be shorter than kSheetColumnCount.
std::vector<ColumnPresetItem> ColumnPresetItemsOf(const ColumnTable& table, int dpi) {
    std::vector<ColumnPresetItem> items;
    const int32_t widest = MulDiv(512, dpi, 96);
    for (int c = 0; c < kSheetColumnCount; ++c) {
        const size_t at = size_t(c);
        ColumnPresetItem item;
        // Only the upper bound follows the DPI. At 96 a width of 10 becomes 16 and 600 becomes
        // 512; at 144 the bound is 768, so 600 stays.
        item.width = table.width[at] > 15 ? std::min(table.width[at], widest) : 16;
        item.visible = table.visible[at];
        const ColumnKey& key = table.key[at];
        if (c == 0) {
            item.mtype = 0;
        } else if (!key.IsUser() && key.quantity >= 1 && key.quantity <= 127) {
            item.mtype = key.quantity;
        } else {
            item.mtype = kUserColumnQuantity;
            // The guid is filled in only when the user column is still defined. A deleted column,
            // or a key that is neither a user column nor a quantity from 1 to 127, leaves it empty
            // and is skipped below.
            if (key.IsUser() && UserColumnList)
                for (const UserColumnDef& column : *UserColumnList)
                    if (column.guid == key.userColumn) item.guid = column.guid;
            if (item.guid.empty()) continue;
        }
        items.push_back(item);
    }
    return items;
}

CPresetNameDlg::CPresetNameDlg(wxWindow* parent, const std::u16string& initial, size_t maxLength,
                               std::function<const char*(const std::u16string&)> refuse)
    : wxDialog(parent, 524, "Name"), maxLength_(maxLength), refuse_(std::move(refuse)) {
    edit = new wxTextCtrl(this, 1039, PresetWide(initial), wxDefaultPosition, FromDIP(wxSize(280, -1)));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(edit, 0, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    lingo_dialog(this, "IDD_NAME");
    auto update = [this] {
        wxString text = edit->GetValue();
        // Trim works on the local copy, so the field keeps the spaces the user is typing.
        if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(!text.Trim(true).Trim(false).empty());
    };
    edit->Bind(wxEVT_TEXT, [update](wxCommandEvent&) { update(); });
    // Run once by hand, so that OK is already disabled when the initial name is empty.
    update();
    // The event is not skipped, so wxDialog's own OK handling does not close the dialog after a
    // refusal.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (Accept()) EndModal(wxID_OK);
        },
        wxID_OK);
}

void CPresetNameDlg::ShowInformation(const wxString& text) {
    wxMessageBox(text, wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION, this);
}

bool CPresetNameDlg::Accept() {
    wxString text = edit->GetValue();
    text.Trim(true).Trim(false);
    std::u16string typed = Utf8ToUtf16(text.utf8_string());
    // The limit counts UTF-16 units and leaves one spare: with 256, a name of 255 passes whole and
    // one of 256 loses its last unit.
    if (typed.size() >= maxLength_) typed.resize(maxLength_ - 1);
    if (typed.empty()) return false;
    // The name is checked after trimming and cutting, in exactly the form that would be stored. An
    // empty refuse_ accepts every name.
    if (const char* key = refuse_ ? refuse_(typed) : nullptr) {
        ShowInformation(PresetText(key));
        return false;
    }
    name = typed;
    return true;
}

CColpresetManDlg::CColpresetManDlg(wxWindow* parent)
    : wxDialog(parent, 1644, "Column Presets", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    // With no list the copy stays empty, and OK then changes nothing.
    if (ColumnPresetList) copy_ = *ColumnPresetList;
    list = new wxListCtrl(this, kList, wxDefaultPosition, FromDIP(wxSize(320, 220)),
                          wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    rename = new wxButton(this, kRename, "Rename...");
    remove = new wxButton(this, kRemove, "Remove");
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(rename, 0, wxEXPAND | wxBOTTOM, 6);
    buttons->Add(remove, 0, wxEXPAND);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(list, 1, wxEXPAND | wxRIGHT, 8);
    body->Add(buttons);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    lingo_dialog(this, "IDD_COLPRESETMAN");
    list->AppendColumn(PresetText("ids_index"), wxLIST_FORMAT_LEFT, FromDIP(50));
    // The name column takes what the index column, a scroll bar's thickness and 8 pixels leave. A
    // client width of 316 with a bar of 17 gives 316 - 50 - 17 - 8 = 241 at 96 DPI.
    list->AppendColumn(PresetText("ids_name"), wxLIST_FORMAT_LEFT,
                       std::max(list->GetClientSize().x - FromDIP(50) -
                                    wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this) - 8,
                                FromDIP(60)));
    FillList();
    rename->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRename(); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            ApplyWorkingCopy();
            EndModal(wxID_OK);
        },
        wxID_OK);
    list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
}

// Row i always shows copy_[i]; OnRename and OnRemove rely on this when they use the selected row
// as an index.
void CColpresetManDlg::FillList() {
    list->DeleteAllItems();
    for (size_t i = 0; i < copy_.size(); ++i) {
        const long row = list->InsertItem(long(i), wxString::Format("%u", unsigned(i + 1)));
        list->SetItem(row, 1, PresetWide(copy_[i].name));
    }
    // Clearing the rows drops the selection, so the buttons must be brought up to date here as
    // well.
    UpdateButtons();
}

long CColpresetManDlg::SelectedRow() const {
    return list->GetSelectedItemCount() == 1 ? list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)
                                             : -1;
}

void CColpresetManDlg::UpdateButtons() {
    const bool one = SelectedRow() >= 0;
    rename->Enable(one);
    remove->Enable(one);
}

void CColpresetManDlg::OnRename() {
    const long row = SelectedRow();
    if (row < 0 || size_t(row) >= copy_.size()) return;
    const std::u16string old = copy_[size_t(row)].name;
    CPresetNameDlg dialog(this, old, 260, [this, old](const std::u16string& typed) -> const char* {
        // Keeping the old name is no duplicate, although the loop below would find it in the copy.
        if (!old.empty() && typed == old) return nullptr;
        for (const ColumnPreset& preset : copy_)
            if (preset.name == typed) return "ids_errsamename";
        return nullptr;
    });
    if (dialog.ShowModal() != wxID_OK) return;
    copy_[size_t(row)].name = dialog.name;
    list->SetItem(row, 1, PresetWide(dialog.name));
}

void CColpresetManDlg::OnRemove() {
    const long row = SelectedRow();
    if (row < 0 || size_t(row) >= copy_.size()) return;
    copy_.erase(copy_.begin() + row);
    // The whole list is filled again because the numbers of the rows after the removed one change.
    FillList();
}

void CColpresetManDlg::ApplyWorkingCopy() {
    if (ColumnPresetList) {
        // An emptied list is dropped rather than kept with no entries; SaveColumnPresetWithDialog
        // creates a new one when needed.
        if (copy_.empty())
            ColumnPresetList.reset();
        else
            *ColumnPresetList = copy_;
        SaveColumnPresetFile();
    }
}

void SaveColumnPresetWithDialog(wxWindow* parent, const ColumnTable& table, int dpi) {
    // Checked before the name is asked: with 19 presets one more can be saved, with 20 none.
    if (ColumnPresetList && ColumnPresetList->size() >= kColumnPresetMenuLimit) {
        ShowPresetInformation(parent, "ids_presetfull");
        return;
    }
    CPresetNameDlg dialog(parent, {}, 256, [](const std::u16string& typed) -> const char* {
        if (ColumnPresetList)
            for (const ColumnPreset& preset : *ColumnPresetList)
                if (preset.name == typed) return "ids_errsamename";
        return nullptr;
    });
    if (dialog.ShowModal() != wxID_OK) return;
    // Created only after OK, so a cancelled dialog leaves no empty list behind.
    if (!ColumnPresetList) ColumnPresetList = std::make_unique<std::vector<ColumnPreset>>();
    ColumnPresetList->push_back({dialog.name, ColumnPresetItemsOf(table, dpi)});
    SaveColumnPresetFile();
}

void RunColumnPresetManagement(wxWindow* parent) {
    CColpresetManDlg dialog(parent);
    // The result is not needed, since the dialog's OK handler has already applied and saved the
    // copy.
    dialog.ShowModal();
}
