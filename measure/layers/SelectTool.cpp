// SelectTool.cpp - the select tool: selecting, moving, handle and label drags, the rubber band.
#include <wx/window.h>

#include "measure/layers/LayerSet.h"
#include "measure/layers/MouseTool.h"
#include "measure/objects/Mobj.h"

namespace {

// The cursor is made on the first call instead of at program start, when wxWidgets is not yet
// ready to create one.
const wxCursor& MoveCursor() {
    static const wxCursor cursor(wxCURSOR_SIZING);
    return cursor;
}

const wxCursor& LabelCursor() {
    static const wxCursor cursor(wxCURSOR_HAND);
    return cursor;
}

// Walks the list from its end, so where objects overlap the later one wins.
Mobj* TopmostHit(const CLayer& layer, IPoint p) {
    for (auto it = layer.objects.rbegin(); it != layer.objects.rend(); ++it)
        if ((*it)->HitTest(p)) return it->get();
    return nullptr;
}

// The first selected object (selection order) with a handle at image point `p`.
Mobj* HandleUnder(const MobjSelection* selection, IPoint p, int& handle) {
    if (!selection) return nullptr;
    for (Mobj* object : selection->selected) {
        // Only a result above zero counts as a handle. After a miss, handle may hold the last
        // test's result, so callers must go by the returned pointer.
        handle = object->HitTestHandle({double(p.x), double(p.y)});
        if (handle > 0) return object;
    }
    return nullptr;
}

}  // namespace

// Decides what the drag will do and records it in mode: 3 for a handle, 4 for a part of an object,
// 2 for moving the selection, 5 for an object label, 6 for a group label, otherwise the band. The
// first match wins, so a handle lying over another object's body is still caught.
void CSelectTool::OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) {
    if (!view || !InsideClientArea(view, point)) return;
    LayerSet* set = FindLayerSetForView(view);
    if (!set) return;
    CLayer* layer = set->CurrentLayer();
    MobjSelection* selection = set->Selection();
    IPoint p = point;
    ClientToImagePoint(p, view);
    hitIndex = -1, mode = 0, held = nullptr;
    int handle = 0;
    if (layer) {
        if (Mobj* object = HandleUnder(selection, p, handle)) {
            held = object, hitIndex = handle, mode = 3;
            object->BeginHandleDrag(handle, flags);
        }
    }
    if (mode == 0 && layer && selection) {
        if (Mobj* hit = TopmostHit(*layer, p)) {
            // If SelectForEdit finds no part to edit, a Ctrl press falls back to an ordinary move.
            if ((flags & kMouseControl) && selection->SelectForEdit(hit, p) >= 0) {
                mode = 4;
            } else {
                mode = 2;
                // Pressing on an object that is already selected leaves the selection alone, so
                // several objects can be dragged together.
                if (!selection->Contains(hit)) selection->Select(hit, true, (flags & kMouseShift) != 0, true);
            }
        }
    }
    if (mode == 0 && layer && selection) {
        int part = 0;
        // Labels are tested with the client point, while objects and handles use the image point
        // p.
        if (Mobj* labelled = layer->HitTestObjectLabel(point, part)) {
            held = labelled, hitIndex = part, mode = 5;
            if (!selection->Contains(labelled)) selection->Select(labelled, true, false, false);
        } else if (ObjectGroup* group = layer->HitTestGroupLabel(point)) {
            bool all = true;
            for (Mobj* member : group->members)
                all = all && selection->Contains(member);
            if (!all) selection->SelectGroup(*group);
            // Mode 6 stores the position of the group's first member within the selection: with A,
            // B, C selected and a group of B and C, it is 1. This must follow SelectGroup, which
            // can change the selection. -1 means it was not found.
            hitIndex = -1;
            for (size_t i = 0; i < selection->selected.size(); ++i)
                if (!group->members.empty() && selection->selected[i] == group->members.front())
                    hitIndex = int32_t(i);
            mode = 6;
        }
    }
    if (mode == 0) {
        if (!(flags & kMouseShift) && layer && selection && !selection->selected.empty())
            selection->ClearSelection();
        mode = kSelectBandMode;
    }
    // Move offsets are measured in image coordinates, the band in client coordinates, so both
    // forms are kept.
    lastImagePoint = p, keyFlags = flags;
    startPoint = currentPoint = point;
    tracking = true;
    if (!view->HasCapture()) view->CaptureMouse();
}

void CSelectTool::OnMouseMove(wxWindow* view, uint32_t, IPoint point) {
    if (!view || !InsideClientArea(view, point)) return;
    LayerSet* set = FindLayerSetForView(view);
    if (!set) return;
    CLayer* layer = set->CurrentLayer();
    MobjSelection* selection = set->Selection();
    IPoint p = point;
    ClientToImagePoint(p, view);
    // With no drag running, only the cursor changes, testing handles, objects and labels in the
    // same order as a press.
    if (!tracking) {
        int handle = 0;
        if (Mobj* object = HandleUnder(selection, p, handle)) {
            view->SetCursor(wxCursor(object->GetHandleCursor(handle)));
            return;
        }
        int part = 0;
        if (layer && TopmostHit(*layer, p))
            view->SetCursor(MoveCursor());
        else if (layer && (layer->HitTestObjectLabel(point, part) || layer->HitTestGroupLabel(point)))
            view->SetCursor(LabelCursor());
        else
            view->SetCursor(wxCursor(wxCURSOR_ARROW));
        return;
    }
    // Each step is relative to the last accepted point: from (10,10) to (13,9) gives (3,-1).
    // Points outside the view return early, so the next one inside carries the whole distance.
    IPoint d{p.x - lastImagePoint.x, p.y - lastImagePoint.y};
    switch (mode) {
        case kSelectBandMode:
            view->Refresh(false);
            break;
        case 2:
            if (selection) selection->MoveSelected(d, keyFlags);
            view->SetCursor(MoveCursor());
            break;
        case 3:
            // The object may have left the selection during the drag, so this is checked on each
            // move. A handle is given the point itself, not an offset.
            if (held && selection && selection->Contains(held)) {
                held->MoveHandle(hitIndex, p, keyFlags);
                view->SetCursor(wxCursor(held->GetHandleCursor(hitIndex)));
            }
            break;
        case 4:
            if (selection && selection->hotPart >= 0 && !selection->selected.empty())
                selection->selected.front()->MovePart(d, selection->hotPart, keyFlags);
            view->SetCursor(MoveCursor());
            break;
        case 5:
            // Moves that stay on the same image point are skipped; a zero offset is sent only on
            // release, from OnLButtonUp.
            if (!(p == lastImagePoint) && held && selection && selection->Contains(held))
                held->ClampLabelPosition(d, hitIndex);
            view->SetCursor(LabelCursor());
            break;
        case 6:
            if (!(p == lastImagePoint) && layer && selection) selection->MoveGroupLabel(d, hitIndex);
            view->SetCursor(LabelCursor());
            break;
    }
    lastImagePoint = p;
    currentPoint = point;
}

// The release point is ignored: the band ends at the last point seen by OnMouseMove, so a call
// with a dummy position still works.
void CSelectTool::OnLButtonUp(wxWindow* view, uint32_t flags, IPoint) {
    LayerSet* set = view ? FindLayerSetForView(view) : nullptr;
    MobjSelection* selection = set ? set->Selection() : nullptr;
    if (mode == kSelectBandMode && set) {
        // A drag up or left, say from (50,40) to (10,20), gives an end smaller than its start, so
        // the corners are put in order first. A click without movement leaves an empty band and
        // selects nothing.
        IRect band = IRect{startPoint.x, startPoint.y, currentPoint.x, currentPoint.y}.Normalised();
        view->Refresh(false);
        if (set->CurrentLayer() && !band.IsEmpty())
            set->CurrentLayer()->SelectInRect(band, !(flags & kMouseControl));
    } else if (mode != 0 && view) {
        view->Refresh(false);
    }
    if (set) {
        // Moves of the whole selection or a part finish without naming an object. A handle drag
        // names the held object, and so does a label drag whose part number is above zero.
        if (mode == 2 || mode == 4)
            FinishMove(*set, nullptr);
        else if (held && hitIndex > 0)
            FinishMove(*set, held);
        if (mode == 5 && held && selection && selection->Contains(held))
            held->ClampLabelPosition({0, 0}, hitIndex);
        if (mode == 6 && hitIndex >= 0 && selection) selection->MoveGroupLabel({0, 0}, hitIndex);
    }
    // State is cleared before the capture is released, so a further call finds no mode and no held
    // object and finishes nothing twice.
    mode = 0, held = nullptr, hitIndex = -1, tracking = false;
    if (view && view->HasCapture()) view->ReleaseMouse();
}
