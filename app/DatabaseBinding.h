// DatabaseBinding.h - ties the image database's commands and windows to the main frame and the profile.
#pragma once

class CMainFrame;
class Profile;

// Microscope mode only: binds View > Database and gives the database windows the profile and the
// main frame's messages. The connection ends with UnbindImageDatabase.
void BindImageDatabase(CMainFrame& main, Profile& profile);
void UnbindImageDatabase();
