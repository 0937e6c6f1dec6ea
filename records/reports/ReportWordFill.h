// ReportWordFill.h - filling the private copy of a Word template.
#pragma once

#include <string>

#include "platform/office/OfficeApplications.h"
#include "records/reports/ReportRequest.h"

// Fills the .docx at `path` in place through "Word.Application": dates and units, pictures, then
// cell and table placeholders; saves it and shows it with the host's program. The failing result
// otherwise (STG_E_DOCFILECORRUPT for a file that is no Word document, which is left as it was).
HRESULT FillWordReport(const std::string& path, const ReportRequest& request, const OfficeHost& host);
