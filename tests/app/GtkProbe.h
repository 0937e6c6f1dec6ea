// The tests' reach into the toolkit: where a tab's close button, a tool or a menu item is, and a file
// dialog's name field.
#pragma once

#include <wx/gdicmn.h>

#include <string>

class wxChoice;
class wxFileDialog;
class wxMenu;
class wxMenuItem;
class wxMDIChildFrame;
class wxToolBar;
class wxWindow;

// Where a child frame's tab close button is on the screen; an empty rectangle when it has none.
wxRect TabCloseButtonScreenRect(wxMDIChildFrame& frame);
// The tooltip of a child frame's tab close button; empty when it has none.
std::string TabCloseButtonTooltip(wxMDIChildFrame& frame);
// Where a child frame's tab title is on the screen, the part of the tab a user clicks to bring the frame
// forward; an empty rectangle when it has none.
wxRect TabTitleScreenRect(wxMDIChildFrame& frame);

// Whether the frame's tab shows in its tab group: the toolkit shows the tab of a page whose window is
// visible.
bool TabShown(wxMDIChildFrame& frame);

// Where the toolbar's tool `id` is on the screen; an empty rectangle when it is not shown.
wxRect ToolScreenRect(wxToolBar& toolbar, int id);

// Puts `text` into a save dialog's name field as a user types it there, the dialog's folder unchanged
// (a folder typed in front of the name is the toolkit's to resolve).
void TypeFileChooserName(wxFileDialog& dialog, const std::string& text);

// Where a file dialog lies on the screen, its window frame included.
wxRect FileChooserScreenRect(wxFileDialog& dialog);
// Where a file dialog's accepting button (Open, Save) or its Cancel button shows; empty when not shown.
wxRect FileChooserButtonRect(wxFileDialog& dialog, bool accept);
// Where a save dialog's name field shows; empty when it shows none.
wxRect FileChooserNameRect(wxFileDialog& dialog);

// Where a menu's title shows in its frame's menu bar; an empty rectangle when it is not shown.
wxRect MenuTitleScreenRect(wxMenu& menu);
// Where a menu item shows in its open menu; an empty rectangle when its menu is not open.
wxRect MenuItemScreenRect(wxMenuItem& item);
// Whether a drop-down list shows its entries, opened by a click.
bool ChoiceListShown(wxChoice& choice);
// Where a click opens a drop-down list.
wxPoint ChoiceListOpener(wxChoice& choice);

// Whether the menu is open on the screen.
bool MenuShownOnScreen(wxMenu& menu);
// Whether the item is the one its open menu shows selected, the one under the pointer.
bool MenuItemSelected(wxMenuItem& item);
// Whether the menu shows the item as a user can pick it (not greyed).
bool MenuItemShownEnabled(wxMenuItem& item);

// Whether the keyboard focus of the window's top-level window is on the window or inside it, as GTK keeps
// it whether or not the top-level window is active.
bool HoldsWindowFocus(wxWindow& window);
