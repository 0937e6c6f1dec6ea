// NumberWorkbook.cpp - a new workbook whose one worksheet holds number cells.
#include "platform/office/NumberWorkbook.h"

#include "platform/office/ExcelWorkbook.h"
#include "platform/office/OfficePackage.h"

namespace {

// Builds the sheet as plain text; no escaping is needed, since only digits, minus signs and column
// letters are inserted.
std::string Worksheet(const std::vector<std::vector<int64_t>>& rows) {
    std::string xml =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string row = std::to_string(r + 1);
        // An empty inner vector still gets its row element, so the rows after it keep their
        // numbers.
        xml += "<row r=\"" + row + "\">";
        // Columns count from 1 for the letters: r = 1, c = 26 gives "AA2".
        for (size_t c = 0; c < rows[r].size(); ++c)
            xml += "<c r=\"" + ExcelColumnLetters(int(c) + 1) + row + "\"><v>" + std::to_string(rows[r][c]) +
                   "</v></c>";
        xml += "</row>";
    }
    return xml + "</sheetData></worksheet>";
}

}  // namespace

bool SaveNumberWorkbook(const std::string& path, const std::vector<std::vector<int64_t>>& rows) {
    // The part name must be the one NewPackage gives its only worksheet.
    OfficePackage package = ExcelWorkbook::NewPackage();
    package.Write("xl/worksheets/sheet1.xml", Worksheet(rows));
    return package.Save(path);
}
