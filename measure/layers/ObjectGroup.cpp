// ObjectGroup.cpp - a group's members and its label: when it shows and what it measures.
#include "measure/layers/ObjectGroup.h"

#include <algorithm>

#include "measure/layers/CurrentTool.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/Mobj.h"
#include "measure/settings/MeasureTypes.h"
#include "measure/settings/SettingsLists.h"

// Answers what a group is called, whether its label shows, how large its record is and which
// objects it may claim. A compound group refers to its user type only by key, and the type is
// looked up in the global list each time, so a missing list or type has to be handled at each use.
// Groups are recognised by their member lists, which works because ClaimMembers lets an object
// join only one group.
ObjectGroup::ObjectGroup() : labelColour(GetMeasureSettings().labelColour) {}

bool ObjectGroup::HasMember(const Mobj* object) const {
    return std::find(members.begin(), members.end(), object) != members.end();
}

bool ObjectGroup::ShowsLabel() const {
    if (compoundType.empty() || !complete || members.empty()) return false;
    if (GetMeasureSettings().hideMoving && IsSelectToolDragging() &&
        std::all_of(members.begin(), members.end(), [](const Mobj* m) { return m->IsSelected(); }))
        return false;
    // The "name" item counts only if there is a name to show: an own label or automatic naming.
    // With neither, {"name"} alone shows nothing, but one further item is enough to show the
    // label.
    bool named = std::find(labelItems.begin(), labelItems.end(), "name") != labelItems.end();
    if (named && (!label.empty() || GetMeasureSettings().autoName)) return true;
    return std::any_of(labelItems.begin(), labelItems.end(),
                       [](const std::string& item) { return item != "name"; });
}

bool ObjectGroup::GetDisplayName(std::u16string& out, const std::vector<ObjectGroup>& layerGroups) const {
    if (!label.empty()) {
        out = label;
        return true;
    }
    if (!GetMeasureSettings().autoName) return false;
    const UserMeasureType* type = FindCompoundType(compoundType);
    if (!type) return false;
    int n = 0;
    if (members.empty()) {
        // An empty member list can't identify a group, so it gets number 1 without a search.
        n = 1;
    } else {
        for (const ObjectGroup& other : layerGroups) {
            // Compares contents, not addresses, so a copy of the group is found as well. In a
            // layer with types A, B, A, the third group counts 1, skips B and ends at 2.
            if (other.members == members) {
                n += 1;
                break;
            }
            if (other.compoundType == compoundType) ++n;
        }
        // Counting stops at this group; when it is not in the list the number is 0.
        auto self = std::find_if(layerGroups.begin(), layerGroups.end(),
                                 [&](const ObjectGroup& g) { return g.members == members; });
        if (self == layerGroups.end()) n = 0;
    }
    std::string number = std::to_string(n);
    // Decimal digits are ASCII, so widening them char by char gives valid UTF-16.
    out = type->name + std::u16string(number.begin(), number.end());
    return true;
}

uint32_t ObjectGroup::GetRecordSize() const {
    // Three members, a 10-byte key, a 4-unit label and the item "name" take 20 + 12 + 10 + 8 + 5 =
    // 55. The size fits only a record whose strings and item list are cut at 255 in the same way.
    uint32_t size = 20 + 4 * uint32_t(members.size()) + uint32_t(std::min<size_t>(compoundType.size(), 255)) +
                    2 * uint32_t(std::min<size_t>(label.size(), 255));
    size_t items = std::min<size_t>(labelItems.size(), 255);
    for (size_t i = 0; i < items; ++i)
        size += 1 + uint32_t(std::min<size_t>(labelItems[i].size(), 255));
    return size;
}

bool ClaimMembers(const ObjectGroup& group, std::unordered_set<const Mobj*>& taken) {
    size_t claimed = 0;
    // A member already taken, by another group or earlier in this one, gives back what this group took.
    for (; claimed < group.members.size(); ++claimed) {
        const Mobj* m = group.members[claimed];
        if (!m || !taken.insert(m).second) break;
    }
    if (claimed == group.members.size()) return true;
    // Only the members before the failing one are given back. With A taken, the group {B, A}
    // claims B, fails on A and releases B, while A stays with its owner.
    for (size_t i = 0; i < claimed; ++i)
        taken.erase(group.members[i]);
    return false;
}

const UserMeasureType* FindCompoundType(const std::string& key) {
    if (key.empty() || !UserMeasureTypeList) return nullptr;
    for (const UserMeasureType& type : *UserMeasureTypeList)
        if (type.guid == key) return &type;
    return nullptr;
}

bool IsGroupLabelItem(const std::string& compoundType, const std::string& item) {
    if (item == "name") return true;
    if (item.empty() || compoundType.empty() || !LuaMeasureDefList) return false;
    // The definition must be for compound objects and match both the type and the item, so a
    // column of another compound type is refused.
    for (const LuaMeasureDef& def : *LuaMeasureDefList)
        if (def.draw == kMeasureCompound && def.compoundType == compoundType && def.guid == item) return true;
    return false;
}
