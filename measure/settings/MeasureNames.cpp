// MeasureNames.cpp - the name tables of Lua value types, measurement types and object families.
#include "measure/settings/MeasureNames.h"

#include <nlohmann/json.hpp>

namespace {

// Translates between numeric codes and the names used in JSON by searching constant tables from
// the top, and lists which measurement types belong to each object family. CodeFromJson and NameOf
// serve both name tables, and the exported functions only choose the table. Unknown input is not
// an error: it yields the table's first entry, so that entry must stay the neutral one.
struct NamedCode {
    int32_t code;
    const char* name;
};

// LuaValueTypeFromJson narrows these codes to uint8_t, so they must stay within 0 to 255.
constexpr NamedCode kLuaValueTypes[] = {{0, "real"},    {1, "length"}, {2, "angle"}, {3, "area"},
                                        {4, "percent"}, {5, "bool"},   {6, "string"}};

// Apart from NONE at the top, order has no effect as long as codes and names are unique. The names
// are what gets stored: after a respelling, existing files would read that type as 0.
constexpr NamedCode kMeasureTypes[] = {
    {0, "NONE"},
    {2, "POINT"},
    {3, "ANGLE3"},
    {4, "ANGLE4"},
    {5, "LINE"},
    {6, "RECT2"},
    {33, "RECT3"},
    {7, "ELLIPSE2P"},
    {31, "ELLIPSE5P"},
    {32, "ELLIPSE3P"},
    {8, "POLY"},
    {34, "POLY2"},
    {10, "PARALLEL2"},
    {11, "VERTICAL4"},
    {12, "ARC"},
    {13, "CIRCLE1"},
    {14, "CIRCLE2"},
    {15, "CIRCLE3"},
    {16, "ANNULUS"},
    {17, "ANNULUS3"},
    {18, "VERTICAL3"},
    {19, "VLINE"},
    {20, "HLINE"},
    {21, "TWOCIRCLE3"},
    {22, "TWOCIRCLE1"},
    {23, "PARALLEL4"},
    {24, "CURVE1"},
    {25, "CURVE2"},
    {27, "LINE3P"},
    {28, "VLINE3P"},
    {29, "HLINE3P"},
    {30, "LINEMULTI"},
    {35, "PROFILEDEGREE"},
    {36, "CIRCLEHOLLOWNESS"},
    {37, "POLYHOLLOWNESS"},
    {38, "FLATNESSRATIO"},
    {44, "MEAOBJ"},
    {39, "PARALLELANY"},
    {40, "PARALLEL3"},
    {41, "VERTICALANY"},
    {42, "NCR1"},
    {43, "NCR2"},
};

template <size_t N>
int32_t CodeFromJson(const NamedCode (&table)[N], const nlohmann::json& value) {
    // The comparison is exact, so "LINE" gives 5 while "line" and the number 5 both give 0.
    if (!value.is_string()) return table[0].code;
    const auto& text = value.get_ref<const std::string&>();
    for (const NamedCode& entry : table)
        if (text == entry.name) return entry.code;
    return table[0].code;
}

template <size_t N>
const char* NameOf(const NamedCode (&table)[N], int32_t code) {
    for (const NamedCode& entry : table)
        if (entry.code == code) return entry.name;
    // A code without an entry, such as 9, is written as "NONE" and so reads back as 0.
    return table[0].name;
}

}  // namespace

uint8_t LuaValueTypeFromJson(const nlohmann::json& value) {
    return static_cast<uint8_t>(CodeFromJson(kLuaValueTypes, value));
}

const char* LuaValueTypeName(uint8_t code) {
    return NameOf(kLuaValueTypes, code);
}

int32_t MeasureTypeFromJson(const nlohmann::json& value) {
    return CodeFromJson(kMeasureTypes, value);
}

const char* MeasureTypeJsonName(int32_t code) {
    return NameOf(kMeasureTypes, code);
}

const std::vector<TypeFamily>& TypeFamilyTable() {
    // Built on the first call and kept until exit, so callers may hold the reference. Not each
    // type has a family: 7 and 44 are in none.
    static const std::vector<TypeFamily> table = {
        {"point", {2}},
        {"line", {5, 20, 19}},
        {"line3p", {27, 29, 28}},
        {"linemulti", {30}},
        {"parallel3", {40}},
        {"parallel2", {10}},
        {"parallel4", {23}},
        {"parallelany", {39}},
        {"vertical", {11, 18}},
        {"verticalany", {41}},
        {"angle3p", {3}},
        {"angle4p", {4}},
        {"rect", {6, 33}},
        {"circle", {13, 14, 15}},
        {"arc", {12}},
        {"annulus", {16, 17}},
        {"twocircle", {21, 22}},
        {"ellipse", {31, 32}},
        {"poly1", {8}},
        {"poly2", {34}},
        {"curve1", {24}},
        {"curve2", {25}},
        {"profiledegree", {35}},
        {"flatnessratio", {38}},
        {"ncr", {42, 43}},
        {"circlehollowness", {36}},
        {"polyhollowness", {37}},
    };
    return table;
}
