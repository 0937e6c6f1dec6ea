// DbRecordDelete.cpp - the statements that delete records and their files, with bound ids.
#include "records/database/DbRecordDelete.h"

#include "records/database/DbImageFiles.h"
#include "records/database/DbSchemaCommands.h"

// Collects the ids of the files that belong to some records from the key map of their page, then
// deletes the records and those files in one transaction. The ids must be gathered while the
// page's keys are still at hand, because the delete takes them as a finished list and does not
// look them up. A record without keys contributes no file id.
std::vector<std::string> DbRecordFileIds(const std::vector<DbColumn>& columns,
                                         const std::vector<int64_t>& records,
                                         const std::map<std::string, std::string>& keys) {
    std::vector<std::string> ids;
    for (const int64_t record : records) {
        const std::string cid = std::to_string(record);
        if (const auto images = keys.find("CIMAGE" + cid); images != keys.end()) {
            for (const std::string& id : SplitValueList(images->second))
                if (!id.empty()) ids.push_back(id);
        }
        for (size_t i = kDbFirstUserColumn; i < columns.size(); ++i) {
            if (columns[i].type != DbType::kFile) continue;
            if (const auto file = keys.find(columns[i].id + cid); file != keys.end() && !file->second.empty())
                ids.push_back(file->second);
        }
    }
    return ids;
}

std::optional<OdbcError> DeleteDbRecords(CDb& db, const std::vector<int64_t>& records,
                                         const std::vector<std::string>& fileIds) {
    // No records means no statement at all, since an empty "IN ()" is not valid SQL; file ids
    // passed along are then left alone too.
    if (records.empty()) return std::nullopt;
    DbStatement statement{"DELETE FROM TBMAINZY WHERE CID IN (", {}};
    for (const int64_t record : records) {
        // The parameter count tells whether this is the first mark: records 7 and 9 give "IN (?,
        // ?)".
        statement.sql += statement.params.empty() ? "?" : ", ?";
        statement.params.emplace_back(record);
    }
    statement.sql += ")";
    OdbcConnection& connection = db.Connection();
    DbTransactionGuard transaction(connection);
    if (auto error = transaction.Begin()) return error;
    if (auto error = connection.Execute(statement)) return error;
    if (auto error = DeleteImageFilesById(connection, fileIds)) return error;
    return transaction.Commit();
}
