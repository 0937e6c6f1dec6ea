// ShownCursor.h - the tests' look at the cursor the X server shows at the pointer.
#pragma once

#include <wx/gdicmn.h>

// The cursor at the pointer as a user sees it.
struct ShownCursor {
    wxSize size;
    wxPoint hotSpot{-1, -1};
    // The pixel under the hot spot is drawn, not transparent.
    bool hotSpotDrawn = false;
};
ShownCursor CursorAtPointer();
