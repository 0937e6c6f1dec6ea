// FilterWheelDialog.cpp - the slot count list, the slot name list with its rename, and OK storing them.
#include "camera/optics/FilterWheelDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <string>

#include "files/SettingsStore.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"
#include "view/NameDlg.h"

namespace {

// Lets the user choose how many slots a wheel has and name each one. The list control holds the
// working copy: OnCountChanged grows or trims its rows to the chosen count, reading stored names
// only for the rows it adds, and OnRename edits one cell in place. Nothing reaches the settings
// store until OnOk, so Cancel leaves the stored names as they were. After OK the caller reads the
// new count from SlotCount().
constexpr int kSlotCounts[] = {5, 7, 8};
constexpr int kSlotNameCapacity = 32;

// The key counts from 0 while the list shows 1, so the row shown as "1" is stored as "Name0".
// CCameraFwDlg::LoadSlotNames builds the same keys and must change with this.
std::string SlotValueName(int row) {
    return "Name" + std::to_string(row);
}

}  // namespace

CFwDlg::CFwDlg(wxWindow* parent, SettingsStore* store, int slotCount)
    : wxDialog(parent, wxID_ANY, "Filter Wheel", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      store_(store),
      slotCount_(slotCount) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    count_ = new wxChoice(this, kWheelSlotCountList);
    for (int count : kSlotCounts)
        count_->Append(std::to_string(count));
    row->Add(count_, 1, wxRIGHT, 8);
    row->Add(new wxButton(this, kWheelRename, "Rename..."));
    column->Add(row, 0, wxEXPAND | wxALL, 8);
    list_ = new wxListCtrl(this, kWheelSlotList, wxDefaultPosition, FromDIP(wxSize(300, 220)),
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    column->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    column->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER | wxALL, 8);
    SetSizerAndFit(column);
    lingo_dialog(this, "IDD_FW");

    const int width =
        (list_->GetClientSize().x - FromDIP(4) - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X)) / 3;
    list_->AppendColumn(wxString::FromUTF8(lingo_string_utf8("ids_index")), wxLIST_FORMAT_LEFT, width);
    list_->AppendColumn(wxString::FromUTF8(lingo_string_utf8("ids_name")), wxLIST_FORMAT_CENTER, 2 * width);
    // The indices follow the order of kSlotCounts, and CountOfList maps them back. A count other
    // than 5 or 8 selects 7.
    count_->SetSelection(slotCount == 5 ? 0 : slotCount == 8 ? 2 : 1);
    FindWindow(kWheelRename)->Disable();
    // SetSelection raises no choice event, so the first fill is called by hand, once the columns
    // exist and the count is selected.
    OnCountChanged();
    count_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnCountChanged(); });
    auto selection = [this](wxListEvent&) {
        FindWindow(kWheelRename)->Enable(list_->GetSelectedItemCount() == 1);
    };
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, selection);
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, selection);
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnRename(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRename(); }, kWheelRename);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    CentreOnParent();
}

int CFwDlg::CountOfList() const {
    const int selected = count_->GetSelection();
    return selected == 0 ? 5 : selected == 2 ? 8 : 7;
}

// Going from 8 to 5 deletes the last three rows; going back to 8 adds them again with their names
// from the store.
void CFwDlg::OnCountChanged() {
    const int count = CountOfList();
    while (list_->GetItemCount() > count)
        list_->DeleteItem(list_->GetItemCount() - 1);
    while (list_->GetItemCount() < count) {
        const int row = list_->GetItemCount();
        list_->InsertItem(row, std::to_string(row + 1));
        const std::string name = store_ ? store_->GetString("Fw", SlotValueName(row), "") : "";
        list_->SetItem(row, 1, wxString::FromUTF8(name));
    }
}

void CFwDlg::OnRename() {
    if (list_->GetSelectedItemCount() != 1) return;
    const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    CNameDlg names(this, list_->GetItemText(row, 1), kSlotNameCapacity, false);
    if (names.ShowModal() == wxID_OK) list_->SetItem(row, 1, names.Name());
}

void CFwDlg::OnOk() {
    slotCount_ = CountOfList();
    // Only the counted rows are written: with 5 slots, Name0 to Name4 change and any higher names
    // stay stored. Without a store the count is still taken.
    for (int row = 0; row < slotCount_ && store_; ++row)
        store_->WriteString("Fw", SlotValueName(row), list_->GetItemText(row, 1).utf8_string());
    EndModal(wxID_OK);
}
