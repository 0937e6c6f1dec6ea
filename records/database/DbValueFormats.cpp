// DbValueFormats.cpp - date texts, typed dates and ranges, field texts and integer ranges of the database.
#include "records/database/DbValueFormats.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/lingo/Lingo.h"

namespace {

// Turns database values into display texts and typed texts back into values that can be searched
// or stored. One table of date formats drives both directions: it gives the printf pattern for
// output and tells whether a typed three-part date starts with the month. Typed dates are split,
// read as numbers and rebuilt as ISO texts, which the SQL fragments further down convert from a
// bound '?' on each database system. The two whole-text number parsers serve the date parts, the
// display of floating values and the check of default values.
constexpr int kMaxDateFormat = 8;
constexpr int kLastDistinctDateFormat = 7;
constexpr int kMaxDecimals = 6;
constexpr int kCentury = 2000;
constexpr int kTwoDigitYears = 100;

struct DateFormatSpec {
    const char* date;  // printf format of year/month/day in display order
    bool monthFirst;   // month, day, year
    bool shortYear;
    char separator;
};

// Indexed by the date format number, so the order of the rows is fixed by the stored user setting.
// For 5 March 2024, row 0 gives 2024-03-05, row 3 gives 24/03/05 and row 4 gives 03/05/2024.
const DateFormatSpec kDateFormats[] = {
    {"%04d-%02d-%02d", false, false, '-'}, {"%04d/%02d/%02d", false, false, '/'},
    {"%02d-%02d-%02d", false, true, '-'},  {"%02d/%02d/%02d", false, true, '/'},
    {"%02d/%02d/%04d", true, false, '/'},  {"%02d/%02d/%02d", true, true, '/'},
    {"%04d.%02d.%02d", false, false, '.'}, {"%02d.%02d.%02d", false, true, '.'},
};

const DateFormatSpec& SpecOf(int dateFormat) {
    // Formats 7 and 8 share the last row; without the min, 8 would read past the end of the table.
    return kDateFormats[std::min(ClampDbDateFormat(dateFormat), kLastDistinctDateFormat)];
}

std::string Format(const char* format, int a, int b, int c) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Empty parts at the front and in the middle stay, so positions keep their meaning; trailing ones
// go. "2024/3/" gives "2024" and "3", "/5" gives "" and "5", and a text of separators alone gives
// an empty vector.
std::vector<std::string> SplitKeepInner(const std::string& text, const std::string& separators) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (separators.find(c) != std::string::npos) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    while (!parts.empty() && parts.back().empty())
        parts.pop_back();
    return parts;
}

// A part of a typed date or time: leading blanks and a sign allowed, empty reads as 0.
std::optional<int> DatePart(const std::string& part) {
    if (part.empty()) return 0;
    const auto value = ParseWholeInteger(part);
    // Checked at 64 bits first, because the cast to int below would otherwise change a larger
    // number silently.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return int(*value);
}

int LastDayOf(int year, int month) {
    if (month == 2) return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    // February and the 30-day months are gone by now. Up to July the odd months have 31 days, from
    // August on the even ones: 8 % 2 is 0, so August gets 31.
    if (month <= 7) return month % 2 ? 31 : 30;
    return month % 2 ? 30 : 31;
}

std::string Iso(int year, int month, int day) {
    return Format("%04d-%02d-%02d", year, month, day);
}

std::string Time(int hour, int minute, int second) {
    return Format(" %02d:%02d:%02d", hour, minute, second);
}

}  // namespace

int ClampDbDateFormat(int value) {
    return std::clamp(value, 0, kMaxDateFormat);
}

int ClampDbDecimals(int value) {
    return std::clamp(value, 0, kMaxDecimals);
}

std::string FormatDbDate(const OdbcTimestamp& stamp, int dateFormat) {
    const DateFormatSpec& spec = SpecOf(dateFormat);
    const int year = spec.shortYear ? stamp.year % kTwoDigitYears : stamp.year;
    // The arguments must follow the order of the placeholders in the row's pattern, since Format
    // just passes them on by position.
    if (spec.monthFirst) return Format(spec.date, stamp.month, stamp.day, year);
    return Format(spec.date, year, stamp.month, stamp.day);
}

std::string FormatDbDateTime(const OdbcTimestamp& stamp, int dateFormat) {
    return FormatDbDate(stamp, dateFormat) + Time(stamp.hour, stamp.minute, stamp.second);
}

std::string FormatDbFieldText(DbColumnType type, const std::optional<std::string>& text,
                              const std::optional<OdbcTimestamp>& stamp, int decimals, int dateFormat) {
    switch (type) {
        case DbType::kTimestamp:
            return stamp ? FormatDbDateTime(*stamp, dateFormat) : std::string();
        case DbType::kDate:
            return stamp ? FormatDbDate(*stamp, dateFormat) : std::string();
        case DbType::kBool:
            // A missing value shows as empty, not as false; otherwise the first character alone
            // decides.
            if (!text) return {};
            return lingo_string_utf8(!text->empty() && (*text)[0] == '1' ? "ids_true" : "ids_false");
        case DbType::kFloat: {
            if (!text) return {};
            const auto value = ParseWholeReal(*text);
            // A text that does not read as a number is shown as it came rather than hidden.
            if (!value) return *text;
            char formatted[64];
            std::snprintf(formatted, sizeof formatted, "%.*f", ClampDbDecimals(decimals), *value);
            return formatted;
        }
        case DbType::kText:
        case DbType::kFile:
        case DbType::kSmallInt:
        case DbType::kInt32:
        case DbType::kBigInt:
        // Fixed-point values keep the digits the database delivered; `decimals` applies to
        // floating columns only.
        case DbType::kFixed:
            return text.value_or("");
        default:
            return {};
    }
}

// Any of the three separators is accepted whatever the format. Only the order of a full date
// depends on it: "3/5/24" is 2024-03-05 in format 4, while in format 1 the 3 would be the year.
std::vector<std::string> ParseFindDate(const std::string& text, int dateFormat) {
    const std::vector<std::string> parts = SplitKeepInner(text, "-/.");
    std::vector<int> numbers;
    for (const std::string& part : parts) {
        const auto number = DatePart(part);
        if (!number) return {};
        numbers.push_back(*number);
    }
    int year = 0, month = 1, day = 1;
    if (numbers.size() == 3) {
        if (SpecOf(dateFormat).monthFirst) {
            month = numbers[0], day = numbers[1], year = numbers[2];
        } else {
            year = numbers[0], month = numbers[1], day = numbers[2];
        }
    } else if (numbers.size() == 2) {
        // Two numbers are year and month even in the month-first formats.
        year = numbers[0], month = numbers[1];
    } else if (numbers.size() == 1) {
        year = numbers[0];
    } else {
        // Reached for a text without any part and for more than three parts.
        return {};
    }
    // Years below 100 belong to this century: 24 becomes 2024 and 99 becomes 2099.
    if (year < kTwoDigitYears) year += kCentury;
    if (numbers.size() == 3) return {Iso(year, month, day)};
    // "2024/2" gives 2024-02-01 and 2024-02-29; the two results are the inclusive ends of the
    // range.
    if (numbers.size() == 2) return {Iso(year, month, 1), Iso(year, month, LastDayOf(year, month))};
    return {Iso(year, 1, 1), Iso(year, 12, 31)};
}

std::vector<std::string> BuildFindDateValues(const std::string& text, DbColumnType type, int dateFormat) {
    // A date column has no time of day, so the whole text is read as a date.
    if (type == DbType::kDate) return ParseFindDate(text, dateFormat);
    const std::vector<std::string> words = SplitKeepInner(text, " ");
    if (words.empty()) return {};
    const std::vector<std::string> dates = ParseFindDate(words[0], dateFormat);
    if (dates.empty()) return {};
    std::vector<int> time;
    if (words.size() > 1) {
        for (const std::string& part : SplitKeepInner(words[1], ":")) {
            const auto number = DatePart(part);
            if (!number) return {};
            time.push_back(*number);
        }
    }
    if (dates.size() == 2) {
        // A time makes sense only with a single day, so a month or year followed by one yields
        // nothing.
        if (!time.empty()) return {};
        return {dates[0] + Time(0, 0, 0), dates[1] + Time(23, 59, 59)};
    }
    const std::string& date = dates[0];
    // Whatever part of the time was left out widens the range: "2024-03-05 14" runs from 14:00:00
    // to 14:59:59, while a time with seconds gives one exact value.
    switch (time.size()) {
        case 0:
            return {date + Time(0, 0, 0), date + Time(23, 59, 59)};
        case 1:
            return {date + Time(time[0], 0, 0), date + Time(time[0], 59, 59)};
        case 2:
            return {date + Time(time[0], time[1], 0), date + Time(time[0], time[1], 59)};
        case 3:
            return {date + Time(time[0], time[1], time[2])};
        default:
            return {date};
    }
}

// Each form holds exactly one '?' and expects the "YYYY-MM-DD HH:MM:SS" text that
// BuildFindDateValues makes. A change to that layout must be made in all the patterns. Minutes are
// %i on MySQL and MI on PostgreSQL and Oracle, where MM is the month.
std::string DbTimestampSql(DbmsKind kind) {
    switch (kind) {
        case kDbmsSqlServer:
            return "CONVERT(DATETIME, ?, 20)";
        case kDbmsMySql:
            return "STR_TO_DATE(?, '%Y-%m-%d %H:%i:%s')";
        case kDbmsPostgreSql:
            return "TO_TIMESTAMP(?, 'YYYY-MM-DD HH24:MI:SS')";
        case kDbmsOracle:
            // Oracle's DATE type carries a time of day, so TO_DATE keeps the hours, minutes and
            // seconds.
            return "TO_DATE(?, 'YYYY-MM-DD HH24:MI:SS')";
        default:
            return "CAST(? AS TIMESTAMP)";
    }
}

std::string DbDateSql(DbmsKind kind) {
    switch (kind) {
        case kDbmsSqlServer:
            return "CONVERT(DATE, ?, 20)";
        case kDbmsMySql:
            return "STR_TO_DATE(?, '%Y-%m-%d')";
        case kDbmsPostgreSql:
        case kDbmsOracle:
            return "TO_DATE(?, 'YYYY-MM-DD')";
        default:
            return "CAST(? AS DATE)";
    }
}

std::optional<DbIntegerRange> DbIntegerRangeOf(DbColumnType type) {
    if (type == DbType::kSmallInt)
        return DbIntegerRange{std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()};
    if (type == DbType::kInt32)
        return DbIntegerRange{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    // 64-bit columns need no range here, since ParseWholeInteger already refuses what does not fit
    // int64_t.
    return std::nullopt;
}

bool CheckDbIntegerRange(DbColumnType type, int64_t value) {
    const auto range = DbIntegerRangeOf(type);
    return !range || (value >= range->min && value <= range->max);
}

std::optional<int64_t> ParseWholeInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // strtoll sets errno on overflow but never resets it, so an old ERANGE would make a good
    // number look refused.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Three refusals: no digits at all, something after the number ("12a", "12 "), and overflow.
    // Leading blanks and a sign pass, as strtoll skips or reads them.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE) return std::nullopt;
    return int64_t(value);
}

std::optional<double> ParseWholeReal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') return std::nullopt;
    return value;
}

std::optional<DbValueRefusal> CheckDbDefaultValue(DbColumnType type, const std::string& text, bool enumOnly,
                                                  const std::string& valueList) {
    // An empty text means no default and is accepted before the other checks, even for a column
    // limited to its list.
    if (text.empty()) return std::nullopt;
    if (IsIntegerDbType(type)) {
        const auto value = ParseWholeInteger(text);
        if (!value) return DbValueRefusal{"ids_integerinvalid"};
        if (!CheckDbIntegerRange(type, *value)) {
            // Dereferencing is valid here because CheckDbIntegerRange fails only for types that
            // have a range. For a small integer, 40000 is refused with -32768 and 32767 for the
            // message.
            const DbIntegerRange range = *DbIntegerRangeOf(type);
            return DbValueRefusal{"ids_intminmax", range.min, range.max};
        }
    } else if (IsRealDbType(type) && !ParseWholeReal(text)) {
        return DbValueRefusal{"ids_inputv"};
    }
    // Runs in addition to the type check and compares texts, not numbers: with the list "1;2", the
    // integer "01" is refused.
    if (enumOnly) {
        const auto values = SplitValueList(valueList);
        if (std::find(values.begin(), values.end(), text) == values.end())
            return DbValueRefusal{"ids_inputv"};
    }
    return std::nullopt;
}
