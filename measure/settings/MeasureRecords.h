// Records of the six per-user lists of the measurement settings. Guids are lower-case UUID texts
// without braces; names are wide texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "measure/settings/MeasureTypes.h"

struct LabelItem {
    std::string guid;  // a Lua measurement's guid, or "name" for a compound type's own name
    bool enable = false;
};

// Label contents that new objects of one object family receive.
struct TypeLabelDefaults {
    std::string type;            // family name of TypeFamilyTable
    std::vector<int32_t> codes;  // the family's measurement types, filled at start-up, not stored
    std::vector<LabelItem> label;
};

// A compound measurement type made of several object types.
struct UserMeasureType {
    std::string guid;
    std::u16string name;
    std::vector<int32_t> parts;
    std::vector<LabelItem> label;
    bool showsublabel = true;
};

struct UserColumnDef {
    std::string guid;
    std::u16string name;
    bool shown = false;  // set while the column stands in the sheet's column table; not stored
};

struct SheetRowDef {
    std::string guid;
    std::u16string name;
};

enum LuaValueType : uint8_t {
    LUA_REAL = 0,
    LUA_LENGTH = 1,
    LUA_ANGLE = 2,
    LUA_AREA = 3,
    LUA_PERCENT = 4,
    LUA_BOOL = 5,
    LUA_STRING = 6,
};

constexpr int32_t kDrawSheetRow = 0;  // `draw` of a definition for a user sheet row

// A value computed by a Lua script. Its references name entries of the user column, compound type
// and sheet row lists by guid; an empty text is no reference. Keeping the guid rather than a pointer
// means replacing one of those lists can never leave a definition pointing at a freed entry.
struct LuaMeasureDef {
    uint8_t valueType = LUA_REAL;
    std::string guid;
    std::string code;   // the script source, UTF-8
    int32_t mtype = 0;  // built-in QuantityId of the column it fills, 0 for a user column
    int32_t draw = 0;   // MeasureType it applies to, kMeasureCompound or kDrawSheetRow
    std::string column;
    std::string compoundType;
    std::string row;
};

struct ColumnPresetItem {
    int32_t mtype = 0;  // built-in QuantityId, or 128 for a user column named by guid
    int32_t width = 0;  // pixels at 96 DPI
    int32_t visible = 0;
    std::string guid;
};

struct ColumnPreset {
    std::u16string name;
    std::vector<ColumnPresetItem> columns;
};
