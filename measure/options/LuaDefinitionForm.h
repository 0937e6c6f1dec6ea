// The choices and checks of the dialog that defines one Lua measurement, without its window.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <variant>
#include <vector>

#include "measure/settings/MeasureRecords.h"

// A column a definition can fill: a built-in quantity, or a user column by its key.
struct LuaColumnChoice {
    int32_t quantity = 0;  // 0 for a user column
    std::string userColumn;
    std::u16string caption;
};

// What a definition applies to: a measurement type, a user compound type or a user sheet row.
struct LuaObjectChoice {
    int32_t measureType = 0;
    std::string compoundType;
    std::string row;
    std::u16string caption;
};

// The built-in columns 3, 4, 5, 6 and 9 to 21, then the user columns.
std::vector<LuaColumnChoice> LuaColumnChoices();
// The selectable measurement types in display order, the user compound types, then the user rows
// (statistic rows are not offered).
std::vector<LuaObjectChoice> LuaObjectChoices();
// The captions of the seven result kinds, by kind.
std::vector<std::u16string> LuaResultKindCaptions();
// The result kind that suits a column: length, area, angle, percentage, else a plain number.
uint8_t ResultKindForColumn(const LuaColumnChoice& column);

struct LuaDefinitionInput {
    const LuaColumnChoice* column = nullptr;
    const LuaObjectChoice* object = nullptr;
    uint8_t kind = LUA_REAL;
    std::string path;  // the script file, trimmed
};

// Why OK was refused: the message to show and the control that gets the focus.
struct LuaDefinitionRefusal {
    enum Field { None, Column, Code };
    Field focus = None;
    std::u16string message;
};

// The definition OK accepts: the script read from the file and compiled (never run), its bindings
// not yet used by another definition of the list, and a new key.
std::variant<LuaMeasureDef, LuaDefinitionRefusal> MakeLuaDefinition(const LuaDefinitionInput& input,
                                                                    const std::list<LuaMeasureDef>& existing);
