// RulerMenu.h - the rulers' context menu: length units, angle unit and grids.
#pragma once

#include <wx/menu.h>

#include <string>

class CMainFrame;

constexpr int kRulerMenu = 221;
constexpr int kAstronomyRulerMenu = 461;

// Empties the popup and lists the pixel unit, then each unit in use as "name (short name)", checked
// when current, then Customize... and Angle Unit.
void BuildUnitMenu(wxMenu& popup);

// A ruler's right click shows menu 221 (461 in astronomy mode) owned by the main frame, so that its
// commands reach the active view; the length-unit commands choose the unit.
void InstallRulerMenu(CMainFrame& main, bool astronomy, const std::string& resourceFolder);
