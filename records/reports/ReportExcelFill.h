// ReportExcelFill.h - filling the private copy of an Excel template.
#pragma once

#include <string>

#include "records/reports/ReportRequest.h"

// Fills the .xlsx at `path` in place: dates and units on the active sheet, then pictures, cell and
// table placeholders on the first sheet. False when the file is no readable workbook; the file is
// then left as it was.
bool FillExcelReport(const std::string& path, const ReportRequest& request);
