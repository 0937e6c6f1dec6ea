// ScreenGrab.h - what the screen shows of a window, read from the display afresh on every call.
#pragma once

#include <wx/image.h>

class wxWindow;

// The toolkit's screen device context keeps the first picture it read of the display, so every later
// shot of one process would repeat it; this reads the display's root window each time instead.
wxImage ScreenImageOf(wxWindow* window);

// What the screen shows in a rectangle of the display, read afresh; a small rectangle reads quickly.
wxImage ScreenImageAt(const wxRect& screen);
