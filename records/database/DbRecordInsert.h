// DbRecordInsert.h - a new record of the main table with its images and the files of its file columns,
// stored in one transaction with every value bound.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/database/Db.h"
#include "records/database/DbImageFiles.h"
#include "records/database/DbValueFormats.h"

// The value of one user column of a new record, as the insert dialog leaves it.
struct DbInsertValue {
    // Text columns: the text; number columns: the number as typed (empty is 0); file columns: the
    // path of the chosen file, after storing the stored form "<file id>*<name>".
    std::string text;
    bool flag = false;                   // boolean columns
    std::optional<OdbcTimestamp> stamp;  // date and timestamp columns; none stores NULL
    DbImageFile file;                    // file columns: the chosen file's bytes
};

// The SQL of one user column's value (a '?', a conversion of one, or NULL) with its bound value
// appended to `params`; nullopt with the refusal when a number does not read or does not fit its type.
std::optional<std::string> DbColumnValueSql(const DbColumn& column, DbmsKind kind, const DbInsertValue& value,
                                            std::vector<DbParam>& params, DbValueRefusal& refusal);
// The message of a refusal, "ids_intminmax" with its range.
std::string DbRefusalText(const DbValueRefusal& refusal);

// The INSERT of the record: `values` holds one value per user column, `imageIds` the CIMAGE text.
// Nullopt with the refusal when a value is refused or a column id is not valid.
std::optional<DbStatement> BuildRecordInsert(const std::vector<DbColumn>& columns, DbmsKind kind,
                                             const std::string& imageIds,
                                             const std::vector<DbInsertValue>& values,
                                             DbValueRefusal& refusal);

// Stores the files of the file columns, then `images` (each gets its new id), then the record, in one
// transaction where the driver grants one: a failure leaves none of them. The notice of the failure.
std::optional<DbNotice> InsertDbRecord(CDb& db, std::vector<DbImageFile>& images,
                                       std::vector<DbInsertValue>& values);

// The stored form of a file cell: the file id and the file's base name joined by '*'.
std::string DbFileCellValue(const std::string& fileId, const std::string& path);
