// DbCellUpdate.h - one user column of one record changed in place, and its stored value read back as the
// record list shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/database/DbRecordInsert.h"

// Whether the list lets the user edit cells of the column: user columns other than file columns.
bool IsEditableDbColumn(const std::vector<DbColumn>& columns, int index);
// The UPDATE of column `index` of record `record`, every value bound; nullopt with the refusal.
std::optional<DbStatement> BuildCellUpdate(const std::vector<DbColumn>& columns, size_t index, DbmsKind kind,
                                           const DbInsertValue& value, int64_t record,
                                           DbValueRefusal& refusal);
// The stored value of one cell as the list shows it; nullopt without a row or on an error.
std::optional<std::string> ReadDbCellText(CDb& db, size_t index, int64_t record, int decimals,
                                          int dateFormat);
