// SettingsJson.cpp - each settings record to and from its JSON object, keys checked on reading.
#include "measure/settings/SettingsJson.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "measure/settings/MeasureNames.h"
#include "measure/settings/MeasureTypes.h"
#include "measure/settings/Utf8Text.h"

using nlohmann::json;

namespace {

// Converts each settings record to a JSON object and back, with one ToJson overload and one reader
// per record type. The readers fetch keys through small helpers that throw on a missing key or a
// wrong type, so a bad entry normally ends in an exception instead of a half-filled record. Names
// change between UTF-16 and UTF-8 on the way, and a failed conversion throws std::runtime_error,
// which is not a json::exception, so callers meet two kinds of error. References in a Lua
// definition are resolved against the lists passed in, which must therefore be loaded first.
std::string Utf8(const std::u16string& text) {
    auto utf8 = WideToUtf8(text);
    if (!utf8) throw std::runtime_error("bad conversion");
    return *utf8;
}

// Expects a string; WideKey checks this first so that the error names the type found.
std::u16string Wide(const json& value) {
    auto wide = Utf8ToWide(value.get_ref<const std::string&>());
    if (!wide) throw std::runtime_error("bad conversion");
    return *wide;
}

std::u16string WideKey(const json& object, const char* key) {
    const json& value = object.at(key);
    if (!value.is_string())
        throw json::type_error::create(302, std::string("type must be string, but is ") + value.type_name(),
                                       &value);
    return Wide(value);
}

std::string TextKey(const json& object, const char* key) {
    return object.at(key).get<std::string>();
}

// Any JSON number (a fraction cut toward zero, limited to the 32-bit range) or a boolean.
int32_t IntKey(const json& object, const char* key) {
    const json& value = object.at(key);
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // clamp would pass a NaN through, and casting that to an integer is undefined.
        if (std::isnan(d)) return 0;
        // The limits are applied before the cast, which is undefined for values out of range: 3.9
        // gives 3, -2.7 gives -2 and 1e12 gives 2147483647.
        return static_cast<int32_t>(
            std::clamp(std::trunc(d), static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
    }
    // is_number_integer is also true for unsigned values, hence the second test. The parser stores
    // non-negative integers as unsigned, so parsed text arrives here only when negative.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return static_cast<int32_t>(std::clamp<int64_t>(value.get<int64_t>(), INT32_MIN, INT32_MAX));
    }
    if (value.is_number_unsigned())
        return static_cast<int32_t>(std::min<uint64_t>(value.get<uint64_t>(), INT32_MAX));
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    throw json::type_error::create(302, std::string("type must be number, but is ") + value.type_name(),
                                   &value);
}

// Returns a reference into `object`, which must stay alive while the caller loops over the array.
const json& ArrayKey(const json& object, const char* key) {
    const json& value = object.at(key);
    if (!value.is_array())
        throw json::type_error::create(302, std::string("type must be array, but is ") + value.type_name(),
                                       &value);
    return value;
}

json LabelToJson(const std::vector<LabelItem>& label) {
    json out = json::array();
    for (const LabelItem& item : label)
        out.push_back({{"enable", item.enable}, {"guid", item.guid}});
    return out;
}

std::vector<LabelItem> LabelFromJson(const json& array) {
    std::vector<LabelItem> label;
    for (const json& item : array)
        label.push_back({TextKey(item, "guid"), item.at("enable").get<bool>()});
    return label;
}

// The guid of the first entry whose guid equals `guid` byte for byte; empty when there is none.
template <typename List>
std::string Resolve(const List* list, const std::string& guid) {
    // A missing list counts as an empty one. A guid that matches nothing is dropped here, so a
    // definition never keeps a reference to an entry that is gone.
    if (!list) return {};
    for (const auto& entry : *list)
        if (entry.guid == guid) return entry.guid;
    return {};
}

std::string ReferenceText(const std::string& guid) {
    // This is the text "null", not a JSON null, which TextKey would reject on reading. Read back,
    // it matches no ordinary guid and so becomes empty again.
    return guid.empty() ? "null" : guid;
}

}  // namespace

json ToJson(const TypeLabelDefaults& entry) {
    return {{"label", LabelToJson(entry.label)}, {"type", entry.type}};
}

json ToJson(const UserMeasureType& entry) {
    json parts = json::array();
    for (int32_t code : entry.parts)
        parts.push_back(MeasureTypeJsonName(code));
    return {{"guid", entry.guid},
            {"label", LabelToJson(entry.label)},
            {"name", Utf8(entry.name)},
            {"showsublabel", entry.showsublabel},
            {"vec", parts}};
}

json ToJson(const UserColumnDef& entry) {
    return {{"guid", entry.guid}, {"name", Utf8(entry.name)}};
}

json ToJson(const SheetRowDef& entry) {
    return {{"guid", entry.guid}, {"name", Utf8(entry.name)}};
}

json ToJson(const LuaMeasureDef& entry) {
    // Only the check matters; the converted text is discarded. It covers the whole source,
    // including anything after a zero byte.
    if (!Utf8ToWide(entry.code)) throw std::runtime_error("bad conversion");
    return {{"cguid", ReferenceText(entry.column)},
            {"code", entry.code.substr(0, entry.code.find('\0'))},
            {"draw", MeasureTypeJsonName(entry.draw)},
            {"e", LuaValueTypeName(entry.valueType)},
            {"guid", entry.guid},
            {"mguid", ReferenceText(entry.compoundType)},
            {"mtype", entry.mtype},
            {"rguid", ReferenceText(entry.row)}};
}

json ToJson(const ColumnPreset& entry) {
    json columns = json::array();
    for (const ColumnPresetItem& column : entry.columns)
        columns.push_back({{"guid", column.guid},
                           {"mtype", column.mtype},
                           {"visible", column.visible},
                           {"width", column.width}});
    return {{"name", Utf8(entry.name)}, {"vec", columns}};
}

TypeLabelDefaults LabelDefaultsFromJson(const json& object) {
    TypeLabelDefaults entry;
    entry.label = LabelFromJson(ArrayKey(object, "label"));
    entry.type = TextKey(object, "type");
    return entry;
}

UserMeasureType UserMeasureTypeFromJson(const json& object) {
    UserMeasureType entry;
    entry.guid = TextKey(object, "guid");
    entry.name = WideKey(object, "name");
    for (const json& part : ArrayKey(object, "vec"))
        entry.parts.push_back(MeasureTypeFromJson(part));
    // The label and the sub-label switch are optional: a failure keeps what was read before it.
    entry.showsublabel = true;
    try {
        // LabelFromJson fills its own list, so one bad item leaves the label empty and the switch
        // at true. If only the switch fails, the label already read is kept.
        entry.label = LabelFromJson(ArrayKey(object, "label"));
        entry.showsublabel = object.at("showsublabel").get<bool>();
    } catch (const json::exception&) {
    }
    return entry;
}

UserColumnDef UserColumnFromJson(const json& object) {
    return {TextKey(object, "guid"), WideKey(object, "name"), false};
}

SheetRowDef SheetRowFromJson(const json& object) {
    return {TextKey(object, "guid"), WideKey(object, "name")};
}

LuaMeasureDef LuaMeasureDefFromJson(const json& object, const LuaReferenceLists& lists) {
    LuaMeasureDef entry;
    entry.guid = TextKey(object, "guid");
    entry.mtype = IntKey(object, "mtype");
    entry.valueType = LuaValueTypeFromJson(object.at("e"));
    entry.draw = MeasureTypeFromJson(object.at("draw"));
    // `draw` decides which reference key is read at all, so an absent "mguid" or "rguid" matters
    // only for its own kind. An unknown name in "draw" reads as 0 and takes the sheet row branch.
    if (entry.draw == kMeasureCompound)
        entry.compoundType = Resolve(lists.compoundTypes, TextKey(object, "mguid"));
    else if (entry.draw == kDrawSheetRow)
        entry.row = Resolve(lists.rows, TextKey(object, "rguid"));
    // With a built-in column, "cguid" is ignored and may be absent.
    if (entry.mtype == 0) entry.column = Resolve(lists.columns, TextKey(object, "cguid"));
    const std::string code = TextKey(object, "code");
    if (!Utf8ToWide(code)) throw std::runtime_error("bad conversion");
    entry.code = code.substr(0, code.find('\0'));
    return entry;
}

ColumnPreset ColumnPresetFromJson(const json& object) {
    ColumnPreset entry;
    entry.name = WideKey(object, "name");
    for (const json& column : ArrayKey(object, "vec"))
        entry.columns.push_back({IntKey(column, "mtype"), IntKey(column, "width"), IntKey(column, "visible"),
                                 TextKey(column, "guid")});
    return entry;
}
