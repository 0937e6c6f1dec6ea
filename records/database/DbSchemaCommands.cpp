// DbSchemaCommands.cpp - CREATE DATABASE, the schema in one transaction, and DROP of the schema.
#include "records/database/DbSchemaCommands.h"

namespace {

// Native error numbers that mean "database exists" on MySQL and on SQL Server.
constexpr int kMySqlDatabaseExists = 1007;
constexpr int kSqlServerDatabaseExists = 1801;
constexpr const char* kPostgreSqlDuplicateDatabase = "42P04";

}  // namespace

bool CommitsDdlItself(DbmsKind kind) {
    return kind == kDbmsMySql || kind == kDbmsOracle;
}

// Only Commit clears begun_, so each path that leaves the scope earlier, such as a refused
// statement, ends in a rollback. The result of Rollback is dropped, as a destructor has no way to
// return it. The guard holds a reference, so the connection must outlive it.
DbTransactionGuard::~DbTransactionGuard() {
    if (begun_) connection_.Rollback();
}

std::optional<OdbcError> DbTransactionGuard::Begin() {
    return connection_.BeginTransaction(begun_);
}

std::optional<OdbcError> DbTransactionGuard::Commit() {
    if (!begun_) return std::nullopt;
    // Cleared before the call, so the destructor issues no Rollback after Commit, whatever Commit
    // returns.
    begun_ = false;
    return connection_.Commit();
}

// PostgreSQL is recognised by its SQLSTATE, MySQL and SQL Server by the native number. On the
// other kinds the answer is false, so there an existing database is reported as an error.
bool IsDatabaseExistsError(const OdbcError& error, DbmsKind kind) {
    switch (kind) {
        case kDbmsPostgreSql:
            return error.sqlState == kPostgreSqlDuplicateDatabase;
        case kDbmsMySql:
            return error.nativeError == kMySqlDatabaseExists;
        case kDbmsSqlServer:
            return error.nativeError == kSqlServerDatabaseExists;
        default:
            return false;
    }
}

bool HasOwnDatabases(DbmsKind kind) {
    return kind != kDbmsOracle;
}

std::optional<OdbcError> CreateDatabaseOn(CDb& server, const DbConnectSettings& settings) {
    const DbmsKind kind = DbmsKindFromDriver(settings.driver);
    // The name passed IsValidDbIdentifier in the dialog; it is quoted for the system all the same.
    std::string sql = "CREATE DATABASE " + QuoteDbIdentifier(settings.database, kind);
    if (kind == kDbmsMySql) sql += std::string(" ") + kDbMySqlTextSet;
    auto error = server.Connection().Execute(sql);
    // An existing database counts as success, so it may already hold tables; CreateDbSchema
    // therefore keeps its own list of what it made.
    if (error && IsDatabaseExistsError(*error, kind)) return std::nullopt;
    return error;
}

std::optional<OdbcError> CreateDatabaseIfMissing(const DbConnectSettings& settings) {
    if (!HasOwnDatabases(DbmsKindFromDriver(settings.driver))) return std::nullopt;
    CDb server;
    if (auto error = server.Open(settings, false)) return error;
    return CreateDatabaseOn(server, settings);
}

// The order matters: an index needs its table, and the configuration rows come after the table
// that takes them.
std::vector<DbStatement> BuildCreateSchema(const std::vector<DbColumn>& columns, DbmsKind kind) {
    std::vector<DbStatement> statements;
    if (const std::string sequence = BuildCreateSequence(kind); !sequence.empty())
        statements.push_back({sequence, {}});
    statements.push_back({BuildCreateMainTable(columns, kind), {}});
    statements.push_back({BuildCreateIndex("CTIME", kind), {}});
    for (size_t i = kDbFirstUserColumn; i < columns.size(); ++i) {
        // File columns get no index even when they are flagged as indexed.
        if (columns[i].indexed && columns[i].type != DbType::kFile) {
            statements.push_back({BuildCreateIndex(columns[i].id, kind), {}});
        }
    }
    statements.push_back({BuildCreateConfigTable(kind), {}});
    statements.push_back({BuildCreateFileTable(kind), {}});
    statements.push_back(BuildVersionRowInsert());
    // Starts at 0, unlike the index loop: the three fixed columns have configuration rows too.
    for (size_t i = 0; i < columns.size(); ++i)
        statements.push_back(BuildColumnConfigInsert(columns[i], i, kind));
    return statements;
}

std::optional<OdbcError> CreateDbSchema(CDb& db, const std::vector<DbColumn>& columns) {
    // Identifiers cannot be bound as '?' values and become part of the SQL text, so all ids are
    // checked before the first statement runs.
    for (const DbColumn& column : columns) {
        if (!IsValidDbIdentifier(column.id)) return OdbcError{"Invalid column id.", "", "", 0, -1};
    }
    OdbcConnection& connection = db.Connection();
    std::optional<OdbcError> error;
    // What this run made, so that a failure on a server that commits its DDL itself removes only that,
    // never the tables of a database that held them before.
    std::vector<std::string> made;
    {
        // The inner block ends the guard's life, and with it any rollback, before the DROP
        // statements below run.
        DbTransactionGuard transaction(connection);
        error = transaction.Begin();
        for (const DbStatement& statement : BuildCreateSchema(columns, db.Kind())) {
            if (error) break;
            error = connection.Execute(statement);
            if (!error) {
                for (const char* object :
                     {"SEQUENCE SMAINXL", "TABLE TBMAINZY", "TABLE TBCFGPZ", "TABLE TBIMGTX"}) {
                    // Matches the start of the statement text, so these names must stay equal to
                    // what the builders write. Indexes are not recorded because they vanish with
                    // their table.
                    if (statement.sql.rfind(std::string("CREATE ") + object, 0) == 0) made.push_back(object);
                }
            }
        }
        if (!error) error = transaction.Commit();
    }
    if (error && CommitsDdlItself(db.Kind())) {
        // Newest first: if TBIMGTX is refused on Oracle, TBCFGPZ, TBMAINZY and then the sequence
        // are dropped. Results are ignored, so the caller still gets the error that stopped the
        // run.
        for (auto object = made.rbegin(); object != made.rend(); ++object)
            connection.Execute("DROP " + *object);
    }
    return error;
}

std::vector<OdbcError> DropDbSchema(CDb& db) {
    std::vector<OdbcError> errors;
    for (const std::string& sql : BuildDropSchema(db.Kind())) {
        if (auto error = db.Connection().Execute(sql)) errors.push_back(*error);
    }
    return errors;
}
