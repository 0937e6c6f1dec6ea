// ShapeMenuButtons.h - the toolbar's drop-down buttons of the measurement shapes.
#pragma once

#include <wx/toolbar.h>

#include <string>

// True for the toolbar buttons that open a menu of the ways to draw a shape.
bool IsShapeMenuButton(int command);
// The menu resource of a shape button; 0 for other commands.
int ShapeMenuResource(int command);

// Gives each shape button on `bar` its menu (first popup of its resource, localised); a click on
// the button or its arrow opens the menu, whose commands go to the active view.
void AttachShapeMenus(wxToolBar* bar, const std::string& resourceFolder);
// Opens the menu of the drop-down button `id` on `bar` below the button, where the mouse is.
void DropToolMenu(wxToolBar* bar, int id);
