// InputFile.h - opening a file named from outside for reading: regular files only, never blocking.
#pragma once

#include <sys/stat.h>

#include <string>

// Opens `path` read-only and answers its descriptor when it is a regular file, with its status in `st`.
// A FIFO, device or socket would block a plain open() until some other program acts, so the open does
// not wait and anything but a regular file is refused: -1 with errno EISDIR for a folder, EINVAL for any
// other kind of file, or open()'s own error.
int OpenInputFile(const std::string& path, struct stat& st);
