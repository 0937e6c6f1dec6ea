// MeasureEvents.h - the codes of the measurement model's changes and the hooks that receive them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class LayerSet;
class wxWindow;

// Codes of the changes of the measurement model.
enum MeasureEventCode : int {
    kEventSetCleared = 0,
    kEventSetReset = 1,
    kEventSetLoaded = 2,
    kEventResolutionChanged = 3,
    kEventImageRectChanged = 4,
    kEventLayerAdded = 5,
    kEventLayerRemoved = 6,
    kEventLayerVisibility = 7,
    kEventCurrentLayerChanged = 8,
    kEventDrawingOrder = 9,
    kEventObjectsAdded = 10,
    kEventObjectsDeleted = 11,
    kEventObjectEdited = 12,
    kEventObjectStyle = 13,
    kEventSelectionChanged = 14,
    kEventSelectionNotEmpty = 15,
    kEventAppearanceApplied = 16,
    kEventUserUnitsEdited = 17,
    kEventLengthUnitChanged = 18,
    kEventAngleUnitChanged = 19,
    kEventDecimalsChanged = 20,
    kEventShowAllAngle = 21,
    kEventImageChanged = 22,
    kEventObjectsMoved = 24,
    kEventObjectFinished = 25,
    kEventCompoundCompleted = 27,
    kEventShowSubobjects = 28,
    kEventLayersCleared = 30,
};

// The payload of the object events: how many objects are concerned and their drawing-order positions.
struct MeasureEventInfo {
    int32_t argument = 0;
    int32_t count = 0;  // the objects concerned; without positions the displays redraw every row
    int32_t layerIndex = -1;
    std::vector<int32_t> positions;
};

// The displays of the shown set and the application's callback. The layer list, the sheet and the
// property grid set their hook while their window exists; a null hook is a display that does not exist.
struct MeasureEventHooks {
    std::function<void(LayerSet*, int)> layerList;
    std::function<void(LayerSet*, int, const void*)> sheet;
    std::function<void(LayerSet*, int, const void*)> propertyGrid;
    std::function<void(int, wxWindow*, const void*)> application;
    // A different set became the shown set through SetActiveLayerSet (no event is sent): the layer
    // list's and the sheet's hooks.
    std::function<void(LayerSet*)> shownSetChanged;
    std::function<void(LayerSet*)> sheetShownSetChanged;
};
MeasureEventHooks& GetMeasureEventHooks();

// Dispatches one event: nothing while a blob loads, in astronomy mode or for a detached set;
// event 2 makes the set the shown set; then the layer list, the sheet, the property grid and the
// application callback, in that order.
void NotifyMeasureEvent(LayerSet* set, int code, const void* payload);

// Set while a blob is being loaded: no event is dispatched.
bool IsLayerLoading();
void SetLayerLoading(bool loading);
// In astronomy mode the measurement model dispatches nothing.
void SetMeasureAstronomyMode(bool on);
bool IsMeasureAstronomyMode();
