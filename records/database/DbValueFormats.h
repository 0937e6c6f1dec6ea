// DbValueFormats.h - the texts of database values in the user's date format, the reading of typed dates,
// and the SQL shapes that turn a bound ISO date text into a date or timestamp of each system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/database/DbSchema.h"
#include "records/database/OdbcConnection.h"

// The user's date format 0..8 (profile Db\DateFormat); above 6 behaves as 7.
int ClampDbDateFormat(int value);
// Decimals of floating values (profile Db\Decimal), 0..6.
int ClampDbDecimals(int value);

std::string FormatDbDateTime(const OdbcTimestamp& stamp, int dateFormat);
std::string FormatDbDate(const OdbcTimestamp& stamp, int dateFormat);

// The text of a field by its column type: `text` is the field read as text, `stamp` as a timestamp
// (date and timestamp columns). Booleans show "ids_true"/"ids_false".
std::string FormatDbFieldText(DbColumnType type, const std::optional<std::string>& text,
                              const std::optional<OdbcTimestamp>& stamp, int decimals, int dateFormat);

// A typed date as zero, one or two ISO dates ("%04d-%02d-%02d"): a day, or a month or year as a range.
std::vector<std::string> ParseFindDate(const std::string& text, int dateFormat);
// A typed value of a date (91) or timestamp (11) column as zero, one or two ISO texts.
std::vector<std::string> BuildFindDateValues(const std::string& text, DbColumnType type, int dateFormat);
// The SQL that makes a date or timestamp of one bound ISO text on the system.
std::string DbTimestampSql(DbmsKind kind);
std::string DbDateSql(DbmsKind kind);

// The range of small and 32-bit integer columns; nullopt for the other types (any value fits).
struct DbIntegerRange {
    int64_t min;
    int64_t max;
};
std::optional<DbIntegerRange> DbIntegerRangeOf(DbColumnType type);
// Whether the value fits the type's range.
bool CheckDbIntegerRange(DbColumnType type, int64_t value);

// The check of a typed default value of a column: the lingo key of the refusal and, for "ids_intminmax",
// the type's range; nullopt when the text is accepted. For "ids_dbtexttoolong" the column's caption, the
// text's length as `min` and the column's as `max`.
struct DbValueRefusal {
    std::string key;
    int64_t min = 0;
    int64_t max = 0;
    std::string column = {};
};
std::optional<DbValueRefusal> CheckDbDefaultValue(DbColumnType type, const std::string& text, bool enumOnly,
                                                  const std::string& valueList);

// Whole texts as numbers: a decimal integer, a decimal floating-point number, nothing after them.
std::optional<int64_t> ParseWholeInteger(const std::string& text);
std::optional<double> ParseWholeReal(const std::string& text);
