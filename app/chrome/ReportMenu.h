// ReportMenu.h - the Report submenu of templates and the report commands of the main menu.
#pragma once

#include <cstddef>

class CMainFrame;
class wxMenu;

// Rebuilds the submenu that holds the first template command: one item per template, its name
// shown literally, the first 32 bound to the template commands; a greyed "None" without templates.
// The number of templates listed.
size_t FillReportMenu(wxMenu& menu, bool enabled);

// Binds Current Report, the template commands and the submenu's refill to the main frame.
void InstallReportMenus(CMainFrame& main);
