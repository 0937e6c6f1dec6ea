// UserListDialogs.cpp - Add... and Delete of the user's sheet columns and rows.
#include "measure/options/UserListDialogs.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "measure/layers/sheet/ColumnPresetDialogs.h"
#include "measure/layers/sheet/SheetColumns.h"
#include "measure/settings/GuidText.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/lingo/Utf.h"

namespace {

// Runs the dialogs that add and delete user-defined sheet columns and rows. CUserListDlg owns the
// list box and buttons and reaches the data only through Names, AppendEntry and EraseEntry, which
// CColtypeDlg and CRowtypeDlg implement over their own working list. The list box and the working
// list must keep the same order, since a selected row number is used directly as the index to
// erase. The caller reads the result from the working member after the dialog closes.
constexpr size_t kUserListNameCapacity = 128;

wxString UserListWide(const std::u16string& text) {
    return wxString::FromUTF8(Utf16ToUtf8(text));
}

}  // namespace

// The comparison is exact, so names that differ only in case are both accepted. Captions are
// compared as the current language shows them, and quantities without a caption key are skipped.
const char* RefuseUserListName(const std::vector<std::u16string>& names, const std::u16string& name) {
    for (const std::u16string& existing : names)
        if (existing == name) return "ids_errsamename";
    for (int32_t id = 0; id < kQuantityCount; ++id)
        if (const char* key = QuantityCaptionKey(id); key && Utf8ToUtf16(lingo_string_utf8(key)) == name)
            return "ids_errsamename";
    return nullptr;
}

// The names come in as an argument because the derived class does not exist yet at this point, so
// the pure virtual Names cannot be called here.
CUserListDlg::CUserListDlg(wxWindow* parent, int id, const char* caption, const char* lingoName,
                           const std::vector<std::u16string>& names)
    : wxDialog(parent, id, caption) {
    list = new wxListBox(this, kList, wxDefaultPosition, FromDIP(wxSize(260, 220)));
    for (const std::u16string& name : names)
        list->Append(UserListWide(name));
    add = new wxButton(this, kAdd, "Add...");
    remove = new wxButton(this, kDelete, "Delete");
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(add, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(remove, 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(list, 1, wxEXPAND | wxALL, 8);
    row->Add(buttons, 0, wxALL, 8);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    lingo_dialog(this, lingoName);
    remove->Disable();
    list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateDelete(); });
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
}

void CUserListDlg::UpdateDelete() {
    remove->Enable(list->GetSelection() != wxNOT_FOUND);
}

std::u16string CUserListDlg::AskNewName() {
    // The check passed to the name dialog refers to this local copy, which stays alive until
    // ShowModal has returned.
    const std::vector<std::u16string> names = Names();
    CPresetNameDlg dialog(this, std::u16string(), kUserListNameCapacity,
                          [&names](const std::u16string& name) { return RefuseUserListName(names, name); });
    return dialog.ShowModal() == wxID_OK ? dialog.name : std::u16string();
}

void CUserListDlg::OnAdd() {
    const std::u16string name = AskNewName();
    // An empty name stands for a cancelled dialog, so nothing is added.
    if (name.empty()) return;
    // Both lists grow at the end, which keeps row and entry numbers equal.
    AppendEntry(name);
    list->Append(UserListWide(name));
}

void CUserListDlg::OnDelete() {
    const int selected = list->GetSelection();
    if (selected == wxNOT_FOUND) return;
    // The same index is removed from the data and from the list box, so later rows still match
    // their entries.
    EraseEntry(size_t(selected));
    list->Delete(unsigned(selected));
    // The deleted row was the selected one, so Delete stays off until another row is chosen.
    remove->Disable();
}

namespace {

template <typename Record>
std::vector<std::u16string> UserListNames(const std::list<Record>& records) {
    std::vector<std::u16string> names;
    for (const Record& record : records)
        names.push_back(record.name);
    return names;
}

template <typename Record>
void UserListErase(std::list<Record>& records, size_t index) {
    // An index past the end is ignored; std::next would otherwise run beyond the list.
    if (index < records.size()) records.erase(std::next(records.begin(), std::ptrdiff_t(index)));
}

}  // namespace

CColtypeDlg::CColtypeDlg(wxWindow* parent, std::list<UserColumnDef> list_)
    : CUserListDlg(parent, IDD, "Column", "IDD_COLTYPE", UserListNames(list_)), working(std::move(list_)) {}

std::vector<std::u16string> CColtypeDlg::Names() const {
    return UserListNames(working);
}

void CColtypeDlg::AppendEntry(const std::u16string& name) {
    // Each entry gets a fresh GUID as its key, so its identity does not depend on the name.
    working.push_back(UserColumnDef{NewGuidText(), name, true});
}

void CColtypeDlg::EraseEntry(size_t index) {
    UserListErase(working, index);
}

CRowtypeDlg::CRowtypeDlg(wxWindow* parent, std::list<SheetRowDef> list_)
    : CUserListDlg(parent, IDD, "Row", "IDD_ROWTYPE", UserListNames(list_)), working(std::move(list_)) {
    // This handler replaces the dialog's default handling of OK. EndModal only asks the modal loop
    // to stop; ShowModal returns after the handler is done, so the caller already finds the
    // statistic rows in the working list. Cancel does not add them.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            EndModal(wxID_OK);
            InsertStatisticRows(working);
        },
        wxID_OK);
}

std::vector<std::u16string> CRowtypeDlg::Names() const {
    return UserListNames(working);
}

void CRowtypeDlg::AppendEntry(const std::u16string& name) {
    working.push_back(SheetRowDef{NewGuidText(), name});
}

void CRowtypeDlg::EraseEntry(size_t index) {
    UserListErase(working, index);
}
