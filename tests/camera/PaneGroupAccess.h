// PaneGroupAccess.h - finds a group of the camera pane by its class and scrolls it into sight.
#pragma once

#include <wx/scrolwin.h>

#include "camera/CameraPane.h"
#include "tests/camera/PaneDialogDriver.h"

// The first group of class T, expanded and scrolled to the top of the pane's group area so the mouse can
// reach it.
template <class T>
T* ShowPaneGroup(CCameraPane* pane) {
    for (CCameraBaseDlg* group : pane->Groups()) {
        auto* found = dynamic_cast<T*>(group);
        if (!found) continue;
        pane->ExpandGroup(found);
        if (auto* area = dynamic_cast<wxScrolledWindow*>(found->GetParent())) {
            int unitX = 0, unitY = 0;
            area->GetScrollPixelsPerUnit(&unitX, &unitY);
            const int y = area->CalcUnscrolledPosition(found->GetPosition()).y - 30;
            area->Scroll(0, unitY > 0 ? std::max(0, y) / unitY : 0);
        }
        GuiSettle(kGuiStepSettleRounds);
        return found;
    }
    return nullptr;
}
