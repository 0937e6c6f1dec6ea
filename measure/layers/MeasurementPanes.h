// MeasurementPanes.h - the measurement sheet, layer and property docking panes of microscope mode.
#pragma once

#include <wx/aui/framemanager.h>
#include <wx/window.h>

#include <string>

// The measurement sheet (541), layer (520) and property (535) docking panes, microscope mode only.
struct MeasurementPaneTitles {
    std::string sheet, layers, properties;
};

// Creates the three panes side by side in a row of their own next to the pane named `besideName`, on
// its side of the window, each `width` pixels wide, and sets the global pointers; the panes are owned
// by `frame`.
void CreateMeasurementPanes(wxWindow* frame, wxAuiManager& manager, const std::string& besideName, int width,
                            const MeasurementPaneTitles& titles);

extern wxWindow* g_measurementSheetPane;
extern wxWindow* g_layerPane;
extern wxWindow* g_propertyPane;
