// DockManager.cpp - tooltips for the caption buttons of the main frame's docking panes.
#include "app/chrome/DockManager.h"

#include "app/chrome/LookTexts.h"

CDockManager::CDockManager() {
    Bind(wxEVT_MOTION, &CDockManager::OnCaptionMotion, this);
}

void CDockManager::OnCaptionMotion(wxMouseEvent& event) {
    // The manager's own handling (sash drags, button hover) runs as well.
    event.Skip();
    wxWindow* frame = GetManagedWindow();
    if (!frame) return;
    const wxAuiDockUIPart* part = HitTest(event.GetX(), event.GetY());
    const bool onClose =
        part && part->type == wxAuiDockUIPart::typePaneButton && part->button == wxAUI_BUTTON_CLOSE;
    const wxString tip = onClose ? LookText("ids_close") : wxString();
    if (tip == frame->GetToolTipText()) return;
    if (tip.empty())
        frame->UnsetToolTip();
    else
        frame->SetToolTip(tip);
}
