// DockManager.cpp - tooltips for the caption buttons of the main frame's docking panes, and the layout drawn
// only where a paint shows it.
#include "app/chrome/DockManager.h"

#include "app/chrome/LookTexts.h"

CDockManager::CDockManager() {
    Bind(wxEVT_MOTION, &CDockManager::OnCaptionMotion, this);
    // Bound handlers run before the manager's own table, whose paint draws the whole layout.
    Bind(wxEVT_PAINT, &CDockManager::OnFramePaint, this);
}

void CDockManager::OnFramePaint(wxPaintEvent& event) {
    wxWindow* frame = GetManagedWindow();
    if (!frame) return event.Skip();
    const wxRect box = frame->GetUpdateRegion().GetBox();
    // A shown pane's window paints every pixel of its own rectangle over whatever the frame drew there. No
    // paint context is made: this toolkit needs none, and making one looks the window's style up.
    const wxAuiPaneInfoArray& panes = GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        const wxWindow* window = panes.Item(i).window;
        if (panes.Item(i).IsShown() && window && window->IsShown() && window->GetParent() == frame &&
            window->GetRect().Contains(box))
            return;
    }
    event.Skip();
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
