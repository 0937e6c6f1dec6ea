// Shared libraries named by the product configuration ("orielcam.dll") are loaded from the
// program's own folder only, by absolute path.
#pragma once

#include <string>

// Folder of the running program (from /proc/self/exe), without a trailing '/'.
std::string ProgramFolder();
// Base name of the running program ("vireon").
std::string ProgramBaseName();

// Platform file name of a configured library: "name.dll" -> "libname.so"; a name with any
// other extension is used as written. Empty when the name holds a path separator or is empty,
// so a configured name can never reach outside the program's folder.
std::string SharedLibraryFileName(const std::string& configuredName);

// dlopen of folder/SharedLibraryFileName(name); null when the name is refused or loading fails.
void* LoadProgramLibrary(const std::string& folder, const std::string& configuredName);
