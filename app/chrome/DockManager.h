// DockManager.h - the main frame's docking manager, whose pane caption buttons name what they do and which
// draws its layout only where a paint can show it.
#pragma once

#include <wx/aui/framemanager.h>

// The docking manager of the main frame: while the pointer rests on a pane's close button, the frame's
// tooltip names it; elsewhere the frame shows none. The toolkit paints the frame beneath every window inside
// it that is redrawn (the live view, many times a second); a paint wholly beneath one pane's window shows
// nothing of the layout, which is then not drawn.
class CDockManager : public wxAuiManager {
  public:
    CDockManager();

  private:
    void OnCaptionMotion(wxMouseEvent& event);
    void OnFramePaint(wxPaintEvent& event);
};
