// The .xlsx export of the measurement sheet: a new workbook in the temporary folder.
#include <xlsxwriter.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "measure/layers/LayerSet.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/sheet/SheetExport.h"
#include "measure/settings/MeasureRecords.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// Writes sheet rows to an .xlsx workbook through libxlsxwriter. ExportCurrentLayerXlsx builds the
// current layer's row table, reserves a temporary file and passes both to WriteSheetXlsx, which
// drops empty columns, writes one header row and then the rows of each table, and sets the column
// widths last. The header helpers work out which unit, if any, a caption carries. Failures travel
// as text: WriteSheetXlsx returns an empty string on success, while the export returns the path
// and reports through its error argument.
enum class HeaderUnitKind { None, Length, Area, Angle };

HeaderUnitKind LuaColumnUnitKind(const std::string& guid) {
    if (!LuaMeasureDefList) return HeaderUnitKind::None;
    for (const LuaMeasureDef& def : *LuaMeasureDefList) {
        // The first definition that passes this test settles the unit; a later one for the same
        // column is not consulted, even when the first has a value type without a unit.
        if (def.mtype != 0 || def.column != guid) continue;
        switch (def.valueType) {
            case LUA_LENGTH:
                return HeaderUnitKind::Length;
            case LUA_AREA:
                return HeaderUnitKind::Area;
            case LUA_ANGLE:
                return HeaderUnitKind::Angle;
            default:
                return HeaderUnitKind::None;
        }
    }
    return HeaderUnitKind::None;
}

HeaderUnitKind ColumnUnitKind(const ColumnKey& key) {
    if (key.IsUser()) return LuaColumnUnitKind(key.userColumn);
    switch (key.quantity) {
        case kQuantityDiameter:
        case kQuantityLength:
        case kQuantityDistance:
        case kQuantityWidth:
        case kQuantityHeight:
        case kQuantityMeanSegmentLength:
        case kQuantityRadius:
        case kQuantityTotalLength:
            return HeaderUnitKind::Length;
        case kQuantityArea:
            return HeaderUnitKind::Area;
        case kQuantityAngle:
        case kQuantityMeanSegmentAngle:
            return HeaderUnitKind::Angle;
        default:
            return HeaderUnitKind::None;
    }
}

// Cell texts use the program's decimal separator; the number test reads a point.
bool XlsxNumberValue(const std::string& text, double& value) {
    std::string copy = text;
    if (DecimalSeparator() != '.') std::replace(copy.begin(), copy.end(), DecimalSeparator(), '.');
    // The whole text must be a number, because strtod alone would read "12 mm" as 12. With a comma
    // as separator, "3,5" becomes "3.5" and is stored as 3.5.
    if (!IsPlainNumber(copy)) return false;
    value = std::strtod(copy.c_str(), nullptr);
    return true;
}

// Stores number-like text as a true number so the spreadsheet can calculate with it, and anything
// else as a string. The widths record the longest text per column in UTF-8 bytes.
void WriteXlsxCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const std::string& text,
                   std::vector<size_t>& widths) {
    double value = 0;
    if (XlsxNumberValue(text, value))
        worksheet_write_number(sheet, row, column, value, nullptr);
    else
        worksheet_write_string(sheet, row, column, text.c_str(), nullptr);
    // Segment pieces lie to the right of the headed columns, so the list may have to grow here.
    if (widths.size() <= column) widths.resize(column + 1, 0);
    widths[column] = std::max(widths[column], text.size());
}

}  // namespace

std::string SpreadsheetColumnName(int column) {
    std::string name;
    // Letters have no zero digit, hence the shift by one at each step. Column 25 gives "Z"; for
    // column 27, rest 28 gives 'B', then rest 1 gives 'A', so the name is "AB".
    for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        name.insert(name.begin(), char('A' + (rest - 1) % 26));
    return name;
}

std::u16string ExcelHeaderText(const ColumnTable& table, int position, bool calibrated) {
    std::u16string text = table.caption[position];
    const UnitDisplaySettings& units = GetUnitDisplaySettings();
    if (!units.appendUnit) return text;
    switch (ColumnUnitKind(table.key[position])) {
        case HeaderUnitKind::Length:
        case HeaderUnitKind::Area: {
            // Lengths and areas get a unit only when calibrated, whereas the angle symbol below
            // does not depend on calibration.
            if (!calibrated) return text;
            text += u'(';
            if (units.space) text += u' ';
            text += CurrentLengthUnitEntry().abbreviation;
            if (ColumnUnitKind(table.key[position]) == HeaderUnitKind::Area)
                text += lingo_string("ids_square");
            text += u')';
            return text;
        }
        case HeaderUnitKind::Angle: {
            static const char* const kSymbols[3] = {"ids_anglesym0", "ids_anglesym1", "ids_anglesym2"};
            const int unit = AngleUnit();
            text += u'(';
            // Any angle unit other than 0 or 1 uses the third symbol, so the index stays inside
            // the array.
            text += lingo_string(kSymbols[unit == 0 ? 0 : unit == 1 ? 1 : 2]);
            text += u')';
            return text;
        }
        case HeaderUnitKind::None:
            return text;
    }
    return text;
}

std::string WriteSheetXlsx(const std::vector<const SheetRowTable*>& tables, const std::string& path) {
    // One column table serves all the tables, which keeps their cells aligned under the single
    // header row. The positions in columns index both its captions and each row's cells.
    const ColumnTable table = HideEmptyColumnsOfTables(tables);
    const std::vector<int> columns = ExcelColumns(table);
    // The first table's flag decides the header units for the whole sheet.
    const bool calibrated = !tables.empty() && tables.front()->calibrated != 0;

    lxw_workbook* book = workbook_new(path.c_str());
    if (!book) return "cannot create " + path;
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    std::vector<size_t> widths;
    for (size_t k = 0; k < columns.size(); ++k) {
        const std::string header = Utf16ToUtf8(ExcelHeaderText(table, columns[k], calibrated));
        worksheet_write_string(sheet, 0, lxw_col_t(k), header.c_str(), nullptr);
        widths.resize(std::max(widths.size(), k + 1), 0);
        widths[k] = std::max(widths[k], header.size());
    }
    // Row 0 holds the header. The counter runs on across tables, so their rows follow each other
    // without a gap.
    lxw_row_t row = 1;
    for (const SheetRowTable* rows : tables) {
        for (const SheetRow& sheetRow : rows->rows) {
            for (size_t k = 0; k < columns.size(); ++k) {
                const std::u16string& cell = sheetRow.cells[columns[k]];
                if (!cell.empty()) WriteXlsxCell(sheet, row, lxw_col_t(k), Utf16ToUtf8(cell), widths);
            }
            if (!sheetRow.segments.empty()) {
                const std::string segments = Utf16ToUtf8(sheetRow.segments);
                size_t piece = 0, start = 0;
                // Each piece between semicolons gets its own column after the regular ones, and an
                // empty piece keeps its place. With four columns, "1;;3" puts 1 in column 4,
                // leaves column 5 blank and puts 3 in column 6.
                for (;;) {
                    const size_t end = segments.find(';', start);
                    const std::string text =
                        segments.substr(start, end == std::string::npos ? end : end - start);
                    if (!text.empty())
                        WriteXlsxCell(sheet, row, lxw_col_t(columns.size() + piece), text, widths);
                    if (end == std::string::npos) break;
                    start = end + 1;
                    ++piece;
                }
            }
            ++row;
        }
    }
    // Two characters of margin, held between 8 and 60: a longest text of 3 gives 8, one of 20
    // gives 22 and one of 100 gives 60.
    for (size_t k = 0; k < widths.size(); ++k)
        worksheet_set_column(sheet, lxw_col_t(k), lxw_col_t(k),
                             double(std::clamp<size_t>(widths[k] + 2, 8, 60)), nullptr);
    // Closing is what writes the file and it also frees the workbook, so book and sheet must not
    // be used afterwards.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) return lxw_strerror(result);
    return {};
}

std::string ExportCurrentLayerXlsx(const LayerSet& set, std::string& error) {
    error.clear();
    const CLayer* layer = set.CurrentLayer();
    // Nothing to export returns an empty path with an empty error, so callers must check both to
    // tell this from a failure.
    if (!layer || layer->objects.empty()) return {};
    SheetRowTable rows;
    BuildSheetRows(*layer, rows);
    // Both a resolution and a unit with a positive scale are needed before headers may name a
    // length unit.
    rows.calibrated = set.calibration.resolution > DBL_EPSILON && CurrentLengthUnitEntry().scale > 0 ? 1 : 0;
    std::error_code failure;
    // The error_code form reports a missing folder without throwing.
    const std::filesystem::path folder = std::filesystem::temp_directory_path(failure);
    if (failure) {
        error = failure.message();
        return {};
    }
    std::string name = (folder / "sheetXXXXXX.xlsx").string();
    // Reserve a private unique name; the workbook writer then replaces the empty file.
    const int fd = ::mkstemps(name.data(), 5);
    if (fd < 0) {
        error = std::strerror(errno);
        return {};
    }
    ::close(fd);
    error = WriteSheetXlsx({&rows}, name);
    // A failed export removes the reserved file; after success the file stays and is the caller's
    // to delete.
    if (!error.empty()) {
        ::unlink(name.c_str());
        return {};
    }
    return name;
}
