// The tests' reach into the toolkit: where a tab's close button or a tool is, and a file dialog's name field.
#pragma once

#include <wx/gdicmn.h>

#include <string>

class wxFileDialog;
class wxMDIChildFrame;
class wxToolBar;

// Where a child frame's tab close button is on the screen; an empty rectangle when it has none.
wxRect TabCloseButtonScreenRect(wxMDIChildFrame& frame);
// The tooltip of a child frame's tab close button; empty when it has none.
std::string TabCloseButtonTooltip(wxMDIChildFrame& frame);
// Where a child frame's tab title is on the screen, the part of the tab a user clicks to bring the frame
// forward; an empty rectangle when it has none.
wxRect TabTitleScreenRect(wxMDIChildFrame& frame);

// Where the toolbar's tool `id` is on the screen; an empty rectangle when it is not shown.
wxRect ToolScreenRect(wxToolBar& toolbar, int id);

// Puts `text` into a save dialog's name field as a user types it there, the dialog's folder unchanged
// (a folder typed in front of the name is the toolkit's to resolve).
void TypeFileChooserName(wxFileDialog& dialog, const std::string& text);
