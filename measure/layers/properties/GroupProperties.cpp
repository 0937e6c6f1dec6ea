// GroupProperties.cpp - what the property grid shows and edits of a compound group: its label text,
// label contents, label colour and whether its members show their own labels.
#include "measure/layers/properties/GroupProperties.h"

#include <algorithm>

#include "measure/layers/Layer.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/layers/MobjSelection.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/Mobj.h"

// Links a compound group in a layer to the property grid in both directions. FillGroupProperties
// writes four items in a fixed order, and the grid addresses them later by position.
// FindCombinedGroup decides whether the selection stands for a whole group. ApplyGroupProperty
// carries an edit back into the layer's own record, then runs the change callback, so the caller's
// copy of the group is out of date until it is read again.
void FillGroupProperties(MobjPropertySet& set, const ObjectGroup& group) {
    if (!group.complete || group.members.empty() || !(set.request & MobjPropertySet::kAppearance)) return;
    MobjPropertySet::Item text;
    text.kind = kGroupLabelTextKind;
    text.text = FormatTextPreview(group.label, true);
    set.items.push_back(text);
    MobjPropertySet::Item list;
    list.kind = kGroupLabelListKind;
    set.items.push_back(list);
    MobjPropertySet::Item colour;
    colour.kind = kGroupLabelColourKind;
    colour.value = group.labelColour;
    colour.defaultColour = GetMeasureSettings().labelColour;
    set.items.push_back(colour);
    MobjPropertySet::Item members;
    members.kind = kGroupMemberLabelsKind;
    members.value = group.memberLabelsShown ? 1 : 0;
    set.items.push_back(members);
}

ObjectGroup* FindCombinedGroup(LayerSet& set) {
    MobjSelection* selection = set.Selection();
    if (!selection || selection->selected.empty()) return nullptr;
    Mobj* first = selection->selected.front();
    auto* layer = dynamic_cast<CLayer*>(first->layer);
    if (!layer) return nullptr;
    ObjectGroup* group = layer->FindGroupOf(first);
    if (!group || group->compoundType.empty() || group->members.size() != selection->selected.size())
        return nullptr;
    // With equal sizes already established, finding every member among the selected objects proves
    // both sets equal, whatever the order of selection.
    const std::vector<Mobj*>& chosen = selection->selected;
    const bool allChosen = std::all_of(group->members.begin(), group->members.end(), [&chosen](Mobj* member) {
        return std::find(chosen.begin(), chosen.end(), member) != chosen.end();
    });
    return allChosen ? group : nullptr;
}

// The group is found by its exact member list, order included, so the caller must pass a list
// copied from the group itself. False means no such group or an edit that changes nothing.
bool CLayer::ApplyGroupProperty(const std::vector<Mobj*>& members, const MobjEdit& edit) {
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&members](const ObjectGroup& g) { return g.members == members; });
    if (group == groups.end()) return false;
    bool changed = false;
    if (edit.kind == kGroupLabelListKind && edit.labelItems != group->labelItems) {
        group->labelItems = edit.labelItems;
        changed = true;
    } else if (edit.kind == kGroupLabelColourKind && ColorRef(edit.value) != group->labelColour) {
        group->labelColour = ColorRef(edit.value);
        changed = true;
    } else if (edit.kind == kGroupMemberLabelsKind && (edit.value != 0) != (group->memberLabelsShown != 0)) {
        group->memberLabelsShown = edit.value ? 1 : 0;
        changed = true;
    }
    if (!changed) return false;
    // A hidden layer needs no redraw or new label layout, but its change is still reported through
    // the callback below.
    if (IsVisible()) {
        InvalidateView();
        Owner().labelsDirty = true;
    }
    Owner().RunChangeCallback();
    if (edit.kind == kGroupLabelColourKind) NotifyMeasureEvent(&Owner(), kEventObjectStyle, nullptr);
    return true;
}
