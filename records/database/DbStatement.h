// DbStatement.h - one SQL statement with its bound values: the text holds a '?' per value, so nothing
// the user typed is ever part of the statement text.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// A bound value: text (UTF-8), a 64-bit integer or a double.
using DbParam = std::variant<std::string, int64_t, double>;

struct DbStatement {
    std::string sql;
    std::vector<DbParam> params;
};
