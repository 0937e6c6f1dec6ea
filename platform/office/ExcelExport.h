// ExcelExport.h - the steps every export into a new workbook of "Excel.Application" shares.
#pragma once

#include "platform/office/OfficeApplications.h"

// The application and the first worksheet of a new workbook; the application quits when a step fails.
HRESULT NewExcelWorksheet(const OfficeHost& host, DispatchPtr& excel, DispatchPtr& sheet);
// The cell at `row` and `column` (from 1); null when it cannot be reached.
DispatchPtr ExcelCellRange(DispatchObject& sheet, int row, int column);
// Sets the cell's Value; a cell that cannot be reached stays empty.
void PutExcelCell(DispatchObject& sheet, int row, int column, const Variant& value);
// Writes a number shown in the number format `code` ("0.00", "0.00%"); a cell that cannot be reached
// stays empty.
void PutExcelNumber(DispatchObject& sheet, int row, int column, double value, const std::string& code);
// Fits the width of the whole column (from 1) to its contents.
void FitExcelColumn(DispatchObject& sheet, int column);
// Shows the workbook and leaves it to the user; the application quits when that fails.
HRESULT ShowExcelWorkbook(DispatchObject& excel);
