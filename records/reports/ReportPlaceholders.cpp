// ReportPlaceholders.cpp - date, time, unit and cell placeholders with their replacement texts.
#include "records/reports/ReportPlaceholders.h"

#include <cstdio>

#include "platform/lingo/Lingo.h"

namespace {

// Builds the lists of placeholder and replacement text for a report, and recognises placeholders
// that stand for a whole table or row. DateUnitReplacements and TableCellReplacements work
// forwards, from the request's data to literal pairs for a search and replace.
// WholeTablePlaceholder and WholeRowPlaceholder work backwards, from a text to its numbers, and
// share the strict parser WholeNumbers. Nothing is kept between calls.
constexpr int kYearBase = 1900;
constexpr int kCentury = 100;
constexpr size_t kDateTextLength = 256;
constexpr int kAngleUnitCount = 3;

std::string Format(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string TimeText(const char* format, const std::tm& time) {
    char text[kDateTextLength];
    // strftime returns 0 when the text does not fit and leaves the buffer's content undefined, so
    // the string is built from the length and is then empty.
    const size_t length = std::strftime(text, sizeof text, format, &time);
    return std::string(text, length);
}

// The long date without the blank that pads a one-digit day.
std::string LongDate(const std::tm& time) {
    std::string text = TimeText("%A, %e %B %Y", time);
    // "%e" pads with a blank: "Monday,  5 May" has two after the comma and loses one, while
    // "Monday, 15 May" does not match and stays.
    if (const size_t padded = text.find(",  "); padded != std::string::npos) text.erase(padded + 1, 1);
    return text;
}

// Whole-text match of "{{MT." numbers separated by dots "}}", each a plain decimal number.
bool WholeNumbers(const std::string& text, std::vector<int>& numbers) {
    const std::string head = "{{MT.", tail = "}}";
    // The extra 1 demands at least one character between head and tail, so "{{MT.}}" fails here.
    if (text.size() < head.size() + tail.size() + 1 || text.compare(0, head.size(), head) != 0 ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string body = text.substr(head.size(), text.size() - head.size() - tail.size());
    numbers.clear();
    size_t start = 0;
    // The test includes the end of the body so that a trailing dot is seen: "2." yields "2" and
    // then an empty piece, which is refused. After the last piece `start` is one past the size and
    // the loop ends.
    while (start <= body.size()) {
        size_t end = body.find('.', start);
        if (end == std::string::npos) end = body.size();
        const std::string digits = body.substr(start, end - start);
        // Nine digits at most keep std::stoi within an int. "0" passes but "01" does not, and a
        // minus sign is no digit, so "{{MT.1.-1}}" is not taken as a whole row.
        if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0') ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        numbers.push_back(std::stoi(digits));
        start = end + 1;
    }
    return true;
}

}  // namespace

size_t ReportRequest::RowCount() const {
    size_t rows = 0;
    for (const ReportTable& table : tables)
        rows += table.rows.size();
    return rows;
}

ReportReplacements DateUnitReplacements(const ReportRequest& request) {
    ReportReplacements out;
    std::tm local{};
    if (localtime_r(&request.now, &local)) {
        // Names differ by case alone: "{{mm}}" is the month and "{{MM}}" the minute, so the
        // replacing search has to match case. tm_year counts from 1900 and tm_mon from 0, hence
        // the additions.
        out = {{"{{YYYY}}", Format("%u", local.tm_year + kYearBase)},
               {"{{YY}}", Format("%u", (local.tm_year + kYearBase) % kCentury)},
               {"{{mm}}", Format("%02u", local.tm_mon + 1)},
               {"{{m}}", Format("%u", local.tm_mon + 1)},
               {"{{DD}}", Format("%02u", local.tm_mday)},
               {"{{D}}", Format("%u", local.tm_mday)},
               {"{{SD}}", TimeText("%x", local)},
               {"{{LD}}", LongDate(local)},
               {"{{HH}}", Format("%02u", local.tm_hour)},
               {"{{MM}}", Format("%02u", local.tm_min)},
               {"{{SS}}", Format("%02u", local.tm_sec)}};
    }
    // The first table decides for the whole report; without tables the pixel unit is used.
    const bool calibrated = !request.tables.empty() && request.tables.front().calibrated;
    const ReportUnitTexts& unit = calibrated ? request.currentUnit : request.pixelUnit;
    const std::string square = lingo_string_utf8("ids_square");
    // An angle unit outside 0 to 2 leaves both texts empty, and its placeholders are still listed,
    // to be replaced by nothing.
    std::string angle, angleSymbol;
    if (request.angleUnit >= 0 && request.angleUnit < kAngleUnitCount) {
        angle = lingo_string_utf8(("ids_angle" + std::to_string(request.angleUnit)).c_str());
        angleSymbol = lingo_string_utf8(("ids_anglesym" + std::to_string(request.angleUnit)).c_str());
    }
    out.insert(out.end(), {{"{{LU}}", unit.name},
                           {"{{lu}}", unit.abbreviation},
                           {"{{SU}}", unit.name + square},
                           {"{{su}}", unit.abbreviation + square},
                           {"{{AU}}", angle},
                           {"{{au}}", angleSymbol}});
    return out;
}

ReportReplacements TableCellReplacements(const std::vector<ReportTable>& tables) {
    ReportReplacements out;
    for (size_t t = 0; t < tables.size(); ++t) {
        const auto& rows = tables[t].rows;
        // Signed, because j - count below must go negative.
        const int count = int(rows.size());
        for (int j = 0; j < count; ++j)
            for (size_t c = 0; c < rows[j].size(); ++c) {
                const std::string prefix = "{{MT." + std::to_string(t + 1) + ".";
                const std::string column = "." + std::to_string(c + 1) + "}}";
                // Each cell gets two keys, counted from the top and from the bottom. In a first
                // table of three rows, column 2 of the first row is "{{MT.1.1.2}}" and
                // "{{MT.1.-3.2}}"; the last row is 3 and -1.
                out.emplace_back(prefix + std::to_string(j + 1) + column, rows[j][c]);
                out.emplace_back(prefix + std::to_string(j - count) + column, rows[j][c]);
            }
    }
    return out;
}

int WholeTablePlaceholder(const std::string& text) {
    std::vector<int> numbers;
    // Tables count from 1, so 0 is free to mean no match, and "{{MT.0}}" gives the same answer.
    return WholeNumbers(text, numbers) && numbers.size() == 1 ? numbers[0] : 0;
}

bool WholeRowPlaceholder(const std::string& text, int& table, int& row) {
    std::vector<int> numbers;
    // `table` and `row` keep their old values when the text does not match.
    if (!WholeNumbers(text, numbers) || numbers.size() != 2) return false;
    table = numbers[0];
    row = numbers[1];
    return true;
}
