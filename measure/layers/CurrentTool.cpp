// CurrentTool.cpp - the one instance of every mouse tool, and which one the current type uses.
#include "measure/layers/CurrentTool.h"

#include <algorithm>

#include <wx/cursor.h>

#include "measure/layers/LayerSet.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MouseTool.h"
#include "measure/objects/Mobj.h"
#include "measure/objects/MobjDetach.h"

namespace {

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
        case 1:
            return &t.select;
        case 2:
            return &t.point;
        case 5:
        case 6:
        case 7:
        case 19:
        case 20:
        case 26:
            return &t.rect;
        case 27:
            return &t.line3p;
        case 28:
            return &t.vline3p;
        case 29:
            return &t.hline3p;
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 21:
        case 22:
        case 36:
            return &t.circle;
        case 9:
            return &t.text;
        case 3:
        case 4:
            return &t.angle;
        case 10:
        case 11:
        case 18:
        case 23:
        case 35:
        case 38:
        case 39:
        case 40:
        case 41:
            return &t.line2;
        case 44:
            return &t.compound;
        case 8:
        case 24:
        case 25:
        case 30:
        case 31:
        case 32:
        case 33:
        case 34:
        case 37:
        case 42:
        case 43:
            return &t.poly;
    }
    return &t.base;
}

CMeaobjTool& GetCompoundTool() {
    return Instances().compound;
}

bool HasToolForType(int32_t type) {
    return GetToolForType(type) != &Instances().base;
}

CTool* GetCurrentTool() {
    return GetToolForType(GetToolState().currentType);
}

void SetCurrentToolType(int32_t type) {
    Instances();
    ToolState& state = GetToolState();
    if (uint32_t(state.currentType) >= 2) state.previousType = state.currentType;
    state.currentType = type;
    if (type != 44) {
        Instances().compound.compoundType = nullptr;
        Instances().compound.typeName.clear();
    }
}

void CancelToolsInProgress(LayerSet* set) {
    if (!set || !set->CurrentLayer()) return;
    Tools& t = Instances();
    CLayer* layer = set->CurrentLayer();
    auto drop = [&](CTool& tool) {
        if (tool.held && layer->PositionOf(tool.held) >= 0) {
            Mobj* doomed = tool.held;
            tool.held = nullptr;
            layer->DeleteObject(doomed);
        }
    };
    drop(t.select);
    t.select.OnLButtonUp(set->OwnerView(), 0, {0, 0});
    t.point.held = nullptr;
    for (CTool* tool :
         {static_cast<CTool*>(&t.rect), static_cast<CTool*>(&t.line3p), static_cast<CTool*>(&t.hline3p),
          static_cast<CTool*>(&t.vline3p), static_cast<CTool*>(&t.circle), static_cast<CTool*>(&t.poly),
          static_cast<CTool*>(&t.text), static_cast<CTool*>(&t.angle), static_cast<CTool*>(&t.line2)})
        drop(*tool);
    GetToolState().creatingWindow = nullptr;
}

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
