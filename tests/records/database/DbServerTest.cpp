// DbServerTest.cpp - the database layer against the private PostgreSQL and MariaDB servers: creating a
// database and its schema, reading the column model, paging sorted and filtered records, and dropping.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "records/database/Db.h"
#include "records/database/DbRecordQuery.h"
#include "records/database/DbSchemaCommands.h"
#include "tests/records/database/TestDbServers.h"

namespace {

// Runs the same cases against PostgreSQL and MariaDB, checking the database layer from two sides.
// Each case gets a database name of its own, creates that database and usually the schema, and
// then works through CDb and DbRecordQuery. The server's own command-line client, reached through
// Client, reads or changes the same tables independently, so a mistake shared by the layer's
// writing and reading still shows. The database has to exist before the first Client call, because
// that client connects straight to it.
DbColumn UserColumn(const char* id, DbColumnType type, const char* caption, bool indexed = false) {
    DbColumn column;
    column.id = id;
    column.type = type;
    column.caption = caption;
    column.defaultText = "~";
    column.indexed = indexed;
    return column;
}

// The wizard's columns: fixed ones, then Sample, Count, Taken, Ok and Note.
std::vector<DbColumn> WizardColumns() {
    std::vector<DbColumn> columns;
    AddFixedDbColumns(columns);
    DbColumn sample = UserColumn("Sample", DbType::kText, "O'Neil's sample", true);
    // The first value holds the character that separates the list's entries, so it has to be
    // stored in another form: {"a;b", "c"} is expected in the table as a$$b;c and splits back into
    // the same two values.
    sample.valueList = JoinValueList({"a;b", "c"});
    columns.push_back(sample);
    columns.push_back(UserColumn("Count", DbType::kSmallInt, "Count"));
    columns.push_back(UserColumn("Taken", DbType::kDate, "Taken"));
    columns.push_back(UserColumn("Ok", DbType::kBool, "Ok"));
    // Pasted into SQL unquoted, this caption would end its literal early; the test expects it back
    // character for character.
    columns.push_back(UserColumn("Note", DbType::kText, "'; DROP TABLE x; --"));
    return columns;
}

// Three fixed columns take indexes 0 to 2 and Sample takes 3, so Count is 4. The number serves
// both as the sort column and as the index into a row's cells, so it must change if a column is
// put in before Count.
constexpr int kCountColumn = 4;

// GoogleTest builds a new fixture object for every test, so neither the settings nor the client
// process carries over from one case to the next.
class DbServerTest : public ::testing::TestWithParam<TestDbServer> {
  protected:
    void SetUp() override {
        // TestDbSettings has already recorded why the server is missing. The fatal failure here
        // makes GoogleTest skip the test body, which would otherwise run with empty settings.
        if (!TestDbSettings(GetParam(), settings_)) GTEST_FAIL();
    }

    bool Pg() const { return GetParam() == TestDbServer::PostgreSql; }

    // The server's own client, started at the case's first read and kept for the rest.
    std::string Client(const std::string& sql) {
        // Starting late matters: the client names settings_.database on its command line, and at
        // SetUp that database does not exist yet.
        if (!client_) client_.emplace(GetParam(), settings_, settings_.database);
        return client_->Run(sql);
    }

    // Creates the database and the wizard's schema and opens it.
    void CreateAndOpen(CDb& db) {
        // These calls return something that tests true on failure, hence ASSERT_FALSE for success.
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_FALSE(CreateDatabaseIfMissing(settings_));
        ASSERT_FALSE(db.Open(settings_, true));
        ASSERT_FALSE(CreateDbSchema(db, WizardColumns()));
    }

    // PostgreSQL rows draw their CID from the sequence smainxl, while on MariaDB the column is
    // left out and the server fills it. The sample text goes into the literal as it stands, so it
    // must not hold a single quote.
    void InsertRecords(const std::vector<std::pair<std::string, int>>& rows) {
        std::string sql;
        for (const auto& [sample, count] : rows) {
            if (Pg()) {
                sql +=
                    "INSERT INTO tbmainzy (cid, ctime, cimage, \"Sample\", \"Count\", \"Ok\") VALUES "
                    "(nextval('smainxl'), now(), '', '" +
                    sample + "', " + std::to_string(count) + ", true);\n";
            } else {
                sql += "INSERT INTO TBMAINZY (CTIME, CIMAGE, `Sample`, `Count`, `Ok`) VALUES (NOW(), '', '" +
                       sample + "', " + std::to_string(count) + ", true);\n";
            }
        }
        // The client prints nothing for a successful INSERT and puts errors into its reply, so an
        // empty reply means that every row went in.
        EXPECT_EQ(Client(sql), "");
    }

    // Pages count from 0, and the query must have been opened by Requery first. The counts come
    // back as cell text in page order, so a test can compare sorting and paging at once.
    std::vector<std::string> CountsOnPage(CDb& db, DbRecordQuery& query, int64_t page, int rows) {
        std::vector<DbPageRow> read;
        std::map<std::string, std::string> keys;
        EXPECT_FALSE(query.ReadPage(db, page, rows, 2, 0, read, keys));
        std::vector<std::string> counts;
        for (const auto& row : read)
            counts.push_back(row.cells[kCountColumn]);
        return counts;
    }

    DbConnectSettings settings_;
    std::optional<TestDbClient> client_;
};

}  // namespace

TEST_P(DbServerTest, CreateReadBrowseSortedAndDrop) {
    CDb db;
    CreateAndOpen(db);
    // An existing database of that name is reused.
    EXPECT_FALSE(CreateDatabaseIfMissing(settings_));

    // The server's own client sees the tables, the sequence, the version row and the captions verbatim.
    const std::string tables = Client(
        Pg()
            ? "SELECT tablename FROM pg_tables WHERE schemaname = 'public' ORDER BY 1;\n"
              "SELECT relname FROM pg_class WHERE relkind = 'S';"
            : "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() ORDER BY 1;");
    // PostgreSQL folds unquoted names to lower case and lists the sequence through the second
    // query; MariaDB keeps the capitals and has no sequence to list.
    EXPECT_EQ(tables, Pg() ? "tbcfgpz\ntbimgtx\ntbmainzy\nsmainxl\n" : "TBCFGPZ\nTBIMGTX\nTBMAINZY\n");
    // CORD >= 3 leaves out the fixed columns, and also the version row, whose CORD is -1; the
    // second statement fetches that one by its CID.
    const std::string rows = Client(
        "SELECT CID, CNAME, CORD, CVLIST FROM TBCFGPZ WHERE CORD >= 3 ORDER BY CORD;\n"
        "SELECT CORD, CVLIST FROM TBCFGPZ WHERE CID = '@VER';");
    // The stored id is in lower case on PostgreSQL, yet the column model read further down must
    // give "Sample" on both servers.
    const std::string sample = Pg() ? "sample" : "Sample";
    EXPECT_EQ(rows, sample + "|O'Neil's sample|3|a$$b;c\n" + (Pg() ? "count" : "Count") + "|Count|4|\n" +
                        (Pg() ? "taken" : "Taken") + "|Taken|5|\n" + (Pg() ? "ok" : "Ok") + "|Ok|6|\n" +
                        (Pg() ? "note" : "Note") + "|'; DROP TABLE x; --|7|\n" +
                        "-1|{c4f30363-df7b-4727-add9-238454d9bb41}\n");
    EXPECT_EQ(Client("SELECT CORD FROM TBCFGPZ WHERE CORD < 3 AND CID <> '@VER' ORDER BY CORD;"),
              "0\n1\n2\n");

    std::vector<DbNotice> notices;
    ASSERT_TRUE(db.Initialize(notices));
    EXPECT_TRUE(notices.empty()) << (notices.empty() ? "" : notices[0].text);
    const auto& columns = db.Columns();
    ASSERT_EQ(columns.size(), 8u);
    EXPECT_EQ(columns[3].id, "Sample");
    EXPECT_EQ(columns[3].caption, "O'Neil's sample");
    EXPECT_EQ(SplitValueList(columns[3].valueList), (std::vector<std::string>{"a;b", "c"}));
    EXPECT_EQ(columns[3].indexed, 1);
    EXPECT_EQ(columns[3].type, DbType::kText);
    EXPECT_EQ(columns[4].type, DbType::kSmallInt);
    EXPECT_EQ(columns[4].indexed, 0);
    EXPECT_EQ(columns[5].type, DbType::kDate);
    EXPECT_EQ(columns[6].type, DbType::kBool);
    EXPECT_EQ(columns[7].caption, "'; DROP TABLE x; --");
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].order, int(i));
        // The eight columns share the full width equally, so the divisor has to follow the number
        // of columns.
        EXPECT_EQ(columns[i].width, kDbFullWidth / 8);
    }

    // The counts go in as 7, 2, 5, so neither sort direction matches the order of insertion. "50%"
    // and "500" are a pair: a percent sign taken as a wildcard would match both.
    InsertRecords({{"50%", 7}, {"500", 2}, {"x", 5}});
    DbRecordQuery query;
    ASSERT_FALSE(query.Requery(db, {}, {kCountColumn, false}));
    EXPECT_EQ(query.TotalCount(), 3);
    EXPECT_EQ(query.FoundCount(), 3);
    // Three records at two to a page round up to two pages, the second holding one record.
    EXPECT_EQ(query.PageCount(2), 2);
    EXPECT_EQ(CountsOnPage(db, query, 0, 2), (std::vector<std::string>{"2", "5"}));
    EXPECT_EQ(CountsOnPage(db, query, 1, 2), (std::vector<std::string>{"7"}));
    ASSERT_FALSE(query.Requery(db, {}, {kCountColumn, true}));
    EXPECT_EQ(CountsOnPage(db, query, 0, 5), (std::vector<std::string>{"7", "5", "2"}));

    // Cells of a page: the CID, the image count and the boolean's text.
    std::vector<DbPageRow> page;
    std::map<std::string, std::string> keys;
    ASSERT_FALSE(query.ReadPage(db, 0, 1, 2, 0, page, keys));
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].cells[0], std::to_string(page[0].cid));
    EXPECT_EQ(page[0].cells[2], "0");
    // The query is still sorted by falling count, so the first record is the one with count 7,
    // whose sample is "50%".
    EXPECT_EQ(page[0].cells[3], "50%");

    // Finds with bound values: a range of counts, and '%' found as itself.
    DbWhere where = BuildWhereClause(columns, db.Kind(), DbFind{"Count", "7;3", false}, "", "", 0);
    // The bounds are given high first; finding 5 and 7 but not 2 shows that "7;3" is read as 3 to
    // 7, with the upper end included.
    ASSERT_FALSE(where.refusal);
    ASSERT_FALSE(query.Requery(db, where.clause, {}));
    EXPECT_EQ(query.FoundCount(), 2);
    where = BuildWhereClause(columns, db.Kind(), PrepareFindText("Sample", "50%", true, false), "", "", 0);
    ASSERT_FALSE(query.Requery(db, where.clause, {}));
    EXPECT_EQ(query.FoundCount(), 1);
    // The time filter of today holds the records just stored.
    where = BuildWhereClause(columns, db.Kind(), DbFind{}, "2000-01-01 00:00:00", "2999-12-31 23:59:59", 0);
    ASSERT_FALSE(query.Requery(db, where.clause, {}));
    EXPECT_EQ(query.FoundCount(), 3);
    // Closed before the drop, so that no open result still reads tables that are about to go.
    query.Close();

    EXPECT_TRUE(DropDbSchema(db).empty());
    // In PostgreSQL tables and sequences both have rows in pg_class, so one count covers all four
    // names.
    EXPECT_EQ(
        Client(Pg() ? "SELECT count(*) FROM pg_class WHERE relname IN ('tbmainzy', 'tbcfgpz', 'tbimgtx', "
                      "'smainxl');"
                    : "SELECT count(*) FROM information_schema.tables WHERE table_schema = DATABASE();"),
        "0\n");
}

TEST_P(DbServerTest, RefusedVersionsPasswordsAndSchemas) {
    CDb db;
    CreateAndOpen(db);

    // A second schema on the same database fails at its first statement and leaves the first one whole,
    // also where the server commits DDL itself and what was made is dropped again.
    EXPECT_TRUE(CreateDbSchema(db, WizardColumns()));
    std::vector<DbNotice> notices;
    EXPECT_TRUE(db.Initialize(notices));

    // The version row normally holds -1 in CORD; any table is still in place, so only this changed
    // number can make Initialize refuse.
    EXPECT_EQ(Client("UPDATE TBCFGPZ SET CORD = 0 WHERE CID = '@VER';"), "");
    // Emptied so that the last notice checked below can only come from the second Initialize.
    notices.clear();
    EXPECT_FALSE(db.Initialize(notices));
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().key, "ids_dbver");

    DbConnectSettings wrong = settings_;
    wrong.password = "not-the-password";
    CDb refused;
    const auto error = refused.Open(wrong, true);
    ASSERT_TRUE(error);
    EXPECT_FALSE(refused.IsOpen());
    // Neither the password that was sent nor the right one may turn up in text meant for display.
    EXPECT_EQ(FormatDbError(*error).find(wrong.password), std::string::npos);
    EXPECT_EQ(FormatDbError(*error).find(settings_.password), std::string::npos);
}

TEST_P(DbServerTest, LongPasswordWithBracesConnects) {
    std::string password;
    // In an ODBC connection string a semicolon ends a value and braces quote one, so the password
    // only arrives whole if it is escaped. The six characters are appended 34 times, giving 204,
    // and then cut to 200. They include no single quote, so the password also fits the SQL
    // literals below.
    while (password.size() < 200)
        password += "p;}{=x";
    password.resize(200);
    // Accounts belong to the whole server, not to one database, so the name is built from the
    // database name, which is unique to the test.
    const std::string user = "u" + settings_.database;
    ASSERT_FALSE(CreateDatabaseIfMissing(settings_));
    // A MariaDB account is tied to the host it connects from and needs a grant on the database; a
    // new PostgreSQL role may connect by default.
    const std::string made =
        Pg() ? Client("CREATE ROLE " + user + " LOGIN PASSWORD '" + password + "';")
             : Client("CREATE USER '" + user + "'@'127.0.0.1' IDENTIFIED BY '" + password +
                      "'; GRANT ALL ON " + settings_.database + ".* TO '" + user + "'@'127.0.0.1';");
    ASSERT_EQ(made, "");
    DbConnectSettings longPassword = settings_;
    longPassword.user = user;
    longPassword.password = password;
    CDb db;
    const auto error = db.Open(longPassword, true);
    // GoogleTest evaluates the streamed text only when the expectation fails, which is just when
    // error holds a value to dereference.
    EXPECT_FALSE(error) << FormatDbError(*error);
    EXPECT_TRUE(db.IsOpen());
}

TEST_P(DbServerTest, NameHoldingTheQuoteMakesOneDatabaseOfThatName) {
    ASSERT_FALSE(CreateDatabaseIfMissing(settings_));
    // Were the quote inside not doubled, the name would end early and a second database would be made.
    const std::string marker = settings_.database + "m";
    // For a database vt1n2 on PostgreSQL the name becomes vt1n2"; CREATE DATABASE vt1n2m; -- and
    // the closing comment sign would swallow whatever follows it. The whole must stay within the
    // server's limit for names, 63 bytes on PostgreSQL by default, or the listing would not show
    // it in full.
    DbConnectSettings hostile = settings_;
    hostile.database =
        settings_.database + (Pg() ? "\"" : "`") + "; CREATE DATABASE " + marker + (Pg() ? "; --" : "; #");
    const auto error = CreateDatabaseIfMissing(hostile);
    EXPECT_FALSE(error) << FormatDbError(*error);
    const std::string listed = Client(Pg() ? "SELECT datname FROM pg_database;"
                                           : "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA;");
    EXPECT_NE(listed.find(hostile.database), std::string::npos) << listed;
    // The marker also occurs inside the long name, so only a whole line counts as a match; the
    // newline put in front lets the first line match too.
    EXPECT_EQ(("\n" + listed).find("\n" + marker + "\n"), std::string::npos) << listed;
}

// Several hundred records, many sharing a count and some without one, read page by page in every order
// the list offers, with and without a find: the pages hold each matching record once, in the order the
// server sorts them, and a page gone to directly holds what paging there showed.
TEST_P(DbServerTest, PagesHoldEveryRecordOnceInTheServersOrder) {
    CDb db;
    CreateAndOpen(db);
    std::vector<DbNotice> notices;
    ASSERT_TRUE(db.Initialize(notices));
    constexpr int kRecords = 300;
    // 300 records fill 17 pages of 17 and leave 11 for an eighteenth, so a partly filled last page
    // is covered.
    constexpr int kPerPage = 17;
    const std::string number = Pg() ? "g" : "seq";
    // Record n gets sample S(n % 23) and count n % 7, or no count when n divides by 11: record 24
    // has S1 and 3, record 22 has S22 and NULL. Both columns therefore hold many ties, and 27
    // records lack a count.
    const std::string values = "now() - " + number + " * interval '1' minute, '', 'S' || (" + number +
                               " % 23), CASE WHEN " + number + " % 11 = 0 THEN NULL ELSE " + number +
                               " % 7 END, true FROM ";
    EXPECT_EQ(Client(Pg() ? "INSERT INTO tbmainzy (cid, ctime, cimage, \"Sample\", \"Count\", \"Ok\") SELECT "
                            "nextval('smainxl'), " +
                                values + "generate_series(1, " + std::to_string(kRecords) + ") g;"
                          : "INSERT INTO TBMAINZY (CTIME, CIMAGE, `Sample`, `Count`, `Ok`) SELECT "
                            "now() - INTERVAL seq MINUTE, '', CONCAT('S', seq % 23), IF(seq % 11 = 0, NULL, "
                            "seq % 7), true FROM seq_1_to_" +
                                std::to_string(kRecords) + ";"),
              "");
    const std::string count = Pg() ? "\"Count\"" : "`Count`";
    const std::string sampleName = Pg() ? "\"Sample\"" : "`Sample`";
    struct Case {
        DbSortOrder order;
        DbFind find;
        std::string where;  // the same condition for the server's own client
        // The first word is also used as the column to select, so the column name must not contain
        // a space.
        std::string sortedBy;
    };
    const Case cases[] = {
        {{}, {}, "", "CID"},
        {{kCountColumn, false}, {}, "", count},
        {{kCountColumn, true}, {}, "", count + " DESC"},
        {{3, false}, {}, "", sampleName},
        {{3, true},
         {"Count", "2;4", false},
         " WHERE " + count + " >= 2 AND " + count + " <= 4",
         sampleName + " DESC"},
        {{kCountColumn, false},
         PrepareFindText("Sample", "S1*", true, false),
         " WHERE " + sampleName + " LIKE 'S1%'",
         count},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.sortedBy + test.where);
        const DbWhere where = BuildWhereClause(db.Columns(), db.Kind(), test.find, "", "", 0);
        ASSERT_FALSE(where.refusal);
        DbRecordQuery query;
        ASSERT_FALSE(query.Requery(db, where.clause, test.order));
        const std::string ids = Client("SELECT CID FROM TBMAINZY" + test.where + " ORDER BY CID;");
        // Cutting at the first space turns "Count" DESC into the bare column; without a space,
        // find gives npos and substr keeps the whole text. Where the NULLs go is left to the
        // server, since PostgreSQL sorts them last in rising order and MariaDB first.
        const std::string sorted = Client("SELECT " + test.sortedBy.substr(0, test.sortedBy.find(' ')) +
                                          " FROM TBMAINZY" + test.where + " ORDER BY " + test.sortedBy + ";");
        // The client prints one CID per line, so the newlines count the records.
        const int64_t found = std::count(ids.begin(), ids.end(), '\n');
        // More than one page is needed for paging to mean anything. The jump to page 5 below needs
        // at least 86 records; the smallest case, counts 2 to 4, finds 117.
        ASSERT_GT(found, kPerPage);
        EXPECT_EQ(query.TotalCount(), kRecords);
        EXPECT_EQ(query.FoundCount(), found);

        std::vector<std::vector<DbPageRow>> pages;
        std::map<std::string, std::string> keys;
        for (int64_t page = 0; page < query.PageCount(kPerPage); ++page) {
            ASSERT_FALSE(query.ReadPage(db, page, kPerPage, 2, 0, pages.emplace_back(), keys));
            // A full page except at the end: with 300 found, page 17 holds 300 - 289 = 11.
            EXPECT_EQ(int64_t(pages.back().size()), std::min<int64_t>(kPerPage, found - page * kPerPage));
        }
        std::vector<int64_t> cids;
        std::string keyColumn;
        // A negative column stands for no chosen order, which the cases pair with sorting by CID.
        const size_t key = test.order.column < 0 ? kDbColumnCid : size_t(test.order.column);
        for (const auto& page : pages)
            for (const DbPageRow& row : page) {
                cids.push_back(row.cid);
                // A missing count is an empty cell here and an empty line from psql, but the
                // MariaDB client prints the word NULL. No record holds an empty text in these
                // columns, so an empty cell can only be a NULL.
                keyColumn += (row.cells[key].empty() && !Pg() ? "NULL" : row.cells[key]) + "\n";
            }
        // Tied records look alike in this comparison, so it proves the order of values only; the
        // CIDs are compared separately.
        EXPECT_EQ(keyColumn, sorted);
        // Sorted to match the client's list, so a record that is repeated on one page and lost
        // from another makes the two texts differ.
        std::sort(cids.begin(), cids.end());
        std::string sortedIds;
        for (const int64_t cid : cids)
            sortedIds += std::to_string(cid) + "\n";
        EXPECT_EQ(sortedIds, ids);

        // Going to a page shows what paging there showed; past the last page shows nothing.
        for (const int64_t page : {int64_t{5}, int64_t{0}, query.PageCount(kPerPage) - 1}) {
            std::vector<DbPageRow> again;
            ASSERT_FALSE(query.ReadPage(db, page, kPerPage, 2, 0, again, keys));
            // Fatal, because the loop below indexes the earlier page by the size of this one.
            ASSERT_EQ(again.size(), pages[size_t(page)].size());
            // Comparing CIDs rather than sort values means that tied records must also fall in the
            // same places each time.
            for (size_t i = 0; i < again.size(); ++i)
                EXPECT_EQ(again[i].cid, pages[size_t(page)][i].cid) << "page " << page;
        }
        std::vector<DbPageRow> beyond;
        // Pages count from 0, so this is the first one past the end: an empty result and not an
        // error.
        ASSERT_FALSE(query.ReadPage(db, query.PageCount(kPerPage), kPerPage, 2, 0, beyond, keys));
        EXPECT_TRUE(beyond.empty());
    }

    // A statement the server refuses is told by the requery, which leaves the query closed.
    DbRecordQuery refused;
    EXPECT_TRUE(refused.Requery(db, {"WHERE NoSuchColumn = ?", {int64_t{1}}}, {}));
    EXPECT_FALSE(refused.IsOpen());
}

// Each case runs once per server, and the function supplies the ending of the test's name, as in
// /MariaDb, which GoogleTest requires to be unique.
INSTANTIATE_TEST_SUITE_P(Servers, DbServerTest,
                         ::testing::Values(TestDbServer::PostgreSql, TestDbServer::MariaDb),
                         [](const auto& info) { return std::string(TestDbServerName(info.param)); });
