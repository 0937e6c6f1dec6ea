// CaptureFolders.h - the folders that recordings and automatic captures of the live video go into.
#pragma once

#include <string>

class SettingsStore;

// The record folder: Record\Path (trailing blanks trimmed), else the program's folder in the
// documents folder; in astronomy mode with the sub-folder of Record\Subdir for `target`. Created.
std::string GetRecordFolder(const SettingsStore& settings, bool astronomy, const std::string& target);
// The astronomy image folder: Autoastro\Path (trailing blanks trimmed), else the program's folder in
// the documents folder, with the sub-folder of Autoastro\Subdir for `target`. Created.
std::string GetImageFolder(const SettingsStore& settings, const std::string& target);
