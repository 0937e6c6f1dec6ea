// DbFrameColumns.cpp - the header menu of the record list: hiding and choosing the shown columns, and
// adding, changing and deleting user columns with their configuration rows, table columns and indexes.
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "commands/CommandNames.h"
#include "records/database/DbColumnChanges.h"
#include "records/dbframe/DbColumnDlg.h"
#include "records/dbframe/DbCommands.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbFrame.h"

namespace {

// Columns the list needs at least before one can be hidden.
constexpr int kMinimumShownColumns = 3;

}  // namespace

// The items carry only command ids. Their handlers and enabling rules sit in BindColumnCommands,
// so a new item needs a Bind there as well.
std::unique_ptr<wxMenu> CDbFrame::BuildColumnMenu() {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(kCmdSheetHideColumn, DbText("ids_dbmhide"));
    menu->Append(kCmdSheetSelectColumns, DbText("ids_dbmselect"));
    menu->AppendSeparator();
    menu->Append(kCmdDbColumnModify, DbText("ids_dbmmodify"));
    menu->AppendSeparator();
    menu->Append(kCmdDbColumnAdd, DbText("ids_dbmadd"));
    menu->Append(kCmdDbColumnDelete, DbText("ids_dbmdelete"));
    return menu;
}

// The column is stored before the menu pops up because both the enabling rules and the commands
// read m_nClickColumn. A click beside the columns gives -1, which greys Hide, Modify and Delete
// but leaves Select and Add usable.
void CDbFrame::OnHeaderRightClick(wxListEvent& event) {
    m_nClickColumn = event.GetColumn();
    std::unique_ptr<wxMenu> menu = BuildColumnMenu();
    PopupMenu(menu.get());
}

void CDbFrame::ReconnectLater() {
    // The reconnection replaces this window, so it runs once the command has left it.
    wxWindow* main = GetParent();
    // The lambda captures the parent alone, since this frame must not be touched once the
    // reconnection has replaced it.
    main->CallAfter([main] { ReconnectDb(main); });
}

void CDbFrame::BindColumnCommands() {
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnHideColumn(); }, kCmdSheetHideColumn);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnSelectColumns(); }, kCmdSheetSelectColumns);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnAddColumn(); }, kCmdDbColumnAdd);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnModifyColumn(); }, kCmdDbColumnModify);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnDeleteColumn(); }, kCmdDbColumnDelete);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            // With three columns Hide is enabled and leaves two; with two it is greyed. The
            // clicked column must also still exist in the list, as the count may have changed
            // since the click.
            e.Enable(m_wndList->GetColumnCount() >= kMinimumShownColumns && m_nClickColumn >= 0 &&
                     m_nClickColumn < m_wndList->GetColumnCount());
        },
        kCmdSheetHideColumn);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdSheetSelectColumns);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(DbConnection() != nullptr); }, kCmdDbColumnAdd);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(ColumnIndexOfSubItem(m_nClickColumn) >= 0); },
        kCmdDbColumnModify);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            // The cast keeps the comparison signed: the -1 of a click on no column fails it just
            // as the index of a fixed column does.
            e.Enable(ColumnIndexOfSubItem(m_nClickColumn) >= int(kDbFirstUserColumn));
        },
        kCmdDbColumnDelete);
}

// Brings the window in line with a caption already changed in the column model. A shown column's
// order serves as its list position; a hidden column has no header to change, but the find columns
// are still refilled.
void CDbFrame::ApplyCaption(size_t index) {
    const CDb* db = DbConnection();
    if (!db || index >= db->Columns().size()) return;
    const DbColumn& column = db->Columns()[index];
    if (column.visible && column.order >= 0 && column.order < m_wndList->GetColumnCount()) {
        wxListItem header;
        // With the text mask alone, the header keeps its width and alignment.
        header.SetMask(wxLIST_MASK_TEXT);
        header.SetText(wxString::FromUTF8(column.caption));
        m_wndList->SetColumn(column.order, header);
    }
    FillFindColumns();
}

// The dialog gets -1 because no existing column is being edited. A cancelled dialog or a failed
// AddDbColumn leaves the window as it is; after a success the new column appears through the
// reconnection.
void CDbFrame::OnAddColumn() {
    CDb* db = DbConnection();
    if (!db) return;
    DbColumn column;
    column.visible = 1;
    CDbColumnDlg dialog(this, db->Columns(), -1, true, column);
    if (dialog.ShowModal() != wxID_OK) return;
    column = dialog.Column();
    {
        wxBusyCursor wait;
        if (auto error = AddDbColumn(*db, column)) {
            ReportDbError(*error, this);
            return;
        }
    }
    ReconnectLater();
}

// Compares the dialog's copy with the live column of the model and runs up to three separate
// updates: settings, decimals and index. Each reports its own error, and a failed one doesn't stop
// the next. Unchanged values cause no database call.
void CDbFrame::OnModifyColumn() {
    CDb* db = DbConnection();
    const int index = ColumnIndexOfSubItem(m_nClickColumn);
    if (!db || index < 0) return;
    CDbColumnDlg dialog(this, db->Columns(), index, false, db->Columns()[size_t(index)]);
    if (dialog.ShowModal() != wxID_OK) return;
    const DbColumn wanted = dialog.Column();
    DbColumn& column = db->Columns()[size_t(index)];
    wxBusyCursor wait;
    if (size_t(index) < kDbFirstUserColumn) {
        // A fixed column changes only its caption.
        if (wanted.caption == column.caption) return;
        // The update receives only the column, so the new caption has to be in it before the call.
        column.caption = wanted.caption;
        if (auto error = UpdateDbColumnCaption(*db, column)) {
            ReportDbError(*error, this);
        } else {
            ApplyCaption(size_t(index));
        }
        return;
    }
    if (wanted.valueList != column.valueList || wanted.enumOnly != column.enumOnly ||
        wanted.caption != column.caption || wanted.defaultText != column.defaultText) {
        column.valueList = wanted.valueList;
        column.enumOnly = wanted.enumOnly;
        column.caption = wanted.caption;
        column.defaultText = wanted.defaultText;
        if (auto error = UpdateDbColumnSettings(*db, column)) {
            ReportDbError(*error, this);
        } else {
            ApplyCaption(size_t(index));
        }
    }
    bool reconnect = false;
    // Here the new value is passed separately and the model takes it only after success, so a
    // failure leaves the old number of decimals in place. The index step below follows the same
    // order.
    if (column.type == DbType::kFixed && wanted.decimals != column.decimals) {
        if (auto error = SetDbColumnDecimals(*db, column, wanted.decimals)) {
            ReportDbError(*error, this);
        } else {
            column.decimals = wanted.decimals;
            reconnect = true;
        }
    }
    // The flags are compared as truth values, so two different nonzero values count as no change.
    if (bool(wanted.indexed) != bool(column.indexed)) {
        if (auto error = SetDbColumnIndexed(*db, column, wanted.indexed)) {
            ReportDbError(*error, this);
        } else {
            column.indexed = wanted.indexed;
        }
    }
    // Only changed decimals need the window rebuilt; captions are updated in place. The request
    // comes last, after the index step has finished with the column.
    if (reconnect) ReconnectLater();
}

// The index is checked again here, so a fixed column is never deleted even if the menu's enabling
// rule was bypassed. No is the default answer, and only a successful deletion leads to the
// reconnection.
void CDbFrame::OnDeleteColumn() {
    CDb* db = DbConnection();
    const int index = ColumnIndexOfSubItem(m_nClickColumn);
    if (!db || index < int(kDbFirstUserColumn)) return;
    if (wxMessageBox(DbText("ids_dbdelc"), wxTheApp->GetAppDisplayName(),
                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return;
    {
        wxBusyCursor wait;
        if (auto error = DeleteDbColumn(*db, db->Columns()[size_t(index)])) {
            ReportDbError(*error, this);
            return;
        }
    }
    ReconnectLater();
}
