// DbCellFiles.cpp - the transactions that delete and replace the file of a file cell.
#include "records/database/DbCellFiles.h"

#include "records/database/DbRecordInsert.h"
#include "records/database/DbSchemaCommands.h"

namespace {

// Changes a file cell and the TBIMGTX row behind it together, so that neither is left without the
// other. Both public functions first check the cell, then begin a transaction, change the stored
// file, write the cell and commit last; any error returns before the commit. The check accepts
// only an existing user column of type kFile whose id is a valid identifier, because that id
// becomes part of the SQL text.
std::optional<OdbcError> CheckFileCell(const CDb& db, size_t index) {
    const auto& columns = db.Columns();
    if (index < kDbFirstUserColumn || index >= columns.size() || columns[index].type != DbType::kFile ||
        !IsValidDbIdentifier(columns[index].id))
        return OdbcError{"Invalid column id.", "", "", 0, -1};
    return std::nullopt;
}

// A column name cannot be bound as a parameter, so callers must have passed CheckFileCell first.
std::optional<OdbcError> WriteCell(CDb& db, size_t index, int64_t record, const std::string& value) {
    return db.Connection().Execute(
        {"UPDATE TBMAINZY SET " + DbColumnSqlName(db.Columns(), index, db.Kind()) + " = ? WHERE CID = ?",
         {value, record}});
}

}  // namespace

std::optional<OdbcError> DeleteDbCellFile(CDb& db, size_t index, int64_t record, const std::string& fileId) {
    if (auto error = CheckFileCell(db, index)) return error;
    OdbcConnection& connection = db.Connection();
    DbTransactionGuard transaction(connection);
    if (auto error = transaction.Begin()) return error;
    // An empty id is skipped there, so a cell without a file is simply emptied.
    if (auto error = DeleteImageFilesById(connection, {fileId})) return error;
    if (auto error = WriteCell(db, index, record, std::string())) return error;
    return transaction.Commit();
}

std::optional<OdbcError> ReplaceDbCellFile(CDb& db, size_t index, int64_t record,
                                           const std::string& oldFileId, DbImageFile& file) {
    if (auto error = CheckFileCell(db, index)) return error;
    // Done before the insert, so that TBIMGTX and the cell value carry the same name.
    file.name = DbFileBaseName(file.name);
    OdbcConnection& connection = db.Connection();
    DbTransactionGuard transaction(connection);
    if (auto error = transaction.Begin()) return error;
    // Sets file.cid, from which the cell value below is made, so the insert must come before
    // WriteCell.
    if (auto error = InsertDbImageFile(connection, file)) return error;
    if (auto error = DeleteImageFilesById(connection, {oldFileId})) return error;
    if (auto error = WriteCell(db, index, record, DbFileCellValue(file.cid, file.name))) return error;
    return transaction.Commit();
}
