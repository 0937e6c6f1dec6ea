// CommandIcons.h - the table of toolbar and status-bar command images.
#pragma once
// The one table of command images: standard commands take the desktop theme's icons, the
// program's own commands the SVG drawings under resources/icons.

#include <wx/bmpbndl.h>

#include <span>
#include <string>

struct CommandIcon {
    int command;
    const char* themeName;  // a freedesktop icon name, or null
    const char* svgName;    // resources/icons/<name>.svg, or null
};

std::span<const CommandIcon> CommandIconTable();
// The table entry of a command; null when the command has no image.
const CommandIcon* FindCommandIcon(int command);
// The command's image at a size; an invalid bundle when it has none or its file is missing.
wxBitmapBundle CommandIconBundle(int command, const std::string& resourceFolder, wxSize size);
