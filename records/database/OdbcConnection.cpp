// OdbcConnection.cpp - the ODBC calls behind our connection and cursor classes.
#include "records/database/OdbcConnection.h"

#include <sql.h>
#include <sqlext.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <thread>

#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// Texts are read in pieces of this many UTF-16 units; longer values take several pieces.
constexpr SQLLEN kTextPieceUnits = 512;
// Binary values are read and sent in pieces of this many bytes, so that no copy of a whole value is made
// on our side.
constexpr size_t kBytePiece = 1024 * 1024;
constexpr SQLSMALLINT kMaxMessageUnits = 1024;
constexpr SQLSMALLINT kColumnNameUnits = 256;
// State of a text cut to the buffer ("String data, right truncated"): more pieces follow.
constexpr const char* kTruncatedState = "01004";
// States of a call given up: the server did not answer in time, the user cancelled.
constexpr const char* kTimedOutState = "HYT00";
constexpr const char* kCancelledState = "HY008";
// State of a call on a connection already lost: not open any more.
constexpr const char* kLostState = "08003";
// How often a caller without a waiter looks whether the server kept silent too long.
constexpr auto kWaitSlice = std::chrono::milliseconds(50);

using SteadyClock = std::chrono::steady_clock;

// The process's open sockets: those the driver opens while it connects are that connection's.
std::vector<int> OpenSockets() {
    // The list is compared before and after connecting, so it holds plain descriptor numbers and
    // owns nothing. If the directory cannot be opened the loop does not run and the list is empty.
    std::vector<int> sockets;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", failed)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        struct stat info {};
        // A descriptor that was closed since it was listed fails here and is left out, as are
        // files and pipes.
        if (fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode)) sockets.push_back(fd);
    }
    // Open passes two of these lists to std::set_difference, which needs both sorted.
    std::sort(sockets.begin(), sockets.end());
    return sockets;
}

// Shapes an error of our own like one from the driver, so that callers can read and format both in
// the same way.
OdbcError GivenUp(const char* state, std::string message) {
    return OdbcError{std::move(message), std::string("State:") + state, state, 0, SQL_ERROR};
}

bool Succeeded(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

std::u16string ToUtf16(const std::string& text) {
    return Utf8ToUtf16(text);
}

std::string FromSqlWChar(const SQLWCHAR* text, size_t units) {
    return Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(text), units));
}

SQLWCHAR* AsSqlWChar(std::u16string& text) {
    return reinterpret_cast<SQLWCHAR*>(text.data());
}

// Takes the message, SQL state and native number from the first record and collects the states of
// all records, one per line. It must run before the next ODBC call on the same handle, because
// that call clears the records, and before the handle is freed.
OdbcError DiagnosticsOf(SQLSMALLINT handleType, SQLHANDLE handle, SQLRETURN rc) {
    OdbcError error;
    error.returnCode = rc;
    if (!handle) return error;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[kMaxMessageUnits] = {};
        SQLSMALLINT length = 0;
        if (!Succeeded(SQLGetDiagRecW(handleType, handle, record, state, &native, message, kMaxMessageUnits,
                                      &length))) {
            break;
        }
        const std::string stateText = FromSqlWChar(state, 5);
        if (record == 1) {
            // The driver reports the message's full length even if it was cut to the buffer, so
            // the length is limited to the 1023 units that fit before the terminator.
            error.message = FromSqlWChar(message, std::min<size_t>(length, kMaxMessageUnits - 1));
            error.sqlState = stateText;
            error.nativeError = native;
        }
        if (!error.state.empty()) error.state += "\n";
        error.state += "State:" + stateText + ",Native:" + std::to_string(native);
    }
    return error;
}

// The bound values of one statement, kept alive until it has run. Bytes are not copied: they are bound
// as data at execution, marked with their parameter's number, and sent by SendBlobs.
struct BoundParams {
    std::vector<std::u16string> texts;
    std::vector<int64_t> integers;
    std::vector<double> reals;
    std::vector<SQLLEN> indicators;
};

// Binds each value by its position, counted from 1. The driver keeps addresses into `bound` and
// reads them only when the statement runs, so `bound` must neither move nor end before that. Blobs
// are read from `params` itself, which must live as long.
std::optional<OdbcError> BindParams(SQLHSTMT statement, const std::vector<DbParam>& params,
                                    BoundParams& bound) {
    // Reserving for the worst case, all parameters of one type, keeps the vectors from
    // reallocating; a later emplace_back would otherwise leave the driver with stale addresses.
    bound.texts.reserve(params.size());
    bound.integers.reserve(params.size());
    bound.reals.reserve(params.size());
    bound.indicators.resize(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const auto number = SQLUSMALLINT(i + 1);
        SQLRETURN rc;
        if (const auto* text = std::get_if<std::string>(&params[i])) {
            std::u16string& units = bound.texts.emplace_back(ToUtf16(*text));
            // ODBC wants the length in bytes: "abc" has 3 units and gives 6.
            bound.indicators[i] = SQLLEN(units.size() * sizeof(char16_t));
            // Some drivers refuse a column size of 0, so an empty text is declared with size 1
            // while its indicator still says 0 bytes.
            const SQLULEN size = std::max<SQLULEN>(units.size(), 1);
            rc = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, size, 0,
                                  AsSqlWChar(units), bound.indicators[i], &bound.indicators[i]);
        } else if (const auto* integer = std::get_if<int64_t>(&params[i])) {
            int64_t& value = bound.integers.emplace_back(*integer);
            rc = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &value,
                                  0, nullptr);
        } else if (const auto* real = std::get_if<double>(&params[i])) {
            double& value = bound.reals.emplace_back(*real);
            rc = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &value,
                                  0, nullptr);
        } else {
            const DbBlob& value = std::get<DbBlob>(params[i]);
            // This marks the value as one to be asked for during the run and tells the driver its
            // length in advance. The pointer argument below is no address but the parameter's
            // number, which SQLParamData hands back to SendBlobs.
            bound.indicators[i] = SQL_LEN_DATA_AT_EXEC(SQLLEN(value.size()));
            const SQLULEN size = std::max<SQLULEN>(value.size(), 1);
            rc = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, size,
                                  0, reinterpret_cast<SQLPOINTER>(intptr_t{number}), 0, &bound.indicators[i]);
        }
        if (!Succeeded(rc)) return DiagnosticsOf(SQL_HANDLE_STMT, statement, rc);
    }
    return std::nullopt;
}

// Answers the driver's requests for the bytes bound as data at execution, a piece at a time; returns the
// result of the statement's run.
SQLRETURN SendBlobs(SQLHSTMT statement, const std::vector<DbParam>& params,
                    const std::function<void()>& progressed) {
    SQLPOINTER mark = nullptr;
    SQLRETURN rc;
    // Each SQLParamData call ends the value before it and names the next one. When none is left it
    // runs the statement and returns that result, which ends the loop.
    while ((rc = SQLParamData(statement, &mark)) == SQL_NEED_DATA) {
        const auto number = size_t(reinterpret_cast<intptr_t>(mark));
        // The mark comes back from the driver, so it is checked before it is used as an index.
        if (number == 0 || number > params.size() || !std::holds_alternative<DbBlob>(params[number - 1]))
            return SQL_ERROR;
        const DbBlob& blob = std::get<DbBlob>(params[number - 1]);
        size_t sent = 0;
        // The body runs at least once, so an empty blob still sends one piece of 0 bytes and
        // counts as supplied. A blob of 2.5 MiB goes out as 1, 1 and 0.5 MiB.
        do {
            const size_t piece = std::min(kBytePiece, blob.size() - sent);
            const SQLRETURN put =
                SQLPutData(statement, const_cast<uint8_t*>(blob.data()) + sent, SQLLEN(piece));
            if (!Succeeded(put)) return put;
            // Every piece accepted restarts the silence timer in RunWaiting, so a large blob may
            // take longer in total than the time-out.
            progressed();
            sent += piece;
        } while (sent < blob.size());
    }
    return rc;
}

}  // namespace

// Puts the states on a line below the message and adds a full stop where the message lacks one:
// "Login failed" becomes "Login failed." and then "State:28000,Native:0". With neither message nor
// states, the return code is all there is to show.
std::string FormatDbError(const OdbcError& error) {
    if (!error.message.empty()) {
        const char last = error.message.back();
        const std::string joint = last == '\n' || last == '.' ? "\n" : ".\n";
        return error.state.empty() ? error.message : error.message + joint + error.state;
    }
    if (!error.state.empty()) return error.state;
    return "ODBC: " + std::to_string(error.returnCode);
}

bool IsConnectionLost(const OdbcError& error) {
    // Class 08 is the connection exception; the MySQL family reports a server gone away or a failed read
    // or write on its connection as HY000 with its client library's own error numbers.
    constexpr int kLostErrors[] = {2006, 2013, 2055, 5013, 5014};
    return error.sqlState.rfind("08", 0) == 0 || std::find(std::begin(kLostErrors), std::end(kLostErrors),
                                                           error.nativeError) != std::end(kLostErrors);
}

OdbcConnection::OdbcConnection() = default;

OdbcConnection::~OdbcConnection() {
    Close();
}

// Can be called again on an open connection, which is closed first. After a failure all handles
// are freed and the object is as it was before the first Open.
std::optional<OdbcError> OdbcConnection::Open(const std::string& connectionString, int loginTimeoutSeconds) {
    Close();
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_);
    if (!Succeeded(rc)) return OdbcError{"", "", "", 0, int16_t(rc)};
    // The version has to be set before a connection handle is allocated from this environment; the
    // driver manager refuses the allocation otherwise.
    SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    rc = SQLAllocHandle(SQL_HANDLE_DBC, environment_, &connection_);
    if (!Succeeded(rc)) {
        // The diagnostics are read before Close, which frees the handle they belong to.
        OdbcError error = DiagnosticsOf(SQL_HANDLE_ENV, environment_, rc);
        Close();
        return error;
    }
    SQLSetConnectAttr(connection_, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(SQLLEN(loginTimeoutSeconds)), 0);
    std::u16string text = ToUtf16(connectionString);
    // The two lists have to enclose the connect call closely: what is in the second and not in the
    // first is taken as this connection's and may later be shut down by CutFromServer.
    const std::vector<int> before = OpenSockets();
    rc = SQLDriverConnectW(connection_, nullptr, AsSqlWChar(text), SQLSMALLINT(text.size()), nullptr, 0,
                           nullptr, SQL_DRIVER_NOPROMPT);
    if (!Succeeded(rc)) {
        OdbcError error = DiagnosticsOf(SQL_HANDLE_DBC, connection_, rc);
        Close();
        return error;
    }
    const std::vector<int> after = OpenSockets();
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(sockets_));
    open_ = true;
    return std::nullopt;
}

// Each driver error that may mean a lost connection passes through here, so that later calls are
// refused at once through IsLost and LostError. The error is handed back unchanged, for use in a
// return statement.
const OdbcError& OdbcConnection::Note(const OdbcError& error) {
    if (open_ && IsConnectionLost(error)) lost_ = true;
    return error;
}

// Goes from the inside out, as ODBC demands: disconnect, free the connection, then free the
// environment. Calling it twice or on a connection never opened does no harm, since flags and
// handles are reset. The reset of `lost_` and `givenUp_` lets a new Open start afresh.
void OdbcConnection::Close() {
    if (open_) SQLDisconnect(connection_);
    open_ = false;
    lost_ = false;
    givenUp_.reset();
    sockets_.clear();
    if (connection_) SQLFreeHandle(SQL_HANDLE_DBC, connection_);
    if (environment_) SQLFreeHandle(SQL_HANDLE_ENV, environment_);
    connection_ = nullptr;
    environment_ = nullptr;
}

// Shuts the sockets down but does not close them: the descriptors belong to the driver, and a
// number closed here could be reused for something else. The shutdown makes a read or write
// blocked in the driver return.
void OdbcConnection::CutFromServer() {
    for (const int socket : sockets_)
        shutdown(socket, SHUT_RDWR);
}

// Runs a blocking driver call on a worker thread while this one waits for its end, for the user to
// cancel or for the server to stay silent too long. If the call ended, nothing is returned and
// `rc` holds its result, which may still be a failure. Otherwise the connection is lost and the
// reason is returned.
std::optional<OdbcError> OdbcConnection::RunWaiting(
    const std::function<int16_t(const std::function<void()>& progressed)>& call, int16_t& rc) {
    rc = SQL_ERROR;
    // A server once given up on is not waited for again.
    if (lost_) return LostError();
    std::mutex lock;
    std::condition_variable ending;
    bool done = false;
    int16_t result = SQL_ERROR;
    // The worker writes this time and the waiting thread reads it without the lock, so it is
    // atomic. It starts at now, which gives a call that never reports progress the full time-out.
    std::atomic<SteadyClock::rep> heard{SteadyClock::now().time_since_epoch().count()};
    const auto progressed = [&heard] { heard.store(SteadyClock::now().time_since_epoch().count()); };
    busy_ = true;
    std::thread worker([&] {
        const int16_t got = call(progressed);
        {
            std::lock_guard held(lock);
            result = got;
            done = true;
        }
        ending.notify_all();
    });
    const auto silent = [&] {
        return SteadyClock::now() - SteadyClock::time_point(SteadyClock::duration(heard.load())) >=
               std::chrono::seconds(queryTimeout_);
    };
    bool kept = true;
    if (waiter_) {
        // The waiter gets a test that turns true once the wait can end. A false result from the
        // waiter itself is taken below as a cancel by the user.
        kept = waiter_([&] {
            std::lock_guard held(lock);
            return done || silent();
        });
    } else {
        std::unique_lock held(lock);
        // The worker's notification ends the wait at once; the slice only sets how often silence
        // is checked.
        while (!done && !silent())
            ending.wait_for(held, kWaitSlice);
    }
    bool finished = false;
    {
        std::lock_guard held(lock);
        // Asked once more under the lock, because the call may have ended just as the waiter gave
        // up. Such a call counts as finished and its result is used, even after a cancel.
        finished = done;
    }
    if (!finished) {
        // The state of the driver's call is unknown from here on, so the connection is marked lost
        // before its sockets are cut and is not used for further calls.
        lost_ = true;
        CutFromServer();
    }
    // The worker refers to locals of this function and of the caller, so it has to end before
    // either returns. After a cut, the join relies on the driver's call failing on its closed-down
    // sockets.
    worker.join();
    busy_ = false;
    if (finished) {
        rc = result;
        return std::nullopt;
    }
    if (!kept) {
        givenUp_ = GivenUp(kCancelledState, lingo_string_utf8("ids_dbcancelled"));
    } else {
        char text[256];
        std::snprintf(text, sizeof text, lingo_string_utf8("ids_dbnoanswer").c_str(), queryTimeout_);
        // The reason is kept in `givenUp_`, so that LostError can repeat it for later calls in
        // place of a general message.
        givenUp_ = GivenUp(kTimedOutState, text);
    }
    return givenUp_;
}

OdbcError OdbcConnection::LostError() const {
    return givenUp_ ? *givenUp_ : GivenUp(kLostState, lingo_string_utf8("ids_dblost"));
}

// The local cursor frees its statement on return, so any result rows are dropped.
std::optional<OdbcError> OdbcConnection::Execute(const DbStatement& statement) {
    OdbcCursor cursor;
    return cursor.Open(*this, statement, false);
}

// Success with `begun` false means that the data source has no transactions; the statements then
// take effect one by one and there is nothing to commit or roll back.
std::optional<OdbcError> OdbcConnection::BeginTransaction(bool& begun) {
    begun = false;
    // Starting from "none" makes a failed SQLGetInfo count as no transactions.
    SQLUSMALLINT capable = SQL_TC_NONE;
    SQLGetInfo(connection_, SQL_TXN_CAPABLE, &capable, sizeof capable, nullptr);
    if (capable == SQL_TC_NONE) return std::nullopt;
    int16_t rc = SQL_ERROR;
    if (auto gaveUp = RunWaiting(
            [this](const auto&) {
                // ODBC has no call to begin a transaction: with autocommit off, the next statement
                // starts one. A driver may ask the server for this, hence the wait.
                return SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT,
                                         reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER);
            },
            rc))
        return gaveUp;
    if (!Succeeded(rc)) return Note(DiagnosticsOf(SQL_HANDLE_DBC, connection_, rc));
    begun = true;
    return std::nullopt;
}

std::optional<OdbcError> OdbcConnection::Commit() {
    return EndTransaction(true);
}

std::optional<OdbcError> OdbcConnection::Rollback() {
    return EndTransaction(false);
}

// Commit and rollback differ only in the flag. If the wait is given up, the function returns at
// once, as the connection is lost and takes no further calls.
std::optional<OdbcError> OdbcConnection::EndTransaction(bool commit) {
    int16_t rc = SQL_ERROR;
    if (auto gaveUp = RunWaiting(
            [this, commit](const auto&) {
                return SQLEndTran(SQL_HANDLE_DBC, connection_, commit ? SQL_COMMIT : SQL_ROLLBACK);
            },
            rc))
        return gaveUp;
    SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                      SQL_IS_UINTEGER);
    if (!Succeeded(rc)) return Note(DiagnosticsOf(SQL_HANDLE_DBC, connection_, rc));
    return std::nullopt;
}

OdbcCursor::OdbcCursor() = default;

OdbcCursor::~OdbcCursor() {
    Close();
}

bool OdbcCursor::IsOpen() const {
    return statement_ != nullptr;
}

// Freeing the handle also ends an open result set and its bindings. The cursor can then be opened
// again.
void OdbcCursor::Close() {
    if (statement_) SQLFreeHandle(SQL_HANDLE_STMT, statement_);
    statement_ = nullptr;
    columns_.clear();
}

// Needs the statement handle still allocated, so it has to be called before Close.
OdbcError OdbcCursor::Failure(int16_t rc) {
    OdbcError error = DiagnosticsOf(SQL_HANDLE_STMT, statement_, rc);
    if (connection_) connection_->Note(error);
    return error;
}

std::optional<OdbcError> OdbcCursor::Open(OdbcConnection& connection, const DbStatement& statement,
                                          bool scrollable) {
    Close();
    if (!connection.IsOpen()) return OdbcError{"", "", "", 0, SQL_INVALID_HANDLE};
    // A connection lost is not asked again: every call would fail, and might wait first.
    if (connection.IsLost()) return connection.LostError();
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, connection.Handle(), &statement_);
    if (!Succeeded(rc)) {
        statement_ = nullptr;
        return connection.Note(DiagnosticsOf(SQL_HANDLE_DBC, connection.Handle(), rc));
    }
    // Set before the first use of `fail`, so that Failure can report a lost connection. The cursor
    // does not own the connection, which has to outlive it: fetching goes through it too.
    connection_ = &connection;
    const auto fail = [&](SQLRETURN code) {
        OdbcError error = Failure(code);
        Close();
        return error;
    };
    // A driver without a query time-out of its own is no reason to refuse the statement.
    SQLSetStmtAttr(statement_, SQL_ATTR_QUERY_TIMEOUT,
                   reinterpret_cast<SQLPOINTER>(SQLULEN(kDbQueryTimeoutSeconds)), 0);
    if (scrollable) {
        // MoveTo jumps to rows by number, which the default forward-only cursor cannot do. The
        // type has to be set before the statement runs.
        rc = SQLSetStmtAttr(statement_, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC),
                            0);
        if (!Succeeded(rc)) return fail(rc);
    }
    BoundParams bound;
    if (auto error = BindParams(statement_, statement.params, bound)) {
        Close();
        return error;
    }
    std::u16string sql = ToUtf16(statement.sql);
    int16_t ran = SQL_ERROR;
    if (auto gaveUp = connection.RunWaiting(
            [&](const std::function<void()>& progressed) {
                SQLRETURN got = SQLExecDirectW(statement_, AsSqlWChar(sql), SQLINTEGER(sql.size()));
                if (got == SQL_NEED_DATA) got = SendBlobs(statement_, statement.params, progressed);
                return got;
            },
            ran)) {
        Close();
        return gaveUp;
    }
    rc = ran;
    // SQL_NO_DATA is what an UPDATE or DELETE that touched no row returns, and is no failure.
    if (!Succeeded(rc) && rc != SQL_NO_DATA) return fail(rc);
    SQLSMALLINT count = 0;
    // A statement without a result set gives 0 columns, and `columns_` stays empty.
    SQLNumResultCols(statement_, &count);
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        SQLWCHAR name[kColumnNameUnits] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeColW(statement_, SQLUSMALLINT(i), name, kColumnNameUnits, &nameLength, &type, &size,
                        &digits, &nullable);
        columns_.push_back(
            {FromSqlWChar(name, std::min<size_t>(nameLength, kColumnNameUnits - 1)), type, digits});
    }
    return std::nullopt;
}

// Shared by Next and MoveTo. The end of the rows is no error: it returns nothing with `onRow`
// false, just as a closed cursor does.
std::optional<OdbcError> OdbcCursor::Fetch(const std::function<int16_t()>& fetch, bool& onRow) {
    onRow = false;
    if (!statement_) return std::nullopt;
    // A driver may go to the server for the row, so the fetch waits as a statement does.
    int16_t rc = SQL_ERROR;
    if (auto gaveUp = connection_->RunWaiting([&](const auto&) { return fetch(); }, rc)) return gaveUp;
    if (rc == SQL_NO_DATA) return std::nullopt;
    if (!Succeeded(rc)) return Failure(rc);
    onRow = true;
    return std::nullopt;
}

std::optional<OdbcError> OdbcCursor::Next(bool& onRow) {
    return Fetch([this] { return SQLFetch(statement_); }, onRow);
}

// Rows count from 1 here, as SQL_FETCH_ABSOLUTE does, and the cursor has to be opened as
// scrollable.
std::optional<OdbcError> OdbcCursor::MoveTo(int64_t row, bool& onRow) {
    return Fetch([this, row] { return SQLFetchScroll(statement_, SQL_FETCH_ABSOLUTE, SQLLEN(row)); }, onRow);
}

// `column` counts from 0 and ODBC from 1. An SQL NULL leaves `value` without content, while an
// empty text gives an empty string.
std::optional<OdbcError> OdbcCursor::Text(int column, std::optional<std::string>& value) {
    value.reset();
    std::u16string units;
    // One unit more than a piece, for the terminator the driver writes after each one.
    SQLWCHAR piece[kTextPieceUnits + 1];
    while (true) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(statement_, SQLUSMALLINT(column + 1), SQL_C_WCHAR, piece, sizeof piece, &indicator);
        if (rc == SQL_NO_DATA) break;
        if (!Succeeded(rc)) return Failure(rc);
        if (indicator == SQL_NULL_DATA) return std::nullopt;
        // SQL_SUCCESS_WITH_INFO may carry any warning, so only the truncation state means that
        // more follows.
        const bool more = rc == SQL_SUCCESS_WITH_INFO &&
                          DiagnosticsOf(SQL_HANDLE_STMT, statement_, rc).sqlState == kTruncatedState;
        // While more follows, the indicator tells what was left before this call and not what the
        // buffer holds, so a full piece is taken. A text of 1200 units comes as 512, 512 and 176,
        // the last from an indicator of 352 bytes.
        const size_t got = more || indicator == SQL_NO_TOTAL
                               ? size_t(kTextPieceUnits)
                               : std::min<size_t>(size_t(indicator) / sizeof(SQLWCHAR), kTextPieceUnits);
        units.append(reinterpret_cast<const char16_t*>(piece), got);
        if (!more) break;
    }
    // Converted only once all pieces are joined, since a cut may fall between the two halves of a
    // surrogate pair.
    value = Utf16ToUtf8(units);
    return std::nullopt;
}

std::optional<OdbcError> OdbcCursor::Bytes(int column, std::optional<DbBytes>& value) {
    value.reset();
    DbBytes bytes;
    std::vector<uint8_t> piece(kBytePiece);
    while (true) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement_, SQLUSMALLINT(column + 1), SQL_C_BINARY, piece.data(),
                                        SQLLEN(piece.size()), &indicator);
        if (rc == SQL_NO_DATA) break;
        if (!Succeeded(rc)) return Failure(rc);
        // A NULL returns before `value` is set; a value of 0 bytes reaches the end and gives an
        // empty one.
        if (indicator == SQL_NULL_DATA) return std::nullopt;
        // The first piece tells the whole length where the driver knows it: the value then takes one
        // allocation instead of a growing buffer's copies.
        if (bytes.empty() && indicator > 0) bytes.reserve(size_t(indicator));
        // A piece cut to the buffer is full; the last one says how much it holds.
        const bool more =
            rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator > SQLLEN(piece.size()));
        const size_t got = more ? piece.size() : std::min<size_t>(size_t(indicator), piece.size());
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + std::ptrdiff_t(got));
        if (!more) break;
    }
    value = std::move(bytes);
    return std::nullopt;
}

// Keeps whole seconds only: the fraction the driver delivers is not passed on.
std::optional<OdbcError> OdbcCursor::Timestamp(int column, std::optional<OdbcTimestamp>& value) {
    value.reset();
    SQL_TIMESTAMP_STRUCT stamp = {};
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(statement_, SQLUSMALLINT(column + 1), SQL_C_TYPE_TIMESTAMP, &stamp,
                                    sizeof stamp, &indicator);
    if (!Succeeded(rc)) return Failure(rc);
    if (indicator == SQL_NULL_DATA) return std::nullopt;
    value = OdbcTimestamp{stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second};
    return std::nullopt;
}

// Works on an environment of its own and needs no connection. The names are added to what
// `drivers` already holds.
std::optional<OdbcError> ListInstalledOdbcDrivers(std::vector<std::string>& drivers) {
    constexpr SQLSMALLINT kDescriptionUnits = 260;
    SQLHENV environment = nullptr;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment);
    if (!Succeeded(rc)) return OdbcError{"", "", "", 0, int16_t(rc)};
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    std::optional<OdbcError> result;
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
        SQLWCHAR description[kDescriptionUnits] = {};
        SQLSMALLINT length = 0;
        rc =
            SQLDriversW(environment, direction, description, kDescriptionUnits, &length, nullptr, 0, nullptr);
        if (!Succeeded(rc)) {
            // SQL_NO_DATA at the first fetch means that no driver is installed, which gives an
            // empty result and no error.
            if (direction == SQL_FETCH_FIRST && rc != SQL_NO_DATA) {
                result = DiagnosticsOf(SQL_HANDLE_ENV, environment, rc);
            }
            break;
        }
        drivers.push_back(FromSqlWChar(description, std::min<size_t>(length, kDescriptionUnits - 1)));
    }
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return result;
}
