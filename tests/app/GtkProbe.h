// Where the toolkit shows a tab's close button or a toolbar's tool, for tests that click them.
#pragma once

#include <wx/gdicmn.h>

class wxMDIChildFrame;
class wxToolBar;

// Where a child frame's tab close button is on the screen; an empty rectangle when it has none.
wxRect TabCloseButtonScreenRect(wxMDIChildFrame& frame);
// Where a child frame's tab title is on the screen, the part of the tab a user clicks to bring the frame
// forward; an empty rectangle when it has none.
wxRect TabTitleScreenRect(wxMDIChildFrame& frame);

// Where the toolbar's tool `id` is on the screen; an empty rectangle when it is not shown.
wxRect ToolScreenRect(wxToolBar& toolbar, int id);
