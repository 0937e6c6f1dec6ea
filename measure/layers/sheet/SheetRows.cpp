// SheetRows.cpp - which objects and groups get sheet rows, and the text of each cell.
#include "measure/layers/sheet/SheetRows.h"

#include "measure/layers/Layer.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/sheet/SheetScripts.h"
#include "measure/layers/sheet/SheetStatistics.h"
#include "measure/objects/Mobj.h"
#include "measure/settings/MeasureTypeNames.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Utf.h"

namespace {

// Decides which objects and groups of a layer get a row, in what order, and what text stands in
// each cell. ListSheetRowItems is the central walk: it goes through the objects in layer order and
// places a complete compound group at its last member. Lookups between rows and objects build on
// that walk, and definition rows follow its end. SheetCellText resolves a row against this order
// and passes it to the object, group or definition rules. The showSubobjects setting changes the
// order, so row numbers obtained before it changes no longer apply.
bool IsCompound(const ObjectGroup& group) {
    return !group.compoundType.empty() && !group.members.empty();
}

// A true result also guarantees at least one member, which callers rely on when they use
// members.back().
bool IsCompleteCompound(const ObjectGroup& group) {
    return IsCompound(group) && group.complete != 0;
}

// True means the object's own value is withheld on screen; exports do not ask. Hollowness, for
// example, is withheld for kind 5 but not for kind 21. A withheld cell can still be filled by a
// script in ObjectCellText.
bool HasScreenRestriction(int32_t quantity, int32_t kind, bool hasImage) {
    switch (quantity) {
        case kQuantityHollowness:
            return kind != 21 && kind != 22;
        case kQuantityProfileDegree:
            return kind != 20;
        case kQuantityFlatnessRatio:
            return kind != 23;
        case kQuantityMeanIntensity:
            return !hasImage;
        case kQuantityNcr:
            return kind != 29 && kind != 30;
        default:
            return false;
    }
}

bool FormatTypeName(const Mobj& object, std::string& out) {
    const std::optional<std::u16string> name = MeasureTypeName(uint32_t(object.GetMeasureType()));
    if (!name) return false;
    out = Utf16ToUtf8(*name);
    return true;
}

// ObjectCellText ignores the returned flag and judges by whether text was produced.
bool FormatQuantity(Mobj& object, int32_t quantity, CellPurpose purpose, std::string& out) {
    switch (quantity) {
        case kQuantityName:
            return object.FormatName(out);
        case kQuantityCenter:
            return object.FormatCenter(out);
        case kQuantityDiameter:
            return object.FormatDiameter(out);
        case kQuantityArea:
            return object.FormatArea(out);
        case kQuantityLength:
            return object.FormatLength(out);
        case kQuantityAngle:
            return object.FormatAngle(out);
        case kQuantityEndPoint1:
            return object.FormatEndPoint1(out);
        case kQuantityEndPoint2:
            return object.FormatEndPoint2(out);
        case kQuantityDistance:
            return object.FormatDistance(out);
        case kQuantityWidth:
            return object.FormatWidth(out);
        case kQuantityHeight:
            return object.FormatHeight(out);
        case kQuantityEccentricity:
            return object.FormatEccentricity(out);
        case kQuantityMeanSegmentAngle:
            return object.FormatMeanSegmentAngle(out);
        case kQuantityMeanSegmentLength:
            return object.FormatMeanSegmentLength(out);
        case kQuantitySegmentStdDev:
            // The angle deviation is tried when the length deviation gives no result, so one
            // column serves both.
            return object.FormatSegmentLengthStdDev(out) || object.FormatSegmentAngleStdDev(out);
        case kQuantityRadius:
            return object.FormatRadius(out);
        case kQuantityHollowness:
            return object.FormatHollowness(out);
        case kQuantityProfileDegree:
            return object.FormatProfileDegree(out);
        case kQuantityFlatnessRatio:
            return object.FormatFlatnessRatio(out);
        case kQuantityPerimeter:
            return object.FormatPerimeter(out);
        case kQuantityTotalLength:
            return object.FormatTotalLength(out);
        case kQuantitySegmentCount:
            return object.FormatSegmentCount(out);
        case kQuantitySideCount:
            return object.FormatSideCount(out);
        case kQuantityMeanIntensity:
            // Exports measure the intensity again rather than trusting the cache.
            return object.FormatMeanIntensity(out, purpose == CellPurpose::Screen);
        case kQuantityNcr:
            return object.FormatNcr(out);
        case kQuantityTypeName:
            return FormatTypeName(object, out);
        default:
            return false;
    }
}

// The compound group whose row stands in the object's place with "ShowSubobj" off: the first
// compound group with members that holds it.
const ObjectGroup* FirstCompoundOf(const CLayer& layer, const Mobj* object) {
    // Groups are tried in layer order, so an object held by several compounds is represented by
    // the earliest. Incomplete compounds count as well. The pointer refers into layer.groups and
    // is valid until that container changes.
    for (const ObjectGroup& group : layer.groups) {
        if (IsCompound(group) && group.HasMember(object)) return &group;
    }
    return nullptr;
}

}  // namespace

// One instance is shared by all callers, so a change to it affects the next row walk of any layer.
SheetSettings& GetSheetSettings() {
    static SheetSettings settings;
    return settings;
}

bool KindHasSheetRow(int32_t kind) {
    return kind != 7 && kind != 15 && kind != 18;
}

std::vector<SheetRowItem> ListSheetRowItems(const CLayer& layer) {
    return ListSheetRowItems(layer, layer.objects.size());
}

// Walks the first `positions` objects, which lets GetGroupRowOfObject count the rows ahead of an
// object. Take A and B in a complete group G, followed by a free C: with sub-objects shown the
// rows are A, B, G, C, and without them G, C. The items point into the layer and must not outlive
// a change to its objects or groups.
std::vector<SheetRowItem> ListSheetRowItems(const CLayer& layer, size_t positions) {
    std::vector<SheetRowItem> rows;
    const bool showSubobjects = GetSheetSettings().showSubobjects;
    for (size_t position = 0; position < positions && position < layer.objects.size(); ++position) {
        Mobj* object = layer.objects[position].get();
        // Skipping the object here also skips any group that ends with it.
        if (!KindHasSheetRow(object->GetKind())) continue;
        if (showSubobjects) {
            rows.push_back({object, nullptr});
            for (const ObjectGroup& group : layer.groups) {
                // Several groups may end at the same object; each then gets its own row directly
                // after it.
                if (IsCompleteCompound(group) && group.members.back() == object)
                    rows.push_back({nullptr, &group});
            }
            continue;
        }
        const ObjectGroup* group = FirstCompoundOf(layer, object);
        if (!group) {
            // With sub-objects hidden, members of an unfinished compound produce no row at all:
            // the object is suppressed and its group is not yet complete.
            rows.push_back({object, nullptr});
        } else if (group->members.back() == object && group->complete) {
            rows.push_back({nullptr, group});
        }
    }
    return rows;
}

// Counts without building the list. For A, B, G, C it finds 3 objects and 1 group, or 1 and 1 with
// sub-objects hidden. A change to the row rules has to be made here and in ListSheetRowItems,
// because the list is sized by this count while cells are looked up through that walk.
int32_t GetSheetRowCount(const CLayer& layer) {
    const bool showSubobjects = GetSheetSettings().showSubobjects;
    int32_t count = 0;
    for (const auto& object : layer.objects) {
        if (KindHasSheetRow(object->GetKind()) && (showSubobjects || !IsCompoundMember(layer, object.get())))
            ++count;
    }
    // A group whose last member has no row never reaches its place in the walk, so it is not counted.
    for (const ObjectGroup& group : layer.groups) {
        if (IsCompleteCompound(group) && KindHasSheetRow(group.members.back()->GetKind())) ++count;
    }
    return count;
}

Mobj* GetRowObject(const CLayer& layer, int32_t row, ObjectGroup& group) {
    // Cleared first, so a null result with an empty group tells the caller that the row is a
    // definition row or out of range.
    group = ObjectGroup();
    std::vector<SheetRowItem> rows = ListSheetRowItems(layer);
    if (row < 0 || size_t(row) >= rows.size()) return nullptr;
    if (rows[row].group) group = *rows[row].group;
    return rows[row].object;
}

// Gives -1 for a bad position or an object outside any complete compound. The result relies on the
// members standing together in layer order and each having a row of its own when sub-objects are
// shown.
int32_t GetGroupRowOfObject(const CLayer& layer, int32_t position) {
    if (position < 0 || size_t(position) >= layer.objects.size()) return -1;
    const Mobj* target = layer.objects[position].get();
    const ObjectGroup* holder = nullptr;
    for (const ObjectGroup& group : layer.groups) {
        if (IsCompleteCompound(group) && group.HasMember(target)) {
            holder = &group;
            break;
        }
    }
    if (!holder) return -1;
    const int32_t before = int32_t(ListSheetRowItems(layer, size_t(position)).size());
    if (!GetSheetSettings().showSubobjects) return before;
    int32_t index = 0;
    // Ends without a bounds test because HasMember has already matched the target in this group.
    while (holder->members[index] != target)
        ++index;
    // For B in A, B, G, C there is 1 row before it, the group has 2 members and B has index 1, so
    // 1 + 2 - 1 gives row 2, where G stands.
    return before + int32_t(holder->members.size()) - index;
}

// Does not ask whether the compound is complete, so members of an unfinished one are hidden too.
bool IsCompoundMember(const CLayer& layer, const Mobj* object) {
    for (const ObjectGroup& group : layer.groups) {
        if (!group.compoundType.empty() && group.HasMember(object)) return true;
    }
    return false;
}

// The object must not be null, since group items carry a null object and would match. An object
// hidden behind its group, or of a kind without a row, gives -1.
int32_t GetObjectRow(const CLayer& layer, const Mobj* object) {
    std::vector<SheetRowItem> rows = ListSheetRowItems(layer);
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].object == object) return int32_t(row);
    }
    return -1;
}

// The pointers refer to the entries of SheetRowList and hold until that list changes. A missing
// list counts as empty.
std::vector<const SheetRowDef*> SheetRowDefinitions() {
    std::vector<const SheetRowDef*> rows;
    if (SheetRowList) {
        for (const SheetRowDef& row : *SheetRowList)
            rows.push_back(&row);
    }
    return rows;
}

// Definition rows appear once the layer has a row of its own: 4 rows and 2 definitions give 6, but
// 0 rows give 0.
int32_t GetListRowCount(const CLayer& layer) {
    int32_t count = GetSheetRowCount(layer);
    return count > 0 ? count + int32_t(SheetRowDefinitions().size()) : 0;
}

std::string ObjectCellText(Mobj& object, const ColumnKey& key, CellPurpose purpose, bool hasImage) {
    std::string text;
    const bool screen = purpose == CellPurpose::Screen;
    if (!key.IsUser() && key.quantity >= kQuantityName && key.quantity < kQuantityCount) {
        if (!(screen && HasScreenRestriction(key.quantity, object.GetKind(), hasImage)))
            FormatQuantity(object, key.quantity, purpose, text);
        // The name is returned even when empty, so no script can stand in for it. Other empty
        // quantities go on to the script, as do user columns.
        if (!text.empty() || key.quantity == kQuantityName) return text;
    }
    // A value the object cannot give itself may come from a script bound to its type and column.
    text.clear();
    FormatLuaColumn(object, key, text, screen);
    return text;
}

std::string DefinitionCellText(const CLayer& layer, const SheetRowDef& definition, const ColumnKey& key,
                               CellPurpose purpose) {
    const bool screen = purpose == CellPurpose::Screen;
    // Statistic rows are computed directly and never reach the script lookup below.
    if (IsStatisticRowId(definition.guid)) return StatisticCellText(layer, definition.guid, key, screen);
    std::string text;
    // The screen shows the first script bound to the row and column; an export runs each of them
    // and keeps the last text.
    for (const LuaMeasureDef* def : FindRowLuaDefs(definition.guid, key)) {
        EvaluateLuaRow(layer, text, *def);
        if (screen) break;
    }
    return text;
}

// Builds the row list anew on each call, so the cost of a cell grows with the layer's object
// count. A zero key is answered first, with the row number and no range check.
std::string SheetCellText(const CLayer& layer, int32_t row, const ColumnKey& key, CellPurpose purpose) {
    if (key.IsZero()) return std::to_string(row + 1);
    std::vector<SheetRowItem> rows = ListSheetRowItems(layer);
    // Tested before the cast, since a negative row would turn into a huge unsigned index.
    if (row < 0) return {};
    if (size_t(row) < rows.size()) {
        const SheetRowItem& item = rows[row];
        if (item.object) return ObjectCellText(*item.object, key, purpose, layer.HasImage());
        if (key.quantity == kQuantityName && !key.IsUser()) {
            std::u16string name;
            return item.group->GetDisplayName(name, layer.groups) ? Utf16ToUtf8(name) : std::string();
        }
        std::string text;
        FormatLuaColumn(*item.group, key, text, purpose == CellPurpose::Screen);
        return text;
    }
    std::vector<const SheetRowDef*> definitions = SheetRowDefinitions();
    // With 4 object and group rows, row 5 becomes definition 1. The test for empty rows below
    // keeps definitions blank in a layer without rows, matching GetListRowCount.
    size_t index = size_t(row) - rows.size();
    if (rows.empty() || index >= definitions.size()) return {};
    const SheetRowDef& definition = *definitions[index];
    if (key.quantity == kQuantityName && !key.IsUser()) return Utf16ToUtf8(definition.name);
    return DefinitionCellText(layer, definition, key, purpose);
}
