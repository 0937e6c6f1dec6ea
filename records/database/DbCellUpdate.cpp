// DbCellUpdate.cpp - the statements that change and read back one cell.
#include "records/database/DbCellUpdate.h"

// Changes one cell and reads it back, in two separate steps: BuildCellUpdate only composes the
// statement, which the caller executes, while ReadDbCellText runs its own query. The index is
// signed here so that a -1 for "no column" is refused before it is cast to size_t.
bool IsEditableDbColumn(const std::vector<DbColumn>& columns, int index) {
    return index >= int(kDbFirstUserColumn) && size_t(index) < columns.size() &&
           columns[size_t(index)].type != DbType::kFile;
}

std::optional<DbStatement> BuildCellUpdate(const std::vector<DbColumn>& columns, size_t index, DbmsKind kind,
                                           const DbInsertValue& value, int64_t record,
                                           DbValueRefusal& refusal) {
    refusal = {};
    if (!IsEditableDbColumn(columns, int(index)) || !IsValidDbIdentifier(columns[index].id)) {
        refusal = {"ids_inputv"};
        return std::nullopt;
    }
    DbStatement statement;
    // Appends the parameters the value needs to statement.params and returns the SQL expression
    // that uses them.
    const auto sql = DbColumnValueSql(columns[index], kind, value, statement.params, refusal);
    if (!sql) return std::nullopt;
    statement.sql =
        "UPDATE TBMAINZY SET " + DbColumnSqlName(columns, index, kind) + " = " + *sql + " WHERE CID = ?";
    // Parameters are bound by position, and the placeholder of CID stands last in the text, so the
    // record must be added after those of the value.
    statement.params.emplace_back(record);
    return statement;
}

std::optional<std::string> ReadDbCellText(CDb& db, size_t index, int64_t record, int decimals,
                                          int dateFormat) {
    const auto& columns = db.Columns();
    // Only the ids of user columns are checked, since those names come from the database; fixed
    // columns are the program's own.
    if (index >= columns.size() || (index >= kDbFirstUserColumn && !IsValidDbIdentifier(columns[index].id)))
        return std::nullopt;
    OdbcCursor cursor;
    const DbStatement statement{
        "SELECT " + DbColumnSqlName(columns, index, db.Kind()) + " FROM TBMAINZY WHERE CID = ?", {record}};
    if (cursor.Open(db.Connection(), statement, false)) return std::nullopt;
    bool onRow = false;
    // An error and a missing row end alike here.
    if (cursor.Next(onRow) || !onRow) return std::nullopt;
    std::optional<std::string> text;
    std::optional<OdbcTimestamp> stamp;
    const DbColumnType type = columns[index].type;
    // Dates and times are fetched as a timestamp structure and not as the driver's text, so
    // dateFormat alone decides how they look.
    if (type == DbType::kTimestamp || type == DbType::kDate) {
        if (cursor.Timestamp(0, stamp)) return std::nullopt;
    } else if (cursor.Text(0, text)) {
        return std::nullopt;
    }
    return FormatDbFieldText(type, text, stamp, decimals, dateFormat);
}
