// DatabaseBinding.h - ties the image database's commands and windows to the main frame and the profile.
#pragma once

#include <string>
#include <vector>

class CMainFrame;
class CScopeView;
class Profile;
class wxWindow;

// Microscope mode only: binds View > Database and gives the database windows the profile and the
// main frame's messages. The connection ends with UnbindImageDatabase.
void BindImageDatabase(CMainFrame& main, Profile& profile);
void UnbindImageDatabase();
// The program's private temporary folder, under which the database's file copies are made.
void SetDatabaseTempFolder(const std::string& folder);

// Insert into Database of still images: a copy of each view's image in its own format becomes one
// image of a new record. False when nothing was stored.
bool InsertViewsIntoDatabase(const std::vector<CScopeView*>& views, wxWindow* parent);
// Insert into Database of an image window: its image becomes the image of a new record, and then belongs
// to that stored file: nothing is left to save, and File Save writes it back there.
bool InsertViewIntoDatabase(CScopeView& view, wxWindow* parent);
