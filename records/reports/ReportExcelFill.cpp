// ReportExcelFill.cpp - the Excel fill: text placeholders, pictures, and the table rows of the first sheet.
#include "records/reports/ReportExcelFill.h"

#include "platform/office/Dispatch.h"
#include "platform/office/ExcelWorkbook.h"
#include "platform/office/OfficeShapes.h"
#include "records/reports/ReportPictures.h"
#include "records/reports/ReportPlaceholders.h"
#include "records/reports/ReportReplace.h"

namespace {

// The part of the sheet searched for table placeholders: rows 1 to 128, columns "A" to "Z".
constexpr int kScanRows = 128;
constexpr int kScanColumns = 26;
// Range.Insert shifting cells down, and PasteSpecial's formats-only paste without an operation.
constexpr int32_t kShiftDown = -4121;
constexpr int32_t kPasteFormats = -4122;
constexpr int32_t kNoOperation = -4142;

void ReplaceSheetPictures(DispatchObject& worksheet, const ReportRequest& request) {
    std::vector<PictureSlot> slots;
    ReplacePicturePlaceholders(worksheet, "Shapes", kShapePicture, slots);
    PlacePictures(worksheet, slots, request.images, false);
}

// The cell at `column` of `row`; null when it cannot be reached.
DispatchPtr CellRange(DispatchObject& worksheet, int row, int column) {
    const std::string address = ExcelColumnLetters(column) + std::to_string(row);
    DispatchPtr cell;
    if (DispatchGetRange(worksheet, cell, address, address) < 0) return nullptr;
    return cell;
}

// The cell's value when it is a text; only texts hold placeholders.
std::optional<std::string> CellText(DispatchObject& worksheet, int row, int column) {
    const DispatchPtr cell = CellRange(worksheet, row, column);
    Variant value;
    if (!cell || DispatchGetPropertyByName(*cell, "Value", value) < 0 ||
        !std::holds_alternative<std::string>(value))
        return std::nullopt;
    return VariantText(value);
}

// Writes texts from `column` on; cells past column "Z" are not written.
void WriteCells(DispatchObject& worksheet, int row, int column, const std::vector<std::string>& texts) {
    for (size_t k = 0; k < texts.size() && column + int(k) <= kScanColumns; ++k)
        if (const DispatchPtr cell = CellRange(worksheet, row, column + int(k)))
            DispatchPutValue(*cell, texts[k]);
}

// Whole rows `first` to `last`; null when they cannot be reached.
DispatchPtr RowRange(DispatchObject& worksheet, int first, int last) {
    DispatchPtr rows;
    if (DispatchGetObjectArg("Rows", worksheet, rows, std::to_string(first) + ":" + std::to_string(last)) < 0)
        return nullptr;
    return rows;
}

// Makes room for `count` rows at `row`, all formatted as the placeholder's row: the rows above the
// placeholder's are inserted at once, the placeholder's row moves to the last of the block and its
// formats are pasted over the block.
void DuplicateRows(DispatchObject& worksheet, int row, size_t count) {
    if (count <= 1) return;
    const int last = row + int(count) - 1;
    const DispatchPtr inserted = RowRange(worksheet, row, last - 1);
    if (!inserted || DispatchInvoke(DISPATCH_METHOD, nullptr, *inserted, "Insert", {kShiftDown}) < 0) return;
    const DispatchPtr placeholder = RowRange(worksheet, last, last);
    const DispatchPtr block = RowRange(worksheet, row, last);
    if (!placeholder || !block) return;
    DispatchCallMethod(nullptr, "Copy", *placeholder);
    // Positional arguments go last parameter first: Transpose, SkipBlanks, Operation, Paste.
    DispatchInvoke(DISPATCH_METHOD, nullptr, *block, "PasteSpecial",
                   {VariantBool{0}, VariantBool{0}, kNoOperation, kPasteFormats});
    DispatchPtr application;
    if (DispatchGetObject("Application", *block, application) >= 0 && application)
        DispatchPutBool(*application, "CutCopyMode", false);
}

// Expands the table placeholders of one row from the left; a table or row placeholder ends the row.
void ExpandSheetRow(DispatchObject& worksheet, int row, const ReportRequest& request) {
    const auto& tables = request.tables;
    for (int column = 1; column <= kScanColumns; ++column) {
        const std::optional<std::string> text = CellText(worksheet, row, column);
        if (!text || text->empty()) continue;
        int t = 0, r = 0;
        if (*text == "{{MH}}") {
            WriteCells(worksheet, row, column, request.captions);
        } else if (WholeRowPlaceholder(*text, t, r) && t >= 1 && size_t(t) <= tables.size() && r >= 1 &&
                   size_t(r) <= tables[size_t(t) - 1].rows.size()) {
            WriteCells(worksheet, row, column, tables[size_t(t) - 1].rows[size_t(r) - 1]);
            return;
        } else if ((t = WholeTablePlaceholder(*text)) > 0 && size_t(t) <= tables.size()) {
            const auto& rows = tables[size_t(t) - 1].rows;
            DuplicateRows(worksheet, row, rows.size());
            for (size_t i = 0; i < rows.size(); ++i)
                WriteCells(worksheet, row + int(i), column, rows[i]);
            return;
        } else if (*text == "{{MT}}") {
            DuplicateRows(worksheet, row, request.RowCount());
            int target = row;
            for (const ReportTable& source : tables)
                for (const auto& values : source.rows)
                    WriteCells(worksheet, target++, column, values);
        }
    }
}

void FillWorkbook(DispatchObject& excel, DispatchObject& worksheet, const ReportRequest& request) {
    for (const auto& [find, replacement] : DateUnitReplacements(request))
        ExcelReplaceAll(excel, find, replacement);
    ReplaceSheetPictures(worksheet, request);
    if (request.RowCount() == 0) return;
    for (const auto& [find, replacement] : TableCellReplacements(request.tables))
        ExcelReplaceAll(excel, find, replacement);
    // From the last row up, so that rows inserted below never meet the scan again.
    for (int row = kScanRows; row >= 1; --row)
        ExpandSheetRow(worksheet, row, request);
}

}  // namespace

HRESULT FillExcelReport(const std::string& path, const ReportRequest& request, const OfficeHost& host) {
    DispatchPtr excel;
    if (const HRESULT hr = CreateOfficeApplication("Excel.Application", host, excel); hr < 0) return hr;
    DispatchPutBool(*excel, "DisplayAlerts", false);
    DispatchPtr workbooks, workbook, worksheets, worksheet, cell;
    HRESULT hr = DispatchGetObject("Workbooks", *excel, workbooks);
    if (hr >= 0) hr = DispatchInvokeObject(DISPATCH_METHOD, workbook, *workbooks, "Open", {path});
    if (hr >= 0) hr = DispatchGetObject("Worksheets", *workbook, worksheets);
    if (hr >= 0) hr = DispatchGetObjectArg("Item", *worksheets, worksheet, int16_t(1));
    if (hr >= 0) {
        FillWorkbook(*excel, *worksheet, request);
        if (DispatchGetRange(*worksheet, cell, std::string("A1"), std::string("A1")) >= 0)
            DispatchCallMethod(nullptr, "Select", *cell);
        hr = DispatchInvoke(DISPATCH_METHOD, nullptr, *workbook, "Save");
    }
    if (hr >= 0) {
        DispatchPutBool(*excel, "DisplayAlerts", false);
        hr = DispatchPutBool(*excel, "Visible", true);
    }
    if (hr < 0) DispatchCallMethod(nullptr, "Quit", *excel);
    return hr;
}
