// DocumentOpener.h - handing a file written for the user to the desktop's program that shows it.
#pragma once

#include <functional>
#include <string>

#include "platform/office/OfficeApplications.h"

class wxWindow;

// Starts the desktop's program that shows the file at `path`; false when it could not be started, with
// `missing` set to a line that names the program not found. Set by the program at start-up; while it is
// unset no file can be shown.
using DocumentOpenerFunction = std::function<bool(const std::string& path, std::string& missing)>;
DocumentOpenerFunction& DocumentOpener();

// Shows the file at `path`; when no program could show it, a message over `parent` says so with
// `noProgram` (the text of the kind of file), the line naming the missing program and where the file is.
void ShowWrittenDocument(const std::string& path, const std::string& noProgram, wxWindow* parent);

// The desktop's program that shows the workbooks of the "Excel.Application" exports and the way to start
// it, asked at each export so that a changed opener applies, and the line that names a program not found.
// Set by the program at start-up; while unset no application can be created.
struct ExportOfficeSource {
    std::function<OfficeHost()> host;
    std::function<std::string(const std::string& program)> missingLine;
};
ExportOfficeSource& ExportOffice();
// The exports' host as it is now; without an opener while the source is unset.
OfficeHost ExportOfficeHost();
