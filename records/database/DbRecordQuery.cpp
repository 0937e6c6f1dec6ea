// DbRecordQuery.cpp - counting the records of the main table and reading them a page at a time.
#include "records/database/DbRecordQuery.h"

#include <algorithm>

namespace {

// Counts the records that match a filter and reads them page by page as cell texts. Requery
// chooses between two ways: PostgreSQL and MySQL keep a sorted select, from which PageStatement
// makes a query for each page, while the other systems keep one scrollable cursor open. ReadPage
// serves both and lets CellOf format each field and put image and file ids into the key map.
// Without a successful Requery, ReadPage returns no rows and no error.
std::string CellOf(const DbColumn& column, size_t index, int64_t cid, const std::optional<std::string>& text,
                   const std::optional<OdbcTimestamp>& stamp, int decimals, int dateFormat,
                   std::map<std::string, std::string>& keys) {
    if (index == kDbColumnCid) return std::to_string(cid);
    if (index == kDbColumnImage) {
        // The count of attached images; the keys stay with the row for the attachment commands.
        if (!text || text->empty()) return "0";
        keys.emplace("CIMAGE" + std::to_string(cid), *text);
        // Ids are joined by ';', so "a;b;c" has two separators and shows as 3.
        return std::to_string(std::count(text->begin(), text->end(), ';') + 1);
    }
    std::string cell = FormatDbFieldText(column.type, text, stamp, decimals, dateFormat);
    if (column.type == DbType::kFile && !cell.empty()) {
        const size_t star = cell.find('*');
        // A file cell must hold exactly one '*'; otherwise the cell shows empty and gets no key.
        if (star == std::string::npos || cell.find('*', star + 1) != std::string::npos) return {};
        // For column "Doc" and record 7, "ab*x.pdf" stores "ab" under "Doc7" and shows "x.pdf".
        keys[column.id + std::to_string(cid)] = cell.substr(0, star);
        return cell.substr(star + 1);
    }
    return cell;
}

}  // namespace

std::string BuildOrderBy(const std::vector<DbColumn>& columns, DbmsKind kind, const DbSortOrder& order) {
    // A column index out of range or an id that is no valid identifier leaves the list unsorted,
    // since the name goes into the SQL text.
    if (order.column < 0 || size_t(order.column) >= columns.size()) return {};
    if (!IsValidDbIdentifier(columns[size_t(order.column)].id)) return {};
    return " ORDER BY " + DbColumnSqlName(columns, size_t(order.column), kind) +
           (order.descending ? " DESC" : " ASC");
}

bool TakesDbPageClause(DbmsKind kind) {
    return kind == kDbmsPostgreSql || kind == kDbmsMySql;
}

std::string BuildPageOrderBy(const std::vector<DbColumn>& columns, DbmsKind kind, const DbSortOrder& order) {
    const std::string orderBy = BuildOrderBy(columns, kind, order);
    // Each page is a query of its own, so without a fixed order records could repeat or go missing
    // between pages.
    if (orderBy.empty()) return " ORDER BY CID";
    if (size_t(order.column) == kDbColumnCid) return orderBy;
    // The same direction for both lets an index of the column serve the sort (the MySQL family's keys
    // hold the CID after the value).
    return orderBy + (order.descending ? ", CID DESC" : ", CID ASC");
}

std::optional<OdbcError> DbRecordQuery::Requery(CDb& db, const DbStatement& where, const DbSortOrder& order) {
    // The total ignores the filter; the count after it uses the same clause and parameters as the
    // select.
    total_ = db.QueryInt({"SELECT COUNT(CID) FROM TBMAINZY", {}});
    Close();
    const std::string clause = where.sql.empty() ? std::string() : " " + where.sql;
    found_ = db.QueryInt({"SELECT COUNT(CID) FROM TBMAINZY" + clause, where.params});
    if (!TakesDbPageClause(db.Kind())) {
        const std::string orderBy = BuildOrderBy(db.Columns(), db.Kind(), order);
        auto error =
            cursor_.Open(db.Connection(), {"SELECT * FROM TBMAINZY" + clause + orderBy, where.params}, true);
        open_ = !error;
        return error;
    }
    select_ = {"SELECT * FROM TBMAINZY" + clause + BuildPageOrderBy(db.Columns(), db.Kind(), order),
               where.params};
    // A statement the server refuses is told here, as the open of a cursor would; an empty page reads no
    // record.
    OdbcCursor check;
    if (auto error = check.Open(db.Connection(), PageStatement(0, 0), false)) {
        // ReadPage tells the two ways apart by whether this select is empty, so a refused one must
        // not stay behind.
        select_ = {};
        return error;
    }
    open_ = true;
    return std::nullopt;
}

void DbRecordQuery::Close() {
    cursor_.Close();
    select_ = {};
    open_ = false;
}

DbStatement DbRecordQuery::PageStatement(int64_t first, int64_t rows) const {
    // The filter's marks come first in the text, so its parameters stay in front, followed by the
    // row count and then the offset.
    DbStatement statement{select_.sql + " LIMIT ? OFFSET ?", select_.params};
    statement.params.emplace_back(rows);
    statement.params.emplace_back(first);
    return statement;
}

int64_t DbRecordQuery::PageCount(int rowsPerPage) const {
    if (rowsPerPage <= 0) return 0;
    // Rounds up: 101 records at 50 a page give (101 + 49) / 50 = 3 pages.
    return (found_ + rowsPerPage - 1) / rowsPerPage;
}

std::optional<OdbcError> DbRecordQuery::ReadPage(CDb& db, int64_t page, int rowsPerPage, int decimals,
                                                 int dateFormat, std::vector<DbPageRow>& rows,
                                                 std::map<std::string, std::string>& keys) {
    rows.clear();
    keys.clear();
    if (!open_ || rowsPerPage <= 0) return std::nullopt;
    const int64_t first = page * rowsPerPage;
    // The page's own query, read and closed again; or the scrollable cursor moved to the page.
    const bool paged = !select_.sql.empty();
    OdbcCursor pageCursor;
    OdbcCursor& cursor = paged ? pageCursor : cursor_;
    bool onRow = false;
    if (paged) {
        if (auto error = cursor.Open(db.Connection(), PageStatement(first, rowsPerPage), false)) return error;
        if (auto error = cursor.Next(onRow)) return error;
    } else if (auto error = cursor.MoveTo(first + 1, onRow)) {
        return error;
    }
    const std::vector<DbColumn>& columns = db.Columns();
    for (int n = 0; onRow && n < rowsPerPage; ++n) {
        DbPageRow row;
        std::optional<std::string> cid;
        // The CID is read before the other fields because CellOf builds the map keys from it.
        if (auto error = cursor.Text(int(kDbColumnCid), cid)) return error;
        row.cid = ParseDbInt(cid);
        const size_t fields = std::min(columns.size(), cursor.Columns().size());
        // A row has a cell for each known column even when the result has fewer fields; the
        // remaining cells stay empty.
        row.cells.resize(columns.size());
        for (size_t e = 0; e < fields; ++e) {
            std::optional<std::string> text;
            std::optional<OdbcTimestamp> stamp;
            const DbColumnType type = columns[e].type;
            if (type == DbType::kTimestamp || type == DbType::kDate) {
                if (auto error = cursor.Timestamp(int(e), stamp)) return error;
            } else if (e != kDbColumnCid) {
                if (auto error = cursor.Text(int(e), text)) return error;
            }
            row.cells[e] = CellOf(columns[e], e, row.cid, text, stamp, decimals, dateFormat, keys);
        }
        rows.push_back(std::move(row));
        // After the last row wanted, the cursor is not moved on, which spares a fetch whose row
        // would not be used.
        if (n + 1 < rowsPerPage) {
            if (auto error = cursor.Next(onRow)) return error;
        }
    }
    return std::nullopt;
}
