// DbDialectTest.cpp - tests of the database's system kinds, SQL spellings, value lists, connection strings
// and the offered ODBC drivers.
#include <gtest/gtest.h>

#include "records/database/DbConnectionString.h"
#include "records/database/DbSchema.h"
#include "records/database/DbSchemaCommands.h"

// A driver name is turned into a system kind, and that kind picks the spelling of types, quotes,
// statements and connection strings. Statements are compared as text and none is sent to a server,
// so even a changed space fails a test. The driver list is the exception: it depends on what the
// driver manager has registered.
TEST(DbDialectTest, DriverNamesGiveTheirKind) {
    // The kind is recognised from a part of the name, whatever its capitals. MariaDB shares the
    // MySQL kind, and a name that fits no system gives kDbmsOther.
    const struct {
        const char* driver;
        DbmsKind kind;
    } cases[] = {{"PostgreSQL Unicode", kDbmsPostgreSql},
                 {"MariaDB Unicode", kDbmsMySql},
                 {"MySQL ODBC 8.0 Unicode Driver", kDbmsMySql},
                 {"ODBC Driver 18 for SQL Server", kDbmsSqlServer},
                 {"Oracle in XE", kDbmsOracle},
                 {"IBM DB2 ODBC DRIVER", kDbmsDb2},
                 {"SQLite3", kDbmsOther},
                 {"postgresql", kDbmsPostgreSql}};
    for (const auto& c : cases)
        EXPECT_EQ(DbmsKindFromDriver(c.driver), c.kind) << c.driver;
}

TEST(DbDialectTest, OfferedDriversLeaveOutTheOldAndTheAnsiOnes) {
    EXPECT_TRUE(IsOfferedOdbcDriver("PostgreSQL Unicode"));
    EXPECT_TRUE(IsOfferedOdbcDriver("MariaDB Unicode"));
    // The bare name is refused while a longer name that contains it is offered, so looking for
    // "SQL Server" inside the name would not be enough.
    EXPECT_FALSE(IsOfferedOdbcDriver("SQL Server"));
    EXPECT_TRUE(IsOfferedOdbcDriver("ODBC Driver 18 for SQL Server"));
    EXPECT_FALSE(IsOfferedOdbcDriver("PostgreSQL ANSI"));
    EXPECT_FALSE(IsOfferedOdbcDriver("SQLite3"));
    EXPECT_FALSE(IsOfferedOdbcDriver(""));

    // The drivers the driver manager lists here (the test runner's private odbcinst.ini).
    const std::vector<std::string> offered = ListOdbcDrivers();
    const auto has = [&](const char* name) {
        return std::find(offered.begin(), offered.end(), name) != offered.end();
    };
    EXPECT_TRUE(has("PostgreSQL Unicode"));
    EXPECT_TRUE(has("MariaDB Unicode"));
    EXPECT_FALSE(has("PostgreSQL ANSI"));
    // These compare with bare numbers, so renumbering the kinds fails here although the checks by
    // name above would still pass.
    EXPECT_EQ(DbmsKindFromDriver("PostgreSQL Unicode"), 3);
    EXPECT_EQ(DbmsKindFromDriver("MariaDB Unicode"), 2);
}

TEST(DbDialectTest, ColumnIdsAreSpelledPerSystem) {
    // Each row gives the id as the configuration row stores it, the index name and the quoted
    // form. PostgreSQL stores lowercase but quotes the original capitals; Oracle stores uppercase
    // and uses no quotes; the other two keep the id as typed.
    const struct {
        DbmsKind kind;
        const char* stored;
        const char* index;
        const char* quoted;
    } cases[] = {{kDbmsPostgreSql, "sample", "indexsample", "\"Sample\""},
                 {kDbmsOracle, "SAMPLE", "INDEXSAMPLE", "Sample"},
                 {kDbmsMySql, "Sample", "INDEXSample", "`Sample`"},
                 {kDbmsSqlServer, "Sample", "INDEXSample", "[Sample]"}};
    for (const auto& c : cases) {
        DbColumn column;
        column.id = "Sample";
        column.type = DbType::kText;
        const DbStatement row = BuildColumnConfigInsert(column, 3, c.kind);
        EXPECT_EQ(std::get<std::string>(row.params[0]), c.stored);
        EXPECT_EQ(DbIndexName("Sample", c.kind), c.index);
        EXPECT_EQ(QuoteDbIdentifier("Sample", c.kind), c.quoted);
    }
    // PostgreSQL keeps the capitals of the quoted column, so its index names it quoted as well.
    EXPECT_EQ(BuildCreateIndex("Sample", kDbmsPostgreSql),
              "CREATE INDEX indexsample ON TBMAINZY (\"Sample\")");
    // CTIME is a fixed column and is named bare, unlike the user column above, while its index
    // name is still in lowercase.
    EXPECT_EQ(BuildCreateIndex("CTIME", kDbmsPostgreSql), "CREATE INDEX indexctime ON TBMAINZY (CTIME)");
    EXPECT_EQ(BuildCreateIndex("Sample", kDbmsMySql), "CREATE INDEX INDEXSample ON TBMAINZY (Sample)");
    // A closing quote inside a name is doubled, so the name cannot end its quotes early.
    EXPECT_EQ(QuoteDbIdentifier("a`b`", kDbmsMySql), "`a``b```");
    EXPECT_EQ(QuoteDbIdentifier("a\"b", kDbmsPostgreSql), "\"a\"\"b\"");
    // Within brackets only the closing one is doubled, as only that one could end the name; the
    // opening bracket stays single.
    EXPECT_EQ(QuoteDbIdentifier("a]b[", kDbmsSqlServer), "[a]]b[]");
}

// Each system takes a column's new scale in its own form of ALTER TABLE.
TEST(DbDialectTest, NewDecimalsOfAFixedPointColumn) {
    // Only the scale changes; the precision stays 38. The column is quoted as the kind demands, so
    // Oracle gets it bare.
    const std::pair<DbmsKind, const char*> cases[] = {
        {kDbmsPostgreSql, "ALTER TABLE TBMAINZY ALTER COLUMN \"Ratio\" TYPE DECIMAL(38, 3)"},
        {kDbmsMySql, "ALTER TABLE TBMAINZY MODIFY COLUMN `Ratio` DECIMAL(38, 3)"},
        {kDbmsOracle, "ALTER TABLE TBMAINZY MODIFY (Ratio DECIMAL(38, 3))"},
        {kDbmsSqlServer, "ALTER TABLE TBMAINZY ALTER COLUMN [Ratio] DECIMAL(38, 3)"},
    };
    for (const auto& [kind, statement] : cases)
        EXPECT_EQ(BuildSetDecimals("Ratio", 3, kind), statement) << kind;
}

TEST(DbDialectTest, MainTableStatements) {
    // The fixed columns CID, CTIME and CIMAGE take positions 0 to 2, so Ratio is columns[3] and
    // Scan is columns[4] further down.
    std::vector<DbColumn> columns;
    AddFixedDbColumns(columns);
    DbColumn fixed;
    fixed.id = "Ratio";
    fixed.type = DbType::kFixed;
    fixed.decimals = 2;
    DbColumn file;
    file.id = "Scan";
    file.type = DbType::kFile;
    columns.push_back(fixed);
    columns.push_back(file);
    EXPECT_EQ(
        BuildCreateMainTable(columns, kDbmsMySql),
        "CREATE TABLE TBMAINZY (CID INT PRIMARY KEY AUTO_INCREMENT, CTIME DATETIME, CIMAGE VARCHAR(768) "
        "CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_520_ci, `Ratio` DECIMAL(38, 2), `Scan` VARCHAR(256) "
        "CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_520_ci)");
    EXPECT_EQ(
        BuildCreateMainTable(columns, kDbmsOracle),
        "CREATE TABLE TBMAINZY (CID INTEGER, CTIME TIMESTAMP, CIMAGE NVARCHAR2(2000), Ratio DECIMAL(38, 2), "
        "Scan NVARCHAR2(256))");
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the statement begins with this text.
    EXPECT_EQ(BuildCreateMainTable(columns, kDbmsSqlServer)
                  .rfind("CREATE TABLE TBMAINZY (CID INT IDENTITY(1, 1) PRIMARY KEY, CTIME DATETIME, ", 0),
              0u);
    EXPECT_EQ(BuildCreateMainTable(columns, kDbmsPostgreSql)
                  .rfind("CREATE TABLE TBMAINZY (CID INTEGER PRIMARY KEY, CTIME TIMESTAMP, ", 0),
              0u);
    EXPECT_EQ(DbSqlTypeName(DbType::kBool, kDbmsSqlServer), "BIT");
    EXPECT_EQ(DbSqlTypeName(DbType::kBigInt, kDbmsOracle), "NUMBER(19,0)");
    // The type name is empty here, yet the table statement above gives the same column
    // NVARCHAR2(256), so this function alone does not tell a file column's type on Oracle.
    EXPECT_EQ(DbSqlTypeName(DbType::kFile, kDbmsOracle), "");
    // Oracle and PostgreSQL have a plain INTEGER as CID and a sequence in their schema, whereas
    // MySQL and SQL Server number the rows in the column itself.
    EXPECT_EQ(BuildDropSchema(kDbmsOracle).back(), "DROP SEQUENCE SMAINXL");
    EXPECT_EQ(BuildDropSchema(kDbmsMySql).size(), 3u);

    // The new-database order: sequence, main table, CTIME index, user indexes, the other tables, version
    // row, then one configuration row per column with its list position.
    columns[3].indexed = 1;
    columns[4].indexed = 1;  // a file column never gets an index
    const auto schema = BuildCreateSchema(columns, kDbmsPostgreSql);
    // That makes 12 statements: sequence, main table, CTIME index, Ratio index, two more tables,
    // the version row and five column rows. An index on Scan would make it 13. The assertion stops
    // the test before the fixed positions below are read.
    ASSERT_EQ(schema.size(), 1u + 1 + 1 + 1 + 2 + 1 + 5);
    EXPECT_EQ(schema[0].sql.rfind("CREATE SEQUENCE", 0), 0u);
    EXPECT_EQ(schema[3].sql, "CREATE INDEX indexratio ON TBMAINZY (\"Ratio\")");
    EXPECT_EQ(schema[4].sql.rfind("CREATE TABLE TBCFGPZ", 0), 0u);
    // The last row belongs to Scan, whose position counted from zero is 4.
    EXPECT_EQ(std::get<int64_t>(schema.back().params[4]), 4);
}

TEST(DbDialectTest, TextLengthsAreCountedAsEachSystemCountsThem) {
    // Characters of one to four bytes; beyond the first plane the UTF-16 systems count two units.
    const std::string text = "aé中🔬";
    // The text is 10 bytes long (1 + 2 + 3 + 4) but has 4 characters; in UTF-16 it takes 1 + 1 + 1
    // + 2 = 5 units.
    EXPECT_EQ(DbTextLength(text, kDbmsMySql), 4u);
    EXPECT_EQ(DbTextLength(text, kDbmsPostgreSql), 4u);
    EXPECT_EQ(DbTextLength(text, kDbmsSqlServer), 5u);
    EXPECT_EQ(DbTextLength(text, kDbmsOracle), 5u);
}

TEST(DbDialectTest, IdentifiersAreAsciiLettersAndDigits) {
    for (const char* good : {"abc1", "Sample", "a", "Z9z9"})
        EXPECT_TRUE(IsValidDbIdentifier(good)) << good;
    // A digit may not come first, the underscore is refused too, and letters outside ASCII fail
    // although they are letters.
    for (const char* bad : {"", "1abc", "a-b", "a_b", "a b", "\xC3\xA9t\xC3\xA9", "x\"y", "x`y", "x;y"}) {
        EXPECT_FALSE(IsValidDbIdentifier(bad)) << bad;
    }
}

TEST(DbDialectTest, ValueListsKeepSemicolonsInsideValues) {
    // A semicolon separates values, so one inside a value is written as "$$" and turned back when
    // the list is split.
    EXPECT_EQ(JoinValueList({"a;b", "c"}), "a$$b;c");
    EXPECT_EQ(SplitValueList("a$$b;c"), (std::vector<std::string>{"a;b", "c"}));
    // Empty text is a list of no values, not of one empty value; only a separator creates an empty
    // value, as in "x;;y".
    EXPECT_TRUE(SplitValueList("").empty());
    EXPECT_EQ(SplitValueList("x;;y"), (std::vector<std::string>{"x", "", "y"}));
    // Escapes pair from the left; a "$" left over stays, and none pairs across a separator.
    EXPECT_EQ(SplitValueList("$$$;$$$$;$"), (std::vector<std::string>{";$", ";;", "$"}));
    EXPECT_EQ(SplitValueList("a$;$b"), (std::vector<std::string>{"a$", "$b"}));
    // One value of a million escapes, as a configuration row may hold, is read in one pass.
    constexpr size_t kEscapes = size_t{1} << 20;
    std::string escapes;
    // This makes 1,048,576 escapes, or two million characters. A split that moved or reread the
    // rest of the text at each escape would need some 10^12 steps.
    for (size_t i = 0; i < kEscapes; ++i)
        escapes += "$$";
    const std::vector<std::string> values = SplitValueList(escapes);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], std::string(kEscapes, ';'));
    EXPECT_EQ(JoinValueList(values), escapes);
}

TEST(DbDialectTest, ConnectionStrings) {
    // The settings are driver, host, user, password and database, in that order. The empty
    // password leaves out PWD altogether, and the one colon splits the host into SERVER and PORT.
    DbConnectSettings pg{"PostgreSQL Unicode", "server:5432", "u", "", "DIMAGE"};
    EXPECT_EQ(BuildDbConnectionString(pg, true),
              "DRIVER={PostgreSQL Unicode};SERVER=server;PORT=5432;UID=u;BoolsAsChar=0;DATABASE=DIMAGE");
    EXPECT_EQ(BuildDbConnectionString(pg, false),
              "DRIVER={PostgreSQL Unicode};SERVER=server;PORT=5432;UID=u;BoolsAsChar=0");
    // The host is split only at a single colon with text on both sides; otherwise it goes into
    // SERVER whole. The semicolons in the searched text make sure that nothing was cut off or
    // added.
    for (const char* whole : {"a:b:c", ":5432", "server:"}) {
        pg.host = whole;
        EXPECT_NE(BuildDbConnectionString(pg, false).find(std::string(";SERVER=") + whole + ";"),
                  std::string::npos);
    }

    // For Oracle the database name is joined to the host in Dbq, so there is no DATABASE pair even
    // though one is asked for.
    const DbConnectSettings oracle{"Oracle in XE", "db.example", "scott", "tiger", "ORCL"};
    const std::string text = BuildDbConnectionString(oracle, true);
    EXPECT_EQ(text, "DRIVER={Oracle in XE};Dbq=db.example/ORCL;UID=scott;PWD=tiger;FWC=T");
    EXPECT_EQ(text.find("DATABASE"), std::string::npos);

    const DbConnectSettings maria{"MariaDB Unicode", "localhost", "", "", "DIMAGE"};
    // No user given: no UID is sent (no administrator account by default).
    EXPECT_EQ(BuildDbConnectionString(maria, true),
              "DRIVER={MariaDB Unicode};SERVER=localhost;DYNAMIC_CURSOR=1;CHARSET=utf8mb4;CONN_TIMEOUT=15;"
              "READ_TIMEOUT=15;"
              "WRITE_TIMEOUT=15;DATABASE=DIMAGE");

    // Values that could end the pair or start another are brace-quoted, a '}' doubled.
    EXPECT_EQ(QuoteConnectionValue("pa;ss}word"), "{pa;ss}}word}");
    // A leading blank or an equals sign also calls for braces, while a plain word stays as it is.
    EXPECT_EQ(QuoteConnectionValue(" x"), "{ x}");
    EXPECT_EQ(QuoteConnectionValue("a=b"), "{a=b}");
    EXPECT_EQ(QuoteConnectionValue("plain"), "plain");
    // The password's own closing brace is doubled and one more ends the value, hence the three in
    // a row. The DRIVER inside it therefore remains part of the password.
    const DbConnectSettings hostile{"PostgreSQL Unicode", "h", "u", "x;DRIVER={evil}", "DIMAGE"};
    EXPECT_NE(BuildDbConnectionString(hostile, true).find(";PWD={x;DRIVER={evil}}};"), std::string::npos);
}

TEST(DbDialectTest, DatabaseExistsOnlyForTheSystemsOwnCode) {
    // PostgreSQL is recognised by its SQLSTATE, MySQL and SQL Server by the native number, since
    // their states here are general ones. The native number 1801 means nothing under another kind,
    // as the last check shows.
    EXPECT_TRUE(IsDatabaseExistsError({"", "", "42P04", 7, -1}, kDbmsPostgreSql));
    EXPECT_FALSE(IsDatabaseExistsError({"", "", "42000", 7, -1}, kDbmsPostgreSql));
    EXPECT_TRUE(IsDatabaseExistsError({"", "", "HY000", 1007, -1}, kDbmsMySql));
    EXPECT_FALSE(IsDatabaseExistsError({"", "", "S1000", 1044, -1}, kDbmsMySql));
    EXPECT_TRUE(IsDatabaseExistsError({"", "", "42000", 1801, -1}, kDbmsSqlServer));
    EXPECT_FALSE(IsDatabaseExistsError({"", "", "37000", 1802, -1}, kDbmsSqlServer));
    EXPECT_FALSE(IsDatabaseExistsError({"", "", "37000", 1801, -1}, kDbmsOther));
}

TEST(DbDialectTest, ErrorTextJoinsMessageAndState) {
    // A period is added only when the message does not end in one already. With no texts at all,
    // the return code is shown instead.
    EXPECT_EQ(FormatDbError({"no such table", "State:42P01,Native:7", "42P01", 7, -1}),
              "no such table.\nState:42P01,Native:7");
    EXPECT_EQ(FormatDbError({"Refused.", "State:28P01,Native:1", "28P01", 1, -1}),
              "Refused.\nState:28P01,Native:1");
    EXPECT_EQ(FormatDbError({"", "", "", 0, -2}), "ODBC: -2");
}
