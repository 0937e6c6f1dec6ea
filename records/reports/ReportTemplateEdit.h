// ReportTemplateEdit.h - opening a template for editing in the office application of its kind.
#pragma once

#include <string>

#include "platform/office/OfficeApplications.h"

// Opens the template at `path` in "Excel.Application" (a .xlsx) or "Word.Application" and shows it
// for editing; the application's result (CO_E_CLASSSTRING when it is not there).
HRESULT OpenReportTemplate(const std::string& path, const OfficeHost& host);
