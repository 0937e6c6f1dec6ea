// DbRecordQuery.cpp - counting, opening and paging the records of the main table.
#include "records/database/DbRecordQuery.h"

#include <algorithm>

namespace {

std::string CellOf(const DbColumn& column, size_t index, int64_t cid, const std::optional<std::string>& text,
                   const std::optional<OdbcTimestamp>& stamp, int decimals, int dateFormat,
                   std::map<std::string, std::string>& keys) {
    if (index == kDbColumnCid) return std::to_string(cid);
    if (index == kDbColumnImage) {
        // The count of attached images; the keys stay with the row for the attachment commands.
        if (!text || text->empty()) return "0";
        keys.emplace("CIMAGE" + std::to_string(cid), *text);
        return std::to_string(std::count(text->begin(), text->end(), ';') + 1);
    }
    std::string cell = FormatDbFieldText(column.type, text, stamp, decimals, dateFormat);
    if (column.type == DbType::kFile && !cell.empty()) {
        const size_t star = cell.find('*');
        if (star == std::string::npos || cell.find('*', star + 1) != std::string::npos) return {};
        keys[column.id + std::to_string(cid)] = cell.substr(0, star);
        return cell.substr(star + 1);
    }
    return cell;
}

}  // namespace

std::string BuildOrderBy(const std::vector<DbColumn>& columns, DbmsKind kind, const DbSortOrder& order) {
    if (order.column < 0 || size_t(order.column) >= columns.size()) return {};
    if (!IsValidDbIdentifier(columns[size_t(order.column)].id)) return {};
    return " ORDER BY " + DbColumnSqlName(columns, size_t(order.column), kind) +
           (order.descending ? " DESC" : " ASC");
}

std::optional<OdbcError> DbRecordQuery::Requery(CDb& db, const DbStatement& where, const DbSortOrder& order) {
    total_ = db.QueryInt({"SELECT COUNT(CID) FROM TBMAINZY", {}});
    cursor_.Close();
    const std::string clause = where.sql.empty() ? std::string() : " " + where.sql;
    found_ = db.QueryInt({"SELECT COUNT(CID) FROM TBMAINZY" + clause, where.params});
    const std::string orderBy = BuildOrderBy(db.Columns(), db.Kind(), order);
    return cursor_.Open(db.Connection(), {"SELECT * FROM TBMAINZY" + clause + orderBy, where.params}, true);
}

int64_t DbRecordQuery::PageCount(int rowsPerPage) const {
    if (rowsPerPage <= 0) return 0;
    return (found_ + rowsPerPage - 1) / rowsPerPage;
}

std::optional<OdbcError> DbRecordQuery::ReadPage(const CDb& db, int64_t page, int rowsPerPage, int decimals,
                                                 int dateFormat, std::vector<DbPageRow>& rows,
                                                 std::map<std::string, std::string>& keys) {
    rows.clear();
    keys.clear();
    if (!cursor_.IsOpen() || rowsPerPage <= 0) return std::nullopt;
    const std::vector<DbColumn>& columns = db.Columns();
    bool onRow = false;
    if (auto error = cursor_.MoveTo(page * rowsPerPage + 1, onRow)) return error;
    for (int n = 0; onRow && n < rowsPerPage; ++n) {
        DbPageRow row;
        std::optional<std::string> cid;
        if (auto error = cursor_.Text(int(kDbColumnCid), cid)) return error;
        row.cid = ParseDbInt(cid);
        const size_t fields = std::min(columns.size(), cursor_.Columns().size());
        row.cells.resize(columns.size());
        for (size_t e = 0; e < fields; ++e) {
            std::optional<std::string> text;
            std::optional<OdbcTimestamp> stamp;
            const DbColumnType type = columns[e].type;
            if (type == DbType::kTimestamp || type == DbType::kDate) {
                if (auto error = cursor_.Timestamp(int(e), stamp)) return error;
            } else if (e != kDbColumnCid) {
                if (auto error = cursor_.Text(int(e), text)) return error;
            }
            row.cells[e] = CellOf(columns[e], e, row.cid, text, stamp, decimals, dateFormat, keys);
        }
        rows.push_back(std::move(row));
        if (n + 1 < rowsPerPage) {
            if (auto error = cursor_.Next(onRow)) return error;
        }
    }
    return std::nullopt;
}
