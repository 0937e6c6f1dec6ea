// QuickSaveRename.h - the name question before a quick save and the rules for a typed file name.
#pragma once

#include <string>

#include "files/FileContext.h"

// Whether a typed file name holds one of the characters a file name may not contain: < > : " / \ | ? *
bool HasForbiddenNameCharacter(const std::string& name);

// The path after the user renamed the file of `path` to `typed` (no folder, no extension): the original
// folder with the typed name, and the original extension added unless the name already ends with it
// (a name ending in "." gets the extension without a second dot).
std::string JoinQuickSaveName(const std::string& path, const std::string& typed);

// Asks for the quick-save file name when QuickSave\ShowRenameDlg is on and changes `path` in place;
// false when the user cancelled. With the switch off the path stays and the answer is true.
bool AskQuickSaveName(const FileContext& ctx, std::string& path);
