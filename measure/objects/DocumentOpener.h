// DocumentOpener.h - handing a file written for the user to the desktop's program that shows it.
#pragma once

#include <functional>
#include <string>

#include "platform/office/OfficeApplications.h"

class wxWindow;

// Hands the file at `path` to the desktop's program that shows it, which says so when it cannot. Set by
// the program at start-up; while it is unset no file can be shown.
using DocumentOpenerFunction = std::function<void(const std::string& path)>;
DocumentOpenerFunction& DocumentOpener();

// Shows the file at `path`; while no opener is set, a message over `parent` says so with `noProgram` (the
// text of the kind of file) and where the file is.
void ShowWrittenDocument(const std::string& path, const std::string& noProgram, wxWindow* parent);

// The desktop's program that shows the workbooks of the "Excel.Application" exports and the way to start
// it, asked at each export so that a changed opener applies. Set by the program at start-up; while unset
// no workbook can be shown.
using ExportOfficeSource = std::function<OfficeHost()>;
ExportOfficeSource& ExportOffice();
// The exports' host as it is now; without an opener while the source is unset.
OfficeHost ExportOfficeHost();
