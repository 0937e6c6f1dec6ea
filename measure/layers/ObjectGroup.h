// ObjectGroup.h - objects of a layer measured or labelled together: compound objects and plain groups.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "measure/objects/MobjPoint.h"
#include "measure/settings/LuaMeasure.h"

class Mobj;
struct UserMeasureType;

// Objects of one layer that are measured or labelled together: a compound object of a user type,
// or a plain group made by Combine. Members are not owned.
struct ObjectGroup {
    ObjectGroup();

    std::string compoundType;  // key of a user compound type; empty for a plain group
    uint8_t complete = 0;
    uint8_t memberLabelsShown = 1;
    std::u16string label;
    IRect labelRect;  // client pixels; empty when no label is drawn
    IPoint labelOffset;
    ColorRef labelColour = 0;
    std::vector<Mobj*> members;
    std::vector<std::string> labelItems;
    // Script cells by the definition's guid; a cache, so filled also through a const group.
    mutable std::map<std::string, LuaCell> valueCache;

    bool HasMember(const Mobj* object) const;
    // Only completed compound groups draw a label, with the name (own or automatic) or other items;
    // with "HideMoving" not while the select tool drags all of its members.
    bool ShowsLabel() const;
    // The group's own label, else with "Auto_Name" the compound type's name and its number
    // among the groups of that type; false when the group has no display name.
    bool GetDisplayName(std::u16string& out, const std::vector<ObjectGroup>& layerGroups) const;
    uint32_t GetRecordSize() const;
};

// Whether a group read from a record may join the groups read before it: its members are distinct,
// present, and not in `taken` (the members of those groups), so that every object belongs to at most one
// group. When it may, its members join `taken`; a set, so that reading many groups stays linear.
bool ClaimMembers(const ObjectGroup& group, std::unordered_set<const Mobj*>& taken);
// The user compound type with exactly this key, or null.
const UserMeasureType* FindCompoundType(const std::string& key);
// Whether a label item may stand in a group of this compound type: "name", or the identifier of a
// Lua column defined for the type.
bool IsGroupLabelItem(const std::string& compoundType, const std::string& item);
