// MobjSelection.h - the selected objects of a layer set and the view's image-to-client mapping.
#pragma once

#include <cstdint>
#include <vector>

#include "measure/objects/MobjPoint.h"

class LayerSet;
class Mobj;
class wxWindow;
struct ObjectGroup;

// The selected objects of a set (not owned), in selection order, and the view's mapping between
// image and client pixels.
class MobjSelection {
  public:
    MobjSelection(LayerSet& owner, wxWindow* view) : view(view), owner_(owner) {}

    void Select(Mobj* object, bool notify, bool add, bool wholeGroup);
    void SelectGroup(const ObjectGroup& group);
    int SelectForEdit(Mobj* object, IPoint point);
    void ClearSelection();
    void Remove(Mobj* object);
    bool MoveSelected(IPoint offset, uint32_t flags);
    void MoveGroupLabel(IPoint delta, int position);
    bool Contains(const Mobj* object) const;

    IPoint ImageToClient(IPoint p) const;
    IPoint ClientToImage(IPoint p) const;

    // Address-sorted copy of the list, for telling a changed selection from a reordered one.
    std::vector<const Mobj*> Snapshot() const;
    // Events 14 and, for a non-empty selection, 15 when the selection differs from `before`.
    void NotifyIfChanged(const std::vector<const Mobj*>& before);

    LayerSet& Owner() const { return owner_; }

    wxWindow* view;
    int32_t zoomNumerator = 1;
    int32_t zoomDenominator = 1;
    int32_t originX = 0;
    int32_t originY = 0;
    std::vector<Mobj*> selected;
    int32_t focus = -1;
    int32_t hotPart = -1;

  private:
    void Append(Mobj* object);
    LayerSet& owner_;
};
