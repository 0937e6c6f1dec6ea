// DesktopShow.h - handing a written file to the desktop's program that shows it, and saying so when none did.
#pragma once

#include <string>
#include <vector>

#include "platform/office/OfficeApplications.h"

// Starts `argv` (the desktop's opener, then the file as the last argument) and watches it: when the
// opener is not found, cannot be started or ends in failure, a message over the program's window says
// that no program showed the file, names the opener and says where the file is. The file is never
// removed: it is the user's from now on, and every failure is told here, so the answer is always true.
bool ShowOnDesktop(const std::vector<std::string>& argv);

// How the office applications show their documents: the desktop's opener (FolderOpenerProgram), through
// ShowOnDesktop.
OfficeHost DesktopOfficeHost();

// The message that no program showed the file at `path`: the text of its kind (Word document, Excel
// workbook, HTML page), `reason` and where the file is.
std::string NotShownMessage(const std::string& path, const std::string& reason);
