// NamingFolderChecks.h - the folder checks that the naming dialogs share.
#pragma once

#include <string>

class SettingsStore;
class wxTextCtrl;
class wxWindow;

// The folder of a settings section: its Path value trimmed, else the default image folder.
std::string NamingSectionFolder(const SettingsStore& settings, const char* section);

// The trimmed text made absolute: a relative text goes below the section folder of "Autoastro"
// (astronomy) or "Auto"; empty when the text is empty.
std::string QualifyNamingPath(const std::string& text, const SettingsStore& settings, bool astronomy);

// Creates the folder when missing and checks that it can be written; on failure focuses `edit` and
// shows "ids_writabledir" (no rights) or the system's text, and returns false.
bool EnsureWritableFolder(wxWindow* dialog, wxTextCtrl* edit, const std::string& folder);

// A message box over `dialog` after focusing `focus`.
void ShowNamingMessage(wxWindow* dialog, wxWindow* focus, const std::string& text, long icon);
