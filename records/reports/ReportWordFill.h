// ReportWordFill.h - filling the private copy of a Word template.
#pragma once

#include <string>

#include "records/reports/ReportRequest.h"

// Fills the .docx at `path` in place: dates and units, pictures, then cell and table placeholders.
// False when the file is no readable Word document; the file is then left as it was.
bool FillWordReport(const std::string& path, const ReportRequest& request);
