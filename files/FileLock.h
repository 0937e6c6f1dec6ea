// FileLock.h - whether another program holds a lock on a file.
#pragma once

#include <string>

// True when another process holds a lock that keeps others from writing the file: a record lock over any
// part of it (fcntl, read or write) or a lock on the whole file (flock). Locks this process holds through
// fcntl do not count. A file that cannot be opened holds no lock.
bool IsFileLockedElsewhere(const std::string& path);
