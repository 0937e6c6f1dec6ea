// GridPresetMenu.h - the grid presets in the Preset submenus and the preset manager command.
#pragma once

class CMainFrame;
class wxMenu;
class wxMenuBar;

// Lists the presets after the submenu's first three items (Save..., Management..., separator):
// one item per preset, commands kCmdFirstGridPreset onward, at most 20; "None", greyed, when there is none.
void FillGridPresetMenu(wxMenu& presetMenu);
// The same for the submenu holding Save... anywhere in `menu`, or in the menu bar.
void FillGridPresetMenuIn(wxMenu& menu);
void FillGridPresetMenuIn(wxMenuBar& bar);

// Management... runs the preset manager; the menu bar lists the presets now and after each change.
void InstallGridPresetMenus(CMainFrame& main);
