// ExcelExport.cpp - the steps every export into a new workbook of "Excel.Application" shares.
#include "platform/office/ExcelExport.h"

#include "platform/office/ExcelWorkbook.h"

// Drives Excel through automation calls in a fixed order: NewExcelWorksheet starts the application
// and yields a sheet, the cell helpers write through ExcelCellRange, and ShowExcelWorkbook comes
// last. The cell helpers drop their failures, so a cell that cannot be written does not stop an
// export. A failure in the first or last step asks the application to quit, since nobody could
// close a hidden instance by hand.
HRESULT NewExcelWorksheet(const OfficeHost& host, DispatchPtr& excel, DispatchPtr& sheet) {
    if (const HRESULT hr = CreateOfficeApplication("Excel.Application", host, excel); hr < 0) return hr;
    DispatchPtr workbooks, worksheets;
    Variant workbook;
    HRESULT hr = DispatchGetObject("Workbooks", *excel, workbooks);
    if (hr >= 0) hr = DispatchCallAdd(&workbook, *workbooks, int16_t(1));
    const DispatchPtr book = VariantObject(workbook);
    // Add may succeed without handing back an object; this gives that case an error code before
    // `book` is dereferenced below.
    if (hr >= 0 && !book) hr = DISP_E_TYPEMISMATCH;
    if (hr >= 0) hr = DispatchGetObject("Worksheets", *book, worksheets);
    if (hr >= 0) hr = DispatchGetObjectArg("Item", *worksheets, sheet, int16_t(1));
    if (hr >= 0 && !sheet) hr = DISP_E_TYPEMISMATCH;
    if (hr < 0) DispatchCallMethod(nullptr, "Quit", *excel);
    return hr;
}

DispatchPtr ExcelCellRange(DispatchObject& sheet, int row, int column) {
    // One address serves as both corners of the range: row 3 and column 28 give "AB3" to "AB3".
    const std::string address = ExcelColumnLetters(column) + std::to_string(row);
    DispatchPtr cell;
    if (DispatchGetRange(sheet, cell, address, address) < 0) return nullptr;
    return cell;
}

void PutExcelCell(DispatchObject& sheet, int row, int column, const Variant& value) {
    if (const DispatchPtr cell = ExcelCellRange(sheet, row, column)) DispatchPutValue(*cell, value);
}

void PutExcelNumber(DispatchObject& sheet, int row, int column, double value, const std::string& code) {
    if (const DispatchPtr cell = ExcelCellRange(sheet, row, column)) {
        DispatchPutValue(*cell, value);
        DispatchPutVariant(*cell, "NumberFormat", code);
    }
}

void FitExcelColumn(DispatchObject& sheet, int column) {
    DispatchPtr entire;
    // The cell in row 1 is just the way to reach its whole column.
    if (const DispatchPtr cell = ExcelCellRange(sheet, 1, column);
        cell && DispatchGetObject("EntireColumn", *cell, entire) >= 0 && entire)
        DispatchCallMethod(nullptr, "AutoFit", *entire);
}

HRESULT ShowExcelWorkbook(DispatchObject& excel) {
    HRESULT hr = DispatchPutBool(excel, "Visible", true);
    if (hr >= 0) hr = DispatchPutBool(excel, "UserControl", true);
    if (hr < 0) DispatchCallMethod(nullptr, "Quit", excel);
    return hr;
}
