// Fuzz target: the typed find input of the image database's record list. The first byte picks the
// column, the second the database system and the date format, the rest is the text; whatever is typed,
// the statement text only ever holds one placeholder per bound value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "records/database/DbWhereClause.h"

namespace {

std::vector<DbColumn> Columns() {
    std::vector<DbColumn> columns;
    AddFixedDbColumns(columns);
    for (DbColumnType type : kDbColumnTypeOrder) {
        DbColumn column;
        column.id = "C" + std::to_string(columns.size());
        column.type = type;
        columns.push_back(column);
    }
    return columns;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const std::vector<DbColumn> columns = Columns();
    const DbColumn& column = columns[data[0] % columns.size()];
    const auto kind = DbmsKind(data[1] % (kDbmsDb2 + 1));
    const int dateFormat = data[1] / (kDbmsDb2 + 1) % 9;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    const DbFind find = PrepareFindText(column.id, text, column.type == DbType::kText, data[1] & 0x80);
    const DbWhere where =
        BuildWhereClause(columns, kind, find, "2024-01-01 00:00:00", "2024-01-02 00:00:00", dateFormat);
    if (where.refusal) {
        if (!where.clause.sql.empty()) std::abort();
        return 0;
    }
    const auto markers = size_t(std::count(where.clause.sql.begin(), where.clause.sql.end(), '?'));
    if (markers != where.clause.params.size()) std::abort();
    return 0;
}
