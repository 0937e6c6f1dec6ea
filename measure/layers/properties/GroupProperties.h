// GroupProperties.h - what the property grid shows and edits of a compound group: its label text,
// label contents, label colour and whether its members show their own labels.
#pragma once

#include "measure/layers/ObjectGroup.h"
#include "measure/objects/MobjTypes.h"

class LayerSet;

// Appearance item kinds of a compound group.
constexpr int kGroupLabelTextKind = 23;
constexpr int kGroupLabelListKind = 17;
constexpr int kGroupLabelColourKind = 38;
constexpr int kGroupMemberLabelsKind = 37;
// The label entry that shows the group's name.
inline constexpr const char* kGroupNameKey = "name";

// Appends the group's appearance items when the set asks for them; nothing for a group still being
// built or without members.
void FillGroupProperties(MobjPropertySet& set, const ObjectGroup& group);

// The compound group whose members are exactly the selected objects of the set, or null.
ObjectGroup* FindCombinedGroup(LayerSet& set);
