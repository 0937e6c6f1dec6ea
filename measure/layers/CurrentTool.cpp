// CurrentTool.cpp - the one instance of every mouse tool, and which one the current type uses.
#include "measure/layers/CurrentTool.h"

#include <algorithm>

#include <wx/cursor.h>

#include "measure/layers/LayerSet.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MouseTool.h"
#include "measure/objects/Mobj.h"
#include "measure/objects/MobjDetach.h"
#include "measure/settings/MeasureTypes.h"

namespace {

// Holds the single set of mouse tools and answers which of them serves a measurement type. A
// lookup goes from the type in ToolState through the switch in GetToolForType to a member of
// Tools, with the base tool as the fallback. Building Tools also installs DetachFromTools as the
// hook for destroyed objects, so the set must exist before a tool can hold an object. A new tool
// needs a member here and a case in the switch, plus an entry in All if the loops that look for
// held objects are to see it.
struct Tools {
    CTool base;
    CSelectTool select;
    CPointTool point;
    CRectTool rect;
    CLine3pTool line3p{0};
    CLine3pTool hline3p{1};
    CLine3pTool vline3p{2};
    CCircleTool circle;
    CPolyTool poly;
    CTextTool text;
    CAngleTool angle;
    CLine2Tool line2;
    CMeaobjTool compound;

    Tools() { SetMobjDestroyedHook(DetachFromTools); }
    // These are addresses of this struct's own members, so a copied Tools would still point into
    // the first one.
    CTool* All[12] = {&base,    &select, &point, &rect, &line3p, &hline3p,
                      &vline3p, &circle, &poly,  &text, &angle,  &line2};
};

// Made once and never destroyed: objects destroyed at exit may still ask the tools to let go.
Tools& Instances() {
    static Tools* tools = new Tools;
    return *tools;
}

}  // namespace

ToolState& GetToolState() {
    static ToolState state;
    return state;
}

CTool* GetToolForType(int32_t type) {
    Tools& t = Instances();
    switch (type) {
        case kMeasureSelect:
            return &t.select;
        case kMeasurePoint:
            return &t.point;
        case kMeasureLine:
        case kMeasureRectangle:
        case kMeasureEllipse:
        case kMeasureVerticalLine:
        case kMeasureHorizontalLine:
        case kMeasureArrow:
            return &t.rect;
        case kMeasureLine3Points:
            return &t.line3p;
        case kMeasureVerticalLine3Points:
            return &t.vline3p;
        case kMeasureHorizontalLine3Points:
            return &t.hline3p;
        case kMeasureArc:
        case kMeasureCircleCenterRadius:
        case kMeasureCircle2Points:
        case kMeasureCircle3Points:
        case kMeasureAnnulusCenterRadius:
        case kMeasureAnnulus3Points:
        case kMeasureTwoCircles3Points:
        case kMeasureTwoCirclesCenterRadius:
        case kMeasureCircleHollowness:
            return &t.circle;
        case kMeasureText:
            return &t.text;
        case kMeasureAngle3Points:
        case kMeasureAngle4Points:
            return &t.angle;
        case kMeasureParallel4Points:
        case kMeasureVertical4Points:
        case kMeasureVertical3Points:
        case kMeasureParallel8Points:
        case kMeasureProfileDegree:
        case kMeasureFlatnessRatio:
        case kMeasureParallelArbitrary:
        case kMeasureParallel3Points:
        case kMeasureVerticalArbitrary:
            return &t.line2;
        case kMeasureCompound:
            return &t.compound;
        case kMeasurePolygon:
        case kMeasureCurveRandom:
        case kMeasureCurve:
        case kMeasureMultipointLine:
        case kMeasureEllipse5Points:
        case kMeasureEllipse3Points:
        case kMeasureRectangle3Points:
        case kMeasurePolygonRandom:
        case kMeasurePolygonHollowness:
        case kMeasureNcRatio:
        case kMeasureNcRatioRandom:
            return &t.poly;
    }
    return &t.base;
}

CMeaobjTool& GetCompoundTool() {
    return Instances().compound;
}

// Decided by address, so a type counts as served as soon as the switch names a tool for it.
bool HasToolForType(int32_t type) {
    return GetToolForType(type) != &Instances().base;
}

CTool* GetCurrentTool() {
    return GetToolForType(GetToolState().currentType);
}

void SetCurrentToolType(int32_t type) {
    // Called for its side effect: the first call builds the tools and installs the hook for
    // destroyed objects.
    Instances();
    ToolState& state = GetToolState();
    // Types numbered below kMeasurePoint are not remembered, so previousType survives a detour
    // through them. Setting the same type twice in a row makes previous and current equal.
    if (uint32_t(state.currentType) >= kMeasurePoint) state.previousType = state.currentType;
    state.currentType = type;
    if (type != kMeasureCompound) {
        Instances().compound.compoundType = nullptr;
        Instances().compound.typeName.clear();
    }
}

void CancelToolsInProgress(LayerSet* set) {
    if (!set || !set->CurrentLayer()) return;
    Tools& t = Instances();
    CLayer* layer = set->CurrentLayer();
    // Deletes a held object only if it lies on the current layer; otherwise the tool keeps it. The
    // pointer is cleared first because DeleteObject destroys the object, and no tool may be left
    // pointing at it.
    auto drop = [&](CTool& tool) {
        if (tool.held && layer->PositionOf(tool.held) >= 0) {
            Mobj* doomed = tool.held;
            tool.held = nullptr;
            layer->DeleteObject(doomed);
        }
    };
    drop(t.select);
    // Follows the drop, so the release handler that ends the drag does not meet an object just
    // deleted.
    t.select.OnLButtonUp(set->OwnerView(), 0, {0, 0});
    // The point tool only lets go here: its object stays on the layer.
    t.point.held = nullptr;
    // The casts give the braced list one element type; a range-for cannot deduce it from different
    // tool pointers.
    for (CTool* tool :
         {static_cast<CTool*>(&t.rect), static_cast<CTool*>(&t.line3p), static_cast<CTool*>(&t.hline3p),
          static_cast<CTool*>(&t.vline3p), static_cast<CTool*>(&t.circle), static_cast<CTool*>(&t.poly),
          static_cast<CTool*>(&t.text), static_cast<CTool*>(&t.angle), static_cast<CTool*>(&t.line2)})
        drop(*tool);
    GetToolState().creatingWindow = nullptr;
}

// Compares addresses without reading the object, which may be half destroyed. The argument must
// not be null: null would match each idle tool and reset creatingWindow.
void DetachFromTools(Mobj* object) {
    Tools& t = Instances();
    for (CTool* tool : t.All)
        if (tool->held == object) {
            tool->held = nullptr;
            GetToolState().creatingWindow = nullptr;
        }
}

bool IsSelectToolDragging() {
    const CSelectTool& select = Instances().select;
    return select.tracking && (select.mode == 2 || select.mode == 3 || select.mode == 4);
}

// The select tool is left out of the loop because holding an object is not enough for it: a drag
// must be running and the object must be selected.
bool IsObjectInToolHands(const Mobj& object) {
    Tools& t = Instances();
    for (CTool* tool : t.All)
        if (tool != &t.select && tool->held == &object) return true;
    return IsSelectToolDragging() && object.IsSelected();
}

wxCursor ToolCursor() {
    switch (GetUnitDisplaySettings().cursorStyle) {
        case 1:
            return wxCursor(wxCURSOR_BULLSEYE);
        case 2:
            return wxCursor(wxCURSOR_POINT_LEFT);
        case 3:
            return wxCursor(wxCURSOR_ARROW);
        default:
            return wxCursor(wxCURSOR_CROSS);
    }
}
