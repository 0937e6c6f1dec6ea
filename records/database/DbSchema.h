// DbSchema.h - what the image database stores: system kinds, column types, the column record and the
// statements that create, describe and drop its tables, in the dialect of each database system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/database/DbStatement.h"

// The database system behind the ODBC driver; 0 is any system not named here.
enum DbmsKind : int {
    kDbmsOther = 0,
    kDbmsSqlServer = 1,
    kDbmsMySql = 2,
    kDbmsPostgreSql = 3,
    kDbmsOracle = 4,
    kDbmsDb2 = 5,
};

// Column type codes (the numbers of the ODBC type codes); 0 is a type that could not be determined.
using DbColumnType = int16_t;
namespace DbType {
constexpr DbColumnType kUnknown = 0;
constexpr DbColumnType kText = -8;
constexpr DbColumnType kSmallInt = 5;
constexpr DbColumnType kInt32 = -16;
constexpr DbColumnType kBigInt = -25;
constexpr DbColumnType kFloat = 8;
constexpr DbColumnType kFixed = 3;
constexpr DbColumnType kFile = -1000;
constexpr DbColumnType kTimestamp = 11;
constexpr DbColumnType kDate = 91;
constexpr DbColumnType kBool = -7;
// Only the byte-string column of TBIMGTX that holds attached files.
constexpr DbColumnType kBinary = -2;
}  // namespace DbType

// The order in which the dialogs list the types.
extern const DbColumnType kDbColumnTypeOrder[10];

bool IsEnumerableDbType(DbColumnType type);
bool IsIntegerDbType(DbColumnType type);
bool IsRealDbType(DbColumnType type);

// Fixed names of the stored objects.
inline constexpr const char* kDbMainTable = "TBMAINZY";
inline constexpr const char* kDbConfigTable = "TBCFGPZ";
inline constexpr const char* kDbFileTable = "TBIMGTX";
inline constexpr const char* kDbSequence = "SMAINXL";
inline constexpr const char* kDbVersionId = "@VER";
inline constexpr const char* kDbSchemaId = "{c4f30363-df7b-4727-add9-238454d9bb41}";
// The version row's CORD: negative marks the row as the version row.
constexpr int kDbVersionOrder = -1;
// Indexes of the three fixed columns in every column vector.
constexpr size_t kDbColumnCid = 0;
constexpr size_t kDbColumnTime = 1;
constexpr size_t kDbColumnImage = 2;
constexpr size_t kDbFirstUserColumn = 3;
// Widths are shares of the list's usable width in millionths.
constexpr int32_t kDbFullWidth = 1000000;
// A fixed-point column is DECIMAL with this precision and its decimals as scale.
constexpr int kDbFixedPrecision = 38;
constexpr int kDbMaxDecimals = 20;

// The MySQL family's national characters (NVARCHAR) are the three-byte subset of UTF-8, which refuses
// every character beyond the first plane (emoji among them): its databases and texts are full UTF-8. The
// Unicode collation tells those characters apart, where the general one takes them all for equal.
constexpr const char* kDbMySqlTextSet = "CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_520_ci";
// The longest text a text column takes, in characters.
int DbTextColumnLength(DbmsKind kind);
// A text's length as the system counts it against that: code points, UTF-16 units on SQL Server.
size_t DbTextLength(const std::string& text, DbmsKind kind);

// One column of TBMAINZY with its configuration row of TBCFGPZ.
struct DbColumn {
    DbColumnType type = DbType::kUnknown;
    std::string id;
    std::string caption;
    std::string defaultText;
    uint8_t indexed = 0;
    uint8_t visible = 1;
    uint8_t enumOnly = 0;
    int32_t width = 0;
    int32_t order = -1;
    int32_t decimals = 0;
    std::string valueList;
};

// The kind of the system behind a driver name, from the family names it contains (case ignored).
DbmsKind DbmsKindFromDriver(const std::string& driver);
// The SQL type of a column type code; empty for codes without one.
std::string DbSqlTypeName(DbColumnType type, DbmsKind kind);
// The type of the 256-character key columns.
std::string DbKeyTextType(DbmsKind kind);
// The identifier quoted for the system (back-quotes, brackets, double quotes, or bare).
std::string QuoteDbIdentifier(const std::string& id, DbmsKind kind);
// Lower case on PostgreSQL, upper case on Oracle, unchanged elsewhere: how the system stores bare names.
std::string FoldDbIdentifier(const std::string& id, DbmsKind kind);
// "INDEX" and the column id, folded.
std::string DbIndexName(const std::string& id, DbmsKind kind);
// Not empty, not beginning with a digit, ASCII letters and digits only.
bool IsValidDbIdentifier(const std::string& text);
// How a column is named in a statement: fixed columns bare (they were created unquoted, so PostgreSQL
// folded them), user columns quoted.
std::string DbColumnSqlName(const std::vector<DbColumn>& columns, size_t index, DbmsKind kind);

// Enumeration values joined with ';', a ';' inside a value written as "$$".
std::vector<std::string> SplitValueList(const std::string& text);
std::string JoinValueList(const std::vector<std::string>& values);

// Appends CID, CTIME and CIMAGE with their localised captions.
void AddFixedDbColumns(std::vector<DbColumn>& columns);

// The schema statements. The column ids must have passed IsValidDbIdentifier.
std::string BuildCreateMainTable(const std::vector<DbColumn>& columns, DbmsKind kind);
std::string BuildCreateConfigTable(DbmsKind kind);
std::string BuildCreateFileTable(DbmsKind kind);
std::string BuildCreateSequence(DbmsKind kind);  // empty where the system has no sequence
std::string BuildCreateIndex(const std::string& id, DbmsKind kind);
std::string BuildDropIndex(const std::string& id, DbmsKind kind);
// Gives a fixed-point column another scale, in the form of ALTER TABLE the system takes.
std::string BuildSetDecimals(const std::string& id, int decimals, DbmsKind kind);
// A user column's quoted name and SQL type, as CREATE TABLE and ALTER TABLE ADD write it.
std::string DbColumnDefinition(const DbColumn& column, DbmsKind kind);
DbStatement BuildVersionRowInsert();
DbStatement BuildColumnConfigInsert(const DbColumn& column, size_t position, DbmsKind kind);
// The statements that remove the schema, in order (the database itself stays).
std::vector<std::string> BuildDropSchema(DbmsKind kind);
