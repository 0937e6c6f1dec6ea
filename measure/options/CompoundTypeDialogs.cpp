// CompoundTypeDialogs.cpp - choosing member types, naming a compound type and committing the list.
#include "measure/options/CompoundTypeDialogs.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "measure/layers/MeasurementPanes.h"
#include "measure/layers/sheet/MeasurementSheetPane.h"
#include "measure/layers/sheet/SheetList.h"
#include "measure/settings/GuidText.h"
#include "measure/settings/MeasureTypeNames.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/lingo/Utf.h"

namespace {

// Lets the user build compound measure types from existing ones through three nested dialogs.
// CMeatypeDlg edits a working copy of the list, opens CAddMeatypeDlg for a new entry, and that in
// turn opens CLuaobjDlg for each member. Names are checked against the selectable and the
// committed types before an entry is accepted. Nothing shared changes until OK in the outer dialog
// runs Commit, which replaces the global list, saves it and refreshes the measurement pane.
wxString CtWide(const std::u16string& text) {
    return wxString::FromUTF8(Utf16ToUtf8(text));
}

// A type without a known name gives an empty string, so its row is still added and list positions
// stay aligned.
wxString CtTypeName(int32_t type) {
    return CtWide(MeasureTypeName(uint32_t(type)).value_or(std::u16string()));
}

// Joins the names in member order, with "; " between them: two members A and B give "A; B".
wxString CtMemberNames(const std::vector<int32_t>& parts) {
    wxString text;
    for (int32_t type : parts) {
        if (!text.empty()) text += "; ";
        text += CtTypeName(type);
    }
    return text;
}

// The list takes all spare width, while the buttons keep their size in a column to its right.
wxSizer* CtButtonsBeside(wxWindow* parent, wxWindow* list, std::initializer_list<wxButton*> buttons) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (wxButton* button : buttons)
        column->Add(button, 0, wxEXPAND | wxBOTTOM, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(list, 1, wxEXPAND | wxALL, 8);
    row->Add(column, 0, wxALL, 8);
    (void)parent;
    return row;
}

}  // namespace

CLuaobjDlg::CLuaobjDlg(wxWindow* parent) : wxDialog(parent, IDD, "Object") {
    list = new wxListBox(this, kList, wxDefaultPosition, FromDIP(wxSize(260, 300)));
    // The type number itself is stored in the client data pointer, which must never be
    // dereferenced; TakeSelection converts it back.
    for (int32_t type : SelectableMeasureTypes())
        list->Append(CtTypeName(type), reinterpret_cast<void*>(intptr_t(type)));
    // Preselects the fourth entry, and only if there are at least four.
    if (list->GetCount() > 3) list->SetSelection(3);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(list, 1, wxEXPAND | wxALL, 8);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    lingo_dialog(this, "IDD_LUAOBJ");
    // Shared by the OK button and a double click. The dialog stays open while nothing is selected.
    auto ok = [this](wxCommandEvent&) {
        if (TakeSelection()) EndModal(wxID_OK);
    };
    Bind(wxEVT_BUTTON, ok, wxID_OK);
    list->Bind(wxEVT_LISTBOX_DCLICK, ok);
}

// Sets the result member only on success, so a caller should read it after the dialog ended with
// OK.
bool CLuaobjDlg::TakeSelection() {
    const int selected = list->GetSelection();
    if (selected == wxNOT_FOUND) return false;
    chosen = int32_t(reinterpret_cast<intptr_t>(list->GetClientData(unsigned(selected))));
    return true;
}

CAddMeatypeDlg::CAddMeatypeDlg(wxWindow* parent) : wxDialog(parent, IDD, "Object") {
    nameEdit = new wxTextCtrl(this, kName, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(260, -1)));
    list = new wxListBox(this, kList, wxDefaultPosition, FromDIP(wxSize(260, 200)));
    auto* add = new wxButton(this, kAdd, "Add...");
    remove = new wxButton(this, kDelete, "Delete");
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_ANY, "Name:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    nameRow->Add(nameEdit, 1);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(nameRow, 0, wxEXPAND | wxALL, 8);
    column->Add(CtButtonsBeside(this, list, {add, remove}), 1, wxEXPAND);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    lingo_dialog(this, "IDD_ADDMEATYPE");
    nameEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateButtons(); });
    list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (Accept()) EndModal(wxID_OK);
        },
        wxID_OK);
    // Brings OK and Delete to their disabled state at the start, when name and member list are
    // still empty.
    UpdateButtons();
}

// OK needs a name that is more than blanks and at least two members; the same type added twice
// counts as two. Trimming works on a copy and leaves the typed text alone.
void CAddMeatypeDlg::UpdateButtons() {
    wxString text = nameEdit->GetValue();
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(!text.Trim(true).Trim(false).empty() && members.size() >= 2);
    remove->Enable(list->GetSelection() != wxNOT_FOUND);
}

// Zero stands for a cancelled choice, and OnAdd relies on that to leave the members unchanged.
int32_t CAddMeatypeDlg::AskMemberType() {
    CLuaobjDlg dialog(this);
    return dialog.ShowModal() == wxID_OK ? dialog.chosen : 0;
}

void CAddMeatypeDlg::ShowInformation(const wxString& text) {
    wxMessageBox(text, wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION, this);
}

void CAddMeatypeDlg::OnAdd() {
    const int32_t type = AskMemberType();
    if (type == 0) return;
    // The member vector and the list box grow together; equal positions must mean the same member,
    // because OnDelete uses one index for both.
    members.push_back(type);
    list->Append(CtTypeName(type));
    UpdateButtons();
}

void CAddMeatypeDlg::OnDelete() {
    const int selected = list->GetSelection();
    if (selected == wxNOT_FOUND) return;
    members.erase(members.begin() + selected);
    list->Delete(unsigned(selected));
    // Deleting may leave fewer than two members or no selection, so both buttons are evaluated
    // again.
    UpdateButtons();
}

// Returns false and keeps the dialog open if the name is taken. The comparison is exact, so names
// differing only in case are distinct, but surrounding blanks are removed first.
bool CAddMeatypeDlg::Accept() {
    wxString text = nameEdit->GetValue();
    text.Trim(true).Trim(false);
    const std::u16string typed = Utf8ToUtf16(text.utf8_string());
    bool taken = false;
    for (int32_t type : SelectableMeasureTypes())
        taken |= MeasureTypeName(uint32_t(type)) == typed;
    // The committed list counts, not the opening dialog's working copy.
    if (UserMeasureTypeList)
        for (const UserMeasureType& type : *UserMeasureTypeList)
            taken |= type.name == typed;
    if (taken) {
        nameEdit->SetFocus();
        ShowInformation(wxString::FromUTF8(lingo_string_utf8("ids_errsamename")));
        return false;
    }
    name = typed;
    return true;
}

// The list is taken by value and edited as a private copy, so Cancel discards every addition and
// deletion.
CMeatypeDlg::CMeatypeDlg(wxWindow* parent, std::list<UserMeasureType> list_)
    : wxDialog(parent, IDD, "Object"), working(std::move(list_)) {
    list = new wxListCtrl(this, kList, wxDefaultPosition, FromDIP(wxSize(420, 240)),
                          wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    auto* add = new wxButton(this, kAdd, "Add...");
    remove = new wxButton(this, kDelete, "Delete");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(CtButtonsBeside(this, list, {add, remove}), 1, wxEXPAND);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    lingo_dialog(this, "IDD_MEATYPE");
    // Room for a vertical scroll bar is set aside in advance. A remaining width of 400 gives
    // columns of 120 and 280.
    const int width =
        list->GetClientSize().x - FromDIP(8) - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    list->InsertColumn(0, wxString::FromUTF8(lingo_string_utf8("ids_name")), wxLIST_FORMAT_LEFT,
                       width * 30 / 100);
    list->InsertColumn(1, wxString::FromUTF8(lingo_string_utf8("ids_type")), wxLIST_FORMAT_LEFT,
                       width * 70 / 100);
    for (const UserMeasureType& type : working)
        AddRow(type);
    remove->Disable();
    // Runs for selecting and deselecting alike, so Delete follows the actual number of selected
    // rows.
    auto update = [this](wxListEvent&) { remove->Enable(list->GetSelectedItemCount() > 0); };
    list->Bind(wxEVT_LIST_ITEM_SELECTED, update);
    list->Bind(wxEVT_LIST_ITEM_DESELECTED, update);
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // EndModal only ends the modal loop and returns here, so Commit still runs before the
            // caller's ShowModal returns.
            EndModal(wxID_OK);
            Commit();
        },
        wxID_OK);
}

// Appends at the end, which keeps row n of the control equal to element n of the working list.
void CMeatypeDlg::AddRow(const UserMeasureType& type) {
    const long row = list->InsertItem(list->GetItemCount(), CtWide(type.name));
    list->SetItem(row, 1, CtMemberNames(type.parts));
}

// The output arguments are written only after OK; on cancel they keep their values.
bool CMeatypeDlg::AskNewType(std::u16string& name, std::vector<int32_t>& members) {
    CAddMeatypeDlg dialog(this);
    if (dialog.ShowModal() != wxID_OK) return false;
    name = dialog.name;
    members = dialog.members;
    return true;
}

void CMeatypeDlg::OnAdd() {
    UserMeasureType type;
    if (!AskNewType(type.name, type.parts)) return;
    // The identifier, not the name, is what measure definitions refer to, so each new type gets
    // its own.
    type.guid = NewGuidText();
    working.push_back(type);
    AddRow(working.back());
}

void CMeatypeDlg::OnDelete() {
    // Takes the first selected row; the others stay even if several are selected.
    const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0 || size_t(row) >= working.size()) return;
    list->DeleteItem(row);
    // The row number serves as the position in the list, which holds because both are changed in
    // step.
    working.erase(std::next(working.begin(), row));
    remove->Disable();
}

// Publishes the working copy. Definitions that belong to a compound type no longer in the list are
// removed first; those with an empty compound type are kept.
void CMeatypeDlg::Commit() {
    if (LuaMeasureDefList) {
        LuaMeasureDefList->remove_if([this](const LuaMeasureDef& d) {
            return !d.compoundType.empty() &&
                   std::none_of(working.begin(), working.end(),
                                [&d](const UserMeasureType& t) { return t.guid == d.compoundType; });
        });
        // Saved whenever the definition list exists, even if nothing was removed.
        SaveLuaMeasureFile();
    }
    // An empty list is represented by a null pointer, so readers test the pointer before
    // iterating.
    if (!working.empty())
        UserMeasureTypeList = std::make_unique<std::list<UserMeasureType>>(working);
    else
        UserMeasureTypeList.reset();
    SaveUserMeasureTypeFile();
    // The cast gives null if no pane exists or it is of another class, and the refresh is then
    // skipped. It comes last so that the rows are rebuilt from the new list.
    if (auto* pane = dynamic_cast<CMeasurementPane*>(g_measurementSheetPane)) {
        pane->List()->ResetRows();
        pane->List()->ShowSelectedRow();
    }
}
