// CreationTools.cpp - the creation tools' clicks and moves: points, lines, rectangles, circles, angles, text.
#include <wx/cursor.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "measure/layers/CurrentTool.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MouseTool.h"
#include "measure/objects/shapes/Angle.h"
#include "measure/objects/shapes/Circle.h"
#include "measure/objects/shapes/Line2.h"
#include "measure/objects/shapes/Point.h"
#include "measure/objects/shapes/Rect.h"
#include "measure/objects/shapes/Text.h"
#include "measure/settings/MeasureTypes.h"

namespace {

// Creates measurement objects from mouse clicks. Each handler passes the click through
// CreationTarget, converts it to image coordinates and either starts an object with AddAndSelect
// or feeds the point to the one in held. While an object is under way, held and the shared
// creatingWindow are both set, and EndCreation clears them before finishing it. The current type
// in the shared tool state picks the shape in most tools, so it must be right when the first click
// arrives. Held does not own its object; ownership goes to the layer set.
int RectVariantForType(int32_t type) {
    switch (type) {
        case kMeasureLine:
            return kRectLine;
        case kMeasureRectangle:
            return kRectRectangle;
        case kMeasureEllipse:
            return kRectEllipse;
        case kMeasureVerticalLine:
            return kRectVLine;
        case kMeasureHorizontalLine:
            return kRectHLine;
        case kMeasureArrow:
            return kRectArrow;
    }
    return -1;
}

// The second and later clicks of a two-step tool: finished when the object wants no more points.
void EndCreation(CTool& tool) {
    GetToolState().creatingWindow = nullptr;
    // Held is emptied before FinishEdit runs, so code reached from there sees no creation in
    // progress. The compound tool also reads the empty slot as a finished step. The tool must be
    // holding an object when this is called.
    Mobj* done = tool.held;
    tool.held = nullptr;
    done->FinishEdit(true);
}

}  // namespace

// Decides whether a click may draw, and returns null if not. Clicks outside the client area or in
// a view without a layer set are ignored silently, while one beside the image also beeps. A
// non-null result has a current layer.
LayerSet* CreationTarget(wxWindow* view, IPoint point) {
    if (!view || !InsideClientArea(view, point)) return nullptr;
    LayerSet* set = FindLayerSetForView(view);
    if (!set) return nullptr;
    if (!CheckPointInImage(point, view)) {
        wxBell();
        return nullptr;
    }
    return set->CurrentLayer() ? set : nullptr;
}

void AddAndSelect(LayerSet& set, std::unique_ptr<Mobj> object) {
    // The plain pointer is taken before the move empties the unique_ptr; the selection and the
    // callers' held use it afterwards.
    Mobj* raw = object.get();
    set.AddObject(std::move(object));
    MobjSelection* selection = set.Selection();
    // Adding may already have selected the object, so it is selected here only if it is missing.
    if (selection && !selection->Contains(raw)) selection->Select(raw, true, false, false);
}

// A point needs a single click, so it is added and finished at once, and creatingWindow is not
// used.
void CPointTool::OnLButtonDown(wxWindow* view, uint32_t, IPoint point) {
    LayerSet* set = CreationTarget(view, point);
    if (!set) return;
    IPoint p = point;
    ClientToImagePoint(p, view);
    auto object = std::make_unique<Point>(p);
    Mobj* raw = object.get();
    AddAndSelect(*set, std::move(object));
    raw->FinishEdit(true);
    // The compound tool takes the new point from here as a finished step.
    held = GetCompoundTool().compoundType ? raw : nullptr;
}

void CPointTool::OnMouseMove(wxWindow* view, uint32_t, IPoint point) {
    if (view && InsideClientArea(view, point) && CheckPointInImage(point, view))
        view->SetCursor(ToolCursor());
}

// Drags the unfinished object's moving point along with the pointer. Moves outside the client area
// or the image are ignored, so the object keeps its last position inside.
void CTrackingTool::OnMouseMove(wxWindow* view, uint32_t flags, IPoint point) {
    if (!view || !InsideClientArea(view, point) || !CheckPointInImage(point, view)) return;
    view->SetCursor(ToolCursor());
    if (!held) return;
    IPoint p = point;
    ClientToImagePoint(p, view);
    held->TrackPoint(p, flags);
    held->NotifyChanged();
}

void CRectTool::OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) {
    LayerSet* set = CreationTarget(view, point);
    if (!set) return;
    if (held) {
        // The second corner is where the click is, even when the toolkit merged away the moves that
        // brought the pointer there.
        IPoint p = point;
        ClientToImagePoint(p, view);
        held->TrackPoint(p, flags);
        EndCreation(*this);
        return;
    }
    int variant = RectVariantForType(GetToolState().currentType);
    // Tested before the shared state is touched, so an unsuitable type leaves no creation half
    // started.
    if (variant < 0) return;
    IPoint p = point;
    ClientToImagePoint(p, view);
    GetToolState().creatingWindow = view;
    auto object = std::make_unique<Rect>(uint32_t(variant), p);
    held = object.get();
    AddAndSelect(*set, std::move(object));
}

void CLine3pTool::OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) {
    LayerSet* set = CreationTarget(view, point);
    if (!set) return;
    IPoint p = point;
    ClientToImagePoint(p, view);
    if (held) {
        // AddPoint returns true while the object wants more points. The first point goes in
        // through the constructor, so only later clicks come this way; false means this click was
        // the last.
        if (held->AddPoint(p, flags))
            held->NotifyChanged();
        else
            EndCreation(*this);
        return;
    }
    static constexpr uint32_t kVariants[3] = {kRectLine3P, kRectHLine3P, kRectVLine3P};
    GetToolState().creatingWindow = view;
    // The tool's own variant picks the direction, not the current type, and it must be 0, 1 or 2.
    auto object = std::make_unique<Rect>(kVariants[variant], p);
    held = object.get();
    AddAndSelect(*set, std::move(object));
}

// Maps the current tool type to a circle variant; -1 means the type is not drawn by this tool, and
// the handler then creates nothing.
int CircleSubtypeForType(int32_t type) {
    switch (type) {
        case kMeasureArc:
            return kCircleArc;
        case kMeasureCircleCenterRadius:
            return kCircleCenterRim;
        case kMeasureCircle2Points:
            return kCircleDiameter;
        case kMeasureCircle3Points:
            return kCircleThreePoint;
        case kMeasureAnnulusCenterRadius:
            return kCircleAnnulus;
        case kMeasureAnnulus3Points:
            return kCircleAnnulus3P;
        case kMeasureTwoCircles3Points:
            return kCircleTwo3P;
        case kMeasureTwoCirclesCenterRadius:
            return kCircleTwo2P;
        case kMeasureCircleHollowness:
            return kCircleHollowness;
    }
    return -1;
}

// The first click starts the variant that belongs to the current type; later clicks add points
// until the circle wants no more. How many are needed is left to the object, so the handler is the
// same for a two-point circle and a two-circle figure.
void CCircleTool::OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) {
    LayerSet* set = CreationTarget(view, point);
    if (!set) return;
    IPoint p = point;
    ClientToImagePoint(p, view);
    if (held) {
        if (held->AddPoint(p, flags))
            held->NotifyChanged();
        else
            EndCreation(*this);
        return;
    }
    int subtype = CircleSubtypeForType(GetToolState().currentType);
    if (subtype < 0) return;
    GetToolState().creatingWindow = view;
    auto object = std::make_unique<Circle>(uint32_t(subtype), p);
    held = object.get();
    AddAndSelect(*set, std::move(object));
}

// The first click places the text object, the second sets its other point and opens the dialog for
// the wording.
void CTextTool::OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) {
    LayerSet* set = CreationTarget(view, point);
    if (!set) return;
    IPoint p = point;
    ClientToImagePoint(p, view);
    if (!held) {
        GetToolState().creatingWindow = view;
        auto object = std::make_unique<Text>(p);
        held = object.get();
        AddAndSelect(*set, std::move(object));
        return;
    }
    // EndCreation clears held, so the pointer is saved for the dialog and a possible deletion.
    Mobj* text = held;
    text->TrackPoint(p, flags);
    // Creation ends before the dialog opens, so mouse moves handled while it is up find no held
    // object to drag.
    EndCreation(*this);
    // Text that is cancelled or left empty would be invisible on the image, so the object is
    // removed again. In a compound type this removal cancels the compound.
    bool kept = text->EditInDialog() && !static_cast<Text*>(text)->text.empty();
    if (!kept && set->CurrentLayer()) set->CurrentLayer()->DeleteObject(text);
}

void CAngleTool::OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) {
    LayerSet* set = CreationTarget(view, point);
    if (!set) return;
    IPoint p = point;
    ClientToImagePoint(p, view);
    if (held) {
        if (held->AddPoint(p, flags))
            held->NotifyChanged();
        else
            EndCreation(*this);
        return;
    }
    int32_t type = GetToolState().currentType;
    // Only these two types are angles; the comparison below passes true for the four-point form
    // and false for the three-point one.
    if (type != kMeasureAngle3Points && type != kMeasureAngle4Points) return;
    GetToolState().creatingWindow = view;
    auto object = std::make_unique<Angle>(type == kMeasureAngle4Points, p);
    held = object.get();
    AddAndSelect(*set, std::move(object));
}

void CLine2Tool::OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) {
    LayerSet* set = CreationTarget(view, point);
    if (!set) return;
    IPoint p = point;
    ClientToImagePoint(p, view);
    if (held) {
        if (held->AddPoint(p, flags))
            held->NotifyChanged();
        else
            EndCreation(*this);
        return;
    }
    int variant = Line2VariantForType(GetToolState().currentType);
    if (variant < 0) return;
    GetToolState().creatingWindow = view;
    auto object = std::make_unique<Line2>(uint32_t(variant), p);
    held = object.get();
    AddAndSelect(*set, std::move(object));
}

// Ends an open-ended point list, which has no fixed number of clicks to stop it. With nothing held
// the base tool handles the button, and a held pair that is not a list ignores it.
void CLine2Tool::OnRButtonDown(wxWindow* view, uint32_t flags, IPoint point) {
    if (!held) {
        CTool::OnRButtonDown(view, flags, point);
        return;
    }
    auto* pair = static_cast<Line2*>(held);
    if (!pair->IsList()) return;
    LayerSet* set = view ? FindLayerSetForView(view) : nullptr;
    Mobj* object = held;
    // Cleared before the object is finished or deleted, so that neither path leaves the tool
    // holding it and the compound tool can see that the step is over.
    held = nullptr;
    GetToolState().creatingWindow = nullptr;
    if (!pair->anyPts.empty()) pair->anyPts.pop_back();
    // Counted after the last entry is dropped: four stored points leave three and the object is
    // kept, three leave two and it is deleted.
    if (pair->anyPts.size() >= 3) {
        object->NotifyChanged();
        object->OnEdited(false, true);
        object->FinishEdit(true);
    } else if (set && set->CurrentLayer()) {
        set->CurrentLayer()->DeleteObject(object);
    }
}
