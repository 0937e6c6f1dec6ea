// DbSchema.cpp - system kinds, type names, identifier spellings and schema statements of the image database.
#include "records/database/DbSchema.h"

#include <algorithm>
#include <cctype>

#include "platform/lingo/Lingo.h"

// Keeps the differences between the database systems in one place: which system a driver belongs
// to, how it names types and quotes identifiers, and how its schema statements read. A driver name
// becomes a DbmsKind once, and that kind then selects a table entry or a switch case in the
// builders. The builders only return SQL text or statements with parameters and run nothing
// themselves. Several tables depend on each other by position, so type names, text lengths and the
// configuration columns have to change together.
const DbColumnType kDbColumnTypeOrder[10] = {
    DbType::kText,  DbType::kSmallInt, DbType::kInt32,     DbType::kBigInt, DbType::kFloat,
    DbType::kFixed, DbType::kFile,     DbType::kTimestamp, DbType::kDate,   DbType::kBool};

namespace {

// Names only four columns, so the others take the defaults of the table; CDEF is a literal, which
// leaves three parameters.
constexpr const char* kVersionRowInsert =
    "INSERT INTO TBCFGPZ (CID, CORD, CDEF, CVLIST) VALUES (?, ?, '', ?)";
// Without column names the nine values go in by position, so their order must be that of the
// columns in BuildCreateConfigTable.
constexpr const char* kConfigRowInsert = "INSERT INTO TBCFGPZ VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

DbColumn FixedColumn(const char* id, DbColumnType type, const char* captionKey, uint8_t indexed,
                     int32_t order) {
    DbColumn column;
    column.type = type;
    column.id = id;
    // The caption is looked up when the column is made, so it is in the language in use at that
    // moment.
    column.caption = lingo_string_utf8(captionKey);
    column.defaultText = "~";
    column.indexed = indexed;
    column.visible = 1;
    column.order = order;
    return column;
}

}  // namespace

bool IsEnumerableDbType(DbColumnType type) {
    return IsIntegerDbType(type) || IsRealDbType(type) || type == DbType::kText;
}

bool IsIntegerDbType(DbColumnType type) {
    return type == DbType::kBigInt || type == DbType::kInt32 || type == DbType::kSmallInt;
}

bool IsRealDbType(DbColumnType type) {
    return type == DbType::kFloat || type == DbType::kFixed;
}

// Finds a family name anywhere in the driver's name, ignoring case: "PostgreSQL Unicode" contains
// "postgre". The first match in table order wins, and an unknown driver gives kDbmsOther.
DbmsKind DbmsKindFromDriver(const std::string& driver) {
    static const struct {
        const char* family;
        DbmsKind kind;
    } kFamilies[] = {
        {"sql server", kDbmsSqlServer}, {"azure cosmos", kDbmsSqlServer}, {"mysql", kDbmsMySql},
        {"mariadb", kDbmsMySql},        {"aurora", kDbmsMySql},           {"polardb", kDbmsMySql},
        {"postgre", kDbmsPostgreSql},   {"oracle", kDbmsOracle},          {"db2", kDbmsDb2}};
    const std::string name = Lower(driver);
    for (const auto& family : kFamilies) {
        if (name.find(family.family) != std::string::npos) return family.kind;
    }
    return kDbmsOther;
}

std::string DbSqlTypeName(DbColumnType type, DbmsKind kind) {
    // Columns: other, SQL Server, MySQL, PostgreSQL, Oracle, DB2 (the order of DbmsKind).
    static const struct {
        DbColumnType type;
        // Indexed directly by DbmsKind, so a new kind needs an entry at its own position in each
        // row.
        const char* names[6];
    } kTypes[] = {
        {DbType::kText,
         {"NVARCHAR(4000)", "NVARCHAR(4000)", "VARCHAR(768)", "VARCHAR(8000)", "NVARCHAR2(2000)",
          "NVARCHAR(4000)"}},
        {DbType::kSmallInt, {"SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT"}},
        {DbType::kInt32, {"INT", "INT", "INT", "INTEGER", "INT", "INT"}},
        {DbType::kBigInt, {"BIGINT", "BIGINT", "BIGINT", "BIGINT", "NUMBER(19,0)", "BIGINT"}},
        {DbType::kFloat,
         {"DOUBLE PRECISION", "DOUBLE PRECISION", "DOUBLE PRECISION", "DOUBLE PRECISION", "BINARY_DOUBLE",
          "DOUBLE PRECISION"}},
        {DbType::kFixed, {"DECIMAL", "DECIMAL", "DECIMAL", "DECIMAL", "DECIMAL", "DECIMAL"}},
        {DbType::kTimestamp, {"DATETIME", "DATETIME", "DATETIME", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP"}},
        {DbType::kDate, {"DATE", "DATE", "DATE", "DATE", "DATE", "DATE"}},
        {DbType::kBool, {"BOOLEAN", "BIT", "BOOLEAN", "BOOLEAN", "NUMBER(1,0)", "BOOLEAN"}},
        {DbType::kBinary, {"BLOB", "VARBINARY(MAX)", "LONGBLOB", "BYTEA", "BLOB", "BLOB"}},
    };
    // The kind serves as an array index below, so a value outside the enumeration must stop here.
    if (kind < kDbmsOther || kind > kDbmsDb2) return {};
    for (const auto& entry : kTypes) {
        if (entry.type != type) continue;
        // MySQL's text type also carries its character set, as the key type in DbKeyTextType does.
        if (type == DbType::kText && kind == kDbmsMySql)
            return entry.names[kind] + std::string(" ") + kDbMySqlTextSet;
        return entry.names[kind];
    }
    // A type without a row, such as kFile, gives an empty name; DbColumnDefinition handles kFile
    // before it asks here.
    return {};
}

int DbTextColumnLength(DbmsKind kind) {
    // The lengths of the text types above, in the order of DbmsKind.
    static const int kLengths[] = {4000, 4000, 768, 8000, 2000, 4000};
    if (kind < kDbmsOther || kind > kDbmsDb2) return kLengths[kDbmsOther];
    return kLengths[kind];
}

size_t DbTextLength(const std::string& text, DbmsKind kind) {
    // Continuation bytes start no character; a four-byte sequence is two UTF-16 units.
    const bool units = kind == kDbmsSqlServer || kind == kDbmsOracle;
    size_t length = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Counts the bytes that begin a character: "é" is C3 A9 in UTF-8, where A9 is a
        // continuation byte, so the length is 1.
        if ((byte & 0xC0) != 0x80) ++length;
        // A lead byte from F0 up begins a four-byte sequence. An emoji such as F0 9F 98 80
        // therefore counts 2 on SQL Server and Oracle and 1 elsewhere.
        if (units && byte >= 0xF0) ++length;
    }
    return length;
}

std::string DbKeyTextType(DbmsKind kind) {
    if (kind == kDbmsPostgreSql) return "VARCHAR(256)";
    if (kind == kDbmsOracle) return "NVARCHAR2(256)";
    if (kind == kDbmsMySql) return std::string("VARCHAR(256) ") + kDbMySqlTextSet;
    return "NVARCHAR(256)";
}

namespace {

// `id` between `open` and `close`, each `close` inside it doubled, so that no name ends its quotes early.
std::string Quoted(const std::string& id, char open, char close) {
    std::string quoted(1, open);
    for (char c : id) {
        quoted += c;
        // On MySQL the id a`b becomes `a``b`, which the server reads as one name.
        if (c == close) quoted += c;
    }
    return quoted + close;
}

}  // namespace

std::string QuoteDbIdentifier(const std::string& id, DbmsKind kind) {
    if (id.empty()) return id;
    switch (kind) {
        case kDbmsMySql:
            return Quoted(id, '`', '`');
        case kDbmsSqlServer:
            return Quoted(id, '[', ']');
        case kDbmsPostgreSql:
            return Quoted(id, '"', '"');
        // Oracle, DB2 and unknown systems get the name bare, so the server applies its own case
        // rule to it.
        default:
            return id;
    }
}

// Spells a name as the server itself stores an unquoted one: PostgreSQL turns it to lower case and
// Oracle to upper case.
std::string FoldDbIdentifier(const std::string& id, DbmsKind kind) {
    if (kind == kDbmsPostgreSql) return Lower(id);
    if (kind == kDbmsOracle) return Upper(id);
    return id;
}

std::string DbIndexName(const std::string& id, DbmsKind kind) {
    // The index of column "Amount" is "indexamount" on PostgreSQL, "INDEXAMOUNT" on Oracle and
    // "INDEXAmount" elsewhere.
    return FoldDbIdentifier("INDEX" + id, kind);
}

// Accepts ASCII letters and digits with a letter first; spaces, underscores, quotes and an empty
// text all fail. Names that pass can stand in SQL even on systems where they are not quoted.
bool IsValidDbIdentifier(const std::string& text) {
    if (text.empty()) return false;
    const auto ascii = [](unsigned char c) { return c < 0x80; };
    if (!ascii(text[0]) || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    return std::all_of(text.begin(), text.end(), [&](char c) {
        const auto u = static_cast<unsigned char>(c);
        // The ASCII test comes first because std::isalnum may accept higher bytes in some locales.
        return ascii(u) && std::isalnum(u);
    });
}

std::string DbColumnSqlName(const std::vector<DbColumn>& columns, size_t index, DbmsKind kind) {
    // The fixed columns are created without quotes, so PostgreSQL stores them in lower case; a
    // quoted "CID" would not be found there.
    if (index < kDbFirstUserColumn) return columns[index].id;
    return QuoteDbIdentifier(columns[index].id, kind);
}

// Splits at ';' and turns "$$" inside a piece back into ';': "a$$b;c" gives "a;b" and "c". Empty
// pieces are kept, so "a;" gives "a" and an empty value.
std::vector<std::string> SplitValueList(const std::string& text) {
    std::vector<std::string> values;
    // An empty text means no values, not one empty value.
    if (text.empty()) return values;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(';', start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        // Written in one pass: replacing each "$$" in place would move the rest of the value every time.
        std::string piece;
        piece.reserve(stop - start);
        for (size_t at = start; at < stop; ++at) {
            // The second '$' must lie within the same piece, which also keeps the look-ahead
            // inside the text.
            const bool escape = text[at] == '$' && at + 1 < stop && text[at + 1] == '$';
            piece += escape ? ';' : text[at];
            if (escape) ++at;
        }
        values.push_back(std::move(piece));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return values;
}

std::string JoinValueList(const std::vector<std::string>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ';';
        for (char c : values[i]) {
            // A ';' within a value is written as "$$", so that SplitValueList breaks only between
            // values: "a;b" and "c" give "a$$b;c".
            if (c == ';') {
                text += "$$";
            } else {
                text += c;
            }
        }
    }
    return text;
}

// Must run on an empty vector, before any user column is added: code elsewhere finds these three
// by position, and ReadPage pairs the vector with the fields of "SELECT *" by index.
void AddFixedDbColumns(std::vector<DbColumn>& columns) {
    columns.push_back(FixedColumn("CID", DbType::kInt32, "ids_id", 1, 0));
    columns.push_back(FixedColumn("CTIME", DbType::kTimestamp, "ids_time", 1, 1));
    columns.push_back(FixedColumn("CIMAGE", DbType::kText, "ids_imag", 0, 2));
}

std::string BuildCreateMainTable(const std::vector<DbColumn>& columns, DbmsKind kind) {
    const std::string time = DbSqlTypeName(DbType::kTimestamp, kind);
    std::string sql;
    // The cases differ mainly in how CID gets its number: SQL Server and MySQL count by
    // themselves, while PostgreSQL and Oracle take it from the sequence named in the INSERT.
    switch (kind) {
        case kDbmsSqlServer:
            sql = "CREATE TABLE TBMAINZY (CID INT IDENTITY(1, 1) PRIMARY KEY, CTIME " + time;
            break;
        case kDbmsMySql:
            sql = "CREATE TABLE TBMAINZY (CID INT PRIMARY KEY AUTO_INCREMENT, CTIME " + time;
            break;
        case kDbmsPostgreSql:
            sql = "CREATE TABLE TBMAINZY (CID " + DbSqlTypeName(DbType::kInt32, kind) +
                  " PRIMARY KEY, CTIME " + time;
            break;
        case kDbmsOracle:
            sql = "CREATE TABLE TBMAINZY (CID INTEGER, CTIME " + time;
            break;
        default:
            // No header is defined for these systems; the server refuses the statement and says why.
            sql = "CREATE TABLE TBMAINZY (";
            break;
    }
    // The header leaves its parenthesis open, so each further column begins with a comma and the
    // last line closes the list.
    sql += ", CIMAGE " + DbSqlTypeName(DbType::kText, kind);
    for (size_t i = kDbFirstUserColumn; i < columns.size(); ++i)
        sql += ", " + DbColumnDefinition(columns[i], kind);
    return sql + ")";
}

std::string DbColumnDefinition(const DbColumn& column, DbmsKind kind) {
    const std::string name = QuoteDbIdentifier(column.id, kind);
    // Fixed-point columns carry their own number of decimals, which the shared type table cannot
    // hold.
    if (column.type == DbType::kFixed)
        return name + " DECIMAL(" + std::to_string(kDbFixedPrecision) + ", " +
               std::to_string(column.decimals) + ")";
    // A file cell holds only the file's id and name, while the bytes are in TBIMGTX, so the key
    // text type is used.
    if (column.type == DbType::kFile) return name + " " + DbKeyTextType(kind);
    return name + " " + DbSqlTypeName(column.type, kind);
}

std::string BuildDropIndex(const std::string& id, DbmsKind kind) {
    // PostgreSQL and Oracle find an index by its name within the schema and take no table name
    // here; the other branch names the table.
    if (kind == kDbmsPostgreSql || kind == kDbmsOracle) return "DROP INDEX " + DbIndexName(id, kind);
    return "DROP INDEX " + DbIndexName(id, kind) + " ON TBMAINZY";
}

std::string BuildSetDecimals(const std::string& id, int decimals, DbmsKind kind) {
    const std::string column = QuoteDbIdentifier(id, kind);
    // The whole type is written again, because a change of decimals has to restate the precision
    // too.
    const std::string type = DbSqlTypeName(DbType::kFixed, kind) + "(" + std::to_string(kDbFixedPrecision) +
                             ", " + std::to_string(decimals) + ")";
    switch (kind) {
        case kDbmsPostgreSql:
            return "ALTER TABLE TBMAINZY ALTER COLUMN " + column + " TYPE " + type;
        case kDbmsMySql:
            return "ALTER TABLE TBMAINZY MODIFY COLUMN " + column + " " + type;
        case kDbmsOracle:
            return "ALTER TABLE TBMAINZY MODIFY (" + column + " " + type + ")";
        default:
            return "ALTER TABLE TBMAINZY ALTER COLUMN " + column + " " + type;
    }
}

std::string BuildCreateConfigTable(DbmsKind kind) {
    const std::string key = DbKeyTextType(kind);
    const std::string integer = DbSqlTypeName(DbType::kInt32, kind);
    const std::string text = DbSqlTypeName(DbType::kText, kind);
    // The order of these columns is the order of the values in BuildColumnConfigInsert.
    return "CREATE TABLE TBCFGPZ (CID " + key + " PRIMARY KEY, CNAME " + key + " DEFAULT '', CTYPE " +
           integer + " DEFAULT 0, CDEF " + text + ", CORD " + integer + " DEFAULT 0, CVISIBLE " + integer +
           " DEFAULT 0, CWIDTH " + integer + " DEFAULT 0, CVLIST " + text + ", CBENUM " + integer +
           " DEFAULT 0)";
}

std::string BuildCreateFileTable(DbmsKind kind) {
    const std::string key = DbKeyTextType(kind);
    return "CREATE TABLE TBIMGTX (CID " + key + " PRIMARY KEY, CFNAME " + key + ", CVAL " +
           DbSqlTypeName(DbType::kBinary, kind) + ")";
}

std::string BuildCreateSequence(DbmsKind kind) {
    if (kind == kDbmsPostgreSql)
        return "CREATE SEQUENCE SMAINXL INCREMENT BY 1 MINVALUE 1 NO MAXVALUE START WITH 1";
    if (kind == kDbmsOracle) return "CREATE SEQUENCE SMAINXL INCREMENT BY 1 START WITH 1 NOMAXVALUE NOCYCLE";
    // An empty text means that the system needs no sequence, so there is no statement to run.
    return {};
}

std::string BuildCreateIndex(const std::string& id, DbmsKind kind) {
    // PostgreSQL keeps the capitals of a quoted user column, so the index must name it quoted too.
    const bool fixed = id == "CID" || id == "CTIME" || id == "CIMAGE";
    // Except for quoted PostgreSQL user columns, the id goes in bare and must already be a valid
    // identifier.
    const std::string column = kind == kDbmsPostgreSql && !fixed ? QuoteDbIdentifier(id, kind) : id;
    return "CREATE INDEX " + DbIndexName(id, kind) + " ON TBMAINZY (" + column + ")";
}

DbStatement BuildVersionRowInsert() {
    return {kVersionRowInsert,
            {std::string(kDbVersionId), int64_t{kDbVersionOrder}, std::string(kDbSchemaId)}};
}

DbStatement BuildColumnConfigInsert(const DbColumn& column, size_t position, DbmsKind kind) {
    // CID holds the folded spelling of the column's id, so "Amount" is stored as "amount" on
    // PostgreSQL and "AMOUNT" on Oracle. The flags are reduced to 0 or 1.
    return {kConfigRowInsert,
            {FoldDbIdentifier(column.id, kind), column.caption, int64_t{column.type}, column.defaultText,
             int64_t(position), int64_t{column.visible ? 1 : 0}, int64_t{column.width}, column.valueList,
             int64_t{column.enumOnly ? 1 : 0}}};
}

std::vector<std::string> BuildDropSchema(DbmsKind kind) {
    std::vector<std::string> statements = {"DROP TABLE TBIMGTX", "DROP TABLE TBMAINZY", "DROP TABLE TBCFGPZ"};
    // Only the systems for which BuildCreateSequence returns a statement have a sequence to drop.
    if (kind == kDbmsPostgreSql || kind == kDbmsOracle) statements.push_back("DROP SEQUENCE SMAINXL");
    return statements;
}
