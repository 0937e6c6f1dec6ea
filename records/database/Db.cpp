// Db.cpp - opening the image database, its schema-version check and the loading of its column model.
#include "records/database/Db.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/lingo/Lingo.h"

namespace {

// ODBC SQL type codes the driver reports for result columns.
namespace Sql {
// Builds the column model of the image database from two sources: the columns the driver reports
// for TBMAINZY and the rows of TBCFGPZ that describe them. CDb::Open settles the system kind,
// which later steers identifier folding, index lookups and the file limit; Initialize then checks
// the schema version, lists the columns and lays their configuration over them. Driver errors met
// on the way are collected as notices, while the bool result says whether the model can be used.
// The file limit is worked out apart from this, when a size is first checked.
constexpr int kBit = -7, kTinyInt = -6, kBigInt = -5, kNumeric = 2, kDecimal = 3, kInteger = 4, kSmallInt = 5,
              kFloat = 6, kReal = 7, kDateTime = 9, kTimestamp = 11, kVarChar = 12, kTypeDate = 91,
              kTypeTimestamp = 93;
}

// The version row lies in the same table as the column rows: its CORD holds the version number and
// its CVLIST the schema id.
constexpr const char* kVersionQuery = "SELECT CORD, CVLIST FROM TBCFGPZ WHERE CID = ?";
// Run for the description of its result columns alone; no row is fetched from it.
constexpr const char* kColumnsQuery = "SELECT * FROM TBMAINZY WHERE CID = 0";
constexpr const char* kConfigQuery =
    "SELECT CNAME, CTYPE, CDEF, CVISIBLE, CWIDTH, CVLIST, CBENUM, CORD FROM TBCFGPZ WHERE CID = ?";

DbNotice ErrorNotice(const OdbcError& error) {
    return {"", FormatDbError(error)};
}

// Opens a query and moves to its first row; false when there is none or it failed (then `error` is set).
bool FirstRow(OdbcCursor& cursor, OdbcConnection& connection, const DbStatement& statement,
              std::optional<OdbcError>& error) {
    error = cursor.Open(connection, statement, false);
    if (error) return false;
    bool onRow = false;
    error = cursor.Next(onRow);
    return !error && onRow;
}

// A NULL field reads as an empty text. The error is written only on a failure, so a later
// successful read does not wipe out an earlier error.
std::string TextOf(OdbcCursor& cursor, int column, std::optional<OdbcError>& error) {
    std::optional<std::string> value;
    if (auto failed = cursor.Text(column, value)) error = failed;
    return value.value_or("");
}

}  // namespace

// Skips leading blanks and one plus sign, which from_chars does not accept, and stops at the first
// character that is no digit: " +12.50" gives 12. Text without a number and a number beyond 64
// bits both leave the 0.
int64_t ParseDbInt(const std::optional<std::string>& text) {
    if (!text) return 0;
    size_t start = text->find_first_not_of(' ');
    if (start == std::string::npos) return 0;
    if ((*text)[start] == '+') ++start;
    int64_t value = 0;
    std::from_chars(text->data() + start, text->data() + text->size(), value);
    return value;
}

// Codes without a case, kTinyInt among them, give kUnknown, and LoadColumns then takes the type
// from the configuration row.
DbColumnType DbColumnTypeOfSqlType(int sqlType) {
    switch (sqlType) {
        case Sql::kBit:
            return DbType::kBool;
        case Sql::kBigInt:
            return DbType::kBigInt;
        case Sql::kNumeric:
        case Sql::kDecimal:
            return DbType::kFixed;
        case Sql::kInteger:
            return DbType::kInt32;
        case Sql::kSmallInt:
            return DbType::kSmallInt;
        case Sql::kFloat:
        case Sql::kReal:
            return DbType::kFloat;
        case Sql::kDateTime:
        case Sql::kTimestamp:
        case Sql::kTypeTimestamp:
            return DbType::kTimestamp;
        case Sql::kVarChar:
            return DbType::kText;
        case Sql::kTypeDate:
            return DbType::kDate;
        default:
            return DbType::kUnknown;
    }
}

std::optional<OdbcError> CDb::Open(const DbConnectSettings& settings, bool withDatabase, int timeoutSeconds) {
    // Kind and name stay set even when connecting fails. The MySQL index lookup needs the name
    // later, as its schema.
    m_nDbms = DbmsKindFromDriver(settings.driver);
    m_strDatabase = settings.database;
    return m_connection.Open(BuildDbConnectionString(settings, withDatabase, timeoutSeconds), timeoutSeconds);
}

bool CDb::Initialize(std::vector<DbNotice>& notices) {
    // No server-wide settings are changed from here: the packet size is the server administrator's.
    return LoadColumns(notices);
}

bool CDb::CheckSchemaVersion(std::vector<DbNotice>& notices) {
    OdbcCursor cursor;
    std::optional<OdbcError> error;
    std::string schemaId;
    if (FirstRow(cursor, m_connection, {kVersionQuery, {std::string(kDbVersionId)}}, error)) {
        std::optional<std::string> order;
        if (auto failed = cursor.Text(0, order)) error = failed;
        m_nSchemaVersion = int(ParseDbInt(order));
        schemaId = TextOf(cursor, 1, error);
    }
    if (error) notices.push_back(ErrorNotice(*error));
    // A valid version number is negative, so the initial 0 of a database without a version row is
    // refused: CORD "-3" with the right schema id passes, "3" does not.
    if (m_nSchemaVersion < 0 && schemaId == kDbSchemaId) return true;
    notices.push_back({"ids_dbver", ""});
    return false;
}

bool CDb::LoadColumns(std::vector<DbNotice>& notices) {
    if (!CheckSchemaVersion(notices)) return false;
    m_columns.clear();
    // The fixed columns come first, because an index below kDbFirstUserColumn is what marks a
    // column as fixed, here and in the cell functions.
    AddFixedDbColumns(m_columns);
    {
        // The block closes this cursor before the loop below opens one for each column.
        OdbcCursor cursor;
        if (auto error = cursor.Open(m_connection, {kColumnsQuery, {}}, false)) {
            notices.push_back(ErrorNotice(*error));
        }
        const auto& info = cursor.Columns();
        for (size_t i = kDbFirstUserColumn; i < info.size(); ++i) {
            DbColumn column;
            column.id = info[i].name;
            // The table position is a provisional order; it stands only when the column has no
            // configuration row.
            column.order = int32_t(i);
            column.type = DbColumnTypeOfSqlType(info[i].sqlType);
            if (column.type == DbType::kFixed) column.decimals = info[i].scale;
            m_columns.push_back(std::move(column));
        }
    }
    for (size_t i = 0; i < m_columns.size(); ++i) {
        DbColumn& column = m_columns[i];
        OdbcCursor cursor;
        std::optional<OdbcError> error;
        // Configuration rows are keyed by the folded id, so the lookup has to fold in the same way
        // as the code that writes them.
        const DbStatement lookup{kConfigQuery, {FoldDbIdentifier(column.id, m_nDbms)}};
        // Without a row the column keeps what the driver reported, and the defaults further down
        // fill its width and caption.
        if (FirstRow(cursor, m_connection, lookup, error)) {
            std::optional<std::string> field;
            const auto integer = [&](int index) {
                if (auto failed = cursor.Text(index, field)) error = failed;
                return ParseDbInt(field);
            };
            // The indices follow the select list of kConfigQuery, 0 for CNAME up to 7 for CORD, so
            // a change to that list must be made here too. The fields are read in ascending order,
            // which many ODBC drivers require.
            const std::string caption = TextOf(cursor, 0, error);
            const auto configuredType = DbColumnType(integer(1));
            const std::string defaultText = TextOf(cursor, 2, error);
            const bool visible = integer(3) != 0;
            const auto width = int32_t(integer(4));
            const std::string valueList = TextOf(cursor, 5, error);
            const bool enumOnly = integer(6) != 0;
            const auto order = int32_t(integer(7));
            if (i >= kDbFirstUserColumn) {
                column.caption = caption;
                column.defaultText = defaultText;
                column.valueList = valueList;
                column.enumOnly = enumOnly;
                if (column.type == DbType::kUnknown) {
                    column.type = configuredType;
                } else if (configuredType == DbType::kFile || configuredType == DbType::kDate) {
                    // Only the configuration can tell these two: a file cell holds an ordinary
                    // text value, and a system such as Oracle reports a date as a timestamp.
                    column.type = configuredType;
                } else if (m_nDbms == kDbmsOracle && column.type == DbType::kFixed &&
                           (configuredType == DbType::kBigInt || configuredType == DbType::kInt32 ||
                            configuredType == DbType::kBool || configuredType == DbType::kSmallInt)) {
                    // Oracle reports its integer and boolean columns as decimal numbers.
                    column.type = configuredType;
                    // Clears the scale copied from the driver, which means nothing for an integer
                    // or boolean.
                    column.decimals = 0;
                }
            } else if (!caption.empty()) {
                // A fixed column takes only caption, visibility, width and order from its row; its
                // type and default stay as AddFixedDbColumns set them.
                column.caption = caption;
            }
            column.visible = visible;
            column.width = width;
            column.order = order;
        }
        if (error) notices.push_back(ErrorNotice(*error));
    }
    const auto count = int32_t(m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i) {
        DbColumn& column = m_columns[i];
        // Width 0 means none is configured, so the column gets an equal share, rounded down: an
        // eighth of kDbFullWidth in a model of eight. The count cannot be 0 inside this loop.
        if (column.width == 0) column.width = kDbFullWidth / count;
        if (column.caption.empty()) column.caption = column.id;
        // Runs one more query per user column. File columns are left out, as AddDbColumn creates
        // no index for them.
        if (i >= kDbFirstUserColumn && column.type != DbType::kFile) column.indexed = IsIndexed(column);
    }
    // Success means the model reaches the image column. A notice added on the way does not by
    // itself make the result false.
    return m_columns.size() > kDbColumnImage;
}

// QueryInt gives 0 on an error, so a failed lookup reads as "not indexed".
bool CDb::IsIndexed(const DbColumn& column) {
    const std::string index = DbIndexName(column.id, m_nDbms);
    switch (m_nDbms) {
        case kDbmsSqlServer:
            return QueryInt({"SELECT COUNT(*) FROM sys.indexes WHERE name = ? AND object_id = "
                             "OBJECT_ID('TBMAINZY')",
                             {index}}) > 0;
        case kDbmsMySql:
            return QueryInt({"SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = ? AND "
                             "COLUMN_NAME = ?",
                             {m_strDatabase, column.id}}) > 0;
        case kDbmsOracle:
            return QueryInt({"SELECT COUNT(*) FROM USER_INDEXES WHERE INDEX_NAME = ?", {index}}) > 0;
        // PostgreSQL folds unquoted names to lower case, hence the table name in small letters.
        case kDbmsPostgreSql:
            return QueryInt({"SELECT COUNT(*) FROM pg_indexes WHERE tablename = 'tbmainzy' AND indexname = ?",
                             {index}}) > 0;
        default:
            return false;
    }
}

int64_t CDb::QueryInt(const DbStatement& statement) {
    OdbcCursor cursor;
    std::optional<OdbcError> error;
    if (!FirstRow(cursor, m_connection, statement, error)) return 0;
    std::optional<std::string> value;
    // Text returns the error, if any, so a true condition here means the read failed.
    if (cursor.Text(0, value)) return 0;
    return ParseDbInt(value);
}

uint64_t CDb::FileLimit() {
    if (m_nDbms != kDbmsMySql) return kDbMaxFileBytes;
    // The session keeps the packet size it began with, so it is asked once per connection.
    if (m_nFileLimit != 0) return m_nFileLimit;
    // The packet carries the statement and its other values besides the file.
    constexpr int64_t kStatementRoom = 64 * 1024;
    const int64_t packet = QueryInt({"SELECT @@max_allowed_packet", {}});
    // Also catches the 0 of a failed query. Nothing is remembered in that case, so the next call
    // asks the server again. Past this line the subtraction below cannot go negative.
    if (packet <= kStatementRoom) return kDbMaxFileBytes;
    m_nPacketLimit = packet;
    // A packet of 16 MiB (16777216) leaves 16711680 bytes for the file; one of 1 GiB is cut to
    // kDbMaxFileBytes, 134217728.
    m_nFileLimit = std::min(kDbMaxFileBytes, uint64_t(packet - kStatementRoom));
    return m_nFileLimit;
}

std::optional<DbNotice> CDb::CheckFileSize(uint64_t bytes, bool image) {
    // Has to run before m_nPacketLimit is read below, since FileLimit is what fills it.
    const uint64_t limit = FileLimit();
    if (bytes <= limit) return std::nullopt;
    char text[512];
    // Both lingo texts must hold two unsigned long long placeholders, the file's size first and
    // the limit second. A text longer than the buffer is cut off.
    std::snprintf(text, sizeof text,
                  lingo_string_utf8(image ? "ids_dbimagetoolarge" : "ids_dbfiletoolarge").c_str(),
                  static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(limit));
    std::string notice = text;
    // Below the program's own limit it is the server's, which its administrator can raise.
    if (limit < kDbMaxFileBytes && m_nPacketLimit > 0) {
        std::snprintf(text, sizeof text, lingo_string_utf8("ids_dbpacketlimit").c_str(),
                      static_cast<long long>(m_nPacketLimit));
        notice += std::string("\n") + text;
    }
    return DbNotice{"", notice};
}
