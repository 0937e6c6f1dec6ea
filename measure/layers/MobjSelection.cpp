// MobjSelection.cpp - selecting, moving and mapping the selected objects between image and client pixels.
#include "measure/layers/MobjSelection.h"

#include <algorithm>

#include "measure/layers/LayerSet.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/objects/Mobj.h"

namespace {

// Keeps the ordered list of selected objects and converts points between image and client pixels.
// Select, SelectGroup and SelectForEdit share one pattern: take an address snapshot, change the
// list, then compare the two and send events only if the set of objects differs. ClearSelection,
// Remove and Append only repaint, so code that needs events has to wrap them in that pattern.
// Objects are borrowed from their layers and must be taken out of the list before they are
// destroyed.
int32_t ScaleRounded(int64_t v, int64_t num, int64_t den) {
    if (den == 0) return -1;
    int64_t p = v * num;
    // Adding half the divisor, with the sign of the product, rounds halves away from zero: 33 / 2
    // gives 17 and -3 / 2 gives -2.
    int64_t half = (den < 0 ? -den : den) / 2;
    int64_t r =
        ((p < 0) != (den < 0)) ? (p - (p < 0 ? half : -half)) / den : (p + (p < 0 ? -half : half)) / den;
    return int32_t(r);
}

void InvalidateObject(Mobj* object) {
    if (object && object->layer) object->layer->InvalidateView();
}

}  // namespace

IPoint MobjSelection::ImageToClient(IPoint p) const {
    // At zoom 3/2 and origin 5, image x 11 becomes 16.5, rounded to 17, plus 5 is 22.
    return {ScaleRounded(p.x, zoomNumerator, zoomDenominator) + originX,
            ScaleRounded(p.y, zoomNumerator, zoomDenominator) + originY};
}

IPoint MobjSelection::ClientToImage(IPoint p) const {
    // The inverse takes the origin off before scaling: 22 - 5 = 17, times 2/3 is 11.33, so 11
    // again. The subtraction is widened to 64 bits so that it can't overflow. A zero zoom
    // numerator makes both coordinates -1.
    return {ScaleRounded(int64_t(p.x) - originX, zoomDenominator, zoomNumerator),
            ScaleRounded(int64_t(p.y) - originY, zoomDenominator, zoomNumerator)};
}

bool MobjSelection::Contains(const Mobj* object) const {
    return std::find(selected.begin(), selected.end(), object) != selected.end();
}

std::vector<const Mobj*> MobjSelection::Snapshot() const {
    std::vector<const Mobj*> sorted(selected.begin(), selected.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void MobjSelection::NotifyIfChanged(const std::vector<const Mobj*>& before) {
    if (Snapshot() == before) return;
    NotifyMeasureEvent(&owner_, kEventSelectionChanged, view);
    if (!selected.empty()) NotifyMeasureEvent(&owner_, kEventSelectionNotEmpty, nullptr);
}

void MobjSelection::Append(Mobj* object) {
    // An object already selected keeps its place in the order but is still repainted.
    if (!Contains(object)) selected.push_back(object);
    InvalidateObject(object);
}

// Without `add` the old selection goes first, so a null object just clears it. With `add`,
// selecting an object again does not toggle it off. `wholeGroup` brings in every member of the
// object's group, and an object without one is added alone.
void MobjSelection::Select(Mobj* object, bool notify, bool add, bool wholeGroup) {
    std::vector<const Mobj*> before = Snapshot();
    if (!add) ClearSelection();
    if (object) {
        CLayer* layer = dynamic_cast<CLayer*>(object->layer);
        ObjectGroup* group = wholeGroup && layer ? layer->FindGroupOf(object) : nullptr;
        if (group && !group->members.empty()) {
            for (Mobj* member : group->members)
                Append(member);
        } else {
            Append(object);
        }
    }
    if (notify) NotifyIfChanged(before);
}

void MobjSelection::SelectGroup(const ObjectGroup& group) {
    // Leaves the selection as it is when all members are in it, even among other objects; an empty
    // group ends here too.
    if (std::all_of(group.members.begin(), group.members.end(), [&](Mobj* m) { return Contains(m); })) return;
    std::vector<const Mobj*> before = Snapshot();
    ClearSelection();
    for (Mobj* member : group.members)
        Append(member);
    NotifyIfChanged(before);
}

int MobjSelection::SelectForEdit(Mobj* object, IPoint point) {
    if (!object) {
        ClearSelection();
        hotPart = -1;
        return hotPart;
    }
    std::vector<const Mobj*> before = Snapshot();
    ClearSelection();
    CLayer* layer = dynamic_cast<CLayer*>(object->layer);
    ObjectGroup* group = layer ? layer->FindGroupOf(object) : nullptr;
    // A grouped object is selected alone and with no hot part. An ungrouped one is selected only
    // if the point hits one of its parts, otherwise the selection stays empty.
    if (group && !group->members.empty()) {
        hotPart = -1;
        selected.push_back(object);
    } else {
        hotPart = object->HitTestPart(point);
        if (hotPart >= 0) selected.push_back(object);
    }
    InvalidateObject(object);
    NotifyIfChanged(before);
    return hotPart;
}

void MobjSelection::ClearSelection() {
    // Repainting comes before the clear, while the list still knows which objects lose their
    // marks.
    for (Mobj* object : selected)
        InvalidateObject(object);
    selected.clear();
}

void MobjSelection::Remove(Mobj* object) {
    if (!object) return;
    selected.erase(std::remove(selected.begin(), selected.end(), object), selected.end());
    // The object is still read here, so Remove has to run while it is alive.
    InvalidateObject(object);
}

bool MobjSelection::MoveSelected(IPoint offset, uint32_t flags) {
    if (selected.empty()) return false;
    // MoveBy must not add to or remove from the selection, as that would invalidate this loop.
    for (Mobj* object : selected)
        object->MoveBy(offset, flags);
    return true;
}

void MobjSelection::MoveGroupLabel(IPoint delta, int position) {
    if (position < 0 || size_t(position) >= selected.size() || !selected[size_t(position)]) return;
    Mobj* object = selected[size_t(position)];
    CLayer* layer = dynamic_cast<CLayer*>(object->layer);
    ObjectGroup* group = layer ? layer->FindGroupOf(object) : nullptr;
    if (!group || group->labelRect.IsEmpty()) return;
    // The label rectangle is in client pixels, so the image bounds are converted to client pixels
    // before the clamp.
    IRect bounds = owner_.GetImageRect();
    owner_.ImageToClient(bounds);
    if (!ClampOffsetToRect(delta, group->labelRect, bounds)) return;
    if (delta.x == 0 && delta.y == 0) return;
    group->labelOffset.x += delta.x;
    group->labelOffset.y += delta.y;
    if (!group->members.empty()) group->members.front()->NotifyChanged();
}
