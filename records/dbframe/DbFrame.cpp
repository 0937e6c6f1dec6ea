// DbFrame.cpp - the database frame: list columns from the column model, the records of a page, sorting
// by a header click, and column widths, visibility and order kept in the configuration table.
#include "records/dbframe/DbFrame.h"
#include "commands/CommandNames.h"

#include <wx/datetime.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>
#include <numeric>
#include <optional>

#include "controls/WindowMessages.h"
#include "records/database/DbImageFiles.h"
#include "records/dbframe/DbCellEditor.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbHeaderDrag.h"
#include "records/dbframe/DbShowDlg.h"

namespace {

constexpr int kFrameListMargin = 8;  // at 96 dots per inch
constexpr int kFrameWidth = 900, kFrameHeight = 560;

}  // namespace

CDbFrame::CDbFrame(wxMDIParentFrame* parent)
    : wxMDIChildFrame(parent, wxID_ANY, DbText("ids_db"), wxDefaultPosition,
                      wxSize(kFrameWidth, kFrameHeight)) {
    m_wndList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxLC_REPORT | wxBORDER_SIMPLE | wxLC_HRULES | wxLC_VRULES);
    g_pDbFrame = this;
    MakeToolBar();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_wndList, 1, wxEXPAND);
    sizer->Add(m_wndToolBar, 0, wxEXPAND);
    sizer->Add(m_timeBar, 0, wxEXPAND);
    SetSizer(sizer);
    RebuildColumns();
    FillFindColumns();
    BindCommands();
    m_editor = std::make_unique<CDbCellEditor>(*this);
    // The columns are rebuilt once the header has finished with the mouse.
    m_headerDrag = std::make_unique<CDbHeaderDrag>(
        m_wndList, [this](int from, int to) { CallAfter([this, from, to] { OnColumnsMoved(from, to); }); });
    m_wndList->Bind(wxEVT_LIST_COL_CLICK, &CDbFrame::OnColumnClick, this);
    m_wndList->Bind(wxEVT_LIST_COL_END_DRAG, &CDbFrame::OnColumnResized, this);
    m_wndList->Bind(wxEVT_LIST_COL_RIGHT_CLICK, &CDbFrame::OnHeaderRightClick, this);
    BindCellCommands();
    BindColumnCommands();
    // Skip() lets the sizer resize the list first. The deferred call then measures the new size,
    // on which both the column widths and the number of rows per page depend.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        CallAfter([this] {
            LayoutColumns();
            FillPage();
        });
    });
    Bind(wxEVT_ACTIVATE, [](wxActivateEvent& event) {
        event.Skip();
        if (auto post = GetDbEnvironment().postToMain) post(kMsgDbActivate, event.GetActive() ? 1 : 0);
    });
    // The first query waits for the event loop, so the constructor has finished and the list has
    // its size before rows are counted or a message box opens.
    CallAfter([this] { Requery(false); });
}

CDbFrame::~CDbFrame() {
    SaveFrameState();
    // Destroy() may delete the frame later, when ReopenDbFrame has already registered a new one;
    // the test keeps this destructor from clearing the newer frame's pointer.
    if (g_pDbFrame == this) g_pDbFrame = nullptr;
    if (auto post = GetDbEnvironment().postToMain) post(kMsgChildFrameGone, 0);
}

// Turns a list position into an index of Columns(), or -1 when no column is shown there. Only
// visible columns are compared, because a hidden column keeps its old order, which may equal that
// of a shown one.
int CDbFrame::ColumnIndexOfSubItem(int subItem) const {
    const CDb* db = DbConnection();
    if (!db || subItem < 0) return -1;
    const auto& columns = db->Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].visible && columns[i].order == subItem) return int(i);
    }
    return -1;
}

// Builds the list's columns anew from the model and renumbers the shown ones without gaps: visible
// columns with orders 0, 3 and 5 become 0, 1 and 2. Afterwards the order of a visible column is
// its list position, which ColumnIndexOfSubItem and FillPage rely on.
void CDbFrame::RebuildColumns() {
    m_wndList->ClearAll();
    CDb* db = DbConnection();
    if (!db) return;
    auto& columns = db->Columns();
    std::vector<size_t> shown;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].visible) shown.push_back(i);
    }
    // The stable sort keeps columns of equal order in model order, so duplicate orders still give
    // the same layout each time.
    std::stable_sort(shown.begin(), shown.end(),
                     [&](size_t a, size_t b) { return columns[a].order < columns[b].order; });
    for (size_t position = 0; position < shown.size(); ++position) {
        DbColumn& column = columns[shown[position]];
        column.order = int32_t(position);
        m_wndList->AppendColumn(wxString::FromUTF8(column.caption));
    }
    LayoutColumns();
    // A sort by a column no longer shown ends.
    if (m_order.column >= 0 && !columns[size_t(m_order.column)].visible) m_order = {};
    // ClearAll removed the sort arrow with the columns, so it is set again at the column's new
    // position. m_order.column is a model index, not a list position.
    if (m_order.column >= 0)
        m_wndList->ShowSortIndicator(columns[size_t(m_order.column)].order, !m_order.descending);
}

// The width of a vertical scroll bar is always set aside, so that columns filling this width leave
// room for one.
int CDbFrame::UsableWidth() const {
    return m_wndList->GetClientSize().x - FromDIP(kFrameListMargin) -
           wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
}

void CDbFrame::LayoutColumns() {
    const CDb* db = DbConnection();
    if (!db) return;
    const int usable = UsableWidth();
    if (usable <= 0) return;
    for (int position = 0; position < m_wndList->GetColumnCount(); ++position) {
        const int index = ColumnIndexOfSubItem(position);
        if (index < 0) continue;
        // Widths are stored as shares of kDbFullWidth, not as pixels: with 800 usable pixels, a
        // width of half kDbFullWidth gives 400. The product is taken in 64 bits so that it cannot
        // overflow before the division.
        const int64_t width = int64_t(usable) * db->Columns()[size_t(index)].width / kDbFullWidth;
        m_wndList->SetColumnWidth(position, int(width));
    }
}

// Returns false when no query was run, for want of a connection or because the find or time input
// was refused. A driver error is reported here and still returns true.
bool CDbFrame::Requery(bool keepPage) {
    CDb* db = DbConnection();
    if (!db) return false;
    // The range is read into locals and reaches the members only after the clause was accepted, so
    // refused input leaves the last valid range in place.
    std::string from, to;
    GetTimeRange(from, to);
    const DbWhere where =
        BuildWhereClause(db->Columns(), db->Kind(), DbFind{m_strFindColumn, m_strFindText, m_bLikeEscape},
                         from, to, DbDateFormatSetting());
    if (where.refusal) {
        // Nothing runs and the list keeps its rows.
        wxString text = DbText(where.refusal->key.c_str());
        // This text has placeholders for the allowed smallest and largest value; other refusal
        // texts are shown as they are.
        if (where.refusal->key == "ids_intminmax")
            text = wxString::Format(text, int(where.refusal->range.min), int(where.refusal->range.max));
        wxMessageBox(text, wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, this);
        return false;
    }
    m_strTimeFrom = from;
    m_strTimeTo = to;
    {
        wxBusyCursor wait;
        if (auto error = m_recordset.Requery(*db, where.clause, m_order)) {
            ReportDbError(*error, this);
            UpdatePanes();
            return true;
        }
    }
    // A kept page number may lie past the end of the new result; FillPage brings it back into
    // range.
    if (!keepPage) m_nPage = 0;
    FillPage();
    return true;
}

int CDbFrame::RowsPerPage() const {
    // A list without rows yet tells no row height: one row of the list's font stands in for it.
    const int rows = m_wndList->GetCountPerPage();
    // At least one row, so the page count is not worked out from a page size of zero.
    return std::max(rows, 1);
}

void CDbFrame::FillPage() {
    CDb* db = DbConnection();
    if (!db || !m_recordset.IsOpen()) return;
    // A cell still being edited is finished before the rows under it are deleted.
    m_editor->End(true);
    std::vector<DbPageRow> rows;
    const int perPage = RowsPerPage();
    // The page can fall past the end when the window grows or records go. With 45 records, page 4
    // is the last at 10 rows a page; at 20 rows there are 3 pages, so it becomes 2. An empty
    // result gives page 0.
    if (m_nPage > 0 && m_nPage >= m_recordset.PageCount(perPage))
        m_nPage = std::max<int64_t>(0, m_recordset.PageCount(perPage) - 1);
    // Besides the cell texts this call receives m_cellKeys, in which ReadRecordImages later finds
    // the image ids of a row.
    auto error = m_recordset.ReadPage(*db, m_nPage, perPage, DbDecimalsSetting(), DbDateFormatSetting(), rows,
                                      m_cellKeys);
    m_wndList->Freeze();
    m_wndList->DeleteAllItems();
    for (const DbPageRow& row : rows) {
        const long item = m_wndList->InsertItem(m_wndList->GetItemCount(), wxString());
        // The item carries the record's cid, from which ReadRecordImages builds its lookup key.
        m_wndList->SetItemData(item, long(row.cid));
        // The cells run parallel to Columns(), hidden columns included, so e is a model index and
        // column.order gives the place in the list.
        for (size_t e = 0; e < row.cells.size(); ++e) {
            const DbColumn& column = db->Columns()[e];
            if (column.visible && column.order >= 0)
                m_wndList->SetItem(item, column.order, wxString::FromUTF8(row.cells[e]));
        }
    }
    m_wndList->Thaw();
    m_wndList->Refresh();
    UpdatePanes();
    // The error is shown last, since its message box runs an event loop: by then the list is
    // thawed and the panes are up to date.
    if (error) ReportDbError(*error, this);
}

void CDbFrame::OnColumnClick(wxListEvent& event) {
    CDb* db = DbConnection();
    const int index = ColumnIndexOfSubItem(event.GetColumn());
    if (!db || index < 0) return;
    const DbColumn& column = db->Columns()[size_t(index)];
    // Images and files never sort.
    if (column.id == "CIMAGE" || column.type == DbType::kFile) return;
    // A click on a new column sorts ascending, a second click on it descending, a third ascending
    // again.
    DbSortOrder order{index, m_order.column == index && !m_order.descending};
    if (order == m_order) return;
    m_order = order;
    m_wndList->ShowSortIndicator(event.GetColumn(), !order.descending);
    Requery(false);
}

// Writes one setting of a column to its row in the configuration table. The field name becomes
// part of the SQL text, so callers must pass a fixed name such as "CWIDTH"; value and id are bound
// as parameters. After a failed write the model in memory keeps the new value.
void CDbFrame::SaveColumnValue(const char* field, int value, size_t index) {
    CDb* db = DbConnection();
    if (!db) return;
    const DbColumn& column = db->Columns()[index];
    wxBusyCursor wait;
    // Rows are stored with the folded id, so they are named by it.
    const DbStatement statement{std::string("UPDATE TBCFGPZ SET ") + field + " = ? WHERE CID = ?",
                                {int64_t{value}, FoldDbIdentifier(column.id, db->Kind())}};
    if (auto error = db->Connection().Execute(statement)) ReportDbError(*error, this);
}

void CDbFrame::OnColumnResized(wxListEvent& event) {
    CDb* db = DbConnection();
    const int index = ColumnIndexOfSubItem(event.GetColumn());
    if (!db || index < 0) return;
    const int usable = UsableWidth();
    if (usable <= 0) return;
    const int pixels = m_wndList->GetColumnWidth(event.GetColumn());
    // The reverse of LayoutColumns: a column dragged to 200 of 800 usable pixels is stored as a
    // quarter of kDbFullWidth, and so keeps its proportion when the window is resized.
    const auto share = int(int64_t(pixels) * kDbFullWidth / usable);
    db->Columns()[size_t(index)].width = share;
    SaveColumnValue("CWIDTH", share, size_t(index));
}

void CDbFrame::OnHideColumn() {
    CDb* db = DbConnection();
    const int index = ColumnIndexOfSubItem(m_nClickColumn);
    if (!db || index < 0 || !db->Columns()[size_t(index)].visible) return;
    db->Columns()[size_t(index)].visible = 0;
    SaveColumnValue("CVISIBLE", 0, size_t(index));
    // RebuildColumns drops the sort when its column is the one just hidden. Comparing before and
    // after shows whether the records must be queried again or the same page can simply be
    // refilled.
    const DbSortOrder before = m_order;
    RebuildColumns();
    FillFindColumns();
    if (!(m_order == before)) {
        Requery(true);
    } else {
        FillPage();
    }
}

void CDbFrame::OnColumnsMoved(int from, int to) {
    CDb* db = DbConnection();
    const int count = m_wndList->GetColumnCount();
    // The move arrives through CallAfter, so the connection or the columns may have changed since
    // the drag; positions that no longer fit are ignored.
    if (!db || from < 0 || to < 0 || from >= count || to >= count) return;
    m_editor->End(true);
    // The list column shown at each place after the move.
    std::vector<int> shown(static_cast<size_t>(count));
    // The target is the final position: with four columns, moving 0 to 2 turns 0 1 2 3 into 1 2 3
    // and then into 1 2 0 3.
    std::iota(shown.begin(), shown.end(), 0);
    shown.erase(shown.begin() + from);
    shown.insert(shown.begin() + to, from);
    auto& columns = db->Columns();
    // New orders are collected first and applied after the loop, because ColumnIndexOfSubItem
    // searches the current ones; changing them on the way would make later lookups find the wrong
    // column.
    std::vector<std::optional<int32_t>> orders(columns.size());
    bool changed = false;
    for (int place = 0; place < count; ++place) {
        const int index = ColumnIndexOfSubItem(shown[size_t(place)]);
        if (index < 0 || columns[size_t(index)].order == place) continue;
        orders[size_t(index)] = place;
        changed = true;
    }
    if (!changed) return;
    // Hidden columns keep their order.
    for (size_t i = 0; i < columns.size(); ++i)
        if (orders[i]) columns[i].order = *orders[i];
    RebuildColumns();
    GoToPage(m_nPage);
    SaveColumnOrder();
}

void CDbFrame::SaveColumnOrder() {
    CDb* db = DbConnection();
    if (!db) return;
    wxBusyCursor wait;
    // The order is how this user looks at the list: a row that cannot be written ends the saving without
    // a message, and the list keeps the order for this connection.
    for (const DbColumn& column : db->Columns()) {
        const DbStatement statement{"UPDATE TBCFGPZ SET CORD = ? WHERE CID = ?",
                                    {int64_t{column.order}, FoldDbIdentifier(column.id, db->Kind())}};
        if (db->Connection().Execute(statement)) return;
    }
}

std::vector<DbImageFile> CDbFrame::ReadRecordImages(long row) {
    std::vector<DbImageFile> files;
    CDb* db = DbConnection();
    if (!db || row < 0 || row >= m_wndList->GetItemCount()) return files;
    // A record with cid 17 has its image ids under "CIMAGE17". The map comes from the last page
    // read, so this works for rows now in the list.
    const auto images = m_cellKeys.find("CIMAGE" + std::to_string(m_wndList->GetItemData(row)));
    if (images == m_cellKeys.end()) return files;
    wxBusyCursor wait;
    for (const std::string& id : SplitValueList(images->second)) {
        if (id.empty()) continue;
        DbImageFile file;
        file.cid = id;
        // A file that cannot be read is reported and left out, and the remaining images are still
        // read.
        if (auto error = ReadDbImageFile(db->Connection(), file)) {
            ReportDbError(*error, this);
            continue;
        }
        // An id without a stored file gives nothing.
        if (!file.bytes.empty()) files.push_back(std::move(file));
    }
    return files;
}

void CDbFrame::OpenRecordImages(long row) {
    const auto& open = GetDbEnvironment().openImage;
    // The environment may leave this function unset; then nothing is read from the database
    // either.
    if (!open) return;
    for (const DbImageFile& file : ReadRecordImages(row))
        open(file);
}

void CDbFrame::ReportRecordImages(const std::optional<std::string>& name) {
    const auto& report = GetDbEnvironment().reportImages;
    if (!report || !ClickRowHasImages()) return;
    const std::vector<DbImageFile> files = ReadRecordImages(m_nClickRow);
    // No report is made when none of the row's images could be read.
    if (!files.empty()) report(files, name);
}

void CDbFrame::OnSelectColumns() {
    CDb* db = DbConnection();
    if (!db) return;
    CDbShowDlg dialog(this, db->Columns());
    if (dialog.ShowModal() != wxID_OK) return;
    bool changed = false;
    // Shown() is matched to Columns() by index, and the loop stops at the shorter of the two. Only
    // columns whose visibility differs are written.
    for (size_t i = 0; i < dialog.Shown().size() && i < db->Columns().size(); ++i) {
        DbColumn& column = db->Columns()[i];
        if (bool(column.visible) == dialog.Shown()[i]) continue;
        column.visible = dialog.Shown()[i] ? 1 : 0;
        changed = true;
        SaveColumnValue("CVISIBLE", column.visible, i);
    }
    if (!changed) return;
    // The rebuild comes before the query because it may end the sort, and Requery must run with
    // the order that is left.
    RebuildColumns();
    FillFindColumns();
    Requery(true);
}
