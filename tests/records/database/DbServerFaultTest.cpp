// DbServerFaultTest.cpp - the database layer when the server misbehaves, on both drivers: a server that
// never answers ends the login at the timeout, a server that is gone or stops answering marks the
// connection lost with the driver's message, and a record cut off half-way leaves nothing behind.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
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
    const auto refusal = db.CheckFileSize(limit + 1);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, "The file has " + std::to_string(limit + 1) +
                                 " bytes; the database takes files of at most " + std::to_string(limit) +
                                 " bytes.");
    if (limit == kDbMaxFileBytes) return;
    images[0].bytes.assign(limit + 1, 7);
    const auto refused = InsertDbRecord(db, images, values);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, refusal->text);
    EXPECT_EQ(Client("SELECT COUNT(*) FROM TBIMGTX;"), "1\n");
}

INSTANTIATE_TEST_SUITE_P(Servers, DbServerFaultTest,
                         ::testing::Values(TestDbServer::PostgreSql, TestDbServer::MariaDb),
                         [](const auto& info) { return std::string(TestDbServerName(info.param)); });
