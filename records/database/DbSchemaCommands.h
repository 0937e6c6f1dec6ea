// DbSchemaCommands.h - creating an image database with its schema, and removing the schema again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/database/Db.h"

// Rolls back a begun transaction when it goes out of scope before Commit.
class DbTransactionGuard {
  public:
    explicit DbTransactionGuard(OdbcConnection& connection) : connection_(connection) {}
    ~DbTransactionGuard();
    DbTransactionGuard(const DbTransactionGuard&) = delete;
    DbTransactionGuard& operator=(const DbTransactionGuard&) = delete;

    std::optional<OdbcError> Begin();
    std::optional<OdbcError> Commit();

  private:
    OdbcConnection& connection_;
    bool begun_ = false;
};

// Whether the system commits each DDL statement itself (MySQL family, Oracle), so that a transaction
// cannot take back what it made.
bool CommitsDdlItself(DbmsKind kind);

// Creates the database named in the settings unless the server says it exists already (nothing on Oracle,
// whose database is the service of the connection string). The error of a failed connection or creation.
std::optional<OdbcError> CreateDatabaseIfMissing(const DbConnectSettings& settings);

// Whether the system keeps databases apart from the connection's service, so that one is created before
// its schema (not on Oracle).
bool HasOwnDatabases(DbmsKind kind);
// Creates the database named in the settings through `server`, a connection to its server without a
// database; one that exists already is no error.
std::optional<OdbcError> CreateDatabaseOn(CDb& server, const DbConnectSettings& settings);
// Whether a CREATE DATABASE error means that the database exists.
bool IsDatabaseExistsError(const OdbcError& error, DbmsKind kind);

// The statements that make the schema for the columns (fixed ones first), in order.
std::vector<DbStatement> BuildCreateSchema(const std::vector<DbColumn>& columns, DbmsKind kind);
// Makes the schema on the open connection in one transaction. Where the server commits its DDL itself
// (MySQL family, Oracle) a failure drops what was made. The error of the first refused statement.
std::optional<OdbcError> CreateDbSchema(CDb& db, const std::vector<DbColumn>& columns);
// Drops the tables and the sequence; every failing statement adds its error, the others still run.
std::vector<OdbcError> DropDbSchema(CDb& db);
