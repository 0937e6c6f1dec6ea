// PaneGroupAccess.h - finds a group of the camera pane by its class, scrolls the pane's groups to a
// window and clicks a group's caption.
#pragma once

#include <wx/scrolwin.h>
#include <wx/window.h>

#include <algorithm>

#include "camera/CameraPane.h"
#include "tests/camera/PaneDialogDriver.h"
#include "tests/support/GuiHarness.h"

// The scrolled window that holds the camera pane's groups, found from a window inside it.
inline wxScrolledWindow* PaneGroupScroller(wxWindow* window) {
    for (wxWindow* up = window ? window->GetParent() : nullptr; up; up = up->GetParent())
        if (auto* area = dynamic_cast<wxScrolledWindow*>(up)) return area;
    return nullptr;
}

// Where `window` stands in the visible part of the scrolled window `area`.
inline wxPoint PositionInScroller(wxWindow* window, wxWindow* area) {
    wxPoint at;
    for (; window && window != area; window = window->GetParent())
        at += window->GetPosition();
    return at;
}

// Scrolls the pane's groups so that `window` shows `margin` pixels below the top of their area.
inline void ScrollPaneGroupsTo(wxWindow* window, int margin) {
    wxScrolledWindow* area = PaneGroupScroller(window);
    if (!area) return;
    int unitX = 0, unitY = 1;
    area->GetScrollPixelsPerUnit(&unitX, &unitY);
    const int y = area->CalcUnscrolledPosition(PositionInScroller(window, area)).y - margin;
    area->Scroll(0, std::max(0, y) / std::max(1, unitY));
}

// The first group of class T, expanded and scrolled to the top of the pane's group area so the mouse can
// reach it.
template <class T>
T* ShowPaneGroup(CCameraPane* pane) {
    for (CCameraBaseDlg* group : pane->Groups()) {
        auto* found = dynamic_cast<T*>(group);
        if (!found) continue;
        pane->ExpandGroup(found);
        ScrollPaneGroupsTo(found, 30);
        GuiSettle(kGuiStepSettleRounds);
        return found;
    }
    return nullptr;
}

// How far into a group's caption its title is clicked, past the caption's arrow.
inline constexpr int kCaptionTitleInset = 40;

// A click on a group's caption, which opens or closes the group.
inline void ClickGroupCaption(wxWindow* caption) {
    ClickControl(caption, wxPoint(kCaptionTitleInset, caption->GetSize().y / 2));
}
