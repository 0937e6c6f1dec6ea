// PipetteCursor.h - the pipette mouse cursor, drawn from the program's numbered SVG resource.
#pragma once

#include <wx/cursor.h>

// The drawing's size in pixels and the pixel under the pipette's tip, the cursor's hot spot.
inline constexpr int kPipetteCursorSize = 32;
inline constexpr int kPipetteCursorTipX = 2;
inline constexpr int kPipetteCursorTipY = 28;

// The pipette cursor; the cross cursor when the drawing cannot be loaded, so picking still shows
// its point.
wxCursor LoadPipetteCursor();
