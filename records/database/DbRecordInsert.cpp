// DbRecordInsert.cpp - the INSERT of a new record and the transaction around its files.
#include "records/database/DbRecordInsert.h"

#include <cstdio>

#include "records/database/DbSchemaCommands.h"
#include "records/database/DbValueFormats.h"

namespace {

std::string IsoDateTime(const OdbcTimestamp& stamp, bool withTime) {
    char text[32];
    if (withTime) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", stamp.year, stamp.month, stamp.day,
                      stamp.hour, stamp.minute, stamp.second);
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", stamp.year, stamp.month, stamp.day);
    }
    return text;
}

// The value of the record's id and time, by system; the id is left out where the server makes it.
const char* IdValueSql(DbmsKind kind) {
    switch (kind) {
        case kDbmsPostgreSql:
            return "NEXTVAL('SMAINXL')";
        case kDbmsOracle:
            return "SMAINXL.NEXTVAL";
        default:
            return nullptr;
    }
}

const char* NowSql(DbmsKind kind) {
    switch (kind) {
        case kDbmsSqlServer:
            return "GETDATE()";
        case kDbmsOracle:
            return "SYSDATE";
        default:
            return "NOW()";
    }
}

}  // namespace

std::string DbFileCellValue(const std::string& fileId, const std::string& path) {
    return fileId + "*" + DbFileBaseName(path);
}

std::optional<DbStatement> BuildRecordInsert(const std::vector<DbColumn>& columns, DbmsKind kind,
                                             const std::string& imageIds,
                                             const std::vector<DbInsertValue>& values, std::string& refusal) {
    refusal.clear();
    std::string names;
    std::string marks;
    DbStatement statement;
    const auto add = [&](const std::string& name, const std::string& sql) {
        names += (names.empty() ? "" : ", ") + name;
        marks += (marks.empty() ? "" : ", ") + sql;
    };
    if (const char* id = IdValueSql(kind)) add("CID", id);
    add("CTIME", NowSql(kind));
    add("CIMAGE", "?");
    statement.params.emplace_back(imageIds);
    for (size_t i = kDbFirstUserColumn; i < columns.size(); ++i) {
        const DbColumn& column = columns[i];
        const size_t at = i - kDbFirstUserColumn;
        if (!IsValidDbIdentifier(column.id) || at >= values.size()) {
            refusal = "ids_inputv";
            return std::nullopt;
        }
        const DbInsertValue& value = values[at];
        const std::string name = DbColumnSqlName(columns, i, kind);
        if (IsIntegerDbType(column.type)) {
            const auto number =
                value.text.empty() ? std::optional<int64_t>(0) : ParseWholeInteger(value.text);
            if (!number) {
                refusal = "ids_integerinvalid";
                return std::nullopt;
            }
            add(name, "?");
            statement.params.emplace_back(*number);
        } else if (IsRealDbType(column.type)) {
            const auto number = value.text.empty() ? std::optional<double>(0.0) : ParseWholeReal(value.text);
            if (!number) {
                refusal = "ids_inputv";
                return std::nullopt;
            }
            add(name, "?");
            statement.params.emplace_back(*number);
        } else if (column.type == DbType::kTimestamp || column.type == DbType::kDate) {
            const bool withTime = column.type == DbType::kTimestamp;
            if (!value.stamp) {
                add(name, "NULL");
                continue;
            }
            add(name, withTime ? DbTimestampSql(kind) : DbDateSql(kind));
            statement.params.emplace_back(IsoDateTime(*value.stamp, withTime));
        } else if (column.type == DbType::kBool) {
            // PostgreSQL's BOOLEAN takes true and false, not numbers.
            if (kind == kDbmsPostgreSql) {
                add(name, "CAST(? AS BOOLEAN)");
                statement.params.emplace_back(std::string(value.flag ? "true" : "false"));
            } else {
                add(name, "?");
                statement.params.emplace_back(int64_t{value.flag ? 1 : 0});
            }
        } else {
            add(name, "?");
            statement.params.emplace_back(value.text);
        }
    }
    statement.sql = "INSERT INTO TBMAINZY (" + names + ") VALUES (" + marks + ")";
    return statement;
}

std::optional<DbNotice> InsertDbRecord(CDb& db, std::vector<DbImageFile>& images,
                                       std::vector<DbInsertValue>& values) {
    const std::vector<DbColumn>& columns = db.Columns();
    // The numbers are checked before anything is stored.
    std::string refusal;
    if (!BuildRecordInsert(columns, db.Kind(), "", values, refusal)) return DbNotice{refusal, ""};
    const auto failed = [](const OdbcError& error) { return DbNotice{"", FormatDbError(error)}; };
    OdbcConnection& connection = db.Connection();
    DbTransactionGuard transaction(connection);
    if (auto error = transaction.Begin()) return failed(*error);
    std::vector<DbInsertValue> stored = values;
    for (size_t i = kDbFirstUserColumn; i < columns.size() && i - kDbFirstUserColumn < stored.size(); ++i) {
        DbInsertValue& value = stored[i - kDbFirstUserColumn];
        if (columns[i].type != DbType::kFile) continue;
        if (value.text.empty() || value.file.bytes.empty()) {
            value.text.clear();
            continue;
        }
        value.file.name = DbFileBaseName(value.text);
        if (auto error = InsertDbImageFile(connection, value.file)) return failed(*error);
        value.text = DbFileCellValue(value.file.cid, value.text);
    }
    std::vector<DbImageFile> made = images;
    std::string imageIds;
    for (DbImageFile& image : made) {
        if (auto error = InsertDbImageFile(connection, image)) return failed(*error);
        imageIds += (imageIds.empty() ? "" : ";") + image.cid;
    }
    const auto statement = BuildRecordInsert(columns, db.Kind(), imageIds, stored, refusal);
    if (!statement) return DbNotice{refusal, ""};
    if (auto error = connection.Execute(*statement)) return failed(*error);
    if (auto error = transaction.Commit()) return failed(*error);
    images = std::move(made);
    values = std::move(stored);
    return std::nullopt;
}
