// CurrentTool.h - the process-wide tool state and the mouse tool of the current measurement type.
#pragma once

#include <cstdint>

#include "measure/settings/MeasureTypes.h"

class CTool;
class LayerSet;
class Mobj;
class wxWindow;

// The process-wide tool state: the current and previous measurement types and the view in which
// a creation tool is building an object.
struct ToolState {
    int32_t currentType = kMeasureNone;
    int32_t previousType = kMeasureNone;
    wxWindow* creatingWindow = nullptr;
};
ToolState& GetToolState();

// The tool instance serving the current measurement type; the base tool for types without one.
CTool* GetCurrentTool();
CTool* GetToolForType(int32_t type);
// A mouse tool serves the type (the base tool does nothing with the mouse).
bool HasToolForType(int32_t type);
void SetCurrentToolType(int32_t type);
// Removes the half-built objects of every tool from the set's current layer and ends any drag.
void CancelToolsInProgress(LayerSet* set);
// Takes a destroyed object out of every tool's hands.
void DetachFromTools(Mobj* object);
// A creation tool holds the object, or the select tool drags it in move, handle or part mode while
// it is selected.
bool IsObjectInToolHands(const Mobj& object);
// The select tool drags the selection, a handle or a part.
bool IsSelectToolDragging();

class wxCursor;
// The drawing tools' cursor of the "Cursor" setting: 0 cross, 1 crosshair, 2 point, 3 arrow.
wxCursor ToolCursor();
