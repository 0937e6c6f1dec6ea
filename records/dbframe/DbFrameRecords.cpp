// DbFrameRecords.cpp - the record list's selection, Copy and the deletion of records with their files.
#include <wx/clipbrd.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "commands/CommandNames.h"
#include "records/database/DbRecordDelete.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbFrame.h"
#include "view/CommandIds.h"

namespace {

// Each search starts after the row found last, and -1 both begins and ends the walk. With rows 2
// and 5 selected it goes -1, 2, 5, -1 and returns 2 and 5, in ascending order.
std::vector<long> SelectedRows(const wxListCtrl* list) {
    std::vector<long> rows;
    for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

// The mask confines the change to the selection bit, so the focused row stays focused; a state of
// 0 under that mask deselects.
void SelectRows(wxListCtrl* list, bool selected) {
    for (long row = 0; row < list->GetItemCount(); ++row)
        list->SetItemState(row, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

}  // namespace

void CDbFrame::BindRecordCommands() {
    const auto hasSelection = [this](wxUpdateUIEvent& e) { e.Enable(m_wndList->GetSelectedItemCount() > 0); };
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SelectRows(m_wndList, true); }, kCmdSelectAll);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdSelectAll);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SelectRows(m_wndList, false); }, kCmdSelectNone);
    Bind(wxEVT_UPDATE_UI, hasSelection, kCmdSelectNone);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (wxTheClipboard->Open()) {
                // The clipboard takes ownership of the data object, so it must not be deleted
                // here.
                wxTheClipboard->SetData(new wxTextDataObject(SelectedRowsText()));
                wxTheClipboard->Close();
            }
        },
        WxCommandId(kCmdCopy));
    Bind(wxEVT_UPDATE_UI, hasSelection, WxCommandId(kCmdCopy));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnDeleteRecords(); }, kCmdDelete);
    Bind(wxEVT_UPDATE_UI, hasSelection, kCmdDelete);
    m_wndList->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& event) {
        // The key reaches OnDeleteRecords without passing the enabling rule of the menu command,
        // which is why that method checks for an empty selection itself. Other keys are skipped on
        // so that the list still handles them.
        if (event.GetKeyCode() == WXK_DELETE) {
            OnDeleteRecords();
        } else {
            event.Skip();
        }
    });
}

// Every row ends with a newline, the last one too: two rows of two columns give "a\tb\nc\td\n". No
// selection gives an empty text.
wxString CDbFrame::SelectedRowsText() const {
    wxString text;
    for (const long row : SelectedRows(m_wndList)) {
        for (int column = 0; column < m_wndList->GetColumnCount(); ++column) {
            if (column > 0) text += '\t';
            text += m_wndList->GetItemText(row, column);
        }
        text += '\n';
    }
    return text;
}

// Row numbers mean something only in the current list, so they are turned into the record ids kept
// as item data before anything is deleted.
void CDbFrame::OnDeleteRecords() {
    CDb* db = DbConnection();
    const std::vector<long> rows = SelectedRows(m_wndList);
    if (!db || rows.empty()) return;
    const wxString question = rows.size() == 1
                                  ? DbText("ids_deleteitem")
                                  : wxString::Format(DbText("ids_deleteitems"), int(rows.size()));
    if (wxMessageBox(question, wxTheApp->GetAppDisplayName(), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    std::vector<int64_t> records;
    for (const long row : rows)
        records.push_back(int64_t(m_wndList->GetItemData(row)));
    // The ids of the stored files are looked up in m_cellKeys first, because the deletion takes
    // records and files in one call.
    const std::vector<std::string> files = DbRecordFileIds(db->Columns(), records, m_cellKeys);
    {
        wxBusyCursor wait;
        if (auto error = DeleteDbRecords(*db, records, files)) ReportDbError(*error, this);
    }
    // The list is read again after an error too, so it shows what the database holds then, on the
    // same page.
    Requery(true);
}
