// The JSON object of each settings record. The writers give every key; the readers throw the JSON
// reader's error for a missing key or a value of the wrong type, and "bad conversion" for a name that
// is not valid UTF-8, which fails the whole document.
#pragma once

#include <list>

#include <nlohmann/json.hpp>

#include "measure/settings/MeasureRecords.h"

nlohmann::json ToJson(const TypeLabelDefaults& entry);
nlohmann::json ToJson(const UserMeasureType& entry);
nlohmann::json ToJson(const UserColumnDef& entry);
nlohmann::json ToJson(const SheetRowDef& entry);
nlohmann::json ToJson(const LuaMeasureDef& entry);
nlohmann::json ToJson(const ColumnPreset& entry);

TypeLabelDefaults LabelDefaultsFromJson(const nlohmann::json& object);
UserMeasureType UserMeasureTypeFromJson(const nlohmann::json& object);
UserColumnDef UserColumnFromJson(const nlohmann::json& object);
SheetRowDef SheetRowFromJson(const nlohmann::json& object);
ColumnPreset ColumnPresetFromJson(const nlohmann::json& object);

// The lists a Lua definition's references are resolved in, as they stand when it is read.
struct LuaReferenceLists {
    const std::list<UserColumnDef>* columns = nullptr;
    const std::list<UserMeasureType>* compoundTypes = nullptr;
    const std::list<SheetRowDef>* rows = nullptr;
};
LuaMeasureDef LuaMeasureDefFromJson(const nlohmann::json& object, const LuaReferenceLists& lists);
