// PddllKey.h - the per-user registry key that image operations keep their settings in.
#pragma once

#include <string>

#include "platform/registry/RegKey.h"

// The image-operation settings key HKEY_CURRENT_USER\SOFTWARE\<company>\<application>\pddll,
// created at start-up and kept for the program's life. Null when it cannot be created or
// opened: readers then use their defaults and writers store nothing.
bool OpenPddllKey(const std::string& company, const std::string& application);
const registry::RegKey* PddllKey();
