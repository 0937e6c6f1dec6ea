// ModuleSiblingFile.h - where the program's companion files (".exml", ".dis") are looked for.
#pragma once

#include <optional>
#include <string>

// Companion file of the program (its base name with the extension): the folder above the
// program's folder wins when the file exists there, else the program's own folder.
std::optional<std::string> FindModuleSiblingFile(const std::string& extension);
std::optional<std::string> FindModuleSiblingFile(const std::string& programFolder,
                                                 const std::string& baseName, const std::string& extension);
