// DbConnectionString.h - the connection settings of the image database, the ODBC connection string made
// from them and the choice of drivers offered to the user.
#pragma once

#include <string>
#include <vector>

#include "records/database/DbSchema.h"

struct DbConnectSettings {
    std::string driver;
    std::string host = "localhost";  // server, or server:port
    std::string user;
    std::string password;
    std::string database;
};

// Connecting never waits longer than this for the server to answer; nor does any later wait for the
// server's answer, so a server that stops answering ends the call instead of holding the program.
constexpr int kDbLoginTimeoutSeconds = 15;
inline constexpr const char* kDbDefaultDatabase = "DIMAGE";

// The connection string; with `withDatabase` false it names no database (to create one).
// A value holding ; { } = or outer blanks is brace-quoted with a } doubled. An empty user sends no UID.
// The MySQL family's driver is given `timeoutSeconds` as its connection timeout (its login timeout
// attribute does not reach the wait for the server's greeting) and as the bound of each read and write
// on the network.
std::string BuildDbConnectionString(const DbConnectSettings& settings, bool withDatabase,
                                    int timeoutSeconds = kDbLoginTimeoutSeconds);
std::string QuoteConnectionValue(const std::string& value);

// Whether a driver is offered: a supported system, not the old "SQL Server" driver, not an ANSI one.
bool IsOfferedOdbcDriver(const std::string& description);
// The offered drivers among the installed ones, in the driver manager's order.
std::vector<std::string> ListOdbcDrivers();
