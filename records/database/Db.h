// Db.h - CDb, the program's one connection to its image database, with the column model read from the
// column-configuration table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/database/DbConnectionString.h"
#include "records/database/DbSchema.h"
#include "records/database/OdbcConnection.h"

// A message for the user that a database step left behind: a lingo key ("ids_dbver"), or empty with the
// driver's text (FormatDbError).
struct DbNotice {
    std::string key;
    std::string text;
};

class CDb {
  public:
    // Opens the connection (with or without the database). The kind and the database name are set first.
    // A server that does not answer ends the attempt after `timeoutSeconds`.
    std::optional<OdbcError> Open(const DbConnectSettings& settings, bool withDatabase,
                                  int timeoutSeconds = kDbLoginTimeoutSeconds);
    bool IsOpen() const { return m_connection.IsOpen(); }

    // Checks the schema version and loads the columns; false leaves the connection unusable.
    bool Initialize(std::vector<DbNotice>& notices);
    bool LoadColumns(std::vector<DbNotice>& notices);
    bool CheckSchemaVersion(std::vector<DbNotice>& notices);

    // The first field of the first row as an integer; 0 when there is none or on any error.
    int64_t QueryInt(const DbStatement& statement);

    // The largest file the database takes: kDbMaxFileBytes, or less where the server's packet limit
    // (MySQL family) is lower.
    uint64_t FileLimit();
    // The message refusing a file of `bytes` (an image's file: `image`), naming the limit and, where the
    // server sets it, the server's setting; none when the file fits. Asked before a file is read, so that
    // a file too large is never held in memory.
    std::optional<DbNotice> CheckFileSize(uint64_t bytes, bool image = false);

    OdbcConnection& Connection() { return m_connection; }
    DbmsKind Kind() const { return m_nDbms; }
    const std::string& DatabaseName() const { return m_strDatabase; }
    std::vector<DbColumn>& Columns() { return m_columns; }
    const std::vector<DbColumn>& Columns() const { return m_columns; }
    int SchemaVersion() const { return m_nSchemaVersion; }

  private:
    bool IsIndexed(const DbColumn& column);

    OdbcConnection m_connection;
    std::string m_strDatabase;
    DbmsKind m_nDbms = kDbmsOther;
    int m_nSchemaVersion = 0;
    uint64_t m_nFileLimit = 0;   // the MySQL family's file limit once asked; 0 before
    int64_t m_nPacketLimit = 0;  // the MySQL family's max_allowed_packet once asked; 0 before
    std::vector<DbColumn> m_columns;
};

// The largest file stored: the driver holds a whole value in memory, in its own encoding, while it is
// sent or read, so larger files would take the program's memory many times over.
constexpr uint64_t kDbMaxFileBytes = uint64_t{128} << 20;

// The column type of a driver's SQL type code (0 when the configuration table has to say).
DbColumnType DbColumnTypeOfSqlType(int sqlType);
// Reads a field as an integer: a decimal text, else 0.
int64_t ParseDbInt(const std::optional<std::string>& text);
