// LibraryInit.h - the driver library's start-up when it is loaded, and the host program's name.
#pragma once

#include <string>

// Start-up of the driver library: log, processor features, header, options and the CPU policy,
// in that order. Runs once when the library is loaded, before any other call into it.
void InitDll(const std::string& libraryPath);

// The host program's file name without its extension, as the raw-variant switch compares it.
std::string HostProgramStem();
