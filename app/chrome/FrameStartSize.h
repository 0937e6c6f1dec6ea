// FrameStartSize.h - where the main window starts: its default size, kept inside the screen's work area.
#pragma once

#include <wx/gdicmn.h>

// The main window's first place on a screen whose work area (the screen less the desktop's panels) is
// `workArea`: the default size, cut to the work area, at its top left corner.
wxRect MainFrameStartRect(const wxRect& workArea);
