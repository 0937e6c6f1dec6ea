// RegValue.h - the registry's value types, one typed value and the two hives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace registry {

// Value types, numbered as the settings code of the program and the driver expects them.
enum ValueType : uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
    REG_QWORD = 11,
};

// A value exactly as stored: its type and its bytes (strings as UTF-16LE with a terminating zero).
struct RegValue {
    uint32_t type = REG_NONE;
    std::vector<uint8_t> data;

    bool operator==(const RegValue&) const = default;
};

enum class Hive { CurrentUser, LocalMachine };

}  // namespace registry
