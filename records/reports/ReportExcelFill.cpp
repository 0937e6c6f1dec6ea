// ReportExcelFill.cpp - the Excel fill.
#include "records/reports/ReportExcelFill.h"

bool FillExcelReport(const std::string& path, const ReportRequest& request) {
    return false;
}
