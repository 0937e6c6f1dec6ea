// DbRecordDelete.h - deleting records of the main table together with their stored files.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "records/database/Db.h"

// The stored files of the records, from the keys of their page ("CIMAGE<cid>" with the image ids joined
// by ';', "<file column id><cid>" with a file cell's id), record by record.
std::vector<std::string> DbRecordFileIds(const std::vector<DbColumn>& columns,
                                         const std::vector<int64_t>& records,
                                         const std::map<std::string, std::string>& keys);
// Deletes the records and the files in one transaction where the driver grants one: a failure deletes
// nothing.
std::optional<OdbcError> DeleteDbRecords(CDb& db, const std::vector<int64_t>& records,
                                         const std::vector<std::string>& fileIds);
