// DbServerFaultTest.cpp - the database layer when the server misbehaves, on both drivers: a server that
// never answers ends the login at the timeout, a server that is gone or stops answering marks the
// connection lost with the driver's message, a record cut off half-way leaves nothing behind, and a server
// killed while records go in keeps each of them whole or not at all over its restart.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <future>
#include <set>
#include <sstream>
#include <thread>

#include "platform/lingo/Lingo.h"
#include "records/database/Db.h"
#include "records/database/DbImageFiles.h"
#include "records/database/DbRecordInsert.h"
#include "records/database/DbSchemaCommands.h"
#include "tests/TestPaths.h"
#include "tests/records/database/LoopbackServers.h"
#include "tests/records/database/TestDbServers.h"

namespace {

using Clock = std::chrono::steady_clock;

// Short enough for a quick test; the program uses its own, longer timeout the same way.
constexpr int kTestTimeoutSeconds = 2;
// A hang guard only: an attempt that ignored the timeout would wait for minutes.
constexpr auto kAtTheLatest = std::chrono::seconds(kTestTimeoutSeconds + 8);

std::vector<DbColumn> NoteColumns() {
    std::vector<DbColumn> columns;
    AddFixedDbColumns(columns);
    DbColumn note;
    note.id = "Note";
    note.type = DbType::kText;
    note.caption = "Note";
    columns.push_back(note);
    return columns;
}

constexpr int kRecords = 100;
constexpr int kImagesPerRecord = 2;
constexpr size_t kRecordImageBytes = 64 << 10;
// The server is killed while this record is half-way: once its second call on the connection (after the
// transaction's begin, its first image) ended, before the next. A record made of several commits would
// leave images without their record there.
constexpr int kKilledDuring = 30;
constexpr int kKilledAfterCall = 2;
// A hang guard only: the program's own query timeout bounds each insert's wait on the killed server.
constexpr auto kInsertAtTheLatest = std::chrono::seconds(kDbQueryTimeoutSeconds) + kAtTheLatest;
constexpr auto kPoll = std::chrono::milliseconds(1);

// Bytes that differ between records, images and positions, so that a piece of another image or a cut-off
// one does not compare equal.
DbBytes ImageBytes(int record, int image) {
    DbBytes bytes(kRecordImageBytes);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 131 + (i >> 11) + size_t(record) * 7 + size_t(image) * 61);
    return bytes;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::stringstream stream(text);
    for (std::string piece; std::getline(stream, piece, separator);)
        pieces.push_back(piece);
    return pieces;
}

class DbServerFaultTest : public ::testing::TestWithParam<TestDbServer> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(lingo_init(std::string(SourcePath("resources")) + "/lingo", "en"));
        if (!TestDbSettings(GetParam(), settings_)) GTEST_FAIL();
    }

    bool Pg() const { return GetParam() == TestDbServer::PostgreSql; }
    int ServerPort() const { return std::stoi(settings_.host.substr(settings_.host.find(':') + 1)); }
    std::string Client(const std::string& sql) {
        return RunTestDbClient(GetParam(), settings_, settings_.database, sql);
    }

    // The settings that reach the server through `relay`.
    DbConnectSettings Through(const LoopbackRelay& relay) const {
        DbConnectSettings relayed = settings_;
        relayed.host = "127.0.0.1:" + std::to_string(relay.port());
        return relayed;
    }

    // A database with the schema of one text column, opened through `relay`.
    void CreateAndOpen(const LoopbackRelay& relay, CDb& db) {
        ASSERT_FALSE(CreateDatabaseIfMissing(settings_));
        CDb direct;
        ASSERT_FALSE(direct.Open(settings_, true));
        ASSERT_FALSE(CreateDbSchema(direct, NoteColumns()));
        ASSERT_FALSE(db.Open(Through(relay), true, kTestTimeoutSeconds));
        std::vector<DbNotice> notices;
        ASSERT_TRUE(db.Initialize(notices));
    }

    DbConnectSettings settings_;
};

class DbServerKillTest : public ::testing::TestWithParam<TestDbServer> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(lingo_init(std::string(SourcePath("resources")) + "/lingo", "en"));
        if (!TestDbSettings(GetParam(), settings_)) GTEST_FAIL();
        server_ = std::make_unique<OwnTestDbServer>(GetParam());
        ASSERT_FALSE(server_->host().empty()) << server_->failure();
        settings_.host = server_->host();
    }

    bool Pg() const { return GetParam() == TestDbServer::PostgreSql; }
    std::string Client(const std::string& sql) {
        return RunTestDbClient(GetParam(), settings_, settings_.database, sql);
    }

    std::unique_ptr<OwnTestDbServer> server_;
    DbConnectSettings settings_;
};

}  // namespace

TEST_P(DbServerFaultTest, SilentServerEndsTheLoginAtTheTimeout) {
    SilentServer silent;
    DbConnectSettings silentSettings = settings_;
    silentSettings.host = "127.0.0.1:" + std::to_string(silent.port());
    CDb db;
    const auto began = Clock::now();
    const auto error = db.Open(silentSettings, true, kTestTimeoutSeconds);
    const auto took = Clock::now() - began;
    ASSERT_TRUE(error);
    EXPECT_FALSE(FormatDbError(*error).empty());
    EXPECT_FALSE(db.IsOpen());
    EXPECT_LT(took, kAtTheLatest);
}

// The server's connections end under the program: the next call fails with the driver's message and
// marks the connection lost; a new connection works as before.
TEST_P(DbServerFaultTest, ServerGoneMarksTheConnectionLost) {
    LoopbackRelay relay(ServerPort());
    CDb db;
    CreateAndOpen(relay, db);
    EXPECT_EQ(db.QueryInt({"SELECT COUNT(*) FROM TBMAINZY", {}}), 0);
    EXPECT_FALSE(db.Connection().IsLost());
    relay.Cut();
    const auto error = db.Connection().Execute("SELECT COUNT(*) FROM TBMAINZY");
    ASSERT_TRUE(error);
    EXPECT_TRUE(db.Connection().IsLost()) << FormatDbError(*error);

    CDb again;
    ASSERT_FALSE(again.Open(Through(relay), true, kTestTimeoutSeconds));
    std::vector<DbNotice> notices;
    EXPECT_TRUE(again.Initialize(notices));
    EXPECT_FALSE(again.Connection().IsLost());
}

// A server that stops answering in the middle of a query: the wait ends at the query timeout, or at once
// when the waiter gives up (the user cancelled), with a message; the connection is lost, and later calls
// fail at once instead of waiting again.
TEST_P(DbServerFaultTest, FrozenServerEndsTheQueryWithAMessage) {
    LoopbackRelay relay(ServerPort()), other(ServerPort());
    CDb timedOut, cancelled;
    CreateAndOpen(relay, timedOut);
    ASSERT_FALSE(cancelled.Open(Through(other), true, kTestTimeoutSeconds));
    constexpr auto kGivingUp = std::chrono::milliseconds(200);
    cancelled.Connection().SetWaiter([&](const std::function<bool()>& ended) {
        std::this_thread::sleep_for(kGivingUp);
        return ended();
    });
    for (CDb* db : {&timedOut, &cancelled}) {
        const bool timing = db == &timedOut;
        SCOPED_TRACE(timing ? "timed out" : "cancelled");
        db->Connection().SetQueryTimeout(kTestTimeoutSeconds);
        (timing ? relay : other).Freeze();
        auto began = Clock::now();
        const auto error = db->Connection().Execute("SELECT COUNT(*) FROM TBMAINZY");
        EXPECT_LT(Clock::now() - began, timing ? kAtTheLatest : std::chrono::seconds(kTestTimeoutSeconds));
        ASSERT_TRUE(error);
        EXPECT_FALSE(FormatDbError(*error).empty());
        EXPECT_TRUE(db->Connection().IsLost());
        began = Clock::now();
        EXPECT_TRUE(db->Connection().Execute("SELECT COUNT(*) FROM TBMAINZY"));
        EXPECT_LT(Clock::now() - began, kGivingUp);
    }
    // Later calls tell why the connection was given up.
    EXPECT_EQ(cancelled.Connection().Execute("SELECT 1")->sqlState, "HY008");
}

// A server that stops answering while the rows of a result are fetched: the fetch ends at the query timeout
// with a message and the connection is lost, as a statement's wait does. The PostgreSQL driver, told to
// fetch two rows at a time, goes to the server for the rows after its first two.
TEST_P(DbServerFaultTest, FrozenServerEndsARowFetchAtTheTimeout) {
    if (!Pg()) GTEST_SKIP() << "the MariaDB driver reads a whole result before its first row";
    LoopbackRelay relay(ServerPort());
    OdbcConnection connection;
    ASSERT_FALSE(connection.Open(
        BuildDbConnectionString(Through(relay), false, kTestTimeoutSeconds) + ";UseDeclareFetch=1;Fetch=2",
        kTestTimeoutSeconds));
    connection.SetQueryTimeout(kTestTimeoutSeconds);
    OdbcCursor cursor;
    ASSERT_FALSE(cursor.Open(connection, {"SELECT generate_series(1, 100)", {}}, false));
    bool onRow = false;
    ASSERT_FALSE(cursor.Next(onRow));
    ASSERT_TRUE(onRow);
    relay.Freeze();
    auto fetching = std::async(std::launch::async, [&] {
        std::optional<OdbcError> error;
        while (!error && onRow)
            error = cursor.Next(onRow);
        return error;
    });
    if (fetching.wait_for(kAtTheLatest) != std::future_status::ready) {
        // Lets the fetch that kept waiting end, so the test does.
        relay.Cut();
        FAIL() << "the fetch waited past the query timeout";
    }
    const auto error = fetching.get();
    ASSERT_TRUE(error);
    EXPECT_FALSE(FormatDbError(*error).empty());
    EXPECT_TRUE(connection.IsLost());
}

// The connection ends while a record's images are on their way: after it, the record is there whole or
// not at all, and no image is stored without its record.
TEST_P(DbServerFaultTest, RecordCutOffOnItsWayLeavesNothingBehind) {
    LoopbackRelay relay(ServerPort());
    CDb db;
    CreateAndOpen(relay, db);
    constexpr size_t kImageBytes = 4 << 20;
    std::vector<DbImageFile> images(3);
    for (size_t k = 0; k < images.size(); ++k)
        images[k].bytes.assign(kImageBytes, uint8_t(k + 1));
    std::vector<DbInsertValue> values(1);
    values[0].text = "cut";
    auto insert = std::async(std::launch::async, [&] { return InsertDbRecord(db, images, values); });
    relay.CutAfter(kImageBytes + kImageBytes / 2);
    const auto notice = insert.get();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(db.Connection().IsLost());
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX; SELECT COUNT(*) FROM TBMAINZY;"), "0\n0\n");
}

// A large image goes in and comes back byte for byte, sent and read in pieces; a file over the limit the
// database takes (on the MySQL family its server's packet limit) is refused with a message naming the
// limit before anything is sent.
TEST_P(DbServerFaultTest, LargeImagesTravelWholeOrAreRefusedByTheirSize) {
    LoopbackRelay relay(ServerPort());
    CDb db;
    CreateAndOpen(relay, db);
    constexpr size_t kImageBytes = 6 << 20;
    std::vector<DbImageFile> images(1);
    images[0].bytes.resize(kImageBytes);
    for (size_t i = 0; i < kImageBytes; ++i)
        images[0].bytes[i] = uint8_t(i * 131 + (i >> 12));
    std::vector<DbInsertValue> values(1);
    values[0].text = "large";
    const auto notice = InsertDbRecord(db, images, values);
    ASSERT_FALSE(notice) << notice->text;
    DbImageFile back;
    back.cid = images[0].cid;
    ASSERT_FALSE(ReadDbImageFile(db.Connection(), back));
    EXPECT_TRUE(back.bytes == images[0].bytes);

    const uint64_t limit = db.FileLimit();
    EXPECT_LE(limit, kDbMaxFileBytes);
    EXPECT_FALSE(db.CheckFileSize(limit));
    // A limit below the program's own is the server's packet size, which the message names.
    const std::string sizes = std::to_string(limit + 1) + " bytes; the database takes files of at most " +
                              std::to_string(limit) + " bytes.";
    const std::string setting =
        limit == kDbMaxFileBytes
            ? ""
            : "\nThe limit follows from the database server's max_allowed_packet setting (" +
                  std::to_string(db.QueryInt({"SELECT @@max_allowed_packet", {}})) +
                  " bytes), which its administrator can raise.";
    const auto refusal = db.CheckFileSize(limit + 1);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, "The file has " + sizes + setting);
    if (limit == kDbMaxFileBytes) return;
    images[0].bytes.assign(limit + 1, 7);
    const auto refused = InsertDbRecord(db, images, values);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, "The image takes " + sizes.substr(0, sizes.find(';')) + " as a file" +
                                 sizes.substr(sizes.find(';')) + setting);
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX;"), "1\n");
}

INSTANTIATE_TEST_SUITE_P(Servers, DbServerFaultTest,
                         ::testing::Values(TestDbServer::PostgreSql, TestDbServer::MariaDb),
                         [](const auto& info) { return std::string(TestDbServerName(info.param)); });

TEST_P(DbServerKillTest, EveryRecordIsWholeOrAbsentAfterARestart) {
    ASSERT_FALSE(CreateDatabaseIfMissing(settings_));
    CDb db;
    ASSERT_FALSE(db.Open(settings_, true));
    ASSERT_FALSE(CreateDbSchema(db, NoteColumns()));
    std::vector<DbNotice> notices;
    ASSERT_TRUE(db.Initialize(notices));

    // The calls wait as under the program's wait dialog; after one of them the server is killed.
    int record = 0, call = 0;
    pid_t killed = 0;
    db.Connection().SetWaiter([&](const std::function<bool()>& ended) {
        while (!ended())
            std::this_thread::sleep_for(kPoll);
        if (record == kKilledDuring && ++call == kKilledAfterCall) {
            killed = server_->Pid();
            if (killed > 0) ::kill(killed, SIGKILL);
        }
        return true;
    });
    std::set<int> stored;
    int firstFailed = -1;
    std::string lostNotice, laterNotice;
    for (record = 0; record < kRecords; ++record) {
        call = 0;
        std::vector<DbImageFile> images(kImagesPerRecord);
        for (int k = 0; k < kImagesPerRecord; ++k) {
            images[size_t(k)].bytes = ImageBytes(record, k);
            images[size_t(k)].name = "r" + std::to_string(record) + "i" + std::to_string(k) + ".tif";
        }
        std::vector<DbInsertValue> values(1);
        values[0].text = std::to_string(record);
        const auto began = Clock::now();
        const auto notice = InsertDbRecord(db, images, values);
        EXPECT_LT(Clock::now() - began, kInsertAtTheLatest) << "record " << record;
        if (!notice) {
            stored.insert(record);
        } else if (firstFailed < 0) {
            firstFailed = record;
            lostNotice = notice->text;
        } else {
            laterNotice = notice->text;
        }
    }
    ASSERT_GT(killed, 0) << "the server's process was not found";
    // Nothing failed before the kill, and nothing went in after the first failure.
    ASSERT_GE(firstFailed, kKilledDuring);
    EXPECT_LT(*stored.rbegin(), firstFailed);
    EXPECT_FALSE(lostNotice.empty());
    EXPECT_TRUE(db.Connection().IsLost()) << lostNotice;
    EXPECT_EQ(laterNotice, FormatDbError(db.Connection().LostError()));

    ASSERT_TRUE(server_->Restart()) << server_->failure();
    CDb again;
    ASSERT_FALSE(again.Open(settings_, true));
    ASSERT_TRUE(again.Initialize(notices));

    // Every record stored is there; one not stored may be there only when the server committed it before
    // it died (its answer lost on the way); each with its images byte for byte.
    std::set<int> present;
    for (const std::string& line :
         Split(Client(Pg() ? "SELECT \"Note\", CIMAGE FROM TBMAINZY;" : "SELECT Note, CIMAGE FROM TBMAINZY;"),
               '\n')) {
        const auto fields = Split(line, '|');
        ASSERT_EQ(fields.size(), 2u) << line;
        const int index = std::stoi(fields[0]);
        present.insert(index);
        EXPECT_TRUE(stored.count(index) || index == firstFailed) << "record " << index << " came back";
        const auto cids = Split(fields[1], ';');
        ASSERT_EQ(cids.size(), size_t(kImagesPerRecord)) << "record " << index << ": " << fields[1];
        for (int k = 0; k < kImagesPerRecord; ++k) {
            DbImageFile image;
            image.cid = cids[size_t(k)];
            ASSERT_FALSE(ReadDbImageFile(again.Connection(), image));
            EXPECT_EQ(image.bytes.size(), kRecordImageBytes) << "record " << index << " image " << k;
            EXPECT_TRUE(image.bytes == ImageBytes(index, k)) << "record " << index << " image " << k;
        }
    }
    for (int index : stored)
        EXPECT_TRUE(present.count(index)) << "stored record " << index << " is gone";
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX;"),
              std::to_string(present.size() * kImagesPerRecord) + "\n");

    // The restarted server takes records again.
    std::vector<DbImageFile> images(1);
    images[0].bytes = ImageBytes(kRecords, 0);
    std::vector<DbInsertValue> values(1);
    values[0].text = std::to_string(kRecords);
    const auto notice = InsertDbRecord(again, images, values);
    EXPECT_FALSE(notice) << notice->text;
}

INSTANTIATE_TEST_SUITE_P(Servers, DbServerKillTest,
                         ::testing::Values(TestDbServer::PostgreSql, TestDbServer::MariaDb),
                         [](const auto& info) { return std::string(TestDbServerName(info.param)); });
