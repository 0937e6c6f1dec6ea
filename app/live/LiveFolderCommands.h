// LiveFolderCommands.h - the astronomy toolbar's go-to button and its two folder commands.
#pragma once

#include <wx/toolbar.h>

#include <string>

// Gives the go-to button on `bar` its menu (the first popup of menu 506, localised). A click on the
// button opens the record folder while the live video records, the image folder while its
// time-lapse runs, and otherwise drops the menu down.
void AttachGoToFolderMenu(wxToolBar* bar, const std::string& resourceFolder);
