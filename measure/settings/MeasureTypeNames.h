// MeasureTypeNames.h - the localised names of measurement types and the types a user can choose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The localised display name of a measurement type; none for the types that are not measured on
// their own (0, 1, 9, 26, 39, 41, 44, 45 and anything unknown).
std::optional<std::u16string> MeasureTypeName(uint32_t type);

// The 38 measurement types a user can choose for a Lua measurement or a compound type, in the order
// the dialogs list them.
const std::vector<int32_t>& SelectableMeasureTypes();
