// ReportExcelFill.h - filling the private copy of an Excel template.
#pragma once

#include <string>

#include "platform/office/OfficeApplications.h"
#include "records/reports/ReportRequest.h"

// Fills the .xlsx at `path` in place through "Excel.Application": dates and units on the active
// sheet, then pictures, cell and table placeholders on the first sheet; saves it and shows it with
// the host's program. The failing result otherwise (STG_E_DOCFILECORRUPT for a file that is no
// workbook, which is left as it was).
HRESULT FillExcelReport(const std::string& path, const ReportRequest& request, const OfficeHost& host);
