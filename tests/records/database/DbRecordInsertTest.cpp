// DbRecordInsertTest.cpp - new records with their images and attached files against the private
// PostgreSQL and MariaDB servers: values stored verbatim through bound values, files read back byte for
// byte, and a refused record that leaves none of its files behind.
#include <gtest/gtest.h>

#include <optional>

#include "platform/lingo/Lingo.h"
#include "records/database/DbCellUpdate.h"
#include "records/database/DbImageFiles.h"
#include "records/database/DbRecordInsert.h"
#include "records/database/DbSchemaCommands.h"
#include "tests/TestPaths.h"
#include "tests/records/database/TestDbServers.h"

namespace {

// Runs record inserts against PostgreSQL and MariaDB and checks the outcome from two sides: the
// program's own connection db_ and the server's command client behind Client(). SetUp builds a
// fresh schema from InsertColumns(), Values() supplies one entry per column after the fixed ones,
// and InsertDbRecord writes the files and the row, filling in the ids the tests then look up. Most
// program calls return an optional notice or error, so ASSERT_FALSE around them means success. The
// two DbRecordInsertStatement cases need no server, since they check only the SQL text, its bound
// values and the file names.
DbColumn Column(const char* id, DbColumnType type) {
    DbColumn column;
    column.id = id;
    column.type = type;
    column.caption = id;
    return column;
}

// Sample, Count (small integer), Taken (date), Ok (boolean), Note and a file column Doc.
std::vector<DbColumn> InsertColumns() {
    std::vector<DbColumn> columns;
    // The fixed columns come first and there are three of them, so Sample has index 3 and Count
    // index 4. Later cases rely on these positions.
    AddFixedDbColumns(columns);
    // The list's element type is deduced from the first entry, which is why only that one spells
    // out std::pair.
    for (const auto& [id, type] : {std::pair{"Sample", DbType::kText},
                                   {"Count", DbType::kSmallInt},
                                   {"Taken", DbType::kDate},
                                   {"Ok", DbType::kBool},
                                   {"Note", DbType::kText},
                                   {"Doc", DbType::kFile}})
        columns.push_back(Column(id, type));
    return columns;
}

// Bytes of every value, zeros included, over more than one read piece.
DbBytes TestBytes(size_t size, uint8_t seed) {
    // The factor 7 is odd, so the pattern passes through all 256 values before it repeats. With
    // seed 3 it starts 3, 10, 17.
    DbBytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 7 + seed);
    return bytes;
}

// The order must match InsertColumns() without its fixed columns. The count is passed as text
// because turning it into a number is part of what is tested. The apostrophe and the SQL in Note
// would break or alter a statement that pasted values into its text.
std::vector<DbInsertValue> Values(const std::string& count, const std::string& docPath, const DbBytes& doc) {
    std::vector<DbInsertValue> values(6);
    values[0].text = "O'Neil";
    values[1].text = count;
    values[2].stamp = OdbcTimestamp{2024, 5, 6, 0, 0, 0};
    values[3].flag = true;
    values[4].text = "'; DROP TABLE TBMAINZY; --";
    values[5].text = docPath;
    values[5].file.bytes = doc;
    return values;
}

class DbRecordInsertTest : public ::testing::TestWithParam<TestDbServer> {
  protected:
    void SetUp() override {
        // The language is fixed to English because later cases compare whole message texts.
        ASSERT_TRUE(lingo_init(std::string(SourcePath("resources")) + "/lingo", "en"));
        if (!TestDbSettings(GetParam(), settings_)) GTEST_FAIL();
        ASSERT_FALSE(CreateDatabaseIfMissing(settings_));
        ASSERT_FALSE(db_.Open(settings_, true));
        // The schema has to exist before Initialize, which is called on the open connection once
        // the tables are there.
        ASSERT_FALSE(CreateDbSchema(db_, InsertColumns()));
        std::vector<DbNotice> notices;
        ASSERT_TRUE(db_.Initialize(notices));
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, so the connection may
        // never have been opened.
        if (db_.IsOpen()) DropDbSchema(db_);
    }

    bool Pg() const { return GetParam() == TestDbServer::PostgreSql; }
    // The server's own client, started at the case's first read and kept for the rest.
    std::string Client(const std::string& sql) {
        // Construction is put off by the optional because settings_ is filled only in SetUp.
        if (!client_) client_.emplace(GetParam(), settings_, settings_.database);
        return client_->Run(sql);
    }

    DbConnectSettings settings_;
    std::optional<TestDbClient> client_;
    CDb db_;
};

}  // namespace

TEST_P(DbRecordInsertTest, RecordWithThreeImagesAndAFileIsStoredVerbatim) {
    std::vector<DbImageFile> images(3);
    for (size_t i = 0; i < images.size(); ++i) {
        // Length and seed both differ per image, so two images stored under each other's ids would
        // not compare equal.
        images[i].bytes = TestBytes(100000 + i, uint8_t(i));
        images[i].name = "image" + std::to_string(i) + ".tif";
    }
    std::vector<DbInsertValue> values = Values("5", "/some/folder/../../x.sh", TestBytes(10, 3));
    ASSERT_FALSE(InsertDbRecord(db_, images, values));

    // Three images and the Doc file share this table, hence four rows.
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX;"), "4\n");
    const std::string ids = images[0].cid + ";" + images[1].cid + ";" + images[2].cid;
    EXPECT_EQ(images[0].cid.size(), 36u);
    // CIMAGE holds the image ids in order, joined by semicolons. A file column holds the file's
    // id, an asterisk and the base name, so the long path ends up as x.sh. The clients print a
    // true boolean differently, t or 1.
    EXPECT_EQ(
        Client(
            Pg() ? "SELECT CIMAGE, \"Sample\", \"Count\", \"Taken\", \"Ok\", \"Note\", \"Doc\" FROM TBMAINZY;"
                 : "SELECT CIMAGE, Sample, Count, Taken, Ok, Note, Doc FROM TBMAINZY;"),
        ids + "|O'Neil|5|2024-05-06|" + (Pg() ? "t" : "1") + "|'; DROP TABLE TBMAINZY; --|" +
            values[5].file.cid + "*x.sh\n");
    // The tables are all there.
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBCFGPZ WHERE CORD >= 0;"), "9\n");

    for (const DbImageFile& image : images) {
        DbImageFile read;
        read.cid = image.cid;
        ASSERT_FALSE(ReadDbImageFile(db_.Connection(), read));
        EXPECT_EQ(read.name, image.name);
        EXPECT_TRUE(read.bytes == image.bytes);
    }
    DbImageFile doc;
    doc.cid = values[5].file.cid;
    ASSERT_FALSE(ReadDbImageFile(db_.Connection(), doc));
    EXPECT_EQ(doc.name, "x.sh");

    // Replacing and deleting by id.
    images[1].bytes = TestBytes(5, 9);
    // Five bytes replace 100001 under the same id, so a leftover tail of the old content would
    // show in the comparison.
    ASSERT_FALSE(UpdateDbImageFile(db_.Connection(), images[1]));
    DbImageFile read;
    read.cid = images[1].cid;
    ASSERT_FALSE(ReadDbImageFile(db_.Connection(), read));
    EXPECT_TRUE(read.bytes == images[1].bytes);
    // The empty id in the middle must neither stop the deletion nor match a row: images[1] and the
    // Doc file remain.
    ASSERT_FALSE(DeleteImageFilesById(db_.Connection(), {images[0].cid, "", images[2].cid}));
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX;"), "2\n");
    // An id without a row reads as nothing.
    read.cid = images[0].cid;
    // The object still carries the five bytes of the previous read, so the read has to clear them
    // when it finds no row.
    ASSERT_FALSE(ReadDbImageFile(db_.Connection(), read));
    EXPECT_TRUE(read.bytes.empty());
}

TEST_P(DbRecordInsertTest, RefusedRecordLeavesNeitherFilesNorRecord) {
    std::vector<DbImageFile> images(2);
    images[0].bytes = TestBytes(50, 1);
    images[1].bytes = TestBytes(60, 2);
    // The server refuses the record after the files were written: its table lost the column Note.
    ASSERT_EQ(Client(Pg() ? "ALTER TABLE TBMAINZY DROP COLUMN \"Note\";"
                          : "ALTER TABLE TBMAINZY DROP COLUMN Note;"),
              "");
    std::vector<DbInsertValue> values = Values("7", "/tmp/a.txt", TestBytes(10, 3));
    // The column list that db_ loaded in SetUp still has Note, so the INSERT names a column the
    // table no longer has.
    const auto notice = InsertDbRecord(db_, images, values);
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->text.empty());
    // The ids are cleared on failure, so the caller holds none that point to files that were not
    // kept.
    EXPECT_TRUE(images[0].cid.empty());
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX; SELECT COUNT(*) FROM TBMAINZY;"), "0\n0\n");

    // Numbers that do not read or do not fit are refused before anything runs.
    for (const auto& [count, text] : {std::pair{"12a", "Please enter a whole number."},
                                      {"70000", "Please enter an integer between -32768 and 32767."}}) {
        // Note is still missing from the table here. Getting these exact texts, not the server's
        // complaint, shows that the number is checked first.
        values = Values(count, "", {});
        const auto refused = InsertDbRecord(db_, images, values);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->text, text);
    }
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX; SELECT COUNT(*) FROM TBMAINZY;"), "0\n0\n");
    // Note returns so that the last insert can succeed. Its position in the table may change,
    // which does not matter because the INSERT names its columns.
    ASSERT_EQ(
        Client(Pg() ? "ALTER TABLE TBMAINZY ADD \"Note\" TEXT;" : "ALTER TABLE TBMAINZY ADD Note LONGTEXT;"),
        "");

    // Empty numbers are 0; an empty file column stores the empty text; no images an empty CIMAGE.
    std::vector<DbImageFile> none;
    values = Values("", "", {});
    ASSERT_FALSE(InsertDbRecord(db_, none, values));
    EXPECT_EQ(Client(Pg() ? "SELECT CIMAGE, \"Count\", \"Doc\" FROM TBMAINZY;"
                          : "SELECT CIMAGE, Count, Doc FROM TBMAINZY;"),
              "|0|\n");
}

TEST_P(DbRecordInsertTest, EveryTextIsStoredAndReadBackWholeByBothSides) {
    const std::string text = "Ünïcödé 中文 🔬";
    std::vector<DbImageFile> none;
    std::vector<DbInsertValue> values = Values("1", "", {});
    values[0].text = text;
    ASSERT_FALSE(InsertDbRecord(db_, none, values));
    const std::string sample = Pg() ? "\"Sample\"" : "Sample";
    EXPECT_EQ(Client("SELECT " + sample + " FROM TBMAINZY;"), text + "\n");
    // Written by the other side's client, read by the program; found by its emoji alone.
    ASSERT_EQ(Client("UPDATE TBMAINZY SET " + sample + " = '" + text + "!';"), "");
    // The pattern is bound as a parameter, so the emoji also has to survive the way from the
    // program to the server.
    const int64_t record =
        db_.QueryInt({"SELECT CID FROM TBMAINZY WHERE " + sample + " LIKE ?", {std::string("%🔬!")}});
    ASSERT_GT(record, 0);
    EXPECT_EQ(ReadDbCellText(db_, 3, record, 2, 0), text + "!");
    // Some MySQL collations treat all characters outside the basic plane as equal. Under one of
    // those the fish would match the microscope.
    EXPECT_EQ(
        db_.QueryInt({"SELECT COUNT(*) FROM TBMAINZY WHERE " + sample + " LIKE ?", {std::string("%🐟!")}}), 0);

    // A column takes its length in characters of four bytes each; one more is refused by name and length.
    const int most = DbTextColumnLength(db_.Kind());
    // Grows to `most` characters but four times as many UTF-8 bytes, so a limit counted in bytes
    // would refuse it.
    std::string longest;
    for (int i = 0; i < most; ++i)
        longest += "🔬";
    values = Values("2", "", {});
    values[4].text = longest;
    ASSERT_FALSE(InsertDbRecord(db_, none, values));
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBMAINZY WHERE " + std::string(Pg() ? "\"Note\"" : "Note") +
                     " = '" + longest + "';"),
              "1\n");
    values = Values("3", "", {});
    values[4].text = longest + "x";
    const auto refused = InsertDbRecord(db_, none, values);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, "The text for the column Note has " + std::to_string(most + 1) +
                                 " characters; the column takes at most " + std::to_string(most) + ".");
    // The first record and the longest one; the refused text added no row.
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBMAINZY;"), "2\n");
}

TEST(DbRecordInsertStatement, NamesTheColumnsAndBindsEveryValue) {
    std::vector<DbColumn> columns = InsertColumns();
    std::vector<DbInsertValue> values = Values("5", "", {});
    DbValueRefusal refusal;
    // "a;b" stands for the joined image ids, which go into CIMAGE as the first bound value.
    auto pg = BuildRecordInsert(columns, kDbmsPostgreSql, "a;b", values, refusal);
    ASSERT_TRUE(pg);
    EXPECT_EQ(
        pg->sql,
        "INSERT INTO TBMAINZY (CID, CTIME, CIMAGE, \"Sample\", \"Count\", \"Taken\", \"Ok\", \"Note\", "
        "\"Doc\") "
        "VALUES (NEXTVAL('SMAINXL'), NOW(), ?, ?, ?, TO_DATE(?, 'YYYY-MM-DD'), CAST(? AS BOOLEAN), ?, ?)");
    // Seven parameters are the image list and the six values; CID and CTIME come from server
    // expressions. Taken is therefore at index 3 and Ok at index 4.
    ASSERT_EQ(pg->params.size(), 7u);
    EXPECT_EQ(std::get<std::string>(pg->params[3]), "2024-05-06");
    EXPECT_EQ(std::get<std::string>(pg->params[4]), "true");
    auto my = BuildRecordInsert(columns, kDbmsMySql, "", values, refusal);
    ASSERT_TRUE(my);
    // Forty characters end just inside the quoted name Sample, enough to show that CID is left out
    // and that names are quoted with backticks. Ok is bound as the integer 1 here, not as the text
    // "true".
    EXPECT_EQ(my->sql.substr(0, 40), "INSERT INTO TBMAINZY (CTIME, CIMAGE, `Sa");
    EXPECT_EQ(std::get<int64_t>(my->params[4]), 1);
    // A column id that is not a plain identifier never reaches the statement.
    columns[4].id = "x\"; DROP";
    // Names cannot be bound like values, so a column id goes into the SQL text itself and has to
    // be checked beforehand. Index 4 is Count; the refusal carries a message key instead of a
    // statement.
    EXPECT_FALSE(BuildRecordInsert(columns, kDbmsPostgreSql, "", values, refusal));
    EXPECT_EQ(refusal.key, "ids_inputv");
}

// Both slash and backslash count as separators, whatever the platform, and a bare ".." leaves an
// empty name.
TEST(DbRecordInsertStatement, FileNamesKeepOnlyTheirBaseName) {
    for (const auto& [path, base] : {std::pair{"../../x.sh", "x.sh"},
                                     {"/a/b/c.tif", "c.tif"},
                                     {"c:\\d\\e.doc", "e.doc"},
                                     {"..", ""},
                                     {"plain", "plain"}})
        EXPECT_EQ(DbFileBaseName(path), base) << path;
}

// Runs the TEST_P cases once per server and puts the server's name into the test name, which
// GoogleTest requires to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Servers, DbRecordInsertTest,
                         ::testing::Values(TestDbServer::PostgreSql, TestDbServer::MariaDb),
                         [](const auto& info) { return std::string(TestDbServerName(info.param)); });
