// ReadKeptFile.h - reading a file the program keeps for itself: a regular file only, within a size limit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Reads the whole of `path` when it is a regular file of at most `limit` bytes, in one bounded pass.
// A FIFO, device, socket or folder is refused without waiting for any other program (errno EINVAL, or
// EISDIR for a folder), a longer file with EFBIG; `error`, when given, receives the errno of the refusal
// or of the step that failed. Never throws.
std::optional<std::string> ReadKeptFile(const std::string& path, size_t limit, int* error = nullptr);
