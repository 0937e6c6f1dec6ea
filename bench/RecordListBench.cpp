// RecordListBench.cpp - the record list opened with its first page on a PostgreSQL and a MariaDB server of
// its own holding 100,000 and 1,000,000 records, next to the server's own page query through the same ODBC
// connection (the two counts, then the sorted select with LIMIT), and the list's resident memory against
// that of a list of an empty database.
#include <sql.h>
#include <sqlext.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/PairRounds.h"
#include "records/database/Db.h"
#include "records/database/DbRecordQuery.h"
#include "records/database/DbSchemaCommands.h"
#include "records/database/DbValueFormats.h"

namespace {

constexpr const char* kUser = "vireon";
constexpr int kRowsPerPage = 30;
// How the page's cells are written: two decimals, the first date format.
constexpr int kDecimals = 2;
constexpr int kDateFormat = 0;
constexpr int kSizes[] = {100000, 1000000};
// The user columns' places in the column vector.
constexpr size_t kSampleColumn = 3;
constexpr int kCountColumn = 4;
// A field of the reference is read in pieces of this many UTF-16 units, as the list reads its texts.
constexpr SQLLEN kFieldUnits = 512;
constexpr double kKibPerMib = 1024;
constexpr double kRatioGoal = 1.5;
// The servers' own work varies from round to round on a shared machine: more rounds than the default
// steady the median.
constexpr int kRounds = 5;
constexpr double kMemoryGoalMib = 20;

enum class Server { PostgreSql, MariaDb };

const char* KindName(Server server) {
    return server == Server::PostgreSql ? "pg" : "mariadb";
}

bool Run(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return false;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    return pclose(pipe) == 0;
}

// The resident memory of this process in MiB.
double ResidentMib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / kKibPerMib;
    return 0;
}

// A server of the bench's own, made and stopped by the test servers' script.
class BenchServer {
  public:
    BenchServer(Server server, const std::string& folder) : kind_(KindName(server)), folder_(folder) {
        std::string output;
        if (!Script("start", output)) {
            std::fprintf(stderr, "The %s server did not start:\n%s\n", kind_, output.c_str());
            return;
        }
        while (!output.empty() && output.back() == '\n')
            output.pop_back();
        host_ = output.substr(output.rfind('\n') + 1);
    }
    ~BenchServer() {
        std::string output;
        Script("stop", output);
    }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    const std::string& host() const { return host_; }

  private:
    bool Script(const char* action, std::string& output) const {
        return Run("bash " VIREON_SOURCE_DIR "/scripts/test-db-servers.sh " + std::string(action) + " " +
                       kind_ + " " + folder_,
                   output);
    }

    const char* kind_;
    std::string folder_;
    std::string host_;
};

// The columns of the bench's databases: the fixed ones, an indexed sample name, a count, a date and a note.
std::vector<DbColumn> BenchColumns() {
    std::vector<DbColumn> columns;
    AddFixedDbColumns(columns);
    const auto add = [&](const char* id, DbColumnType type, bool indexed) {
        DbColumn column;
        column.id = id;
        column.caption = id;
        column.type = type;
        column.indexed = indexed;
        columns.push_back(column);
    };
    add("Sample", DbType::kText, true);
    add("Count", DbType::kInt32, false);
    add("Taken", DbType::kDate, false);
    add("Note", DbType::kText, false);
    return columns;
}

// Runs SQL through the server's own command-line client on `database`.
bool RunClient(Server server, const DbConnectSettings& settings, const std::string& sql,
               std::string& output) {
    const std::string host = settings.host.substr(0, settings.host.find(':'));
    const std::string port = settings.host.substr(settings.host.find(':') + 1);
    if (server == Server::PostgreSql) {
        setenv("PGPASSWORD", settings.password.c_str(), 1);
        return Run("psql -X -q -At -v ON_ERROR_STOP=1 -h " + host + " -p " + port + " -U " + settings.user +
                       " -d " + settings.database + " -c \"" + sql + "\"",
                   output);
    }
    setenv("MYSQL_PWD", settings.password.c_str(), 1);
    return Run("mariadb --no-defaults -N -B -h " + host + " -P " + port + " -u " + settings.user + " " +
                   settings.database + " -e \"" + sql + "\"",
               output);
}

// One multi-row insert of `records` records made by the server from a number series: a second apart, 5,000
// sample names, counts 0 to 999, dates over ten years.
std::string FillStatement(Server server, int records) {
    const std::string n = std::to_string(records);
    // Quoted for the shell's double quotes: the identifiers' quotes are escaped.
    if (server == Server::PostgreSql)
        return "INSERT INTO tbmainzy (cid, ctime, cimage, \\\"Sample\\\", \\\"Count\\\", \\\"Taken\\\", "
               "\\\"Note\\\") SELECT nextval('smainxl'), now() - g * interval '1 second', '', "
               "'sample ' || (g % 5000), g % 1000, current_date - (g % 3650), 'note of record ' || g "
               "FROM generate_series(1, " +
               n + ") g; ANALYZE tbmainzy;";
    return "INSERT INTO TBMAINZY (CTIME, CIMAGE, \\`Sample\\`, \\`Count\\`, \\`Taken\\`, \\`Note\\`) SELECT "
           "now() - INTERVAL seq SECOND, '', CONCAT('sample ', seq % 5000), seq % 1000, "
           "CURDATE() - INTERVAL (seq % 3650) DAY, CONCAT('note of record ', seq) FROM seq_1_to_" +
           n + "; ANALYZE TABLE TBMAINZY;";
}

// Creates the database with the bench's schema, fills it with `records` records and opens it.
bool MakeDatabase(Server server, const DbConnectSettings& settings, int records, CDb& db) {
    std::vector<DbNotice> notices;
    if (CreateDatabaseIfMissing(settings) || db.Open(settings, true) || CreateDbSchema(db, BenchColumns()) ||
        !db.Initialize(notices)) {
        std::fprintf(stderr, "The database %s could not be made.\n", settings.database.c_str());
        return false;
    }
    std::string output;
    if (records > 0 && !RunClient(server, settings, FillStatement(server, records), output)) {
        std::fprintf(stderr, "Filling %s failed:\n%s\n", settings.database.c_str(), output.c_str());
        return false;
    }
    return true;
}

// One look at the list: what the window does when it opens or its sort changes.
struct ListCase {
    const char* name;
    DbSortOrder order;
    // The window's first time filter, the records of today: the records are made a second apart up to
    // now, so how many fall on today depends on the hour the bench runs.
    bool today;
    // A text typed into the find box for the sample column ('*' the wildcard), or none.
    const char* findSample;
};

const ListCase kCases[] = {
    {"all, unsorted", {}, false, nullptr},
    {"all, by count descending", {kCountColumn, true}, false, nullptr},
    {"today, unsorted", {}, true, nullptr},
    {"find sample 12*, by count", {kCountColumn, false}, false, "sample 12*"},
};

struct TimeRange {
    std::string from, to;
};

TimeRange Today() {
    const time_t now = time(nullptr);
    tm day{};
    localtime_r(&now, &day);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &day);
    return {std::string(date) + " 00:00:00", std::string(date) + " 23:59:59"};
}

// Ours: the list's requery and the fill of its first page.
bool OpenList(CDb& db, const ListCase& test, DbRecordQuery& query) {
    const TimeRange range = test.today ? Today() : TimeRange{};
    const DbFind find = test.findSample ? PrepareFindText("Sample", test.findSample, true, false) : DbFind{};
    const DbWhere where = BuildWhereClause(db.Columns(), db.Kind(), find, range.from, range.to, kDateFormat);
    std::vector<DbPageRow> rows;
    std::map<std::string, std::string> keys;
    return !query.Requery(db, where.clause, test.order) &&
           !query.ReadPage(db, 0, kRowsPerPage, kDecimals, kDateFormat, rows, keys) &&
           int64_t(rows.size()) == std::min<int64_t>(kRowsPerPage, query.FoundCount());
}

bool Succeeded(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// The reference: the server's own page query on the connection's handle, each field read as text.
bool ReferencePage(CDb& db, const ListCase& test) {
    std::string where;
    if (test.today) {
        const TimeRange range = Today();
        const std::string stamp = DbTimestampSql(db.Kind());
        const auto literal = [&](const std::string& text) {
            return stamp.substr(0, stamp.find('?')) + "'" + text + "'" + stamp.substr(stamp.find('?') + 1);
        };
        where = " WHERE CTIME BETWEEN " + literal(range.from) + " AND " + literal(range.to);
    }
    if (test.findSample) {
        std::string pattern = test.findSample;
        std::replace(pattern.begin(), pattern.end(), '*', '%');
        where =
            " WHERE " + DbColumnSqlName(db.Columns(), kSampleColumn, db.Kind()) + " LIKE '" + pattern + "'";
    }
    const std::string orderBy = test.order.column < 0 ? std::string(" ORDER BY CID")
                                                      : BuildOrderBy(db.Columns(), db.Kind(), test.order);
    SQLHSTMT statement = nullptr;
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, db.Connection().Handle(), &statement))) return false;
    bool ok = true;
    const auto run = [&](const std::string& sql) {
        ok = ok && Succeeded(SQLExecDirect(
                       statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS));
    };
    for (const std::string& sql :
         {std::string("SELECT COUNT(CID) FROM TBMAINZY"), "SELECT COUNT(CID) FROM TBMAINZY" + where}) {
        run(sql);
        SQLBIGINT count = 0;
        ok = ok && Succeeded(SQLFetch(statement)) &&
             Succeeded(SQLGetData(statement, 1, SQL_C_SBIGINT, &count, 0, nullptr));
        SQLFreeStmt(statement, SQL_CLOSE);
    }
    run("SELECT * FROM TBMAINZY" + where + orderBy + " LIMIT " + std::to_string(kRowsPerPage));
    SQLSMALLINT columns = 0;
    SQLNumResultCols(statement, &columns);
    int rows = 0;
    while (ok && Succeeded(SQLFetch(statement))) {
        SQLWCHAR field[kFieldUnits + 1];
        for (SQLUSMALLINT c = 1; c <= columns; ++c) {
            SQLLEN indicator = 0;
            ok = ok && Succeeded(SQLGetData(statement, c, SQL_C_WCHAR, field, sizeof field, &indicator));
        }
        ++rows;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return ok && rows > 0;
}

// Both sides on one database of `records` records.
bool TimeDatabase(Server server, CDb& db, int records) {
    for (const ListCase& test : kCases) {
        bool oursOk = true, referenceOk = true;
        const PairTimes times = TimeAlternating(
            [&] {
                DbRecordQuery query;
                oursOk = OpenList(db, test, query) && oursOk;
            },
            [&] { referenceOk = ReferencePage(db, test) && referenceOk; }, kRounds);
        if (!oursOk) {
            std::fprintf(stderr, "The list failed on %s.\n", test.name);
            return false;
        }
        char what[96];
        std::snprintf(what, sizeof what, "%s %7d records, %s",
                      server == Server::PostgreSql ? "PostgreSQL" : "MariaDB", records, test.name);
        char goal[16];
        std::snprintf(goal, sizeof goal, "<= %.1f", kRatioGoal);
        PrintPair(what, times, 1, 1, goal, referenceOk);
    }
    return true;
}

bool BenchServerKind(Server server, const std::string& root, const std::string& password) {
    BenchServer running(server, root + "/" + KindName(server));
    if (running.host().empty()) return false;
    DbConnectSettings settings;
    settings.driver = server == Server::PostgreSql ? "PostgreSQL Unicode" : "MariaDB Unicode";
    settings.host = running.host();
    settings.user = kUser;
    settings.password = password;

    // The memory of a list with its page shown: on an empty database, then on the largest one, the first
    // in the process so that nothing read before hides what it holds.
    settings.database = "empty";
    CDb empty;
    if (!MakeDatabase(server, settings, 0, empty)) return false;
    std::vector<CDb> filled(std::size(kSizes));
    for (size_t k = 0; k < std::size(kSizes); ++k) {
        settings.database = "records" + std::to_string(kSizes[k]);
        if (!MakeDatabase(server, settings, kSizes[k], filled[k])) return false;
    }
    DbRecordQuery emptyList, fullList;
    OpenList(empty, kCases[0], emptyList);
    const double emptyMib = ResidentMib();
    if (!OpenList(filled.back(), kCases[0], fullList)) return false;
    const double fullMib = ResidentMib();
    std::printf(
        "%s list of %d records: resident %.1f MiB, of an empty database %.1f MiB: %+.1f MiB, goal <= %.0f\n",
        server == Server::PostgreSql ? "PostgreSQL" : "MariaDB", kSizes[std::size(kSizes) - 1], fullMib,
        emptyMib, fullMib - emptyMib, kMemoryGoalMib);
    fullList.Close();
    emptyList.Close();

    for (size_t k = 0; k < std::size(kSizes); ++k)
        if (!TimeDatabase(server, filled[k], kSizes[k])) return false;
    return true;
}

}  // namespace

int main() {
    // The servers' script takes the user and password of its servers from the environment.
    std::random_device random;
    char password[33];
    std::snprintf(password, sizeof password, "%08x%08x%08x%08x", random(), random(), random(), random());
    setenv("VIREON_TEST_DB_USER", kUser, 1);
    setenv("VIREON_TEST_DB_PASSWORD", password, 1);
    char root[] = "/tmp/vireon-bench-records-XXXXXX";
    if (!mkdtemp(root)) return 1;
    // The servers run under an unprivileged account when the bench runs as root: it passes through.
    chmod(root, 0711);
    bool ok = true;
    for (const Server server : {Server::PostgreSql, Server::MariaDb})
        ok = BenchServerKind(server, root, password) && ok;
    rmdir(root);
    return ok ? 0 : 1;
}
