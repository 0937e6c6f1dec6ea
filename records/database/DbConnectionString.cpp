// DbConnectionString.cpp - ODBC connection strings per database system and the offered drivers.
#include "records/database/DbConnectionString.h"

#include <algorithm>
#include <cctype>

#include "records/database/OdbcConnection.h"

namespace {

bool NeedsBraces(const std::string& value) {
    if (value.empty()) return false;
    if (std::isspace(static_cast<unsigned char>(value.front())) ||
        std::isspace(static_cast<unsigned char>(value.back())))
        return true;
    return value.find_first_of(";{}=") != std::string::npos;
}

// Splits host:port; anything but exactly two non-empty pieces is a server name alone.
bool SplitServerPort(const std::string& host, std::string& server, std::string& port) {
    const size_t colon = host.find(':');
    if (colon == std::string::npos || host.find(':', colon + 1) != std::string::npos) return false;
    server = host.substr(0, colon);
    port = host.substr(colon + 1);
    return !server.empty() && !port.empty();
}

std::string Credentials(const DbConnectSettings& settings) {
    std::string text;
    if (!settings.user.empty()) text += ";UID=" + QuoteConnectionValue(settings.user);
    if (!settings.password.empty()) text += ";PWD=" + QuoteConnectionValue(settings.password);
    return text;
}

}  // namespace

std::string QuoteConnectionValue(const std::string& value) {
    if (!NeedsBraces(value)) return value;
    std::string quoted = "{";
    for (char c : value) {
        quoted += c;
        if (c == '}') quoted += '}';
    }
    return quoted + "}";
}

std::string BuildDbConnectionString(const DbConnectSettings& settings, bool withDatabase,
                                    int timeoutSeconds) {
    const DbmsKind kind = DbmsKindFromDriver(settings.driver);
    std::string text = "DRIVER={" + settings.driver + "}";
    if (kind == kDbmsOracle) {
        // The Oracle database is the service named after the host.
        text +=
            ";Dbq=" + QuoteConnectionValue(settings.host + "/" + settings.database) + Credentials(settings);
        return text + ";FWC=T";
    }
    std::string server, port;
    if (SplitServerPort(settings.host, server, port)) {
        text += ";SERVER=" + QuoteConnectionValue(server) + ";PORT=" + QuoteConnectionValue(port);
    } else {
        text += ";SERVER=" + QuoteConnectionValue(settings.host);
    }
    text += Credentials(settings);
    if (kind == kDbmsMySql) {
        const std::string seconds = std::to_string(timeoutSeconds);
        // The connection talks full UTF-8, as the texts are stored.
        text += ";DYNAMIC_CURSOR=1;CHARSET=utf8mb4;CONN_TIMEOUT=" + seconds + ";READ_TIMEOUT=" + seconds +
                ";WRITE_TIMEOUT=" + seconds;
    }
    // Booleans come back as bits, not as the texts "1" and "0".
    if (kind == kDbmsPostgreSql) text += ";BoolsAsChar=0";
    if (withDatabase) text += ";DATABASE=" + QuoteConnectionValue(settings.database);
    return text;
}

bool IsOfferedOdbcDriver(const std::string& description) {
    if (description.empty() || description == "SQL Server") return false;
    std::string lower = description;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.find(" ansi") != std::string::npos) return false;
    // The family names are the ones that give a kind; "DB2" gives kind 5, any other name kind 0.
    return DbmsKindFromDriver(description) != kDbmsOther;
}

std::vector<std::string> ListOdbcDrivers() {
    std::vector<std::string> installed, offered;
    ListInstalledOdbcDrivers(installed);
    for (auto& driver : installed) {
        if (IsOfferedOdbcDriver(driver)) offered.push_back(std::move(driver));
    }
    return offered;
}
