// ScreenFitRect.h - where a window too large for the usable part of its screen goes, and at what size.
#pragma once

#include <wx/gdicmn.h>

#include <optional>

// Room left for the window manager's title bar and borders, which a window's own size leaves out.
inline constexpr int kWindowFrameAllowance = 40;

// The place and size for a window of `shown` size that is to open over `over` (its parent's rectangle) on
// a screen whose usable part is `area`: none when the window fits the area with the window manager's
// frame and holds its `contents` (as far as the room allows); else the window grown to its contents or
// shrunk to the room, never below `smallest` (the size the toolkit holds it at), centred over `over` and
// moved inside the area.
std::optional<wxRect> FitRectToScreen(const wxRect& shown, const wxSize& smallest, const wxSize& contents,
                                      const wxRect& over, const wxRect& area);
