// TestDbServers.h - the private PostgreSQL and MariaDB servers that scripts/run-tests.sh starts: their
// connection settings, a fresh database name per test, their own command-line clients as outside readers,
// and servers of a test's own that it may kill and start again.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "records/database/DbConnectionString.h"
#include "tests/TestFiles.h"
#include "tests/TestPaths.h"

enum class TestDbServer { PostgreSql, MariaDb };

inline const char* TestDbServerName(TestDbServer server) {
    return server == TestDbServer::PostgreSql ? "PostgreSql" : "MariaDb";
}

// The settings of a server, or false (with a test failure that says why) when it is not running.
inline bool TestDbSettings(TestDbServer server, DbConnectSettings& settings) {
    const char* host =
        std::getenv(server == TestDbServer::PostgreSql ? "VIREON_TEST_PG" : "VIREON_TEST_MARIADB");
    const char* user = std::getenv("VIREON_TEST_DB_USER");
    const char* password = std::getenv("VIREON_TEST_DB_PASSWORD");
    if (!host || !user || !password) {
        ADD_FAILURE()
            << "No " << TestDbServerName(server)
            << " test server: run the tests with scripts/run-tests.sh, which starts them (see its output "
               "for why they did not start).";
        return false;
    }
    static int serial = 0;
    settings.driver = server == TestDbServer::PostgreSql ? "PostgreSQL Unicode" : "MariaDB Unicode";
    settings.host = host;
    settings.user = user;
    settings.password = password;
    settings.database = "vt" + std::to_string(getpid()) + "n" + std::to_string(++serial);
    return true;
}

// Runs a shell command; true when it exited with 0. `output` receives what it printed, errors included.
inline bool RunTestCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return false;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    return pclose(pipe) == 0;
}

// Runs SQL through the server's own client on `database` and returns what it printed (rows as
// "a|b" lines, no headers).
inline std::string RunTestDbClient(TestDbServer server, const DbConnectSettings& settings,
                                   const std::string& database, const std::string& sql) {
    TestFolder folder("dbclient");
    WriteAll(folder / "input.sql", sql);
    const std::string host = settings.host.substr(0, settings.host.find(':'));
    const std::string port = settings.host.substr(settings.host.find(':') + 1);
    std::string command;
    if (server == TestDbServer::PostgreSql) {
        setenv("PGPASSWORD", settings.password.c_str(), 1);
        command = "psql -X -q -At -F '|' -v ON_ERROR_STOP=1 -h " + host + " -p " + port + " -U " +
                  settings.user + " -d " + database + " -f " + (folder / "input.sql").string();
    } else {
        setenv("MYSQL_PWD", settings.password.c_str(), 1);
        command = "mariadb --no-defaults -N -B -h " + host + " -P " + port + " -u " + settings.user + " " +
                  database + " < " + (folder / "input.sql").string() + " | tr '\\t' '|'";
    }
    std::string output;
    RunTestCommand(command, output);
    return output;
}

// A server that one test keeps to itself, so that it may kill it without harming the tests that share the
// run's servers: made by scripts/test-db-servers.sh in a folder of its own, with the user and password of
// the run's servers; stopped and removed when it goes.
class OwnTestDbServer {
  public:
    explicit OwnTestDbServer(TestDbServer server)
        : kind_(server == TestDbServer::PostgreSql ? "pg" : "mariadb") {
        const char* own = std::getenv("VIREON_TEST_DB_OWN");
        if (!own) {
            failure_ = "No folder for a test's own servers: run the tests with scripts/run-tests.sh.";
            return;
        }
        static int serial = 0;
        folder_ = std::string(own) + "/" + kind_ + std::to_string(getpid()) + "n" + std::to_string(++serial);
        std::string output;
        if (!Script("start", output)) {
            failure_ = output;
            return;
        }
        // The script prints the server's address last.
        while (!output.empty() && output.back() == '\n')
            output.pop_back();
        host_ = output.substr(output.rfind('\n') + 1);
    }
    ~OwnTestDbServer() {
        std::string output;
        if (!folder_.empty()) Script("stop", output);
    }
    OwnTestDbServer(const OwnTestDbServer&) = delete;
    OwnTestDbServer& operator=(const OwnTestDbServer&) = delete;

    // "127.0.0.1:<port>", empty when the server did not start.
    const std::string& host() const { return host_; }
    // Why it did not start, or why the last restart failed.
    const std::string& failure() const { return failure_; }

    // The server's process (PostgreSQL's postmaster, mariadbd) from its pid file; 0 when none runs.
    pid_t Pid() const {
        std::string output;
        if (!Script("pid", output)) return 0;
        return pid_t(std::atoi(output.c_str()));
    }
    // Starts the server again on its data, port and options, once every process of the one that ended is
    // gone; returns once it takes connections (the script bounds both waits).
    bool Restart() {
        std::string output;
        if (Script("restart", output)) return true;
        failure_ = output;
        return false;
    }

  private:
    bool Script(const char* action, std::string& output) const {
        return RunTestCommand("bash " + std::string(SourcePath("scripts")) + "/test-db-servers.sh " + action +
                                  " " + kind_ + " " + folder_,
                              output);
    }

    std::string kind_;
    std::string folder_;
    std::string host_;
    std::string failure_;
};
