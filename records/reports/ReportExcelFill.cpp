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

void ReplacePictures(DispatchObject& worksheet, ExcelSheet& sheet, const ReportRequest& request) {
    std::vector<PictureSlot> slots;
    ReplacePicturePlaceholders(worksheet, "Shapes", kShapePicture, slots);
    std::vector<int> numbers;
    for (const PictureSlot& slot : slots)
        numbers.push_back(slot.number);
    const std::vector<int> images = AssignPictures(numbers, request.images.size());
    for (size_t j = 0; j < slots.size(); ++j) {
        const ExcelPicture* picture = ExcelPictureOf(*slots[j].shape);
        if (images[j] < 0 || !picture) continue;
        const uint8_t* dib = request.images[size_t(images[j])].get();
        const std::string png = EncodeReportPng(dib);
        if (png.empty()) continue;
        const PictureSize size = FitPicture(slots[j].width, slots[j].height, dib);
        sheet.ReplacePicture(*picture, png, size.width, size.height);
    }
}

// Writes texts from `column` on; cells past column "Z" are not written.
void WriteCells(ExcelSheet& sheet, int row, int column, const std::vector<std::string>& texts) {
    for (size_t k = 0; k < texts.size() && column + int(k) <= kScanColumns; ++k)
        sheet.SetCellText(row, column + int(k), texts[k]);
}

// Makes room for `count` rows at `row`, all formatted as the placeholder's row.
void DuplicateRows(ExcelSheet& sheet, int row, size_t count) {
    if (count > 1) sheet.InsertRows(row, int(count) - 1);
}

// Expands the table placeholders of one row from the left; a table or row placeholder ends the row.
void ExpandRow(ExcelSheet& sheet, int row, const ReportRequest& request) {
    const auto& tables = request.tables;
    for (int column = 1; column <= kScanColumns; ++column) {
        const std::optional<std::string> text = sheet.CellText(row, column);
        if (!text || text->empty()) continue;
        int t = 0, r = 0;
        if (*text == "{{MH}}") {
            WriteCells(sheet, row, column, request.captions);
        } else if (WholeRowPlaceholder(*text, t, r) && t >= 1 && size_t(t) <= tables.size() && r >= 1 &&
                   size_t(r) <= tables[size_t(t) - 1].rows.size()) {
            WriteCells(sheet, row, column, tables[size_t(t) - 1].rows[size_t(r) - 1]);
            return;
        } else if ((t = WholeTablePlaceholder(*text)) > 0 && size_t(t) <= tables.size()) {
            const auto& rows = tables[size_t(t) - 1].rows;
            DuplicateRows(sheet, row, rows.size());
            for (size_t i = 0; i < rows.size(); ++i)
                WriteCells(sheet, row + int(i), column, rows[i]);
            return;
        } else if (*text == "{{MT}}") {
            DuplicateRows(sheet, row, request.RowCount());
            int target = row;
            for (const ReportTable& source : tables)
                for (const auto& values : source.rows)
                    WriteCells(sheet, target++, column, values);
        }
    }
}

void FillWorkbook(DispatchObject& excel, DispatchObject& worksheet, ExcelSheet& sheet,
                  const ReportRequest& request) {
    for (const auto& [find, replacement] : DateUnitReplacements(request))
        ExcelReplaceAll(excel, find, replacement);
    ReplacePictures(worksheet, sheet, request);
    if (request.RowCount() == 0) return;
    for (const auto& [find, replacement] : TableCellReplacements(request.tables))
        ExcelReplaceAll(excel, find, replacement);
    // From the last row up, so that rows inserted below never meet the scan again.
    for (int row = kScanRows; row >= 1; --row)
        ExpandRow(sheet, row, request);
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
        FillWorkbook(*excel, *worksheet, *ExcelSheetOf(*worksheet), request);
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
