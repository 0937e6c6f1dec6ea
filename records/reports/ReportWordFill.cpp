// ReportWordFill.cpp - the Word fill: text placeholders, pictures, and table rows and columns.
#include "records/reports/ReportWordFill.h"

#include "platform/office/Dispatch.h"
#include "platform/office/OfficeShapes.h"
#include "records/reports/ReportPictures.h"
#include "records/reports/ReportPlaceholders.h"
#include "records/reports/ReportReplace.h"

namespace {

// Word's end-of-cell mark.
constexpr char kCellEndMark = '\a';
// Table.AutoFitBehavior's fit of the columns to their contents.
constexpr int32_t kAutoFitContent = 1;

std::string StripCellEnd(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == kCellEndMark))
        text.pop_back();
    return text;
}

// Pictures in line with the text are found before floating ones.
void ReplaceWordPictures(DispatchObject& document, const ReportRequest& request) {
    std::vector<PictureSlot> slots;
    ReplacePicturePlaceholders(document, "InlineShapes", kInlineShapePicture, slots);
    ReplacePicturePlaceholders(document, "Shapes", kShapePicture, slots);
    PlacePictures(document, slots, request.images, true);
}

// A property read by name; the empty value when it cannot be read.
Variant PropertyOf(DispatchObject& object, const char* name) {
    Variant value;
    if (DispatchGetPropertyByName(object, name, value) < 0) return {};
    return value;
}

// An object property; null when it cannot be read.
DispatchPtr Child(DispatchObject& object, const char* name) {
    DispatchPtr child;
    if (DispatchGetObject(name, object, child) < 0) return nullptr;
    return child;
}

int32_t CountOf(DispatchObject& table, const char* collection) {
    const DispatchPtr items = Child(table, collection);
    return items ? VariantInt(PropertyOf(*items, "Count")) : 0;
}

DispatchPtr TableCell(DispatchObject& table, int row, int column) {
    DispatchPtr cell;
    // Positional arguments go last parameter first: the row is the first parameter.
    if (DispatchInvokeObject(DISPATCH_METHOD, cell, table, "Cell", {int32_t(column), int32_t(row)}) < 0)
        return nullptr;
    return cell;
}

// Splits the placeholder cell's width over the included columns, adding the columns it needs; true when
// it added any.
bool AddTableColumns(DispatchObject& table, DispatchObject& cell, size_t columns) {
    if (columns == 0) return false;
    const float width = VariantFloat(PropertyOf(cell, "Width")) / float(columns);
    if (const DispatchPtr column = Child(cell, "Column")) DispatchPutVariant(*column, "Width", width);
    const DispatchPtr all = columns > 1 ? Child(table, "Columns") : nullptr;
    for (size_t added = 1; all && added < columns; ++added) {
        Variant column;
        DispatchCallMethod(&column, "Add", *all);
        if (const DispatchPtr made = VariantObject(column)) DispatchPutVariant(*made, "Width", width);
    }
    return columns > 1;
}

// Writes texts into row `row` from column `column`, up to the table's last column; a cell that
// cannot be reached keeps its text.
void WriteRow(DispatchObject& table, int row, int column, const std::vector<std::string>& texts) {
    const int columns = CountOf(table, "Columns");
    for (size_t k = 0; k < texts.size() && column + int(k) <= columns; ++k)
        if (const DispatchPtr cell = TableCell(table, row, column + int(k)))
            if (const DispatchPtr range = Child(*cell, "Range")) DispatchPutVariant(*range, "Text", texts[k]);
}

// Makes room for `count` rows at `row`, all formatted as the placeholder's row.
void InsertRows(DispatchObject& table, int row, size_t count) {
    const DispatchPtr rows = count > 1 ? Child(table, "Rows") : nullptr;
    DispatchPtr before;
    if (!rows || DispatchInvokeObject(DISPATCH_METHOD, before, *rows, "Item", {int32_t(row)}) < 0 || !before)
        return;
    for (size_t added = 1; added < count; ++added)
        DispatchInvoke(DISPATCH_METHOD, nullptr, *rows, "Add", {before});
}

// Expands the first whole-cell placeholder of the row; false when the row holds none. `widened` is set
// when the table got the columns of the measurements.
bool ExpandTableRow(DispatchObject& table, int row, const ReportRequest& request, bool& widened) {
    const auto& tables = request.tables;
    const int columns = CountOf(table, "Columns");
    for (int column = 1; column <= columns; ++column) {
        const DispatchPtr cell = TableCell(table, row, column);
        const DispatchPtr range = cell ? Child(*cell, "Range") : nullptr;
        const std::string text =
            range ? StripCellEnd(VariantText(PropertyOf(*range, "Text"))) : std::string();
        if (text.empty()) continue;
        const bool last = column == columns;
        int t = 0, r = 0;
        if (text == "{{MT}}") {
            if (last) widened = AddTableColumns(table, *cell, request.captions.size()) || widened;
            InsertRows(table, row, request.RowCount());
            int target = row;
            for (const ReportTable& source : tables)
                for (const auto& values : source.rows)
                    WriteRow(table, target++, column, values);
            return true;
        }
        if ((t = WholeTablePlaceholder(text)) > 0 && size_t(t) <= tables.size()) {
            if (last) widened = AddTableColumns(table, *cell, request.captions.size()) || widened;
            const auto& rows = tables[size_t(t) - 1].rows;
            InsertRows(table, row, rows.size());
            for (size_t i = 0; i < rows.size(); ++i)
                WriteRow(table, row + int(i), column, rows[i]);
            return true;
        }
        if (WholeRowPlaceholder(text, t, r) && t >= 1 && size_t(t) <= tables.size() && r >= 1 &&
            size_t(r) <= tables[size_t(t) - 1].rows.size()) {
            if (last) widened = AddTableColumns(table, *cell, request.captions.size()) || widened;
            WriteRow(table, row, column, tables[size_t(t) - 1].rows[size_t(r) - 1]);
            return true;
        }
        if (text == "{{MH}}") {
            if (last) widened = AddTableColumns(table, *cell, request.captions.size()) || widened;
            WriteRow(table, row, column, request.captions);
            return true;
        }
    }
    return false;
}

void FillTables(DispatchObject& document, const ReportRequest& request) {
    const DispatchPtr tables = Child(document, "Tables");
    if (!tables) return;
    const int32_t count = VariantInt(PropertyOf(*tables, "Count"));
    for (int32_t i = 1; i <= count; ++i) {
        DispatchPtr table;
        if (DispatchInvokeObject(DISPATCH_METHOD, table, *tables, "Item", {i}) < 0 || !table) return;
        // From the last row up, so that rows inserted below never meet the scan again.
        bool widened = false;
        for (int row = CountOf(*table, "Rows"); row >= 1; --row)
            ExpandTableRow(*table, row, request, widened);
        // The placeholder cell's width split over many columns would break words: the columns the
        // measurements made take the widths their texts need on the page.
        if (widened) DispatchInvoke(DISPATCH_METHOD, nullptr, *table, "AutoFitBehavior", {kAutoFitContent});
    }
}

void FillDocument(DispatchObject& word, DispatchObject& holder, const ReportRequest& request) {
    for (const auto& [find, replacement] : DateUnitReplacements(request))
        WordReplaceAll(word, find, replacement);
    ReplaceWordPictures(holder, request);
    if (request.RowCount() == 0) return;
    for (const auto& [find, replacement] : TableCellReplacements(request.tables))
        WordReplaceAll(word, find, replacement);
    FillTables(holder, request);
}

}  // namespace

HRESULT FillWordReport(const std::string& path, const ReportRequest& request, const OfficeHost& host) {
    DispatchPtr word;
    if (const HRESULT hr = CreateOfficeApplication("Word.Application", host, word); hr < 0) return hr;
    DispatchPtr documents, document;
    HRESULT hr = DispatchGetObject("Documents", *word, documents);
    if (hr >= 0) hr = DispatchInvokeObject(DISPATCH_METHOD, document, *documents, "Open", {path});
    if (hr >= 0) {
        FillDocument(*word, *document, request);
        hr = DispatchInvoke(DISPATCH_METHOD, nullptr, *document, "Save");
    }
    if (hr >= 0) hr = DispatchPutBool(*word, "Visible", true);
    if (hr < 0) DispatchCallMethod(nullptr, "Quit", *word);
    return hr;
}
