// DbColumnChanges.cpp - the statements of the column commands: identifiers checked and quoted, values bound.
#include "records/database/DbColumnChanges.h"

#include "records/database/DbSchemaCommands.h"

namespace {

// Keeps the three traces of a user column in step: its column in TBMAINZY, its index and its row
// in TBCFGPZ. Functions that put the column id into SQL text refuse an invalid identifier first;
// those that only bind it need no such check. None of them touches the column model held by CDb,
// so the caller has to bring that up to date after a success.
std::optional<OdbcError> Refused() {
    return OdbcError{"Invalid column id.", "", "", 0, -1};
}

// Configuration rows are stored with the folded id, so they are named by it.
DbParam ConfigRowId(const DbColumn& column, DbmsKind kind) {
    return FoldDbIdentifier(column.id, kind);
}

}  // namespace

std::optional<OdbcError> AddDbColumn(CDb& db, const DbColumn& column) {
    if (!IsValidDbIdentifier(column.id)) return Refused();
    OdbcConnection& connection = db.Connection();
    const std::string add = "ALTER TABLE TBMAINZY ADD " + DbColumnDefinition(column, db.Kind());
    bool added = false;
    std::optional<OdbcError> error;
    {
        // The guard's block ends before the clean-up below, which therefore runs outside this
        // transaction.
        DbTransactionGuard transaction(connection);
        error = transaction.Begin();
        if (!error) error = connection.Execute(add);
        // Records that this call created the column. If ALTER TABLE fails, say because the name is
        // taken, the clean-up must not drop the column that was there before.
        added = !error;
        if (!error && column.indexed && column.type != DbType::kFile)
            error = connection.Execute(BuildCreateIndex(column.id, db.Kind()));
        // The current column count is the position after the last: with columns 0 to 11 the new
        // one gets 12.
        if (!error)
            error = connection.Execute(BuildColumnConfigInsert(column, db.Columns().size(), db.Kind()));
        if (!error) error = transaction.Commit();
    }
    if (error && added && CommitsDdlItself(db.Kind())) {
        // The results of both clean-up statements are ignored, so the caller gets the error that
        // caused them. The DELETE simply matches nothing when the row was not yet written.
        connection.Execute("ALTER TABLE TBMAINZY DROP COLUMN " + QuoteDbIdentifier(column.id, db.Kind()));
        connection.Execute({"DELETE FROM TBCFGPZ WHERE CID = ?", {ConfigRowId(column, db.Kind())}});
    }
    return error;
}

std::optional<OdbcError> UpdateDbColumnCaption(CDb& db, const DbColumn& column) {
    return db.Connection().Execute(
        {"UPDATE TBCFGPZ SET CNAME = ? WHERE CID = ?", {column.caption, ConfigRowId(column, db.Kind())}});
}

// Type, visibility, width and order in the row stay as they are.
std::optional<OdbcError> UpdateDbColumnSettings(CDb& db, const DbColumn& column) {
    return db.Connection().Execute(
        {"UPDATE TBCFGPZ SET CVLIST = ?, CBENUM = ?, CNAME = ?, CDEF = ? WHERE CID = ?",
         {column.valueList, int64_t{column.enumOnly ? 1 : 0}, column.caption, column.defaultText,
          ConfigRowId(column, db.Kind())}});
}

std::optional<OdbcError> SetDbColumnDecimals(CDb& db, const DbColumn& column, int decimals) {
    // The number goes to the statement builder along with the id, so its range is checked here: 0
    // and kDbMaxDecimals are both allowed.
    if (!IsValidDbIdentifier(column.id) || decimals < 0 || decimals > kDbMaxDecimals) return Refused();
    return db.Connection().Execute(BuildSetDecimals(column.id, decimals, db.Kind()));
}

// Does not look at column.indexed: asking for an index that exists, or dropping one that does not,
// is left to the server to refuse.
std::optional<OdbcError> SetDbColumnIndexed(CDb& db, const DbColumn& column, bool indexed) {
    if (!IsValidDbIdentifier(column.id)) return Refused();
    return db.Connection().Execute(indexed ? BuildCreateIndex(column.id, db.Kind())
                                           : BuildDropIndex(column.id, db.Kind()));
}

std::optional<OdbcError> DeleteDbColumn(CDb& db, const DbColumn& column) {
    if (!IsValidDbIdentifier(column.id)) return Refused();
    OdbcConnection& connection = db.Connection();
    DbTransactionGuard transaction(connection);
    if (auto error = transaction.Begin()) return error;
    // The index goes first, because a system such as SQL Server refuses to drop a column that an
    // index still uses. The flag comes from the loaded model.
    if (column.indexed) {
        if (auto error = connection.Execute(BuildDropIndex(column.id, db.Kind()))) return error;
    }
    // The column goes before its row: where the server commits its DDL itself, a refused DROP COLUMN
    // then leaves the row that describes the column still standing.
    if (auto error =
            connection.Execute("ALTER TABLE TBMAINZY DROP COLUMN " + QuoteDbIdentifier(column.id, db.Kind())))
        return error;
    if (auto error =
            connection.Execute({"DELETE FROM TBCFGPZ WHERE CID = ?", {ConfigRowId(column, db.Kind())}}))
        return error;
    return transaction.Commit();
}
