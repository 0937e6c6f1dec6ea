// SheetExport.h - CSV, HTML and Excel exports of the measurement sheet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "measure/layers/sheet/SheetColumns.h"
#include "measure/layers/sheet/SheetRowTable.h"
#include "platform/office/OfficeApplications.h"

class LayerSet;

// The sheet's exports: CSV file, HTML report and Excel workbook, and their field and cell rules.

// Appends one CSV field: quoted (quotes doubled) when it holds a comma, quote, CR or LF; a text
// that is not a plain number and starts with = + - @ TAB or CR gets a leading apostrophe so that
// no spreadsheet evaluates it.
void CsvWriteField(std::string& out, std::string_view text);
void CsvWriteFieldW(std::string& out, const std::u16string& text);

// True when the whole text is one finite decimal number ("12.50", "-3", "1e5").
bool IsPlainNumber(std::string_view text);

// The column positions each export writes, after the empty-column filter of `table`.
std::vector<int> CsvColumns(const ColumnTable& table);
std::vector<int> ExcelColumns(const ColumnTable& table);

// The CSV document of a row table: optional UTF-8 byte-order mark, the caption line, one line per
// row; every line ends in "\n".
std::string BuildSheetCsv(const SheetRowTable& rows, const ColumnTable& table, bool byteOrderMark);
// The rows of all layers of the set as CSV written through a temporary name; false with `error`
// set to the failing errno. Writes nothing when there is no row.
bool ExportSheetCsv(const LayerSet& set, const std::string& path, bool byteOrderMark, int* error);

// The HTML report of all layers of the set, every text escaped.
std::string BuildSheetHtml(const LayerSet& set);
// Writes the report to a new private file in the temporary folder (removed when the program ends)
// and returns its path; empty on failure.
std::string WriteSheetHtmlReport(const LayerSet& set);

// The header text of an Excel column: the caption with the unit when "DrawSize_Unit" is on.
std::u16string ExcelHeaderText(const ColumnTable& table, int position, bool calibrated);
// The spreadsheet column name of a 0-based column number ("A", "Z", "AA", "ZZ", "AAA").
std::string SpreadsheetColumnName(int column);
// Writes the tables one below the other into the first worksheet of a new workbook of
// "Excel.Application" and shows it: plain numbers become number cells, every other text a string
// cell. A failure code when the application or its workbook could not be reached or shown.
HRESULT ExportSheetToExcel(const std::vector<const SheetRowTable*>& tables, const OfficeHost& host);
// The current layer's rows through ExportSheetToExcel; nothing when it holds no object.
HRESULT ExportCurrentLayerToExcel(const LayerSet& set, const OfficeHost& host);

// "CSVUTF8" of section "Settings": whether a CSV file starts with the UTF-8 byte-order mark.
struct SheetExportOptions {
    bool csvUtf8 = false;
};
SheetExportOptions& GetSheetExportOptions();

class Mobj;
class wxWindow;

// CSV-append mode: while on, deleted objects and the objects of a destroyed layer set are appended
// as rows to the target file. Neither is kept between runs.
struct CsvAppendState {
    bool on = false;
    std::string path;
};
CsvAppendState& GetCsvAppendState();

// Appends one line per object that has a sheet row (index and name columns left out). The file's
// own byte-order mark decides nothing but whether a new, empty file gets one ("CSVUTF8"). False with
// `error` set when the target cannot be opened or written.
bool AppendObjectsToCsv(const std::vector<Mobj*>& objects, int* error);
// Runs AppendObjectsToCsv when the mode is on and shows a failure through the layer messages.
void AppendDeletedObjectsToCsv(const std::vector<Mobj*>& objects, wxWindow* parent);
