// DockManager.h - the main frame's docking manager, whose pane caption buttons name what they do.
#pragma once

#include <wx/aui/framemanager.h>

// The docking manager of the main frame: while the pointer rests on a pane's close button, the frame's
// tooltip names it; elsewhere the frame shows none.
class CDockManager : public wxAuiManager {
  public:
    CDockManager();

  private:
    void OnCaptionMotion(wxMouseEvent& event);
};
