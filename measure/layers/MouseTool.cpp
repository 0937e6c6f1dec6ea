// MouseTool.cpp - the helpers the mouse tools share: client and image points, creating objects.
#include "measure/layers/MouseTool.h"

#include <wx/utils.h>
#include <wx/window.h>

#include "measure/layers/CurrentTool.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/objects/Geometry.h"
#include "measure/objects/Mobj.h"
#include "measure/settings/MeasureTypes.h"

// Holds what the mouse tools have in common: point conversion and checks, the end of a drag, and
// the default right-button and key handling that tools inherit or call. Everything starts from the
// view, which leads to its layer set and from there to the selection, whose zoom and origin map
// the points. The current and previous measurement types live in the shared tool state, not in the
// tools.
bool InsideClientArea(wxWindow* view, IPoint p) {
    wxSize size = view->GetClientSize();
    return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y;
}

void ClientToImagePoint(IPoint& point, wxWindow* view) {
    LayerSet* set = FindLayerSetForView(view);
    MobjSelection* selection = set ? set->Selection() : nullptr;
    // The zoom numerator is the divisor in this direction. At zero the point stays in client
    // pixels, where MobjSelection::ClientToImage would give -1.
    if (!selection || selection->zoomNumerator == 0) return;
    point = {MulDiv(point.x - selection->originX, selection->zoomDenominator, selection->zoomNumerator),
             MulDiv(point.y - selection->originY, selection->zoomDenominator, selection->zoomNumerator)};
}

bool CheckPointInImage(IPoint point, wxWindow* view) {
    LayerSet* set = FindLayerSetForView(view);
    if (set) {
        // `point` is a copy, so the caller still holds client pixels and has to convert them
        // itself afterwards.
        ClientToImagePoint(point, view);
        IRect image = set->GetImageRect();
        if (point.x >= image.left && point.x <= image.right && point.y >= image.top &&
            point.y <= image.bottom)
            return true;
    }
    wxSetCursor(wxCursor(wxCURSOR_ARROW));
    return false;
}

// With an object, only that one is finished, and only if it is still selected. With null, the
// whole selection is finished: a single object reports its own edit, while several are told not to
// and share one event carrying their count.
void FinishMove(LayerSet& set, Mobj* object) {
    MobjSelection* selection = set.Selection();
    if (!selection || selection->selected.empty()) return;
    if (object) {
        if (!selection->Contains(object)) return;
        object->NotifyChanged();
        object->OnEdited(false, true);
        return;
    }
    bool single = selection->selected.size() < 2;
    for (Mobj* selected : selection->selected) {
        selected->NotifyChanged();
        selected->OnEdited(false, single);
    }
    if (single) return;
    // One notification for the whole drag: every sheet row is redrawn and the property pane refreshed.
    MeasureEventInfo info;
    info.count = int32_t(selection->selected.size());
    NotifyMeasureEvent(&set, kEventObjectEdited, &info);
}

void CTool::OnLButtonDown(wxWindow*, uint32_t, IPoint) {}
void CTool::OnLButtonUp(wxWindow*, uint32_t, IPoint) {}
void CTool::OnMouseMove(wxWindow*, uint32_t, IPoint) {}
void CTool::OnRButtonUp(wxWindow*, uint32_t, IPoint) {}

void CTool::OnRButtonDown(wxWindow* view, uint32_t flags, IPoint point) {
    LayerSet* set = FindLayerSetForView(view);
    if (held) {
        Mobj* doomed = held;
        // Cleared before the deletion, so the tool never points to a deleted object.
        held = nullptr;
        if (set && set->CurrentLayer()) set->CurrentLayer()->DeleteObject(doomed);
        GetToolState().creatingWindow = nullptr;
        return;
    }
    if (!set) return;
    ToolState& state = GetToolState();
    // The two types swap roles: with a measuring type current, one right click stores it as
    // previous and selects, and the next brings it back. If no measuring type was used before,
    // nothing changes.
    if (state.currentType == kMeasureNone || state.currentType == kMeasureSelect) {
        if (state.previousType < kMeasurePoint) return;
        state.currentType = state.previousType;
        state.previousType = kMeasureSelect;
        // Replays the position to the tool that is now current, so it can react, for instance with
        // its cursor, before the mouse moves.
        GetCurrentTool()->OnMouseMove(view, flags, point);
        return;
    }
    if (state.currentType >= kMeasurePoint) {
        state.previousType = state.currentType;
        state.currentType = kMeasureSelect;
    }
}

bool CTool::OnKeyDown(wxWindow* view, int key, int repeat, uint32_t flags) {
    LayerSet* set = FindLayerSetForView(view);
    if (!set) return false;
    CLayer* layer = set->CurrentLayer();
    if (key == WXK_DELETE) {
        if (layer) layer->DeleteSelection(false, held == nullptr);
        return true;
    }
    if ((key == 'A' || key == 'a') && (flags & kMouseControl)) {
        if (layer) layer->SelectAll();
        return true;
    }
    IPoint offset;
    // The repeat count is the distance: a left arrow with repeat 3 gives {-3, 0}.
    switch (key) {
        case WXK_LEFT:
            offset = {-repeat, 0};
            break;
        case WXK_UP:
            offset = {0, -repeat};
            break;
        case WXK_RIGHT:
            offset = {repeat, 0};
            break;
        case WXK_DOWN:
            offset = {0, repeat};
            break;
        default:
            return false;
    }
    MobjSelection* selection = set->Selection();
    // With nothing to move, the arrow key is reported as unhandled.
    if (!selection || selection->selected.empty()) return false;
    return selection->MoveSelected(offset, kMouseNudge);
}
