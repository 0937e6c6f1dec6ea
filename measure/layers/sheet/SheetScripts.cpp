// SheetScripts.cpp - the script cells of the sheet: finding, running and caching Lua definitions.
#include "measure/layers/sheet/SheetScripts.h"

#include "measure/layers/Layer.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/ObjectGroup.h"
#include "measure/layers/sheet/SheetRows.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/Mobj.h"
#include "measure/settings/LuaMeasure.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Utf.h"

namespace {

// Picks the Lua definition that applies to a cell, runs it over one object, a group's members or a
// layer's objects, and turns the result into text or a number. The Find functions search the
// shared LuaMeasureDefList, and the EvaluateLuaColumn overloads store text and value under the
// definition's guid in the object's or group's own cache. FormatLuaColumn and GetLuaNumber read
// that cache and evaluate on demand. EvaluateLuaRow bypasses the caches, so a row script runs
// again on each call.
bool BindsColumn(const LuaMeasureDef& def, const ColumnKey& key) {
    // A definition that names a user column fits that column alone and its mtype is not looked at;
    // without one it fits the built-in column whose quantity equals mtype.
    if (!def.column.empty()) return key.IsUser() && key.userColumn == def.column;
    return !key.IsUser() && key.quantity == def.mtype;
}

LuaUnits UnitsFor(double resolution) {
    const LengthUnit& unit = CurrentLengthUnitEntry();
    return {Utf16ToUtf8(unit.abbreviation), unit.scale, resolution};
}

// The result's text as a cell holds it: at most 127 characters.
LuaCell FormatCell(const LuaMeasureDef& def, LuaValue value) {
    const MeasureSettings& settings = GetMeasureSettings();
    char16_t text[128];
    FormatLuaValue(text, def, value, settings.decimals, settings.angleUnit);
    return {Utf16ToUtf8(text), std::move(value)};
}

void RunAndCache(std::map<std::string, LuaCell>& cache, const LuaMeasureDef& def,
                 const std::vector<const LuaObject*>& objects, double resolution) {
    // A rerun replaces the earlier result of the same guid, so text and value in an entry come
    // from the same run.
    cache[def.guid] = FormatCell(def, RunLuaMeasure(objects, def.code, UnitsFor(resolution)));
}

// Copies the cached text of the definition, evaluating it first when asked or missing.
template <typename Item>
void FillCell(Item& item, std::map<std::string, LuaCell>& cache, const LuaMeasureDef& def, std::string& cell,
              bool useCache) {
    auto cached = cache.find(def.guid);
    // An entry whose text is empty counts as missing and is run again.
    if (!useCache || cached == cache.end() || cached->second.text.empty()) {
        // Resetting to end() keeps an old result from showing when evaluation is refused: an
        // unfinished object asked with useCache false gets the ids_na text even if an entry
        // exists.
        cached = cache.end();
        if (EvaluateLuaColumn(item, def)) cached = cache.find(def.guid);
    }
    if (cached != cache.end() && !cached->second.text.empty()) {
        cell = cached->second.text;
    } else {
        cell = Utf16ToUtf8(LocalisedText("ids_na"));
    }
}

template <typename Item>
std::optional<double> NumberOf(Item& item, std::map<std::string, LuaCell>& cache, const LuaMeasureDef* def,
                               bool useCache) {
    if (!def) return std::nullopt;
    auto cached = cache.find(def->guid);
    // Unlike FillCell, this accepts an entry with empty text, as only the value matters here.
    if (!useCache || cached == cache.end()) {
        if (!EvaluateLuaColumn(item, *def)) return std::nullopt;
        cached = cache.find(def->guid);
    }
    // A result of another type than double yields no number, though its cell may still show text.
    if (const double* number = std::get_if<double>(&cached->second.value)) return *number;
    return std::nullopt;
}

}  // namespace

const LuaMeasureDef* FindObjectLuaDef(int32_t measureType, const ColumnKey& key) {
    if (!LuaMeasureDefList) return nullptr;
    for (const LuaMeasureDef& def : *LuaMeasureDefList) {
        // Group definitions are passed over, so one whose draw happens to match cannot fill an
        // object's cell.
        if (def.compoundType.empty() && def.draw == measureType && BindsColumn(def, key)) return &def;
    }
    return nullptr;
}

const LuaMeasureDef* FindGroupLuaDef(const std::string& compoundType, const ColumnKey& key) {
    if (!LuaMeasureDefList || compoundType.empty()) return nullptr;
    for (const LuaMeasureDef& def : *LuaMeasureDefList) {
        if (def.compoundType == compoundType && BindsColumn(def, key)) return &def;
    }
    return nullptr;
}

std::vector<const LuaMeasureDef*> FindRowLuaDefs(const std::string& rowGuid, const ColumnKey& key) {
    std::vector<const LuaMeasureDef*> found;
    if (!LuaMeasureDefList || rowGuid.empty()) return found;
    for (const LuaMeasureDef& def : *LuaMeasureDefList) {
        if (def.row == rowGuid && BindsColumn(def, key)) found.push_back(&def);
    }
    return found;
}

bool EvaluateLuaColumn(Mobj& object, const LuaMeasureDef& def) {
    if (!object.finished) return false;
    // An object without a layer is run with resolution 0.0.
    RunAndCache(object.luaValues, def, {&object}, object.layer ? object.layer->Resolution() : 0.0);
    return true;
}

bool EvaluateLuaColumn(const ObjectGroup& group, const LuaMeasureDef& def) {
    if (!group.complete || group.members.empty()) return false;
    const std::vector<const LuaObject*> members(group.members.begin(), group.members.end());
    // The first member's layer supplies the resolution for the whole group, which is why an empty
    // group must be turned away first.
    const MobjLayer* layer = group.members.front()->layer;
    RunAndCache(group.valueCache, def, members, layer ? layer->Resolution() : 0.0);
    return true;
}

void EvaluateObjectLuaColumns(Mobj& object) {
    if (!LuaMeasureDefList) return;
    for (const LuaMeasureDef& def : *LuaMeasureDefList) {
        // Columns are not compared here, so definitions that FindObjectLuaDef would pass over as
        // later matches are run and cached too.
        if (def.compoundType.empty() && def.draw == object.GetMeasureType()) EvaluateLuaColumn(object, def);
    }
}

bool FormatLuaColumn(Mobj& object, const ColumnKey& key, std::string& cell, bool useCache) {
    const LuaMeasureDef* def = FindObjectLuaDef(object.GetMeasureType(), key);
    if (!def) return false;
    FillCell(object, object.luaValues, *def, cell, useCache);
    return true;
}

bool FormatLuaColumn(const ObjectGroup& group, const ColumnKey& key, std::string& cell, bool useCache) {
    const LuaMeasureDef* def = FindGroupLuaDef(group.compoundType, key);
    if (!def) return false;
    FillCell(group, group.valueCache, *def, cell, useCache);
    return true;
}

std::optional<double> GetLuaNumber(Mobj& object, const ColumnKey& key, bool useCache) {
    // A null definition may be passed on; NumberOf answers it with no value.
    return NumberOf(object, object.luaValues, FindObjectLuaDef(object.GetMeasureType(), key), useCache);
}

std::optional<double> GetLuaNumber(const ObjectGroup& group, const ColumnKey& key, bool useCache) {
    return NumberOf(group, group.valueCache, FindGroupLuaDef(group.compoundType, key), useCache);
}

bool EvaluateLuaRow(const CLayer& layer, std::string& cell, const LuaMeasureDef& def) {
    std::vector<const LuaObject*> objects;
    for (const auto& object : layer.objects) {
        // Only the kind decides, so members of compound groups are passed to the script whatever
        // the showSubobjects setting.
        if (KindHasSheetRow(object->GetKind())) objects.push_back(object.get());
    }
    if (objects.empty()) return false;
    cell = FormatCell(def, RunLuaMeasure(objects, def.code, UnitsFor(layer.Resolution()))).text;
    return true;
}
