// DbStatement.h - one SQL statement with its bound values: the text holds a '?' per value, so nothing
// the user typed is ever part of the statement text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

// The bytes of a long binary value.
using DbBytes = std::vector<uint8_t>;
// Bytes bound to a statement without a copy: they must outlive its run, which sends them in pieces.
using DbBlob = std::span<const uint8_t>;

// A bound value: text (UTF-8), a 64-bit integer, a double or bytes.
using DbParam = std::variant<std::string, int64_t, double, DbBlob>;

struct DbStatement {
    std::string sql;
    std::vector<DbParam> params;
};
