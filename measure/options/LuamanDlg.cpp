// LuamanDlg.cpp - listing, adding and deleting Lua measurement definitions.
#include "measure/options/LuamanDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "measure/layers/MeasurementPanes.h"
#include "measure/layers/sheet/MeasurementSheetPane.h"
#include "measure/layers/sheet/SheetColumns.h"
#include "measure/layers/sheet/SheetList.h"
#include "measure/options/LuaDlg.h"
#include "measure/settings/MeasureTypeNames.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/lingo/Utf.h"

namespace {

// Converts explicitly from UTF-8, since the usual char to wxString conversion goes by the current
// locale and would garble translated text.
wxString LuamanText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// User-given names are stored as UTF-16 and take the same UTF-8 route into wxString.
wxString LuamanWide(const std::u16string& text) {
    return wxString::FromUTF8(Utf16ToUtf8(text));
}

// Works on a list of records that have a guid and a name. The pointer refers into the list entry
// itself, so it holds only while that entry lives; callers convert it at once.
template <typename List>
const std::u16string* NameByGuid(const List* list, const std::string& guid) {
    // An empty guid means no reference. Without this test it could match an entry whose own guid
    // is empty.
    if (!list || guid.empty()) return nullptr;
    for (const auto& entry : *list)
        if (entry.guid == guid) return &entry.name;
    return nullptr;
}

// Turns the stored result kind into its caption by indexing a table of seven keys: kind 2 gives
// "ids_angle" and 6 gives "ids_str". A value of 7 or above falls back to "ids_real", so an
// unexpected byte never reads past the table.
wxString ResultKindName(uint8_t kind) {
    static const char* const kKeys[] = {"ids_real",  "ids_sheet5", "ids_angle", "ids_sheet4",
                                        "ids_perct", "ids_bool",   "ids_str"};
    return LuamanText(kind < std::size(kKeys) ? kKeys[kind] : "ids_real");
}

}  // namespace

// Takes the working copy by value and moves it into copy_, so nothing done in the dialog touches
// LuaMeasureDefList before OnOK.
CLuamanDlg::CLuamanDlg(wxWindow* parent, std::list<LuaMeasureDef> copy)
    : wxDialog(parent, IDD, "Custom", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      copy_(std::move(copy)) {
    list = new wxListCtrl(this, kList, wxDefaultPosition, FromDIP(wxSize(460, 220)),
                          wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    add = new wxButton(this, kAdd, "Add...");
    remove = new wxButton(this, kDelete, "Delete");
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(add, 0, wxBOTTOM, 6);
    buttons->Add(remove);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(list, 1, wxEXPAND | wxRIGHT, 8);
    body->Add(buttons);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    lingo_dialog(this, "IDD_LUAMAN");

    // Measured after SetSizerAndFit, when the list has its laid-out size. Room for a vertical
    // scroll bar is kept free, so a long list does not also need a horizontal one: with a client
    // width of 460, a margin of 6 and a 17 pixel bar, each column gets 437 / 3 = 145.
    const int width =
        (list->GetClientSize().x - FromDIP(6) - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this)) / 3;
    list->AppendColumn(LuamanText("ids_column"), wxLIST_FORMAT_LEFT, width);
    list->AppendColumn(LuamanText("ids_cobject"), wxLIST_FORMAT_CENTRE, width);
    list->AppendColumn(LuamanText("ids_type"), wxLIST_FORMAT_CENTRE, width);
    for (const LuaMeasureDef& definition : copy_)
        AddEntryRow(definition);
    UpdateDelete();
    add->Bind(wxEVT_BUTTON, &CLuamanDlg::OnAdd, this);
    remove->Bind(wxEVT_BUTTON, &CLuamanDlg::OnDelete, this);
    Bind(wxEVT_BUTTON, &CLuamanDlg::OnOK, this, wxID_OK);
    // Both events are needed, because clearing the selection sends no selected event and Delete
    // would stay enabled.
    list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateDelete(); });
    list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateDelete(); });
}

// Appends one row. Row n must show entry n of copy_, since OnDelete uses the row number as the
// list position; rows are therefore added at the end and in list order.
void CLuamanDlg::AddEntryRow(const LuaMeasureDef& definition) {
    wxString column;
    // A user column is tried first, then the built-in quantity; if neither has a name the cell
    // stays empty.
    if (const auto* name = NameByGuid(UserColumnList.get(), definition.column))
        column = LuamanWide(*name);
    else if (const char* key = QuantityCaptionKey(definition.mtype))
        column = LuamanText(key);
    wxString object;
    // The most specific binding wins: compound type, then sheet row, then the plain type in draw.
    // A guid that is no longer in its list falls through to the next test.
    if (const auto* name = NameByGuid(UserMeasureTypeList.get(), definition.compoundType))
        object = LuamanWide(*name);
    else if (const auto* row = NameByGuid(SheetRowList.get(), definition.row))
        object = LuamanWide(*row);
    else if (const auto typeName = MeasureTypeName(uint32_t(definition.draw)))
        object = LuamanWide(*typeName);
    const long row = list->InsertItem(list->GetItemCount(), column);
    list->SetItem(row, 1, object);
    list->SetItem(row, 2, ResultKindName(definition.valueType));
}

void CLuamanDlg::UpdateDelete() {
    remove->Enable(list->GetSelectedItemCount() > 0);
}

// Hands the working copy to the dialog, so the entries it knows include those added here but not
// yet saved. On cancel, definition is left untouched.
bool CLuamanDlg::DefineNew(LuaMeasureDef& definition) {
    CLuaDlg dialog(this, copy_);
    if (dialog.ShowModal() != wxID_OK) return false;
    definition = dialog.definition;
    return true;
}

void CLuamanDlg::OnAdd(wxCommandEvent&) {
    LuaMeasureDef definition;
    if (!DefineNew(definition)) return;
    copy_.push_back(definition);
    AddEntryRow(copy_.back());
}

// Removes the entry from copy_ and from the control together, which keeps rows and entries aligned
// for the next delete.
void CLuamanDlg::OnDelete(wxCommandEvent&) {
    const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // GetNextItem gives -1 when nothing is selected; the upper bound protects std::next from
    // running past the end of the list.
    if (row < 0 || size_t(row) >= copy_.size()) return;
    if (wxMessageBox(LuamanText("ids_deleteitem"), wxTheApp->GetAppDisplayName(), wxYES_NO | wxICON_QUESTION,
                     this) != wxYES)
        return;
    copy_.erase(std::next(copy_.begin(), row));
    list->DeleteItem(row);
    UpdateDelete();
}

// Commits the copy. An empty copy is stored as a null list, not as an empty one, and if there was
// no list before either, nothing is saved.
void CLuamanDlg::OnOK(wxCommandEvent&) {
    if (!copy_.empty()) {
        // copy_ is moved from here and must not be read afterwards; the dialog ends below.
        LuaMeasureDefList = std::make_unique<std::list<LuaMeasureDef>>(std::move(copy_));
        SaveLuaMeasureFile();
    } else if (LuaMeasureDefList) {
        LuaMeasureDefList.reset();
        SaveLuaMeasureFile();
    }
    // Comes after the new list is in place, because the label items are pruned against it.
    PruneLuaLabelItems();
    if (auto* pane = dynamic_cast<CMeasurementPane*>(g_measurementSheetPane)) {
        pane->List()->ResetRows();
        pane->List()->ShowSelectedRow();
    }
    // This handler replaces the default OK handling, as it does not skip the event, so it has to
    // end the dialog itself.
    EndModal(wxID_OK);
}
