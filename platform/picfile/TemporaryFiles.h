// TemporaryFiles.h - the hidden temporaries that saves write beside their targets, and removing stale ones.
#pragma once

#include <string>

// A save writes a hidden temporary in the target's folder and renames it into place. Ours are named
// ".<target name>.XXXXXX.part" and ".fits-XXXXXX" (XXXXXX: six letters or digits from mkstemp); a process
// killed during a save leaves its temporary behind.

// True for a file name of our temporaries' making.
bool IsOwnTemporaryName(const std::string& name);

// Marks the temporary open on `fd` as in use until that descriptor and its duplicates are closed.
bool HoldTemporary(int fd);

// Removes the temporaries in `folder` that no process holds and that have not changed for a while: our
// own regular files of our naming only. Runs once per folder in a run of the program.
void RemoveStaleTemporaries(const std::string& folder);
