// SafeFileWriter.h - writes a file so that a failed write never destroys the one that was there.
#pragma once

#include <functional>
#include <string>

// Writes a file through a temporary file in the same folder and renames it into place, so a failed
// write never destroys the file that was there. `write` gets a descriptor it must close; it answers
// true when every byte was written. Temporaries that an ended process left in the folder go first.
bool WriteFileSafely(const std::string& path, const std::function<bool(int fd)>& write);
