// LuaDefinitionForm.cpp - the Lua measurement dialog's choices and the checks of a new definition.
#include "measure/options/LuaDefinitionForm.h"

#include <fstream>
#include <sstream>

#include "measure/layers/sheet/SheetColumns.h"
#include "measure/settings/GuidText.h"
#include "measure/settings/LuaMeasure.h"
#include "measure/settings/MeasureTypeNames.h"
#include "measure/settings/MeasureTypes.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Utf.h"

namespace {

// Supplies the choices of the Lua measurement dialog and turns its input into a definition or a
// refusal. The choice lists join built-in entries with the user's columns, compound types and
// sheet rows, and their order is what the dialog's combo indexes refer to. MakeLuaDefinition reads
// and compiles the script, copies the bindings from the chosen entries and compares them with the
// existing definitions. It does not add the result to the list; that is left to the caller.
constexpr int32_t kOfferedColumns[] = {3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};

LuaDefinitionRefusal Refuse(LuaDefinitionRefusal::Field focus, const char* key) {
    return {focus, LocalisedText(key)};
}

bool ReadScript(const std::string& path, std::string& bytes) {
    // Binary mode keeps the script's bytes and line ends as they are in the file.
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    bytes = content.str();
    return !file.bad();
}

// The script, result kind and key are not compared. Two definitions for column 3 and type 5 clash
// even when one yields a length and the other an angle.
bool SameBindings(const LuaMeasureDef& a, const LuaMeasureDef& b) {
    return a.compoundType == b.compoundType && a.mtype == b.mtype && a.row == b.row && a.column == b.column &&
           a.draw == b.draw;
}

}  // namespace

std::vector<LuaColumnChoice> LuaColumnChoices() {
    std::vector<LuaColumnChoice> choices;
    for (int32_t quantity : kOfferedColumns)
        choices.push_back({quantity, {}, LocalisedText(QuantityCaptionKey(quantity))});
    // Without a user column list the built-in columns alone are offered. User entries carry
    // quantity 0 and are identified by their key.
    if (UserColumnList) {
        for (const UserColumnDef& column : *UserColumnList)
            choices.push_back({0, column.guid, column.name});
    }
    return choices;
}

// Compound types all share kMeasureCompound and rows all share kDrawSheetRow, so only the key
// beside that number tells them apart.
std::vector<LuaObjectChoice> LuaObjectChoices() {
    std::vector<LuaObjectChoice> choices;
    for (int32_t type : SelectableMeasureTypes())
        choices.push_back({type, {}, {}, MeasureTypeName(uint32_t(type)).value_or(u"")});
    if (UserMeasureTypeList) {
        for (const UserMeasureType& type : *UserMeasureTypeList)
            choices.push_back({kMeasureCompound, type.guid, {}, type.name});
    }
    if (SheetRowList) {
        for (const SheetRowDef& row : *SheetRowList) {
            if (!IsStatisticRowId(row.guid)) choices.push_back({kDrawSheetRow, {}, row.guid, row.name});
        }
    }
    return choices;
}

// The position in this list is the kind number that the dialog stores, so reordering the keys
// would change the meaning of a selection.
std::vector<std::u16string> LuaResultKindCaptions() {
    std::vector<std::u16string> captions;
    for (const char* key :
         {"ids_real", "ids_sheet5", "ids_angle", "ids_sheet4", "ids_perct", "ids_bool", "ids_str"})
        captions.push_back(LocalisedText(key));
    return captions;
}

uint8_t ResultKindForColumn(const LuaColumnChoice& column) {
    // A user column is treated as 0 and falls to the plain number, as do 12, 15, 18 and 19. Column
    // 13 gives an angle.
    switch (column.userColumn.empty() ? column.quantity : 0) {
        case 3:
        case 5:
        case 9:
        case 10:
        case 11:
        case 14:
        case 16:
        case 20:
        case 21:
            return LUA_LENGTH;
        case 4:
            return LUA_AREA;
        case 6:
        case 13:
            return LUA_ANGLE;
        case 17:
            return LUA_PERCENT;
        default:
            return LUA_REAL;
    }
}

std::variant<LuaMeasureDef, LuaDefinitionRefusal> MakeLuaDefinition(
    const LuaDefinitionInput& input, const std::list<LuaMeasureDef>& existing) {
    LuaMeasureDef def;
    if (!input.column) return Refuse(LuaDefinitionRefusal::Column, "ids_errnullname");
    // Exactly one binding is filled: the quantity for a built-in column or the key for a user
    // column. The other keeps its default.
    if (input.column->userColumn.empty()) {
        def.mtype = input.column->quantity;
    } else {
        def.column = input.column->userColumn;
    }
    if (!ReadScript(input.path, def.code)) return Refuse(LuaDefinitionRefusal::Code, "ids_erropenfile");
    // An empty file can be read without error, so it is refused here with its own message.
    if (def.code.empty()) return Refuse(LuaDefinitionRefusal::Code, "ids_errfileformat");
    // The script is only compiled here: running a file's top level could do anything it likes.
    if (std::optional<std::string> error = LuaSyntaxError(def.code); error && !error->empty())
        return LuaDefinitionRefusal{LuaDefinitionRefusal::None, Utf8ToUtf16(*error)};
    def.valueType = input.kind;
    // Without an object the type, compound type and row keep their defaults, and the comparison
    // below uses those.
    if (input.object) {
        def.draw = input.object->measureType;
        def.compoundType = input.object->compoundType;
        def.row = input.object->row;
    }
    for (const LuaMeasureDef& other : existing) {
        if (SameBindings(other, def)) return Refuse(LuaDefinitionRefusal::None, "ids_sameluaerr");
    }
    // The key is made last, so a refused definition never uses one up.
    def.guid = NewGuidText();
    return def;
}
