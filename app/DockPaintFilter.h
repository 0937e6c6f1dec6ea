// DockPaintFilter.h - keeps the docking manager from redrawing its frame for areas its panes cover.
#pragma once

class wxAuiManager;

// Every redraw inside a docked pane or the child-frame area also reaches the managed frame, whose
// docking manager then draws all its captions, grippers and sashes again. Redraws that lie wholly
// under the frame's docked windows are dropped before the manager sees them.
void InstallDockPaintFilter(wxAuiManager& manager);
