// TestDbServers.h - the private PostgreSQL and MariaDB servers that scripts/run-tests.sh starts: their
// connection settings, a fresh database name per test, and their own command-line clients as outside readers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "records/database/DbConnectionString.h"
#include "tests/TestFiles.h"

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
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}
