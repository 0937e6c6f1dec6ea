// DbRecordInsert.cpp - the INSERT of a new record and the transaction around its files.
#include "records/database/DbRecordInsert.h"

#include <cstdio>

#include "platform/lingo/Lingo.h"
#include "records/database/DbSchemaCommands.h"
#include "records/database/DbValueFormats.h"

namespace {

// Turns the values of a new record into an INSERT with bound parameters and runs it in one
// transaction with the files it refers to. BuildRecordInsert asks DbColumnValueSql for the SQL and
// the parameter of each user column. InsertDbRecord builds the statement twice: once on the typed
// values to find a refusal before anything is stored, and again on copies whose file cells carry
// the new file ids. A refusal comes back as a key with numbers, which DbRefusalText makes into a
// message.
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
            // A null pointer makes BuildRecordInsert leave CID out of both the names and the
            // values.
            return nullptr;
    }
}

// CTIME comes from the server's clock, so it needs no bound parameter.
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

// Id "ab" and path "../../x.sh" give "ab*x.sh"; CellOf in the record query splits the text at that
// '*' again.
std::string DbFileCellValue(const std::string& fileId, const std::string& path) {
    return fileId + "*" + DbFileBaseName(path);
}

std::string DbRefusalText(const DbValueRefusal& refusal) {
    const std::string text = lingo_string_utf8(refusal.key.c_str());
    char formatted[512];
    if (refusal.key == "ids_intminmax") {
        std::snprintf(formatted, sizeof formatted, text.c_str(), int(refusal.min), int(refusal.max));
    } else if (refusal.key == "ids_dbtexttoolong") {
        // Here min and max are no range: they carry the length of the text and the length allowed,
        // and the column's caption comes first.
        std::snprintf(formatted, sizeof formatted, text.c_str(), refusal.column.c_str(), int(refusal.min),
                      int(refusal.max));
    } else {
        return text;
    }
    return formatted;
}

// Each '?' returned must go with exactly one parameter appended, in the same order, because the
// statement binds by position.
std::optional<std::string> DbColumnValueSql(const DbColumn& column, DbmsKind kind, const DbInsertValue& value,
                                            std::vector<DbParam>& params, DbValueRefusal& refusal) {
    if (IsIntegerDbType(column.type)) {
        // An empty field counts as 0, while text that does not read as a whole number is refused
        // rather than cut.
        const auto number = value.text.empty() ? std::optional<int64_t>(0) : ParseWholeInteger(value.text);
        if (!number) {
            refusal = {"ids_integerinvalid"};
            return std::nullopt;
        }
        if (!CheckDbIntegerRange(column.type, *number)) {
            const DbIntegerRange range = *DbIntegerRangeOf(column.type);
            refusal = {"ids_intminmax", range.min, range.max};
            return std::nullopt;
        }
        params.emplace_back(*number);
        return "?";
    }
    if (IsRealDbType(column.type)) {
        const auto number = value.text.empty() ? std::optional<double>(0.0) : ParseWholeReal(value.text);
        if (!number) {
            refusal = {"ids_inputv"};
            return std::nullopt;
        }
        params.emplace_back(*number);
        return "?";
    }
    if (column.type == DbType::kTimestamp || column.type == DbType::kDate) {
        const bool withTime = column.type == DbType::kTimestamp;
        // NULL is written into the SQL itself, so no parameter may be appended for it.
        if (!value.stamp) return "NULL";
        params.emplace_back(IsoDateTime(*value.stamp, withTime));
        return withTime ? DbTimestampSql(kind) : DbDateSql(kind);
    }
    if (column.type == DbType::kBool) {
        // PostgreSQL's BOOLEAN takes true and false, not numbers.
        if (kind == kDbmsPostgreSql) {
            params.emplace_back(std::string(value.flag ? "true" : "false"));
            return "CAST(? AS BOOLEAN)";
        }
        params.emplace_back(int64_t{value.flag ? 1 : 0});
        return "?";
    }
    if (column.type == DbType::kText) {
        // Refused here with the column's name: the servers' own refusals name either the column or its
        // length, or cut the text.
        const size_t length = DbTextLength(value.text, kind);
        const int most = DbTextColumnLength(kind);
        // The length is counted in the units of the server: on MySQL, with 768 allowed, a text of
        // 769 characters is refused with the numbers 769 and 768.
        if (length > size_t(most)) {
            refusal = {"ids_dbtexttoolong", int64_t(length), most, column.caption};
            return std::nullopt;
        }
    }
    // File cells arrive here too and bind their text, which is the stored form by the time the
    // record is written.
    params.emplace_back(value.text);
    return "?";
}

std::optional<DbStatement> BuildRecordInsert(const std::vector<DbColumn>& columns, DbmsKind kind,
                                             const std::string& imageIds,
                                             const std::vector<DbInsertValue>& values,
                                             DbValueRefusal& refusal) {
    refusal = {};
    std::string names;
    std::string marks;
    DbStatement statement;
    // Names and value expressions grow together, so the nth name in the list belongs to the nth
    // expression.
    const auto add = [&](const std::string& name, const std::string& sql) {
        names += (names.empty() ? "" : ", ") + name;
        marks += (marks.empty() ? "" : ", ") + sql;
    };
    if (const char* id = IdValueSql(kind)) add("CID", id);
    add("CTIME", NowSql(kind));
    add("CIMAGE", "?");
    // The first parameter is the image list, because the expressions for CID and CTIME ahead of it
    // hold no '?'.
    statement.params.emplace_back(imageIds);
    for (size_t i = kDbFirstUserColumn; i < columns.size(); ++i) {
        const size_t at = i - kDbFirstUserColumn;
        // A column id becomes part of the SQL text and cannot be bound, so it must pass the
        // identifier check. A column without a value is refused as well; surplus values are
        // ignored.
        if (!IsValidDbIdentifier(columns[i].id) || at >= values.size()) {
            refusal = {"ids_inputv"};
            return std::nullopt;
        }
        const auto sql = DbColumnValueSql(columns[i], kind, values[at], statement.params, refusal);
        if (!sql) return std::nullopt;
        add(DbColumnSqlName(columns, i, kind), *sql);
    }
    statement.sql = "INSERT INTO TBMAINZY (" + names + ") VALUES (" + marks + ")";
    return statement;
}

std::optional<DbNotice> InsertDbRecord(CDb& db, std::vector<DbImageFile>& images,
                                       std::vector<DbInsertValue>& values) {
    const std::vector<DbColumn>& columns = db.Columns();
    // The numbers are checked before anything is stored.
    DbValueRefusal refusal;
    // Only the verdict of this build counts; the statement is dropped, as image ids and file ids
    // do not exist yet.
    if (!BuildRecordInsert(columns, db.Kind(), "", values, refusal))
        return DbNotice{"", DbRefusalText(refusal)};
    for (const DbImageFile& image : images)
        if (auto tooLarge = db.CheckFileSize(image.bytes.size(), true)) return tooLarge;
    for (const DbInsertValue& value : values)
        if (auto tooLarge = db.CheckFileSize(value.file.bytes.size())) return tooLarge;
    const auto failed = [](const OdbcError& error) { return DbNotice{"", FormatDbError(error)}; };
    OdbcConnection& connection = db.Connection();
    DbTransactionGuard transaction(connection);
    if (auto error = transaction.Begin()) return failed(*error);
    // The values as stored, without a copy of any file's bytes; the callers' values change only on success.
    std::vector<DbInsertValue> stored;
    stored.reserve(values.size());
    // File bytes are left out of the copies and are read from `values` further down.
    for (const DbInsertValue& value : values)
        stored.push_back({value.text, value.flag, value.stamp, {{}, value.file.cid, value.file.name}});
    for (size_t i = kDbFirstUserColumn; i < columns.size() && i - kDbFirstUserColumn < stored.size(); ++i) {
        DbInsertValue& value = stored[i - kDbFirstUserColumn];
        if (columns[i].type != DbType::kFile) continue;
        const DbBytes& bytes = values[i - kDbFirstUserColumn].file.bytes;
        // A file column lacking either a path or bytes stores an empty cell and no file.
        if (value.text.empty() || bytes.empty()) {
            value.text.clear();
            continue;
        }
        // The name is taken from the path before the text is overwritten with the stored form,
        // which in turn needs the id made by the insert.
        value.file.name = DbFileBaseName(value.text);
        if (auto error = InsertDbFileBytes(connection, bytes, value.file.name, value.file.cid))
            return failed(*error);
        value.text = DbFileCellValue(value.file.cid, value.text);
    }
    // New ids wait here until the commit, so that a failure does not leave ids of unstored files
    // in the caller's images.
    std::vector<std::string> imageCids(images.size());
    std::string imageIds;
    for (size_t k = 0; k < images.size(); ++k) {
        if (auto error = InsertDbFileBytes(connection, images[k].bytes, images[k].name, imageCids[k]))
            return failed(*error);
        // Ids "a" and "b" become "a;b", the list that SplitValueList takes apart when the record
        // is deleted.
        imageIds += (imageIds.empty() ? "" : ";") + imageCids[k];
    }
    // This second build holds the final image list and file cells; the record goes in last, after
    // all the files it names.
    const auto statement = BuildRecordInsert(columns, db.Kind(), imageIds, stored, refusal);
    if (!statement) return DbNotice{"", DbRefusalText(refusal)};
    if (auto error = connection.Execute(*statement)) return failed(*error);
    if (auto error = transaction.Commit()) return failed(*error);
    // From here on nothing can fail, so the caller's images and values take over the stored ids,
    // names and cell texts.
    for (size_t k = 0; k < images.size(); ++k)
        images[k].cid = std::move(imageCids[k]);
    for (size_t at = 0; at < values.size(); ++at) {
        values[at].text = std::move(stored[at].text);
        values[at].file.cid = std::move(stored[at].file.cid);
        values[at].file.name = std::move(stored[at].file.name);
    }
    return std::nullopt;
}
