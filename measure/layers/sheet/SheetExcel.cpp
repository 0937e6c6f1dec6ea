// The Excel export of the measurement sheet: a new workbook of "Excel.Application", shown to the user.
#include <algorithm>
#include <cfloat>
#include <cstdlib>

#include "measure/layers/LayerSet.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/sheet/SheetExport.h"
#include "measure/settings/MeasureRecords.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "platform/office/ExcelExport.h"
#include "platform/office/ExcelWorkbook.h"

namespace {

// Sends row tables to a new workbook, with captions in row 1 and data from row 2 on. One set of
// columns is worked out over all the tables, so that tables placed below each other share the same
// captions. Cell texts that read as numbers become number cells that keep the shown decimals, and
// the rest stay text. A unit may be added to a caption, depending on the kind of quantity the
// column holds and on whether the first table is calibrated.
enum class HeaderUnitKind { None, Length, Area, Angle };

// The first definition with mtype 0 that fills this column decides the unit, even when its value
// type has none; later definitions for the same column are not looked at.
HeaderUnitKind LuaColumnUnitKind(const std::string& guid) {
    if (!LuaMeasureDefList) return HeaderUnitKind::None;
    for (const LuaMeasureDef& def : *LuaMeasureDefList) {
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

// Quantities not listed, such as counts, ratios and names, get no unit in their header. A new
// quantity that is measured in a unit has to be added here.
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

// Cell texts use the program's decimal separator; the number test reads a point. `decimals` are the
// places the text shows after the point.
bool ExcelNumberValue(const std::string& text, double& value, int& decimals) {
    // With a comma as separator, "12,50" becomes "12.50", which gives the value 12.5 and 2
    // decimals. The caller's text is left alone and still serves as the cell text when this is no
    // number.
    std::string copy = text;
    if (DecimalSeparator() != '.') std::replace(copy.begin(), copy.end(), DecimalSeparator(), '.');
    if (!IsPlainNumber(copy)) return false;
    value = std::strtod(copy.c_str(), nullptr);
    const size_t point = copy.find('.');
    // Counting stops at the first non-digit after the point, so an exponent adds nothing: "1.50e3"
    // has its point at 1 and the e at 4, which gives 2 decimals.
    size_t after = point == std::string::npos ? point : copy.find_first_not_of("0123456789", point + 1);
    if (point != std::string::npos && after == std::string::npos) after = copy.size();
    decimals = point == std::string::npos ? 0 : int(after - point - 1);
    return true;
}

// A plain number goes in as a number, so that the sheet can calculate with it, shown with the decimals
// the sheet shows; any other text as text.
void PutSheetCell(DispatchObject& sheet, int row, int column, const std::string& text) {
    double value = 0;
    int decimals = 0;
    if (ExcelNumberValue(text, value, decimals))
        PutExcelNumber(sheet, row, column, value, ExcelDecimalsFormat(decimals));
    else
        PutExcelCell(sheet, row, column, text);
}

}  // namespace

// Letters act as digits from 1 to 26 without a zero, hence the minus 1 in both steps. For column
// 27, rest is 28: 27 % 26 gives B, 27 / 26 leaves 1, which gives A, and the name is "AB". A
// negative column gives an empty name.
std::string SpreadsheetColumnName(int column) {
    std::string name;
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
            // Without a calibration no length unit applies, so length and area captions stay bare.
            // Angles need no calibration and skip this test.
            if (!calibrated) return text;
            text += u'(';
            // The blank goes between the bracket and the unit, as in "( mm)".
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
            // Units other than 0 and 1 use the third symbol, so the index stays within the array.
            text += lingo_string(kSymbols[unit == 0 ? 0 : unit == 1 ? 1 : 2]);
            text += u')';
            return text;
        }
        case HeaderUnitKind::None:
            return text;
    }
    return text;
}

HRESULT ExportSheetToExcel(const std::vector<const SheetRowTable*>& tables, const OfficeHost& host) {
    const ColumnTable table = HideEmptyColumnsOfTables(tables);
    const std::vector<int> columns = ExcelColumns(table);
    // The first table speaks for all of them, so tables passed together should share one
    // calibration.
    const bool calibrated = !tables.empty() && tables.front()->calibrated != 0;
    DispatchPtr excel, sheet;
    if (const HRESULT hr = NewExcelWorksheet(host, excel, sheet); hr < 0) return hr;
    const int count = int(columns.size());
    for (int k = 0; k < count; ++k)
        PutExcelCell(*sheet, 1, k + 1, Utf16ToUtf8(ExcelHeaderText(table, columns[k], calibrated)));
    int row = 2;
    for (const SheetRowTable* rows : tables) {
        for (const SheetRow& sheetRow : rows->rows) {
            for (int k = 0; k < count; ++k) {
                const std::u16string& cell = sheetRow.cells[columns[k]];
                // Empty cells are skipped, which saves a call into the application for each.
                if (!cell.empty()) PutSheetCell(*sheet, row, k + 1, Utf16ToUtf8(cell));
            }
            // Segment values are split at semicolons into the columns right of the captioned ones.
            // With 5 columns, "3;;7" puts 3 in column 6 and 7 in column 8: an empty piece writes
            // nothing but keeps its place.
            if (!sheetRow.segments.empty()) {
                const std::string segments = Utf16ToUtf8(sheetRow.segments);
                int piece = 0;
                for (size_t start = 0;; ++piece) {
                    const size_t end = segments.find(';', start);
                    const std::string text =
                        segments.substr(start, end == std::string::npos ? end : end - start);
                    if (!text.empty()) PutSheetCell(*sheet, row, count + piece + 1, text);
                    if (end == std::string::npos) break;
                    start = end + 1;
                }
            }
            ++row;
        }
    }
    // Widths are fitted after the cells are filled, since the fit depends on their content. The
    // segment columns are not fitted.
    for (int k = 1; k <= count; ++k)
        FitExcelColumn(*sheet, k);
    return ShowExcelWorkbook(*excel);
}

HRESULT ExportCurrentLayerToExcel(const LayerSet& set, const OfficeHost& host) {
    const CLayer* layer = set.CurrentLayer();
    // An absent or empty layer returns 0, a success code, before Excel is started.
    if (!layer || layer->objects.empty()) return 0;
    SheetRowTable rows;
    BuildSheetRows(*layer, rows);
    // BuildSheetRows gets only the layer, while the resolution belongs to the set, so the
    // calibration flag is filled in here for the headers.
    rows.calibrated = set.calibration.resolution > DBL_EPSILON && CurrentLengthUnitEntry().scale > 0 ? 1 : 0;
    return ExportSheetToExcel({&rows}, host);
}
