// ToolEvents.cpp - an image view's mouse and key events passed to the current tool.
#include "measure/layers/ToolEvents.h"

#include <wx/window.h>

#include "measure/layers/CurrentTool.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MouseTool.h"

namespace {

uint32_t KeyState(const wxMouseState& state) {
    uint32_t flags = 0;
    if (state.LeftIsDown()) flags |= kMouseLeft;
    if (state.RightIsDown()) flags |= kMouseRight;
    if (state.ShiftDown()) flags |= kMouseShift;
    if (state.ControlDown()) flags |= kMouseControl;
    return flags;
}

// Positions stay in the view's client coordinates; the select tool converts them to image points
// itself.
IPoint At(const wxMouseEvent& event) {
    return {event.GetX(), event.GetY()};
}

}  // namespace

// Each handler asks for the current tool when its event arrives, so switching tools needs no new
// binding. Call this once per view, since a second call would bind a second set of handlers.
void BindMouseTools(wxWindow* view) {
    view->Bind(wxEVT_LEFT_DOWN, [view](wxMouseEvent& e) {
        // Key events go to the focused window, and as this handler does not skip the event, the
        // default focus on click cannot be relied on.
        view->SetFocus();
        GetCurrentTool()->OnLButtonDown(view, KeyState(e), At(e));
    });
    view->Bind(wxEVT_LEFT_UP,
               [view](wxMouseEvent& e) { GetCurrentTool()->OnLButtonUp(view, KeyState(e), At(e)); });
    view->Bind(wxEVT_MOTION,
               [view](wxMouseEvent& e) { GetCurrentTool()->OnMouseMove(view, KeyState(e), At(e)); });
    view->Bind(wxEVT_RIGHT_DOWN,
               [view](wxMouseEvent& e) { GetCurrentTool()->OnRButtonDown(view, KeyState(e), At(e)); });
    view->Bind(wxEVT_RIGHT_UP,
               [view](wxMouseEvent& e) { GetCurrentTool()->OnRButtonUp(view, KeyState(e), At(e)); });
    view->Bind(wxEVT_KEY_DOWN, [view](wxKeyEvent& e) {
        uint32_t flags = (e.ShiftDown() ? kMouseShift : 0) | (e.ControlDown() ? kMouseControl : 0);
        // Keys the tool does not take are skipped so that normal key handling goes on. The repeat
        // count passed is fixed at 1.
        if (!GetCurrentTool()->OnKeyDown(view, e.GetKeyCode(), 1, flags)) e.Skip();
    });
    // A released capture ends any drag as a button release would.
    view->Bind(wxEVT_MOUSE_CAPTURE_LOST, [view](wxMouseCaptureLostEvent&) {
        // No real position or key state is known here, so zeros are passed.
        GetCurrentTool()->OnLButtonUp(view, 0, {0, 0});
    });
}
