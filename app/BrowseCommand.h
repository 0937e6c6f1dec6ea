// BrowseCommand.h - the main frame's Browse command: opens or activates the folder browser frame.
#pragma once

#include <string>

#include "app/AppState.h"
#include "app/Profile.h"

class CMainFrame;
class CBrowseFrame;

// Binds File > Browse to the main frame. The browser's sort order and icon size live in the profile
// section "browse", its folder in "titleext" "bdir".
void BindBrowseCommand(CMainFrame& main, const AppState& state, Profile& profile);

// The open browser frame, or null.
CBrowseFrame* CurrentBrowseFrame();

// Whether a file of this extension (without dot) is listed by the browser in the mode.
bool IsBrowsableExtension(const std::string& extension, bool astronomy);
