// LayerSetEvents.h - the application's callback for the measurement model's events.
#pragma once

#include <wx/window.h>

// The application's callback for the measurement model's events (microscope mode): count results,
// unit changes and the property pane shown on new measurements.
void OnLayerSetEvent(int code, wxWindow* view, const void* payload);

// Installs OnLayerSetEvent as the model's application callback. autoMeasurePane is
// Settings\AutoMeasurePane: show the property pane when objects are added or selected.
void InstallLayerSetEventCallback(bool autoMeasurePane);
