// The close button on a child frame's tab.
#pragma once

class wxMDIChildFrame;

// Gives a child frame's tab a close button that closes the frame as Ctrl+F4 does. The tab's
// label is rebuilt whenever the toolkit sets the title again, so callers repeat this after
// every title change.
void ShowTabCloseButton(wxMDIChildFrame& frame);
