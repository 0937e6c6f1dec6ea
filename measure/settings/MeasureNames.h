// Name tables of the settings files. Reading compares the JSON value with each name in table order
// (a number never equals a name) and falls back to the first entry; writing falls back to the first
// entry's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

uint8_t LuaValueTypeFromJson(const nlohmann::json& value);
const char* LuaValueTypeName(uint8_t code);

int32_t MeasureTypeFromJson(const nlohmann::json& value);
const char* MeasureTypeJsonName(int32_t code);

struct TypeFamily {
    const char* family;
    std::vector<int32_t> types;
};
// The object families whose new objects share one set of label defaults.
const std::vector<TypeFamily>& TypeFamilyTable();
