// DockPaintFilter.cpp - drops the docking manager's redraws of areas that its docked windows cover.
#include "app/DockPaintFilter.h"

#include <wx/aui/framemanager.h>
#include <wx/dcclient.h>
#include <wx/region.h>
#include <wx/window.h>

void InstallDockPaintFilter(wxAuiManager& manager) {
    // Bound to the manager itself, so it runs before the manager's own paint handler.
    manager.Bind(wxEVT_PAINT, [&manager](wxPaintEvent& event) {
        wxWindow* frame = manager.GetManagedWindow();
        if (!frame) return event.Skip();
        wxRegion uncovered = frame->GetUpdateRegion();
        const wxAuiPaneInfoArray& panes = manager.GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i) {
            wxWindow* window = panes[i].window;
            // Floating panes live in frames of their own.
            if (window && window->IsShown() && window->GetParent() == frame)
                uncovered.Subtract(window->GetRect());
        }
        // Something of the manager's own drawing shows: let it paint.
        if (!uncovered.IsEmpty()) return event.Skip();
        // Nothing to draw, but the paint is answered as the toolkit expects.
        wxPaintDC answered(frame);
    });
}
