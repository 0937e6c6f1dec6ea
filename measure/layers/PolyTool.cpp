// The polygon-family creation tool and its vertex insertion and removal on the selected polygon.
#include <wx/cursor.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "measure/layers/CurrentTool.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MouseTool.h"
#include "measure/objects/shapes/Poly.h"
#include "measure/settings/MeasureTypes.h"

namespace {

// The kind a measurement type builds and whether it is the three-point ellipse.
std::pair<uint32_t, uint32_t> PolyKindForType(int32_t type) {
    // Both ellipse types build the same kind, and the flag tells OnLButtonDown whether three or
    // five handles complete it. A type not listed here becomes a plain polygon.
    switch (type) {
        case kMeasureCurveRandom:
            return {kPolyFreeCurve, 0};
        case kMeasureCurve:
            return {kPolyCurve, 0};
        case kMeasureMultipointLine:
            return {kPolyMultiLine, 0};
        case kMeasureEllipse5Points:
            return {kPolyEllipse, 0};
        case kMeasureEllipse3Points:
            return {kPolyEllipse, kPolyThreePointEllipse};
        case kMeasureRectangle3Points:
            return {kPolyRect3P, 0};
        case kMeasurePolygonRandom:
            return {kPolyFreePolygon, 0};
        case kMeasurePolygonHollowness:
            return {kPolyHollowness, 0};
        case kMeasureNcRatio:
            return {kPolyNcr, 0};
        case kMeasureNcRatioRandom:
            return {kPolyFreeNcr, 0};
    }
    return {kPolyPolygon, 0};
}

// The one selected object when it is a polygon of the editable kinds.
Poly* SingleSelectedPoly(wxWindow* view, std::initializer_list<uint32_t> kinds) {
    LayerSet* set = FindLayerSetForView(view);
    MobjSelection* selection = set ? set->Selection() : nullptr;
    // Vertex editing needs one clear target, so an empty or multiple selection gives null.
    if (!selection || selection->selected.size() != 1) return nullptr;
    auto* poly = dynamic_cast<Poly*>(selection->selected[0]);
    if (!poly) return nullptr;
    for (uint32_t k : kinds)
        if (poly->kind == k) return poly;
    return nullptr;
}

void GiveUpPoly(CTool& tool, wxWindow* view) {
    LayerSet* set = FindLayerSetForView(view);
    Mobj* doomed = tool.held;
    // The tool lets go of the object before the layer deletes it, so no later mouse event reaches
    // it through `held`.
    tool.held = nullptr;
    GetToolState().creatingWindow = nullptr;
    if (set && set->CurrentLayer()) set->CurrentLayer()->DeleteObject(doomed);
}

void FinishPoly(CTool& tool) {
    Mobj* done = tool.held;
    // The tool is already idle when FinishEdit runs. The object stays in its layer; `held` must
    // not be null on entry.
    tool.held = nullptr;
    GetToolState().creatingWindow = nullptr;
    done->FinishEdit(true);
}

}  // namespace

// A click does one of three things: it adds a point to the object being built, with Ctrl it
// inserts a vertex into the selected polygon, or it starts a new object. An object in progress
// comes first, so Ctrl inserts nothing while one is held.
void CPolyTool::OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) {
    LayerSet* set = CreationTarget(view, point);
    if (!set) return;
    pressed = true;
    IPoint p = point;
    ClientToImagePoint(p, view);
    if (held) {
        // A second press on the same pixel, as in a double click, adds no further point.
        if (point == lastClient) return;
        auto* poly = static_cast<Poly*>(held);
        if (poly->IsFreehand()) {
            if (!poly->AddPoint(p, flags | kMouseMadeUpMove)) return;
            lastClient = point;
            poly->NotifyChanged();
            return;
        }
        // The last point follows the mouse, so it is first fixed at the click. Only if the shape
        // is not complete does AddPoint supply the next one to follow; testing for completion in
        // between keeps a surplus point out of finished ellipses and rectangles.
        poly->TrackPoint(p, flags);
        int handles = poly->GetHandleCount();
        bool threePoint = (poly->polyFlags & kPolyThreePointEllipse) != 0;
        bool done =
            (poly->kind == kPolyEllipse && ((threePoint && handles == 3) || (!threePoint && handles == 5))) ||
            (poly->kind == kPolyRect3P && handles == 3);
        if (done) {
            poly->NotifyChanged();
            FinishPoly(*this);
            return;
        }
        poly->AddPoint(p, flags);
        lastClient = point;
        poly->NotifyChanged();
        // This click has just started the inner outline, which needs a second point to follow the
        // mouse, just as a new object does.
        if ((poly->kind == kPolyHollowness || poly->kind == kPolyNcr) && poly->editingInner &&
            poly->innerPoints.size() == 1) {
            poly->AddPoint(p, flags);
            poly->NotifyChanged();
        }
        return;
    }
    if (flags & kMouseControl) {
        Poly* poly = SingleSelectedPoly(view, {kPolyPolygon, kPolyCurve, kPolyHollowness, kPolyNcr});
        if (!poly) return;
        int h = poly->HitTestHandle({double(p.x), double(p.y)});
        insertHandle = h;
        if (h <= 0) return;
        int n = int(poly->points.size());
        // Handles count from 1, the outer points first and the inner ones after them. With 5 outer
        // points, handle 3 is outer index 2 and handle 7 is inner index 1.
        bool inner = poly->HasInnerList() && h > n;
        poly->InsertPointAfter(inner ? h - n - 1 : h - 1, p, inner);
        // The new vertex comes right after the one hit, so its handle is one higher. OnMouseMove
        // drags it from here on, until the button is released.
        insertHandle = h + 1;
        return;
    }
    auto [kind, variant] = PolyKindForType(GetToolState().currentType);
    lastClient = point;
    GetToolState().creatingWindow = view;
    auto object = std::make_unique<Poly>(kind, p, variant);
    Poly* poly = object.get();
    // The raw pointer is kept because ownership moves to the layer in the next call. `held` and
    // the creating window are set by then, so code that runs on the selection change finds the
    // tool busy.
    held = poly;
    AddAndSelect(*set, std::move(object));
    poly->AddPoint(p, flags);
    poly->NotifyChanged();
    // Shapes built click by click get a second point on the same spot, the one TrackPoint moves.
    // Freehand shapes collect theirs while the button is down.
    if (!poly->IsFreehand()) {
        poly->AddPoint(p, flags);
        poly->NotifyChanged();
    }
}

void CPolyTool::OnMouseMove(wxWindow* view, uint32_t flags, IPoint point) {
    if (!view || !InsideClientArea(view, point) || !CheckPointInImage(point, view)) return;
    view->SetCursor(ToolCursor());
    IPoint p = point;
    ClientToImagePoint(p, view);
    if (held && point != lastMove) {
        auto* poly = static_cast<Poly*>(held);
        // Freehand shapes grow only while the button is pressed and otherwise track the mouse like
        // the rest. A refused point returns early, so `lastMove` keeps the last accepted position
        // and no change is reported.
        if (!poly->IsFreehand())
            poly->TrackPoint(p, flags);
        else if (pressed && !poly->AddPoint(p, flags))
            return;
        else if (!pressed)
            poly->TrackPoint(p, flags);
        lastMove = point;
        poly->NotifyChanged();
        return;
    }
    if (held) return;
    Poly* poly = SingleSelectedPoly(view, {kPolyPolygon, kPolyCurve, kPolyHollowness, kPolyNcr});
    // A vertex inserted by Ctrl+click is still being dragged.
    if (poly && insertHandle > 0) {
        poly->MoveHandle(insertHandle, p, flags);
        return;
    }
    // With Shift or Ctrl down, the cursor shows when a click would hit a vertex.
    if (poly && (flags & (kMouseShift | kMouseControl))) {
        int h = poly->HitTestHandle({double(p.x), double(p.y)});
        if (h > 0) view->SetCursor(wxCursor(poly->GetHandleCursor(h)));
    }
}

void CPolyTool::OnLButtonUp(wxWindow* view, uint32_t flags, IPoint point) {
    if (flags & kMouseCancelRelease) return;
    pressed = false;
    if (!view || !CheckPointInImage(point, view)) {
        wxBell();
        return;
    }
    IPoint p = point;
    ClientToImagePoint(p, view);
    // The release point ends the stroke of a free curve. Storing it as the last click makes a
    // press on the same pixel count as a repeat.
    if (held && static_cast<Poly*>(held)->kind == kPolyFreeCurve &&
        held->AddPoint(p, flags | kMouseMadeUpMove)) {
        lastClient = point;
        held->NotifyChanged();
    }
    insertHandle = 0;
}

void CPolyTool::OnRButtonDown(wxWindow* view, uint32_t flags, IPoint point) {
    if (!view || !InsideClientArea(view, point)) return;
    IPoint p = point;
    ClientToImagePoint(p, view);
    if (held) {
        auto* poly = static_cast<Poly*>(held);
        // Shapes with two outlines end only from the inner one. While the outer one is drawn, a
        // successful removal leaves the object held and building goes on, and a failed one
        // discards it.
        if (poly->HasInnerList()) {
            if (poly->editingInner) {
                if (poly->RemoveLastPoint()) FinishPoly(*this);
            } else if (!poly->RemoveLastPoint()) {
                GiveUpPoly(*this, view);
            }
        } else if (poly->kind == kPolyRect3P || poly->kind == kPolyEllipse) {
            if (poly->RemoveLastPoint()) {
                poly->TrackPoint(p, flags);
                poly->NotifyChanged();
            } else {
                GiveUpPoly(*this, view);
            }
        } else {
            FinishPoly(*this);
            // FinishPoly has cleared `held`, so the local pointer is used to drop the point that
            // followed the mouse. If it can't be dropped, the object is deleted.
            if (!poly->RemoveLastPoint()) {
                LayerSet* set = FindLayerSetForView(view);
                if (set && set->CurrentLayer()) set->CurrentLayer()->DeleteObject(poly);
            }
        }
        return;
    }
    // Nothing is held at this point, so the base class only switches between selecting and
    // measuring.
    if (!(flags & (kMouseShift | kMouseControl))) {
        CTool::OnRButtonDown(view, flags, point);
        return;
    }
    // Curves are not in this list, so their vertices can be inserted but not removed here.
    Poly* poly = SingleSelectedPoly(view, {kPolyPolygon, kPolyHollowness, kPolyNcr});
    if (!poly) return;
    int h = poly->HitTestHandle({double(p.x), double(p.y)});
    if (h <= 0) return;
    int n = int(poly->points.size());
    bool inner = poly->HasInnerList() && h > n;
    // Same numbering as for insertion: with 4 outer points, handle 4 removes outer index 3 and
    // handle 6 inner index 1.
    poly->DeletePointAt(inner ? h - n - 1 : h - 1, inner);
}

bool CPolyTool::OnKeyDown(wxWindow* view, int key, int repeat, uint32_t flags) {
    // Delete cancels the drawing in progress here, instead of deleting the selection as the base
    // class would.
    if (key == WXK_DELETE) {
        CancelToolsInProgress(FindLayerSetForView(view));
        return true;
    }
    return CTool::OnKeyDown(view, key, repeat, flags);
}
