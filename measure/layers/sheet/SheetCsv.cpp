// The CSV export of the measurement sheet and its field rules.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "measure/layers/LayerMessages.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/sheet/SheetExport.h"
#include "measure/layers/sheet/SheetRows.h"
#include "measure/objects/Mobj.h"
#include "platform/lingo/Utf.h"
#include "platform/registry/ReplaceFile.h"

namespace {

// Turns sheet rows into CSV text, either as a whole document for one export or as lines added to a
// running file. Both ways pass through AppendCsvLine, which writes the chosen positions in order
// and hands each text to CsvWriteField for quoting and the formula guard. The full export drops
// empty columns first, while append mode takes its columns from the shared table alone. The append
// target and its on switch live in one process-wide state, and the byte-order mark setting in
// another.
bool StartsLikeFormula(std::string_view text) {
    if (text.empty()) return false;
    switch (text.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r':
            return !IsPlainNumber(text);
        default:
            return false;
    }
}

// A null row writes the caption line. An empty cell still gets its comma, as in "a,,c", so that
// later cells stay under their captions.
void AppendCsvLine(std::string& out, const std::vector<int>& columns, const SheetRow* row,
                   const ColumnTable& table) {
    bool first = true;
    for (int position : columns) {
        if (!first) out += ',';
        first = false;
        const std::u16string& text = row ? row->cells[position] : table.caption[position];
        if (!text.empty()) CsvWriteFieldW(out, text);
    }
    out += '\n';
}

}  // namespace

// The character check keeps out forms strtod would accept, such as "inf", "nan", hex numbers or
// leading blanks. strtod then has to consume the whole text, which rejects "1-2", and the finite
// check rejects "1e999".
bool IsPlainNumber(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    const unsigned char lead = static_cast<unsigned char>(text.front());
    if (!(std::isdigit(lead) || lead == '-' || lead == '+' || lead == '.')) return false;
    for (char c : text) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' ||
              c == 'E'))
            return false;
    }
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(value);
}

// The apostrophe goes inside the quotes, where it is part of the field: =A1,B1 becomes "'=A1,B1",
// while -3 is a plain number and stays as it is.
void CsvWriteField(std::string& out, std::string_view text) {
    const bool guard = StartsLikeFormula(text);
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        if (guard) out += '\'';
        out.append(text);
        return;
    }
    out += '"';
    if (guard) out += '\'';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void CsvWriteFieldW(std::string& out, const std::u16string& text) {
    CsvWriteField(out, Utf16ToUtf8(text));
}

std::vector<int> CsvColumns(const ColumnTable& table) {
    std::vector<int> columns;
    for (int position = 0; position < kSheetColumnCount; ++position) {
        if (table.IsShown(position)) columns.push_back(position);
    }
    return columns;
}

std::vector<int> ExcelColumns(const ColumnTable& table) {
    std::vector<int> columns = CsvColumns(table);
    // Positions come in ascending order, so the row number can only be the first entry.
    if (!columns.empty() && columns.front() == 0) columns.erase(columns.begin());
    return columns;
}

std::string BuildSheetCsv(const SheetRowTable& rows, const ColumnTable& table, bool byteOrderMark) {
    std::string out;
    if (byteOrderMark) out = "\xEF\xBB\xBF";
    const std::vector<int> columns = CsvColumns(table);
    AppendCsvLine(out, columns, nullptr, table);
    for (const SheetRow& row : rows.rows)
        AppendCsvLine(out, columns, &row, table);
    return out;
}

bool ExportSheetCsv(const LayerSet& set, const std::string& path, bool byteOrderMark, int* error) {
    SheetRowTable rows;
    BuildAllSheetRows(set, rows);
    // No rows counts as success: no file is written and the error stays untouched.
    if (rows.rows.empty()) return true;
    const ColumnTable table = HideEmptyColumns(rows.rows);
    return ExportFileBytes(path, BuildSheetCsv(rows, table, byteOrderMark), error);
}

SheetExportOptions& GetSheetExportOptions() {
    static SheetExportOptions options;
    return options;
}

CsvAppendState& GetCsvAppendState() {
    static CsvAppendState state;
    return state;
}

// Builds the rows from the objects themselves, so call it while they are still alive. An empty
// path is a success that writes nothing.
bool AppendObjectsToCsv(const std::vector<Mobj*>& objects, int* error) {
    const CsvAppendState& state = GetCsvAppendState();
    if (state.path.empty()) return true;
    FILE* file = std::fopen(state.path.c_str(), "a+b");
    if (!file) {
        if (error) *error = errno;
        return false;
    }
    bool ok = true;
    // The starting position of a stream opened for appending is not fixed, so ftell tells an empty
    // file from a filled one only after this seek.
    std::fseek(file, 0, SEEK_END);
    if (std::ftell(file) == 0 && GetSheetExportOptions().csvUtf8)
        ok = std::fwrite("\xEF\xBB\xBF", 1, 3, file) == 3;
    const ColumnTable& table = GetColumnTable();
    std::vector<int> columns;
    for (int position = 0; position < kSheetColumnCount; ++position) {
        // Starting at the center quantity leaves out index, name and free positions, whose key is
        // 0. Empty columns are kept, because dropping them per call would shift lines against
        // those already in the file.
        if (table.visible[position] && table.key[position].quantity >= kQuantityCenter)
            columns.push_back(position);
    }
    std::string lines;
    for (Mobj* object : objects) {
        if (!object || !KindHasSheetRow(object->GetKind())) continue;
        const SheetRow row = BuildObjectRow(*object, 0);
        AppendCsvLine(lines, columns, &row, table);
    }
    if (ok) ok = std::fwrite(lines.data(), 1, lines.size(), file) == lines.size();
    const int writeErrno = errno;
    // fclose writes out what is still buffered, so a full disk may show up only here.
    if (std::fclose(file) != 0) ok = false;
    if (!ok && error) *error = writeErrno ? writeErrno : EIO;
    return ok;
}

void AppendDeletedObjectsToCsv(const std::vector<Mobj*>& objects, wxWindow* parent) {
    if (!GetCsvAppendState().on) return;
    if (!AppendObjectsToCsv(objects, nullptr)) GetLayerMessages().showError(parent, "ids_errorfile");
}
