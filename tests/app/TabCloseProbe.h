#pragma once

#include <wx/gdicmn.h>

class wxMDIChildFrame;

// Where a child frame's tab close button is on the screen; an empty rectangle when it has none.
wxRect TabCloseButtonScreenRect(wxMDIChildFrame& frame);
