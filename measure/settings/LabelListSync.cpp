// LabelListSync.cpp - reconciling the object label defaults and compound types with the Lua list.
#include "measure/settings/LabelListSync.h"

#include <algorithm>

#include "measure/settings/MeasureNames.h"
#include "measure/settings/SettingsLists.h"

namespace {

// Brings stored label lists into line with the loaded Lua definitions, matching items to
// definitions by GUID. Both sync functions first remove items that no longer fit and then append
// missing ones, so surviving items keep their order and settings. EnsureTypeLabelDefaults has to
// run before SyncTypeLabelItems, which does nothing without the list and judges items by the type
// codes stored in it.
const LuaMeasureDef* LlsFindDefinition(const std::string& guid) {
    if (!LuaMeasureDefList) return nullptr;
    for (const LuaMeasureDef& d : *LuaMeasureDefList)
        if (d.guid == guid) return &d;
    return nullptr;
}

bool LlsHasItem(const std::vector<LabelItem>& label, const std::string& guid) {
    return std::any_of(label.begin(), label.end(), [&guid](const LabelItem& i) { return i.guid == guid; });
}

bool LlsTargetsColumn(const LuaMeasureDef& d) {
    return !d.column.empty() || d.mtype != 0;
}

}  // namespace

// Adds only what is missing: existing entries keep their labels and codes, and a second run
// changes nothing.
void EnsureTypeLabelDefaults() {
    if (!LabelDefaultsList) LabelDefaultsList = std::make_unique<std::list<TypeLabelDefaults>>();
    for (const TypeFamily& row : TypeFamilyTable()) {
        auto entry = std::find_if(LabelDefaultsList->begin(), LabelDefaultsList->end(),
                                  [&row](const TypeLabelDefaults& e) { return e.type == row.family; });
        if (entry == LabelDefaultsList->end()) {
            LabelDefaultsList->push_back(TypeLabelDefaults{row.family, {}, {}});
            entry = std::prev(LabelDefaultsList->end());
        }
        for (int32_t type : row.types)
            if (std::find(entry->codes.begin(), entry->codes.end(), type) == entry->codes.end())
                entry->codes.push_back(type);
    }
}

void SyncTypeLabelItems() {
    if (!LabelDefaultsList) return;
    for (TypeLabelDefaults& entry : *LabelDefaultsList) {
        auto forFamily = [&entry](const LuaMeasureDef& d) {
            return std::find(entry.codes.begin(), entry.codes.end(), d.draw) != entry.codes.end();
        };
        std::erase_if(entry.label, [&forFamily](const LabelItem& item) {
            // Without a definition list every lookup yields null, so all items of the family are
            // removed.
            const LuaMeasureDef* d = LlsFindDefinition(item.guid);
            return !d || !forFamily(*d);
        });
        if (!LuaMeasureDefList) continue;
        // With codes 3 and 5, items A and B, and definitions A (draw 3) and C (draw 5), B is
        // removed and C appended, giving A, C.
        for (const LuaMeasureDef& d : *LuaMeasureDefList)
            if (d.draw != 0 && forFamily(d) && !LlsHasItem(entry.label, d.guid))
                entry.label.push_back(LabelItem{d.guid, true});
    }
}

void SyncCompoundLabelItems() {
    if (!UserMeasureTypeList) return;
    for (UserMeasureType& type : *UserMeasureTypeList) {
        std::erase_if(type.label, [](const LabelItem& item) {
            // The "name" item has no Lua definition and would otherwise be erased by the lookup
            // below.
            if (item.guid == "name") return false;
            const LuaMeasureDef* d = LlsFindDefinition(item.guid);
            return !d || !LlsTargetsColumn(*d);
        });
        if (!LlsHasItem(type.label, "name")) type.label.push_back(LabelItem{"name", true});
        if (!LuaMeasureDefList) continue;
        // Uses the same column test as the removal above, so an item just dropped is not added
        // again.
        for (const LuaMeasureDef& d : *LuaMeasureDefList)
            if (d.compoundType == type.guid && LlsTargetsColumn(d) && !LlsHasItem(type.label, d.guid))
                type.label.push_back(LabelItem{d.guid, true});
    }
    // No compound types is represented by a null list, not an empty one.
    if (UserMeasureTypeList->empty()) UserMeasureTypeList.reset();
}
