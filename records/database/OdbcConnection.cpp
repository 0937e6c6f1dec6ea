// OdbcConnection.cpp - the ODBC calls behind our connection and cursor classes.
#include "records/database/OdbcConnection.h"

#include <sql.h>
#include <sqlext.h>

#include "platform/lingo/Utf.h"

namespace {

// Texts are read in pieces of this many UTF-16 units; longer values take several pieces.
constexpr SQLLEN kTextPieceUnits = 512;
// Binary values are read in pieces of this many bytes.
constexpr size_t kBytePiece = 64 * 1024;
constexpr SQLSMALLINT kMaxMessageUnits = 1024;
constexpr SQLSMALLINT kColumnNameUnits = 256;
// State of a text cut to the buffer ("String data, right truncated"): more pieces follow.
constexpr const char* kTruncatedState = "01004";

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
            error.message = FromSqlWChar(message, std::min<size_t>(length, kMaxMessageUnits - 1));
            error.sqlState = stateText;
            error.nativeError = native;
        }
        if (!error.state.empty()) error.state += "\n";
        error.state += "State:" + stateText + ",Native:" + std::to_string(native);
    }
    return error;
}

// The bound values of one statement, kept alive until it has run.
struct BoundParams {
    std::vector<std::u16string> texts;
    std::vector<int64_t> integers;
    std::vector<double> reals;
    std::vector<DbBytes> bytes;
    std::vector<SQLLEN> indicators;
};

std::optional<OdbcError> BindParams(SQLHSTMT statement, const std::vector<DbParam>& params,
                                    BoundParams& bound) {
    bound.texts.reserve(params.size());
    bound.integers.reserve(params.size());
    bound.reals.reserve(params.size());
    bound.bytes.reserve(params.size());
    bound.indicators.resize(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const auto number = SQLUSMALLINT(i + 1);
        SQLRETURN rc;
        if (const auto* text = std::get_if<std::string>(&params[i])) {
            std::u16string& units = bound.texts.emplace_back(ToUtf16(*text));
            bound.indicators[i] = SQLLEN(units.size() * sizeof(char16_t));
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
            DbBytes& value = bound.bytes.emplace_back(std::get<DbBytes>(params[i]));
            bound.indicators[i] = SQLLEN(value.size());
            const SQLULEN size = std::max<SQLULEN>(value.size(), 1);
            rc = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, size,
                                  0, value.data(), bound.indicators[i], &bound.indicators[i]);
        }
        if (!Succeeded(rc)) return DiagnosticsOf(SQL_HANDLE_STMT, statement, rc);
    }
    return std::nullopt;
}

}  // namespace

std::string FormatDbError(const OdbcError& error) {
    if (!error.message.empty()) {
        const char last = error.message.back();
        const std::string joint = last == '\n' || last == '.' ? "\n" : ".\n";
        return error.state.empty() ? error.message : error.message + joint + error.state;
    }
    if (!error.state.empty()) return error.state;
    return "ODBC: " + std::to_string(error.returnCode);
}

OdbcConnection::OdbcConnection() = default;

OdbcConnection::~OdbcConnection() {
    Close();
}

std::optional<OdbcError> OdbcConnection::Open(const std::string& connectionString, int loginTimeoutSeconds) {
    Close();
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_);
    if (!Succeeded(rc)) return OdbcError{"", "", "", 0, int16_t(rc)};
    SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    rc = SQLAllocHandle(SQL_HANDLE_DBC, environment_, &connection_);
    if (!Succeeded(rc)) {
        OdbcError error = DiagnosticsOf(SQL_HANDLE_ENV, environment_, rc);
        Close();
        return error;
    }
    SQLSetConnectAttr(connection_, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(SQLLEN(loginTimeoutSeconds)), 0);
    std::u16string text = ToUtf16(connectionString);
    rc = SQLDriverConnectW(connection_, nullptr, AsSqlWChar(text), SQLSMALLINT(text.size()), nullptr, 0,
                           nullptr, SQL_DRIVER_NOPROMPT);
    if (!Succeeded(rc)) {
        OdbcError error = DiagnosticsOf(SQL_HANDLE_DBC, connection_, rc);
        Close();
        return error;
    }
    open_ = true;
    return std::nullopt;
}

void OdbcConnection::Close() {
    if (open_) SQLDisconnect(connection_);
    open_ = false;
    if (connection_) SQLFreeHandle(SQL_HANDLE_DBC, connection_);
    if (environment_) SQLFreeHandle(SQL_HANDLE_ENV, environment_);
    connection_ = nullptr;
    environment_ = nullptr;
}

std::optional<OdbcError> OdbcConnection::Execute(const DbStatement& statement) {
    OdbcCursor cursor;
    return cursor.Open(*this, statement, false);
}

std::optional<OdbcError> OdbcConnection::BeginTransaction(bool& begun) {
    begun = false;
    SQLUSMALLINT capable = SQL_TC_NONE;
    SQLGetInfo(connection_, SQL_TXN_CAPABLE, &capable, sizeof capable, nullptr);
    if (capable == SQL_TC_NONE) return std::nullopt;
    const SQLRETURN rc = SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT,
                                           reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER);
    if (!Succeeded(rc)) return DiagnosticsOf(SQL_HANDLE_DBC, connection_, rc);
    begun = true;
    return std::nullopt;
}

std::optional<OdbcError> OdbcConnection::Commit() {
    return EndTransaction(true);
}

std::optional<OdbcError> OdbcConnection::Rollback() {
    return EndTransaction(false);
}

std::optional<OdbcError> OdbcConnection::EndTransaction(bool commit) {
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, connection_, commit ? SQL_COMMIT : SQL_ROLLBACK);
    SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                      SQL_IS_UINTEGER);
    if (!Succeeded(rc)) return DiagnosticsOf(SQL_HANDLE_DBC, connection_, rc);
    return std::nullopt;
}

OdbcCursor::OdbcCursor() = default;

OdbcCursor::~OdbcCursor() {
    Close();
}

bool OdbcCursor::IsOpen() const {
    return statement_ != nullptr;
}

void OdbcCursor::Close() {
    if (statement_) SQLFreeHandle(SQL_HANDLE_STMT, statement_);
    statement_ = nullptr;
    columns_.clear();
}

std::optional<OdbcError> OdbcCursor::Open(OdbcConnection& connection, const DbStatement& statement,
                                          bool scrollable) {
    Close();
    if (!connection.IsOpen()) return OdbcError{"", "", "", 0, SQL_INVALID_HANDLE};
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, connection.Handle(), &statement_);
    if (!Succeeded(rc)) {
        statement_ = nullptr;
        return DiagnosticsOf(SQL_HANDLE_DBC, connection.Handle(), rc);
    }
    const auto fail = [&](SQLRETURN code) {
        OdbcError error = DiagnosticsOf(SQL_HANDLE_STMT, statement_, code);
        Close();
        return error;
    };
    if (scrollable) {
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
    rc = SQLExecDirectW(statement_, AsSqlWChar(sql), SQLINTEGER(sql.size()));
    if (!Succeeded(rc) && rc != SQL_NO_DATA) return fail(rc);
    SQLSMALLINT count = 0;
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

std::optional<OdbcError> OdbcCursor::Next(bool& onRow) {
    onRow = false;
    if (!statement_) return std::nullopt;
    const SQLRETURN rc = SQLFetch(statement_);
    if (rc == SQL_NO_DATA) return std::nullopt;
    if (!Succeeded(rc)) return DiagnosticsOf(SQL_HANDLE_STMT, statement_, rc);
    onRow = true;
    return std::nullopt;
}

std::optional<OdbcError> OdbcCursor::MoveTo(int64_t row, bool& onRow) {
    onRow = false;
    if (!statement_) return std::nullopt;
    const SQLRETURN rc = SQLFetchScroll(statement_, SQL_FETCH_ABSOLUTE, SQLLEN(row));
    if (rc == SQL_NO_DATA) return std::nullopt;
    if (!Succeeded(rc)) return DiagnosticsOf(SQL_HANDLE_STMT, statement_, rc);
    onRow = true;
    return std::nullopt;
}

std::optional<OdbcError> OdbcCursor::Text(int column, std::optional<std::string>& value) {
    value.reset();
    std::u16string units;
    SQLWCHAR piece[kTextPieceUnits + 1];
    while (true) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(statement_, SQLUSMALLINT(column + 1), SQL_C_WCHAR, piece, sizeof piece, &indicator);
        if (rc == SQL_NO_DATA) break;
        if (!Succeeded(rc)) return DiagnosticsOf(SQL_HANDLE_STMT, statement_, rc);
        if (indicator == SQL_NULL_DATA) return std::nullopt;
        const bool more = rc == SQL_SUCCESS_WITH_INFO &&
                          DiagnosticsOf(SQL_HANDLE_STMT, statement_, rc).sqlState == kTruncatedState;
        const size_t got = more || indicator == SQL_NO_TOTAL
                               ? size_t(kTextPieceUnits)
                               : std::min<size_t>(size_t(indicator) / sizeof(SQLWCHAR), kTextPieceUnits);
        units.append(reinterpret_cast<const char16_t*>(piece), got);
        if (!more) break;
    }
    value = Utf16ToUtf8(units);
    return std::nullopt;
}

std::optional<OdbcError> OdbcCursor::Bytes(int column, std::optional<DbBytes>& value) {
    value.reset();
    DbBytes bytes;
    uint8_t piece[kBytePiece];
    while (true) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(statement_, SQLUSMALLINT(column + 1), SQL_C_BINARY, piece, sizeof piece, &indicator);
        if (rc == SQL_NO_DATA) break;
        if (!Succeeded(rc)) return DiagnosticsOf(SQL_HANDLE_STMT, statement_, rc);
        if (indicator == SQL_NULL_DATA) return std::nullopt;
        // A piece cut to the buffer is full; the last one says how much it holds.
        const bool more =
            rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator > SQLLEN(sizeof piece));
        const size_t got = more ? sizeof piece : std::min<size_t>(size_t(indicator), sizeof piece);
        bytes.insert(bytes.end(), piece, piece + got);
        if (!more) break;
    }
    value = std::move(bytes);
    return std::nullopt;
}

std::optional<OdbcError> OdbcCursor::Timestamp(int column, std::optional<OdbcTimestamp>& value) {
    value.reset();
    SQL_TIMESTAMP_STRUCT stamp = {};
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(statement_, SQLUSMALLINT(column + 1), SQL_C_TYPE_TIMESTAMP, &stamp,
                                    sizeof stamp, &indicator);
    if (!Succeeded(rc)) return DiagnosticsOf(SQL_HANDLE_STMT, statement_, rc);
    if (indicator == SQL_NULL_DATA) return std::nullopt;
    value = OdbcTimestamp{stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second};
    return std::nullopt;
}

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
