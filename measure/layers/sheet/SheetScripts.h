// Script cells of the sheet: the Lua definitions that fill an object's, a compound group's or a
// script row's cell. Objects and groups cache each result (text and value) under the definition's
// guid; the objects drop their caches, and their groups', when their geometry changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "measure/layers/sheet/SheetColumns.h"

class CLayer;
class Mobj;
struct LuaMeasureDef;
struct ObjectGroup;

// The first definition for objects of this measurement type under the column, or null.
const LuaMeasureDef* FindObjectLuaDef(int32_t measureType, const ColumnKey& key);
// The first definition for groups of this compound type under the column, or null.
const LuaMeasureDef* FindGroupLuaDef(const std::string& compoundType, const ColumnKey& key);
// Every definition of this sheet row under the column, in list order.
std::vector<const LuaMeasureDef*> FindRowLuaDefs(const std::string& rowGuid, const ColumnKey& key);

// Runs the definition over a finished object, or over the members of a complete group, and caches
// the formatted result; false when it cannot run.
bool EvaluateLuaColumn(Mobj& object, const LuaMeasureDef& def);
bool EvaluateLuaColumn(const ObjectGroup& group, const LuaMeasureDef& def);
// Runs every definition of the object's measurement type into its cache.
void EvaluateObjectLuaColumns(Mobj& object);

// The script text of a cell: false when no definition applies; "ids_na" when it cannot run.
bool FormatLuaColumn(Mobj& object, const ColumnKey& key, std::string& cell, bool useCache);
bool FormatLuaColumn(const ObjectGroup& group, const ColumnKey& key, std::string& cell, bool useCache);
// The script value of a cell when it is a number.
std::optional<double> GetLuaNumber(Mobj& object, const ColumnKey& key, bool useCache);
std::optional<double> GetLuaNumber(const ObjectGroup& group, const ColumnKey& key, bool useCache);

// A script row's cell: the definition run over the layer's objects that have rows of their own
// kind (texts, arrows and scale bars left out); false and no text when there is none. Not cached.
bool EvaluateLuaRow(const CLayer& layer, std::string& cell, const LuaMeasureDef& def);
