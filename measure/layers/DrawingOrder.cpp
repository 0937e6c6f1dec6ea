// Drawing-order commands, Combine and Uncombine of a layer.
#include <algorithm>

#include "measure/layers/Layer.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/objects/Mobj.h"

namespace {

// Changes the order of a layer's objects and combines them into groups. The position in the object
// list is the drawing order, with the last object on top. A move first asks ReorderItem what
// travels together, then TakeOut lifts those owners from the list, they go back in at the new
// place, and FinishReorder announces the change. Only the owning pointers move, so raw pointers
// held by groups and the selection stay valid. Combine and Uncombine edit the group list alone.
// This comparison sorts its own copies, so the order of selection does not matter.
bool SameObjects(std::vector<Mobj*> a, std::vector<Mobj*> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

}  // namespace

// Gives the objects that move as one, or nothing when the selection cannot move. One selected
// object brings its whole group along, in member order. Several selected objects count only if
// they are exactly the members of a group with a compound type. The result is a copy, so it does
// not depend on the selection afterwards.
std::vector<Mobj*> CLayer::ReorderItem() const {
    MobjSelection* selection = Owner().Selection();
    if (!selection || selection->selected.empty()) return {};
    const std::vector<Mobj*>& chosen = selection->selected;
    const ObjectGroup* group = nullptr;
    // The loop runs to the end, so with several matching groups the last one counts.
    for (const ObjectGroup& g : groups)
        if (g.HasMember(chosen.front())) group = &g;
    if (chosen.size() == 1) return group && !group->members.empty() ? group->members : chosen;
    if (group && !group->compoundType.empty() && SameObjects(chosen, group->members)) return group->members;
    return {};
}

// Applies the rule for several objects from ReorderItem, so a command can be enabled without
// building the list.
bool LayerSet::CanReorderSelection() const {
    if (!current_ || !selection_ || selection_->selected.empty()) return false;
    if (selection_->selected.size() == 1) return true;
    const ObjectGroup* group = current_->FindGroupOf(selection_->selected.front());
    return group && !group->compoundType.empty() && SameObjects(selection_->selected, group->members);
}

// The taken objects come out in the order of item, not of the layer: from A B C D, the item C, A
// leaves B D and yields C, A. Members not on this layer are skipped, so taken can be shorter than
// item.
void CLayer::TakeOut(const std::vector<Mobj*>& item, std::vector<std::unique_ptr<Mobj>>& taken) {
    for (Mobj* member : item) {
        auto it =
            std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == member; });
        if (it == objects.end()) continue;
        taken.push_back(std::move(*it));
        objects.erase(it);
    }
}

// With an object given and notifyThroughObject set, the change is reported by that object;
// otherwise the owner's change callback is run directly. The single-step moves take the second
// way.
void CLayer::FinishReorder(Mobj* moved, bool notifyThroughObject) {
    int index = Index();
    NotifyMeasureEvent(&Owner(), kEventDrawingOrder, &index);
    InvalidateView();
    if (notifyThroughObject && moved) {
        moved->NotifyChanged();
        return;
    }
    if (IsVisible()) InvalidateView();
    Owner().RunChangeCallback();
}

void CLayer::BringSelectionToTop() {
    std::vector<Mobj*> item = ReorderItem();
    if (item.empty()) return;
    std::vector<std::unique_ptr<Mobj>> taken;
    TakeOut(item, taken);
    for (auto& object : taken)
        objects.push_back(std::move(object));
    FinishReorder(item.front(), true);
}

void CLayer::SendSelectionToBottom() {
    std::vector<Mobj*> item = ReorderItem();
    if (item.empty()) return;
    std::vector<std::unique_ptr<Mobj>> taken;
    TakeOut(item, taken);
    // Inserting the whole range at once keeps its inner order: C, D sent down from A B C D gives C
    // D A B.
    objects.insert(objects.begin(), std::make_move_iterator(taken.begin()),
                   std::make_move_iterator(taken.end()));
    FinishReorder(item.front(), true);
}

// Steps over the object just above the item's last member, or over the rest of that object's
// group, so that a group is not split. The announcement at the end runs even if the item is
// already on top.
void CLayer::MoveSelectionUp() {
    std::vector<Mobj*> item = ReorderItem();
    if (item.empty()) return;
    int anchor = PositionOf(item.back());
    if (anchor >= 0 && anchor + 1 < int(objects.size())) {
        Mobj* next = objects[size_t(anchor) + 1].get();
        int last = anchor + 1;
        if (const ObjectGroup* group = FindGroupOf(next)) {
            int i =
                int(std::find(group->members.begin(), group->members.end(), next) - group->members.begin());
            // Counts the members after next, taking the group to stand together in member order.
            // With A G1 G2 G3 and A moving, anchor is 0 and i is 0, so last is 3 and the result is
            // G1 G2 G3 A. The limit keeps the index inside the list.
            last = std::min(anchor + 1 + int(group->members.size()) - 1 - i, int(objects.size()) - 1);
        }
        Mobj* after = objects[size_t(last)].get();
        // The neighbour's end may lie inside the moving item when groups are interleaved; then nothing moves.
        if (std::find(item.begin(), item.end(), after) == item.end()) {
            std::vector<std::unique_ptr<Mobj>> taken;
            TakeOut(item, taken);
            // The position is looked up again because TakeOut has shifted the indexes; after
            // cannot have been taken, as the test above ensures.
            auto at = objects.begin() + PositionOf(after) + 1;
            objects.insert(at, std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
        }
    }
    FinishReorder(nullptr, false);
}

void CLayer::MoveSelectionDown() {
    std::vector<Mobj*> item = ReorderItem();
    if (item.empty()) return;
    int anchor = PositionOf(item.front());
    if (anchor > 0) {
        Mobj* previous = objects[size_t(anchor) - 1].get();
        int first = anchor - 1;
        if (const ObjectGroup* group = FindGroupOf(previous)) {
            int i = int(std::find(group->members.begin(), group->members.end(), previous) -
                        group->members.begin());
            // The mirror of the upward step: with G1 G2 G3 A and A moving, anchor is 3 and i is 2,
            // so first is 0 and A lands before G1.
            first = std::max(anchor - 1 - i, 0);
        }
        Mobj* before = objects[size_t(first)].get();
        if (std::find(item.begin(), item.end(), before) == item.end()) {
            std::vector<std::unique_ptr<Mobj>> taken;
            TakeOut(item, taken);
            auto at = objects.begin() + PositionOf(before);
            objects.insert(at, std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
        }
    }
    FinishReorder(nullptr, false);
}

// Combining adds a group over the current selection and leaves compoundType at its default.
// Uncombining removes each group whose first member is selected; whether the selection matches a
// whole group is for CanUncombineSelection to tell beforehand.
void CLayer::CombineSelection(bool combine) {
    MobjSelection* selection = Owner().Selection();
    if (!selection) return;
    if (combine) {
        ObjectGroup group;
        group.complete = 1;
        group.members = selection->selected;
        groups.push_back(std::move(group));
    } else {
        groups.erase(std::remove_if(groups.begin(), groups.end(),
                                    [&](const ObjectGroup& g) {
                                        // The empty test must come first, since front() on an
                                        // empty list is undefined.
                                        return !g.members.empty() && selection->Contains(g.members.front());
                                    }),
                     groups.end());
    }
    // The groups are stored with the image, so it now differs from the saved file.
    Owner().RunChangeCallback();
}

// The first group holding the first selected object decides alone: it must have no compound type
// and exactly the selected members.
bool CLayer::CanUncombineSelection() const {
    MobjSelection* selection = Owner().Selection();
    if (!selection || selection->selected.empty()) return false;
    for (const ObjectGroup& group : groups)
        if (group.HasMember(selection->selected.front()))
            return group.compoundType.empty() && SameObjects(selection->selected, group.members);
    return false;
}
