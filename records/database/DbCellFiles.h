// DbCellFiles.h - the file of one file cell of a record: deleted or replaced together with the cell's
// stored value in one transaction, every value bound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "records/database/Db.h"
#include "records/database/DbImageFiles.h"

// Deletes the stored file `fileId` and empties the cell of column `index` of record `record`.
std::optional<OdbcError> DeleteDbCellFile(CDb& db, size_t index, int64_t record, const std::string& fileId);
// Stores `file` (bytes and base name) under a new id, which it then carries, deletes the cell's old file
// `oldFileId` (none when empty) and writes the new stored value into the cell: one stored file stays.
std::optional<OdbcError> ReplaceDbCellFile(CDb& db, size_t index, int64_t record,
                                           const std::string& oldFileId, DbImageFile& file);
