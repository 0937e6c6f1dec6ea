// MeasurementPanes.cpp - creating the measurement sheet, layer and property panes in the dock.
#include "measure/layers/MeasurementPanes.h"

#include "measure/layers/LayerPane.h"
#include "measure/layers/properties/PropertyPane.h"
#include "measure/layers/sheet/MeasurementSheetPane.h"

// Creates the three measurement panes and docks them in one row beside an existing pane. The
// neighbour's docking data is read first, then the windows are built and stored in the globals,
// each global is tied to its window's destruction, and the manager takes the panes in last.
// Nothing here calls wxAuiManager::Update, which the new panes need before they show.
wxWindow* g_measurementSheetPane = nullptr;
wxWindow* g_layerPane = nullptr;
wxWindow* g_propertyPane = nullptr;

namespace {

constexpr int kPaneHeight = 200;

void AddPane(wxAuiManager& manager, wxWindow* window, int id, const std::string& title, int width,
             const wxAuiPaneInfo& beside, int position) {
    // With the neighbour in row 0, all three panes land in row 1 of the same side and layer, and
    // the position orders them within it. The id makes the name, such as "pane541", by which the
    // manager tells panes apart.
    manager.AddPane(window, wxAuiPaneInfo()
                                .Name(wxString::Format("pane%d", id))
                                .Caption(wxString::FromUTF8(title))
                                .Direction(beside.dock_direction)
                                .Layer(beside.dock_layer)
                                .Row(beside.dock_row + 1)
                                .Position(position)
                                .BestSize(width, kPaneHeight)
                                .MinSize(60, 60)
                                .CloseButton(true)
                                .Floatable(true)
                                .Gripper(true));
}

// The global pointers never outlive their panes.
void ForgetOnDestroy(wxWindow* window, wxWindow*& global) {
    // Destroy events also travel up from child windows, hence the test for the event's own object.
    // The second test spares a global that already points to a newer pane. The lambda keeps a
    // reference to `global`, so it must have static lifetime.
    window->Bind(wxEVT_DESTROY, [window, &global](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == window && global == window) global = nullptr;
        event.Skip();
    });
}

}  // namespace

void CreateMeasurementPanes(wxWindow* frame, wxAuiManager& manager, const std::string& besideName, int width,
                            const MeasurementPaneTitles& titles) {
    // A copy, because AddPane below grows the list this entry lives in.
    const wxAuiPaneInfo beside = manager.GetPane(wxString::FromUTF8(besideName));
    g_measurementSheetPane = new CMeasurementPane(frame, 541);
    g_layerPane = new CLayerPane(frame, 520);
    g_propertyPane = new CPropertyPane(frame, 535);
    ForgetOnDestroy(g_measurementSheetPane, g_measurementSheetPane);
    ForgetOnDestroy(g_layerPane, g_layerPane);
    ForgetOnDestroy(g_propertyPane, g_propertyPane);
    AddPane(manager, g_measurementSheetPane, 541, titles.sheet, width, beside, 1);
    AddPane(manager, g_layerPane, 520, titles.layers, width, beside, 2);
    AddPane(manager, g_propertyPane, 535, titles.properties, width, beside, 3);
}
