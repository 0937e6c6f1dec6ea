// OdbcConnection.h - our own connection, statement and cursor classes over the ODBC API: statements run
// with bound values, results are read as UTF-8 texts or timestamps, errors come back as values.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/database/DbStatement.h"

// What the driver reported about a failed call.
struct OdbcError {
    std::string message;   // the driver's text of the first diagnostic record
    std::string state;     // "State:42P04,Native:7,Origin:..." lines, one per diagnostic record
    std::string sqlState;  // the five-character state of the first record
    int nativeError = 0;   // the native error of the first record
    int16_t returnCode = 0;
};

// The text shown for an error: the message and the state lines, or the return code when there is neither.
std::string FormatDbError(const OdbcError& error);

struct OdbcTimestamp {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct OdbcColumnInfo {
    std::string name;
    int sqlType = 0;
    int scale = 0;
};

class OdbcConnection;

// A statement that runs longer than this is cancelled with the driver's time-out error.
constexpr int kDbQueryTimeoutSeconds = 15;

// How the calling thread waits while a call that may wait on the server runs on a worker thread: asked with
// a test of the call's end, it returns once that holds, or false when the user gave up on the call.
using OdbcWaiter = std::function<bool(const std::function<bool()>& ended)>;

// A result set: forward-only, or static and scrollable for paging.
class OdbcCursor {
  public:
    OdbcCursor();
    ~OdbcCursor();
    OdbcCursor(const OdbcCursor&) = delete;
    OdbcCursor& operator=(const OdbcCursor&) = delete;

    std::optional<OdbcError> Open(OdbcConnection& connection, const DbStatement& statement, bool scrollable);
    void Close();
    bool IsOpen() const;
    const std::vector<OdbcColumnInfo>& Columns() const { return columns_; }

    // Moves to the next row, or to row `row` (1-based) of a scrollable cursor; false past the end.
    std::optional<OdbcError> Next(bool& onRow);
    std::optional<OdbcError> MoveTo(int64_t row, bool& onRow);

    // The field of the current row; nullopt value for SQL NULL.
    std::optional<OdbcError> Text(int column, std::optional<std::string>& value);
    std::optional<OdbcError> Timestamp(int column, std::optional<OdbcTimestamp>& value);
    std::optional<OdbcError> Bytes(int column, std::optional<DbBytes>& value);

  private:
    OdbcError Failure(int16_t rc);
    // Runs `fetch` (a move of the cursor) as the connection runs its calls; `onRow` tells whether it found
    // a row.
    std::optional<OdbcError> Fetch(const std::function<int16_t()>& fetch, bool& onRow);

    void* statement_ = nullptr;
    OdbcConnection* connection_ = nullptr;
    std::vector<OdbcColumnInfo> columns_;
};

class OdbcConnection {
  public:
    OdbcConnection();
    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    // Opens with a complete connection string; the driver never shows a dialog of its own.
    std::optional<OdbcError> Open(const std::string& connectionString, int loginTimeoutSeconds);
    void Close();
    bool IsOpen() const { return open_; }

    std::optional<OdbcError> Execute(const DbStatement& statement);
    std::optional<OdbcError> Execute(const std::string& sql) { return Execute(DbStatement{sql, {}}); }

    // Turns autocommit off; `begun` tells whether the driver granted a transaction.
    std::optional<OdbcError> BeginTransaction(bool& begun);
    std::optional<OdbcError> Commit();
    std::optional<OdbcError> Rollback();

    void* Handle() const { return connection_; }

    // Calls that wait on the server (statements, the transaction's end) run on a worker thread, while the
    // caller's thread waits in `waiter` (none: it just waits). A server that does not answer within the
    // query timeout, or a user who gives up, ends the call: the connection to the server is cut, so the
    // driver's call ends at once, and the connection counts as lost.
    void SetWaiter(OdbcWaiter waiter) { waiter_ = std::move(waiter); }
    void SetQueryTimeout(int seconds) { queryTimeout_ = seconds; }
    int QueryTimeout() const { return queryTimeout_; }
    // The error of a lost connection's later calls: why it was given up, or that it is lost.
    OdbcError LostError() const;
    // Whether a call is under way; the connection is not to be closed meanwhile.
    bool Busy() const { return busy_; }
    // Runs `call` as told at SetWaiter. `progressed` is to be called each time the call moved on (a piece
    // of a file sent), so a long transfer is not taken for a silent server. An error when the call was
    // given up, or the connection was lost before.
    std::optional<OdbcError> RunWaiting(
        const std::function<int16_t(const std::function<void()>& progressed)>& call, int16_t& rc);

    // Whether a call reported that the connection to the server is gone (a connection-exception state):
    // every later call would fail as well, so the connection is to be closed.
    bool IsLost() const { return lost_; }
    // Notes the connection as lost when the error says so; returns the error.
    const OdbcError& Note(const OdbcError& error);

  private:
    std::optional<OdbcError> EndTransaction(bool commit);

    // Ends every connection the driver holds to the server, so that a call waiting on it returns.
    void CutFromServer();

    void* environment_ = nullptr;
    void* connection_ = nullptr;
    bool open_ = false;
    bool lost_ = false;
    bool busy_ = false;
    std::optional<OdbcError> givenUp_;  // why the calls were given up on
    int queryTimeout_ = kDbQueryTimeoutSeconds;
    OdbcWaiter waiter_;
    // The sockets the driver opened to the server while it connected.
    std::vector<int> sockets_;
};

// The installed ODBC drivers' descriptions, in the driver manager's order; an error when none could be read.
std::optional<OdbcError> ListInstalledOdbcDrivers(std::vector<std::string>& drivers);
