// ReplaceFile.h - writing a file through a temporary name and a rename.
#pragma once

#include <string>
#include <string_view>

// Writes `bytes` beside `path` under a temporary name (mode 0600) and renames it into place, so a failed
// write never leaves a torn or emptied file. On failure the temporary file is removed and `error`, when
// given, receives the errno of the step that failed.
bool ReplaceFileBytes(const std::string& path, std::string_view bytes, int* error = nullptr);
// The same for a file made for other programs and people: it gets the mode of any new file the user makes
// (read and write for all, less the user's file-creation mask).
bool ExportFileBytes(const std::string& path, std::string_view bytes, int* error = nullptr);
