// BrowseCommand.h - the main frame's Browse command: opens or activates the folder browser frame.
#pragma once

#include <string>

#include "app/AppState.h"
#include "app/Profile.h"

class CMainFrame;
class CBrowseFrame;
class CThumbnailFrame;

// Binds File > Browse and the Thumbnail command (the window of the open images) to the main frame. The
// browser's sort order and icon size live in the profile section "browse", its folder in "titleext" "bdir".
void BindBrowseCommand(CMainFrame& main, const AppState& state, Profile& profile);

// The open browser frame, or null.
CBrowseFrame* CurrentBrowseFrame();
// The thumbnail window of the open images, or null.
CThumbnailFrame* CurrentThumbnailFrame();
// Draws the live cells of the thumbnail window again, when it is open; called for each new live frame.
void RefreshThumbnailLiveCells();
