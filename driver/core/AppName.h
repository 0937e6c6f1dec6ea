// AppName.h - the application name the host sets, the middle key of every camera's settings path.
#pragma once

#include <string>

// The application name the host sets with DllAppName; the settings store of every camera opened
// afterwards uses it as the middle key of its registry path. Empty until the host sets one.
void SetAppName(const char* name);
std::string AppName();
