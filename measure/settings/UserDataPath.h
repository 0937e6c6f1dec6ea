// UserDataPath.h - where per-user files lie: the folder names and a file's path by extension.
#pragma once

#include <optional>
#include <string>

// The folder names a per-user file lies in below the user's data folder; the program sets them
// from its product configuration before the first per-user file is used.
void SetUserDataNames(std::string company, std::string application);

// The per-user data folder <data folder>/<company>/<application>/, created when missing.
std::optional<std::string> GetUserDataFolder();

// Path of the per-user file with the given extension (".jdw", ".unit" ...): the running program's
// file name with that extension, in <data folder>/<company>/<application>/, which is created when
// missing. The data folder is $XDG_DATA_HOME, else ~/.local/share. Nullopt when the program's name or
// the data folder cannot be obtained.
std::optional<std::string> GetUserDataPath(const std::string& extension);
