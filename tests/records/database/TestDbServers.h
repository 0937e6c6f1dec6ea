// TestDbServers.h - the private PostgreSQL and MariaDB servers that scripts/run-tests.sh starts: their
// connection settings, a fresh database name per test, their own command-line clients as outside readers,
// and servers of a test's own that it may kill and start again.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
        command = "mariadb --no-defaults --default-character-set=utf8mb4 -N -B -h " + host + " -P " + port +
                  " -u " + settings.user + " " + database + " < " + (folder / "input.sql").string() +
                  " | tr '\\t' '|'";
    }
    std::string output;
    RunTestCommand(command, output);
    return output;
}

// The server's own command-line client kept open on one database for a test's many reads and waits: one
// client process and one server session in place of one of each per look. Each Run sends its SQL (every
// statement ending with ';') and a statement that prints a marker line, and reads the client's reply up to
// that line. Like one run of a file the client stops at the first failing statement, its error in the
// reply; the next Run starts it again.
class TestDbClient {
  public:
    TestDbClient(TestDbServer server, const DbConnectSettings& settings, std::string database)
        : server_(server), settings_(settings), database_(std::move(database)) {}
    ~TestDbClient() { Stop(); }
    TestDbClient(const TestDbClient&) = delete;
    TestDbClient& operator=(const TestDbClient&) = delete;

    // What the client printed for `sql` (rows as "a|b" lines, no headers, errors included).
    std::string Run(const std::string& sql) {
        const size_t last = sql.find_last_not_of(" \t\n");
        if (last == std::string::npos || sql[last] != ';') {
            ADD_FAILURE() << "SQL for the test client must end with ';': " << sql;
            return {};
        }
        if (pid_ <= 0 && !Start()) return "the client did not start";
        const bool pg = server_ == TestDbServer::PostgreSql;
        const std::string request =
            sql + "\n" + (pg ? "\\echo " + kMarker : "SELECT '" + kMarker + "';") + "\n";
        if (!Send(request)) {
            Stop();
            return "the client stopped before the SQL was sent";
        }
        std::string reply;
        const std::string end = kMarker + "\n";
        char buffer[4096];
        while (!(reply.size() >= end.size() &&
                 reply.compare(reply.size() - end.size(), end.size(), end) == 0 &&
                 (reply.size() == end.size() || reply[reply.size() - end.size() - 1] == '\n'))) {
            const ssize_t got = read(output_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                // The client stopped at an error: its reply is what it printed.
                Stop();
                return pg ? reply : Bars(reply);
            }
            reply.append(buffer, size_t(got));
        }
        reply.resize(reply.size() - end.size());
        return pg ? reply : Bars(reply);
    }

  private:
    static inline const std::string kMarker = "end-of-the-test-client-reply";

    // MariaDB's batch output separates fields with tabs.
    static std::string Bars(std::string text) {
        for (char& c : text)
            if (c == '\t') c = '|';
        return text;
    }

    bool Start() {
        const std::string host = settings_.host.substr(0, settings_.host.find(':'));
        const std::string port = settings_.host.substr(settings_.host.find(':') + 1);
        std::vector<std::string> args;
        if (server_ == TestDbServer::PostgreSql) {
            setenv("PGPASSWORD", settings_.password.c_str(), 1);
            args = {"psql", "-X", "-q", "-At", "-F",           "|",  "-v",     "ON_ERROR_STOP=1", "-h",
                    host,   "-p", port, "-U",  settings_.user, "-d", database_};
        } else {
            setenv("MYSQL_PWD", settings_.password.c_str(), 1);
            // Unbuffered: batch mode otherwise holds replies back until the client ends.
            args = {"mariadb",
                    "--no-defaults",
                    "--default-character-set=utf8mb4",
                    "-N",
                    "-B",
                    "--unbuffered",
                    "-h",
                    host,
                    "-P",
                    port,
                    "-u",
                    settings_.user,
                    database_};
        }
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return false;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int failed = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
        if (failed) {
            pid_ = 0;
            Stop();
            return false;
        }
        return true;
    }

    // Writes the request; false when the client has gone (its pipe's end signal held back, not delivered).
    bool Send(const std::string& request) {
        sigset_t pipeSignal, before;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
        size_t sent = 0;
        bool ok = true;
        while (ok && sent < request.size()) {
            const ssize_t wrote = write(input_, request.data() + sent, request.size() - sent);
            if (wrote > 0)
                sent += size_t(wrote);
            else if (errno != EINTR)
                ok = false;
        }
        if (!ok) {
            const timespec noWait{};
            sigtimedwait(&pipeSignal, nullptr, &noWait);
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        return ok;
    }

    void Stop() {
        if (input_ >= 0) close(input_);
        if (output_ >= 0) close(output_);
        input_ = output_ = -1;
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

    TestDbServer server_;
    DbConnectSettings settings_;
    std::string database_;
    pid_t pid_ = 0;
    int input_ = -1;
    int output_ = -1;
};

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
