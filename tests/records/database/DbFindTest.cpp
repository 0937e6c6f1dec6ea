// DbFindTest.cpp - tests of typed dates, field texts and the record list's WHERE clause with bound values.
#include <gtest/gtest.h>

#include "records/database/DbValueFormats.h"
#include "records/database/DbWhereClause.h"

namespace {

// What a user types into the search is turned into a WHERE clause with a question mark for each
// value and a parameter list in the same order, or into a refusal with a message key. Dates are
// first widened to the span they cover, and integers are checked against the range of the column's
// type. This list provides a column for each kind of value the tests search, after the fixed ones,
// and the helpers below build a clause from it and flatten the parameters to text.
std::vector<DbColumn> Columns() {
    std::vector<DbColumn> columns;
    AddFixedDbColumns(columns);
    const struct {
        const char* id;
        DbColumnType type;
    } user[] = {{"Sample", DbType::kText},     {"Count", DbType::kSmallInt}, {"Taken", DbType::kDate},
                {"Stamp", DbType::kTimestamp}, {"Weight", DbType::kFloat},   {"Big", DbType::kBigInt}};
    for (const auto& u : user) {
        DbColumn column;
        column.id = u.id;
        column.type = u.type;
        columns.push_back(column);
    }
    return columns;
}

// No time span is given, so the clause holds nothing but the condition on the searched column.
DbWhere Where(const char* column, const char* text, DbmsKind kind = kDbmsPostgreSql, int dateFormat = 0) {
    return BuildWhereClause(Columns(), kind, DbFind{column, text, false}, "", "", dateFormat);
}

// A parameter holds one alternative of the variant, so at most one of the tests adds a text and
// the order is kept. Doubles get the six decimals of std::to_string, so expected texts have to be
// made the same way.
std::vector<std::string> Texts(const DbStatement& statement) {
    std::vector<std::string> texts;
    for (const auto& param : statement.params) {
        if (const auto* text = std::get_if<std::string>(&param)) texts.push_back(*text);
        if (const auto* integer = std::get_if<int64_t>(&param)) texts.push_back(std::to_string(*integer));
        if (const auto* real = std::get_if<double>(&param)) texts.push_back(std::to_string(*real));
    }
    return texts;
}

}  // namespace

TEST(DbFindTest, TypedDates) {
    // The format number sets the order of the parts: with 4, "5/6/24" is month, day, year; with 0
    // it starts with the year and becomes 24 June 2005. Years of two digits fall in the 2000s
    // here.
    EXPECT_EQ(ParseFindDate("5/6/24", 4), (std::vector<std::string>{"2024-05-06"}));
    EXPECT_EQ(ParseFindDate("5/6/24", 0), (std::vector<std::string>{"2005-06-24"}));
    // A date with parts left out becomes its first and last day. February ends on the 29th in 2024
    // but on the 28th in 1900, which divides by 100 and not by 400.
    EXPECT_EQ(ParseFindDate("2024", 0), (std::vector<std::string>{"2024-01-01", "2024-12-31"}));
    EXPECT_EQ(ParseFindDate("2024-2", 0), (std::vector<std::string>{"2024-02-01", "2024-02-29"}));
    EXPECT_EQ(ParseFindDate("1900-2", 0), (std::vector<std::string>{"1900-02-01", "1900-02-28"}));
    // An empty list means that the text is no date.
    EXPECT_TRUE(ParseFindDate("20x4", 0).empty());
    EXPECT_TRUE(ParseFindDate("1-2-3-4", 0).empty());
    EXPECT_EQ(BuildFindDateValues("2024-05-06 12", DbType::kTimestamp, 0),
              (std::vector<std::string>{"2024-05-06 12:00:00", "2024-05-06 12:59:59"}));
    // Only a time complete to the second gives a single value; an hour or a day alone gives its
    // first and last second.
    EXPECT_EQ(BuildFindDateValues("2024-05-06 12:30:15", DbType::kTimestamp, 0),
              (std::vector<std::string>{"2024-05-06 12:30:15"}));
    EXPECT_EQ(BuildFindDateValues("2024-05-06", DbType::kTimestamp, 0),
              (std::vector<std::string>{"2024-05-06 00:00:00", "2024-05-06 23:59:59"}));
    // An hour needs a full date before it, so a time after a year and month is refused.
    EXPECT_TRUE(BuildFindDateValues("2024-05 12:00", DbType::kTimestamp, 0).empty());
}

TEST(DbFindTest, FieldTexts) {
    // Month, day, hour, minute and second all differ, so any two of them swapped would show in the
    // text.
    const OdbcTimestamp stamp{2024, 5, 6, 7, 8, 9};
    EXPECT_EQ(FormatDbDateTime(stamp, 0), "2024-05-06 07:08:09");
    EXPECT_EQ(FormatDbDateTime(stamp, 4), "05/06/2024 07:08:09");
    EXPECT_EQ(FormatDbDate(stamp, 7), "24.05.06");
    EXPECT_EQ(FormatDbDate(stamp, 8), "24.05.06");
    // 2.25 is exact in binary and lies halfway between 2.2 and 2.3; the tie goes to the even
    // digit.
    EXPECT_EQ(FormatDbFieldText(DbType::kFloat, std::string("2.25"), std::nullopt, 1, 0), "2.2");
    EXPECT_EQ(FormatDbFieldText(DbType::kFloat, std::string("2.25"), std::nullopt, 6, 0), "2.250000");
    EXPECT_EQ(FormatDbFieldText(DbType::kBool, std::nullopt, std::nullopt, 2, 0), "");
}

TEST(DbFindTest, ValuesAreBoundNeverSpliced) {
    // With date format 4 a typed date is month/day/year.
    DbWhere where = Where("Taken", "5/6/24", kDbmsPostgreSql, 4);
    EXPECT_EQ(where.clause.sql, "WHERE \"Taken\" = TO_DATE(?, 'YYYY-MM-DD')");
    EXPECT_EQ(Texts(where.clause), (std::vector<std::string>{"2024-05-06"}));

    where = Where("Stamp", "2024-05-06 12");
    EXPECT_EQ(
        where.clause.sql,
        "WHERE \"Stamp\" BETWEEN TO_TIMESTAMP(?, 'YYYY-MM-DD HH24:MI:SS') AND TO_TIMESTAMP(?, 'YYYY-MM-DD "
        "HH24:MI:SS')");
    // The typed hour covers 12:00:00 to 12:59:59, and the two ends are bound in the order of the
    // question marks.
    EXPECT_EQ(Texts(where.clause), (std::vector<std::string>{"2024-05-06 12:00:00", "2024-05-06 12:59:59"}));

    where = Where("Count", "5;3");
    EXPECT_EQ(where.clause.sql, "WHERE \"Count\" >= ? AND \"Count\" <= ?");
    // The ends were typed as 5 and 3 but are bound with the smaller first, as the range would
    // otherwise match nothing. Two equal ends become a plain comparison.
    EXPECT_EQ(Texts(where.clause), (std::vector<std::string>{"3", "5"}));
    EXPECT_EQ(Where("Count", "4;4").clause.sql, "WHERE \"Count\" = ?");
    where = Where("Weight", "2.5,1");
    EXPECT_EQ(Texts(where.clause), (std::vector<std::string>{std::to_string(1.0), std::to_string(2.5)}));

    // Fixed columns were made unquoted and are named bare.
    EXPECT_EQ(Where("CID", "7").clause.sql, "WHERE CID = ?");
    // A system without date functions casts the bound text.
    EXPECT_EQ(Where("Taken", "2024-05-06", kDbmsOther).clause.sql, "WHERE Taken = CAST(? AS DATE)");

    // Normal search mode: '*' is the wildcard, '%' found as itself with '/' as the escape.
    const DbFind find = PrepareFindText("Sample", " 50% ", true, false);
    // The blanks around the text are trimmed, and the typed percent sign gets the escape character
    // before it.
    EXPECT_EQ(find.text, "50/%");
    EXPECT_TRUE(find.likeEscape);
    where = BuildWhereClause(Columns(), kDbmsMySql, find, "2024-01-01 00:00:00", "2024-01-02 00:00:00", 0);
    EXPECT_EQ(
        where.clause.sql,
        "WHERE CTIME BETWEEN STR_TO_DATE(?, '%Y-%m-%d %H:%i:%s') AND STR_TO_DATE(?, '%Y-%m-%d %H:%i:%s') AND "
        "`Sample` LIKE ? ESCAPE '/'");
    // The time span comes first in the clause, so its two values are bound first and the searched
    // text last.
    EXPECT_EQ(Texts(where.clause).back(), "50/%");
    // The apostrophe is not doubled, because the text is bound and never becomes part of the SQL.
    EXPECT_EQ(PrepareFindText("Sample", "O'Ne*", true, false).text, "O'Ne%");
    // With the last flag set the underscore gets no escape, so LIKE lets it stand for any one
    // character.
    EXPECT_EQ(PrepareFindText("Sample", "a_b", true, true).text, "a_b");
}

TEST(DbFindTest, FreeConditionsAreRefused) {
    // For the integer columns the key tells how far the text got. "a;b" and "< abc" have an
    // accepted form but hold no number, which gives ids_integerinvalid; "1;2;3" or "1) OR (1=1"
    // fit no form and give ids_inputv.
    const struct {
        const char* column;
        const char* text;
        const char* key;
    } refused[] = {{"Count", "> 0 OR 1=1", "ids_inputv"},
                   {"Big", "1; DROP TABLE TBMAINZY", "ids_integerinvalid"},
                   {"Count", "1) OR (1=1", "ids_inputv"},
                   {"Weight", "< 1 UNION SELECT 1", "ids_inputv"},
                   {"Taken", "> 2024-01-01'; --", "ids_inputv"},
                   {"Count", "abc", "ids_inputv"},
                   {"Count", "a;b", "ids_integerinvalid"},
                   {"Count", "1;2;3", "ids_inputv"},
                   {"Count", "< abc", "ids_integerinvalid"},
                   {"Weight", "< abc", "ids_inputv"},
                   {"Count", ">= 1 2", "ids_inputv"}};
    for (const auto& c : refused) {
        const DbWhere where = Where(c.column, c.text);
        ASSERT_TRUE(where.refusal) << c.text;
        EXPECT_EQ(where.refusal->key, c.key) << c.text;
        // A refusal leaves the clause empty, so a caller has no half-built condition to run.
        EXPECT_TRUE(where.clause.sql.empty());
    }
    // One operator and one value is a comparison.
    const DbWhere compare = Where("Count", ">= 10");
    EXPECT_EQ(compare.clause.sql, "WHERE \"Count\" >= ?");
    // Each side of the semicolon may carry its own operator, and the two comparisons are then
    // joined with AND.
    EXPECT_EQ(Where("Count", "> 1; < 5").clause.sql, "WHERE \"Count\" > ? AND \"Count\" < ?");
}

TEST(DbFindTest, IntegerRanges) {
    // Count is a 16-bit column, so 40000 lies above its maximum of 32767. The refusal carries both
    // limits along with the key.
    const DbWhere small = Where("Count", "40000");
    ASSERT_TRUE(small.refusal);
    EXPECT_EQ(small.refusal->key, "ids_intminmax");
    EXPECT_EQ(small.refusal->range.min, -32768);
    EXPECT_EQ(small.refusal->range.max, 32767);
    // Three billion exceeds the 32-bit maximum of 2,147,483,647 but fits a 64-bit column, so the
    // same number passes for kBigInt.
    EXPECT_FALSE(CheckDbIntegerRange(DbType::kInt32, 3000000000LL));
    EXPECT_EQ(DbIntegerRangeOf(DbType::kInt32)->min, -2147483648LL);
    EXPECT_TRUE(CheckDbIntegerRange(DbType::kBigInt, 3000000000LL));
    EXPECT_FALSE(Where("Big", "3000000000").refusal);
}

TEST(DbFindTest, DefaultValuesOfColumns) {
    // The result is the complaint, so an empty one means that the default value is accepted.
    const auto small = CheckDbDefaultValue(DbType::kSmallInt, "40000", false, "");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->key, "ids_intminmax");
    EXPECT_EQ(small->min, -32768);
    EXPECT_EQ(small->max, 32767);
    const auto int32 = CheckDbDefaultValue(DbType::kInt32, "3000000000", false, "");
    ASSERT_TRUE(int32);
    EXPECT_EQ(int32->min, -2147483648LL);
    EXPECT_FALSE(CheckDbDefaultValue(DbType::kBigInt, "3000000000", false, ""));
    EXPECT_EQ(CheckDbDefaultValue(DbType::kInt32, "12x", false, "")->key, "ids_integerinvalid");
    EXPECT_EQ(CheckDbDefaultValue(DbType::kFloat, "1.5.2", false, "")->key, "ids_inputv");
    // With the flag set, the default must be one of the listed values: "c" is not in the list of a
    // and b, while an empty default passes.
    EXPECT_EQ(CheckDbDefaultValue(DbType::kText, "c", true, "a;b")->key, "ids_inputv");
    EXPECT_FALSE(CheckDbDefaultValue(DbType::kText, "", true, "a;b"));
    // Joining escapes the semicolon, so "a;b" is found as one value of the list and not as two.
    EXPECT_FALSE(CheckDbDefaultValue(DbType::kText, "a;b", true, JoinValueList({"a;b", "c"})));
}
