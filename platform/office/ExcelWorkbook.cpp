// ExcelWorkbook.cpp - editing .xlsx worksheets: string and number cells, row insertion, column widths and
// drawing pictures; the parts of a new workbook.
#include "platform/office/ExcelWorkbook.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/office/OfficePackage.h"
#include "platform/office/OfficeXml.h"

namespace {

// Edits worksheets as the XML parts of an .xlsx package. ExcelWorkbook::Load parses the first and
// the active sheet with the shared strings and styles, the ExcelSheet methods change those trees
// in memory, and Store prints them back into the package. A sheet also keeps a sorted row index
// and a joined text for searching, which edits must keep in step with its tree. New images,
// relationships and content types go to the package at once, without waiting for Store. Sheets
// hold plain pointers to the package, the shared strings and the styles, so the package must
// outlive the workbook.
constexpr int kLettersInAlphabet = 26;
// The most rows a worksheet has.
constexpr int kMaxSheetRow = 1048576;
// The most columns a worksheet has, the last being XFD. It bounds the walks along the column
// edges, so that a huge index in a drawing cannot make them run on.
constexpr int kMaxSheetColumn = 16384;
// A row without a height of its own, and a column without a width of its own, in points.
constexpr float kDefaultRowPoints = 15;
constexpr float kDefaultColumnPoints = 48;
// Column widths count characters of the sheet's font, seven pixels each at 96 pixels per inch.
constexpr float kPixelsPerCharacter = 7;
// This is 0.75, so a column 10 characters wide measures 10 * 7 * 0.75 = 52.5 points.
constexpr float kPointsPerPixel = 72.0f / 96.0f;
// A fitted column: its longest text with a margin, within sensible bounds, in characters.
constexpr size_t kColumnMargin = 2;
constexpr size_t kNarrowestColumn = 8;
constexpr size_t kWidestColumn = 60;
// Room for the shortest text that reads back as the same double.
constexpr size_t kNumberTextSize = 32;

constexpr const char* kOfficeRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kDrawingRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
// A deleted picture's anchor is renamed, not removed, so that the pictures kept beside it stay valid;
// the drawing is written without it.
constexpr const char* kDeletedAnchor = "deleted-anchor";
constexpr const char* kDrawingContentType = "application/vnd.openxmlformats-officedocument.drawing+xml";

// The part names here must match the ones NewPackage writes. The overrides give the workbook, the
// sheet and the styles their own types; without them those parts would count as plain XML.
constexpr const char* kNewContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" )"
    R"(ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" )"
    R"(ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" )"
    R"(ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";

// Load starts from this relationship to find the workbook part.
constexpr const char* kNewPackageRelations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" )"
    R"(Target="xl/workbook.xml"/></Relationships>)";

// The sheet's r:id must equal the id of the worksheet relationship in the workbook's relations
// below, since Load finds the sheet's part through it.
constexpr const char* kNewWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";

// There is no relationship to shared strings, so a new workbook loads with an empty list of them
// and its texts are written in-line.
constexpr const char* kNewWorkbookRelations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" )"
    R"(Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" )"
    R"(Target="styles.xml"/></Relationships>)";

// The single xf in cellXfs is format 0, the one a cell without a style uses. NumberStyle copies it
// as the base of the first number format and would fail if the list were empty.
constexpr const char* kNewStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill>)"
    R"(<fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

// The empty sheetData has to be there: Load refuses a sheet without one, and Row has nowhere else
// to put its rows. The r prefix is declared for the r:id of a later drawing element.
constexpr const char* kNewWorksheet =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetData/></worksheet>)";

// The code looks elements up by their prefixed names, such as "xdr:pic" and "a:ext", so the
// namespaces must be bound to just these prefixes.
constexpr const char* kNewDrawing =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" )"
    R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"/>)";

// The worksheet elements that follow its drawing, in the order of the schema.
constexpr std::array<const char*, 9> kAfterDrawing = {"legacyDrawing",   "legacyDrawingHF", "drawingHF",
                                                      "picture",         "oleObjects",      "controls",
                                                      "webPublishItems", "tableParts",      "extLst"};
// The worksheet elements that precede its column widths.
constexpr std::array<const char*, 4> kBeforeColumns = {"sheetPr", "dimension", "sheetViews", "sheetFormatPr"};
// Number format ids below this are built into every spreadsheet program.
constexpr int kFirstCustomNumberFormat = 164;
// The significant digits a double keeps for any decimal text.
constexpr int kExactDecimalDigits = 15;

// The reverse of ParseAddress: row 12 and column 2 give "B12".
std::string Address(int row, int column) {
    return ExcelColumnLetters(column) + std::to_string(row);
}

// Splits "B12" into column 2 and row 12; false for anything else.
bool ParseAddress(const std::string& address, int& row, int& column) {
    size_t digits = 0;
    while (digits < address.size() && std::isalpha(static_cast<unsigned char>(address[digits])))
        ++digits;
    // No letters, or more than three, give column 0 and are refused below. `column`, and later
    // `row`, are written even when the result is false, so callers must not use them then.
    column = ExcelColumnNumber(address.substr(0, digits));
    // Seven digits are enough for the last row, 1048576, and few enough that atoi cannot overflow.
    if (column == 0 || digits == address.size() || address.size() - digits > 7) return false;
    for (size_t i = digits; i < address.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(address[i]))) return false;
    row = std::atoi(address.c_str() + digits);
    return row >= 1 && row <= kMaxSheetRow;
}

// The text of a shared string or in-line string element: its t, or the t of each run.
std::string StringItemText(pugi::xml_node item) {
    // A t directly under the item wins. Otherwise the runs of a rich text are joined and their
    // fonts ignored; other children, such as phonetic hints, are left out.
    if (pugi::xml_node text = item.child("t")) return text.text().get();
    std::string out;
    for (pugi::xml_node run : item.children("r"))
        out += run.child("t").text().get();
    return out;
}

// Empties the cell at `address`, giving it `style` (none when empty).
void ResetSheetCell(pugi::xml_node cell, const std::string& address, const std::string& style) {
    // Removing the attributes also drops t, the cell's type. Left in place, it would make a number
    // written later read as, say, an index into the shared strings.
    cell.remove_children();
    cell.remove_attributes();
    cell.append_attribute("r") = address.c_str();
    if (!style.empty()) cell.append_attribute("s") = style.c_str();
}

// Empties the cell at `address`, keeping its style.
void ClearSheetCell(pugi::xml_node cell, const std::string& address) {
    // A copy, because the reset destroys the attribute that this text comes from.
    const std::string keep = cell.attribute("s").value();
    ResetSheetCell(cell, address, keep);
}

// The places after the point of a text that a spreadsheet shows unchanged as a number with that many
// decimals: an optional minus, digits without a leading zero and an optional fraction, with no more
// significant digits than a double keeps. Nullopt for other texts ("007", "+5", "1,5", "2.5e-3", "-0.0").
std::optional<int> PlainDecimals(const std::string& text) {
    size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    int significant = 0;
    bool zero = true;
    // Reads a run of digits from `i` on and returns its length. The counts carry over from the
    // whole part to the fraction, so zeros before the first other digit are not significant, even
    // after the point: "0.0025" has two significant digits and "250.00" has five.
    const auto digits = [&] {
        const size_t from = i;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            zero = zero && text[i] == '0';
            if (!zero) ++significant;
        }
        return int(i - from);
    };
    const int whole = digits();
    // `i` now stands behind the run, so going back by its length finds the first digit. A lone "0"
    // passes, while "007" would lose its zeros as a number.
    if (whole == 0 || (whole > 1 && text[i - size_t(whole)] == '0')) return std::nullopt;
    int decimals = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        // A point without digits after it, as in "5.", would vanish from the number shown.
        if ((decimals = digits()) == 0) return std::nullopt;
    }
    // Anything left over, such as an exponent or a unit, makes it a text. A negative zero is
    // refused because its minus would be lost. "250.00" gets through and yields 2.
    if (i != text.size() || significant > kExactDecimalDigits || (zero && text[0] == '-'))
        return std::nullopt;
    return decimals;
}

// The cell format that is `base` showing numbers in the format `code`, added when missing; nullopt when
// the workbook has no such base.
std::optional<int> NumberStyle(ExcelStyles& styles, int base, const std::string& code) {
    // Looked up by base and code together, so that many cells with the same look share one added
    // format instead of appending one per cell.
    const auto key = std::make_pair(base, code);
    if (const auto made = styles.numberFormats.find(key); made != styles.numberFormats.end())
        return made->second;
    pugi::xml_node sheet = styles.xml->child("styleSheet");
    pugi::xml_node formats = sheet.child("cellXfs");
    std::vector<pugi::xml_node> cellFormats;
    // Cells name their format by its position among the xf elements. Collecting them gives access
    // by that position, and appending at the end leaves the positions already in use unchanged.
    for (pugi::xml_node xf : formats.children("xf"))
        cellFormats.push_back(xf);
    if (base < 0 || size_t(base) >= cellFormats.size()) return std::nullopt;
    // The number formats come first in a style sheet.
    pugi::xml_node numbers = sheet.child("numFmts");
    if (!numbers) numbers = sheet.prepend_child("numFmts");
    // `last` starts at 163, so the first added id is 164 in a workbook without custom formats.
    // Higher ids in the file push it up; lower ones do not pull it into the built-in range.
    int id = -1, last = kFirstCustomNumberFormat - 1, count = 0;
    for (pugi::xml_node format : numbers.children("numFmt")) {
        ++count;
        last = std::max(last, format.attribute("numFmtId").as_int());
        // A format with the same code is reused under the id it already has.
        if (code == format.attribute("formatCode").value()) id = format.attribute("numFmtId").as_int();
    }
    if (id < 0) {
        id = last + 1;
        pugi::xml_node format = numbers.append_child("numFmt");
        SetNumberAttribute(format, "numFmtId", id);
        format.append_attribute("formatCode") = code.c_str();
        SetNumberAttribute(numbers, "count", count + 1);
    }
    // The copy takes over the font, fill, border and alignment of the base; just the number format
    // differs.
    pugi::xml_node added = formats.append_copy(cellFormats[size_t(base)]);
    SetNumberAttribute(added, "numFmtId", id);
    // Removed first because append_attribute does not replace: a second attribute of the same name
    // would make the XML invalid.
    added.remove_attribute("applyNumberFormat");
    added.append_attribute("applyNumberFormat") = "1";
    SetNumberAttribute(formats, "count", static_cast<long long>(cellFormats.size()) + 1);
    // Store writes the styles part back when this is set, so every change of the tree has to set
    // it.
    styles.edited = true;
    // The old number of formats is the position of the added one: with a single format, 0, the new
    // one is 1.
    return styles.numberFormats[key] = int(cellFormats.size());
}

// Makes the cell an in-line string at `address` in `style` (none when empty).
void WriteInlineString(pugi::xml_node cell, const std::string& address, const std::string& style,
                       const std::string& text) {
    // The text goes into the cell itself, not into the shared strings, where a change would also
    // show in other cells that use the same entry.
    ResetSheetCell(cell, address, style);
    cell.append_attribute("t") = "inlineStr";
    pugi::xml_node value = cell.append_child("is").append_child("t");
    // Without this, spaces at either end of the text could be dropped on reading.
    value.append_attribute("xml:space") = "preserve";
    value.text().set(text.c_str());
}

// The characters of a UTF-8 text.
size_t CharacterCount(const std::string& text) {
    // Counts the bytes that do not continue a character; continuation bytes have the form
    // 10xxxxxx. An "é", stored as C3 A9, counts once.
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The position and extent of a drawing anchor, in EMU.
void AppendPosition(pugi::xml_node parent, const char* name, long long x, long long y) {
    pugi::xml_node node = parent.append_child(name);
    SetNumberAttribute(node, "x", x);
    SetNumberAttribute(node, "y", y);
}
void AppendExtent(pugi::xml_node parent, const char* name, long long cx, long long cy) {
    pugi::xml_node node = parent.append_child(name);
    SetNumberAttribute(node, "cx", cx);
    SetNumberAttribute(node, "cy", cy);
}

int RowNumber(pugi::xml_node row) {
    // A row without a number yields 0, which sorts before the real rows and is not found when
    // looking for row 1 or higher.
    return row.attribute("r").as_int(0);
}

// The first entry of a row index at or after row number `row`.
template <typename Index>
auto FirstAtOrAfter(Index& rows, int row) {
    // A binary search, right only while the index is sorted; Rows sorts it once, and Row and
    // InsertRows keep that order.
    return std::lower_bound(rows.begin(), rows.end(), row,
                            [](const auto& entry, int number) { return entry.first < number; });
}

// Moves every cell reference of a range text at or below `row` down by `count`.
std::string ShiftRange(const std::string& range, int row, int count) {
    std::string out;
    size_t start = 0;
    // The `<=` lets an empty last piece through, so that an empty text or one ending in a colon
    // comes back unchanged; `start` then passes the size and ends the loop.
    while (start <= range.size()) {
        size_t end = range.find(':', start);
        if (end == std::string::npos) end = range.size();
        const std::string address = range.substr(start, end - start);
        int r = 0, c = 0;
        // Inserting 2 rows at row 3 turns "A1:B5" into "A1:B7". Pieces that are not plain
        // addresses, such as the "A" and "C" of "A:C", are copied as they are.
        if (ParseAddress(address, r, c) && r >= row)
            out += Address(r + count, c);
        else
            out += address;
        if (end < range.size()) out += ':';
        start = end + 1;
    }
    return out;
}

}  // namespace

bool ExcelParseAddress(const std::string& address, int& row, int& column) {
    return ParseAddress(address, row, column);
}

std::string ExcelDecimalsFormat(int decimals) {
    // Two decimals give "0.00". Zero and negative counts both give "0", which also keeps a
    // negative count away from the cast to size_t.
    return decimals <= 0 ? "0" : "0." + std::string(size_t(decimals), '0');
}

std::string ExcelColumnLetters(int column) {
    std::string letters;
    // These letters have no zero: A is 1 and Z is 26, hence the 1 taken off before dividing. For
    // 28, 27 % 26 = 1 gives B and 27 / 26 = 1 then gives A, together "AB". Zero or less gives an
    // empty text.
    for (; column > 0; column = (column - 1) / kLettersInAlphabet)
        letters.insert(letters.begin(), char('A' + (column - 1) % kLettersInAlphabet));
    return letters;
}

int ExcelColumnNumber(const std::string& letters) {
    if (letters.empty() || letters.size() > 3) return 0;
    int column = 0;
    for (char c : letters) {
        const char upper = char(std::toupper(static_cast<unsigned char>(c)));
        if (upper < 'A' || upper > 'Z') return 0;
        // "AB" runs 1, then 1 * 26 + 2 = 28. Three letters at most keep this far from overflowing.
        column = column * kLettersInAlphabet + (upper - 'A' + 1);
    }
    return column;
}

// The index is built on first use and not read from the tree again, so code that adds or renumbers
// rows has to update it as well. It holds node handles, which stay good while their rows remain in
// the tree.
ExcelSheet::RowIndex& ExcelSheet::Rows() const {
    if (!indexed_) {
        for (pugi::xml_node node : xml_->child("worksheet").child("sheetData").children("row"))
            rows_.emplace_back(RowNumber(node), node);
        // Rows are sorted by number in case the file has them out of order; being stable, the sort
        // keeps rows of equal number in document order.
        std::stable_sort(rows_.begin(), rows_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        indexed_ = true;
    }
    return rows_;
}

pugi::xml_node ExcelSheet::Row(int row, bool make) {
    RowIndex& rows = Rows();
    const auto found = FirstAtOrAfter(rows, row);
    if (found != rows.end() && found->first == row) return found->second;
    pugi::xml_node data = xml_->child("worksheet").child("sheetData");
    // The caller gets a null node when the row is absent and not wanted, or when the sheet has no
    // sheetData.
    if (!make || !data) return {};
    // After the rows of lower numbers.
    pugi::xml_node added = found != rows.begin() ? data.insert_child_after("row", std::prev(found)->second)
                                                 : data.prepend_child("row");
    SetNumberAttribute(added, "r", row);
    // `found` is still the first entry with a higher number, so inserting there keeps the index
    // sorted.
    rows.emplace(found, row, added);
    return added;
}

pugi::xml_node ExcelSheet::FindCell(int row, int column) const {
    const std::string address = Address(row, column);
    const RowIndex& rows = Rows();
    // Goes through every entry with this number, since a file may spread one row over several row
    // elements.
    for (auto entry = FirstAtOrAfter(rows, row); entry != rows.end() && entry->first == row; ++entry)
        for (pugi::xml_node cell : entry->second.children("c"))
            if (address == cell.attribute("r").value()) return cell;
    return {};
}

pugi::xml_node ExcelSheet::Cell(int row, int column, bool make) {
    if (pugi::xml_node cell = FindCell(row, column)) return cell;
    pugi::xml_node line = Row(row, make);
    if (!line) return {};
    // Ends up as the last cell left of the wanted column, so that the new cell keeps the row in
    // column order. With no such cell it becomes the first one.
    pugi::xml_node after;
    for (pugi::xml_node cell : line.children("c")) {
        int r = 0, c = 0;
        if (ParseAddress(cell.attribute("r").value(), r, c) && c < column) after = cell;
    }
    pugi::xml_node added = after ? line.insert_child_after("c", after) : line.prepend_child("c");
    added.append_attribute("r") = Address(row, column).c_str();
    return added;
}

std::string ExcelSheet::CellString(pugi::xml_node cell) const {
    const std::string type = cell.attribute("t").value();
    if (type == "inlineStr") return StringItemText(cell.child("is"));
    if (type == "s") {
        // A shared string cell stores a position in the list. One outside the list gives an empty
        // text, as do cells that hold no text.
        const long index = std::strtol(cell.child_value("v"), nullptr, 10);
        if (sharedStrings_ && index >= 0 && size_t(index) < sharedStrings_->size())
            return (*sharedStrings_)[size_t(index)];
    }
    return {};
}

std::optional<std::string> ExcelSheet::CellText(int row, int column) const {
    pugi::xml_node cell = FindCell(row, column);
    const std::string type = cell.attribute("t").value();
    // Nullopt tells a cell that is missing or holds no text from one whose text is empty.
    if (!cell || (type != "inlineStr" && type != "s")) return std::nullopt;
    return CellString(cell);
}

// A number with its decimals shown, as the text showed it: without a format of its own a spreadsheet
// shows 250.00 as 250.
void ExcelSheet::WriteCellValue(pugi::xml_node cell, const std::string& address, const std::string& text) {
    // Copied before the cell is emptied, because its style is needed for both outcomes.
    const std::string style = cell.attribute("s").value();
    const std::optional<int> decimals = PlainDecimals(text);
    // The text becomes a number when it is plain, styles were loaded and the workbook allows it.
    // "250.00" has 2 decimals, so the cell gets a copy of its own style with the format "0.00". An
    // empty style reads as 0, the default format. If no style can be made, the text is written as
    // a string.
    const std::optional<int> number =
        decimals && styles_ && styles_->numbersFromTexts
            ? NumberStyle(*styles_, std::atoi(style.c_str()), ExcelDecimalsFormat(*decimals))
            : std::nullopt;
    if (!number) return WriteInlineString(cell, address, style, text);
    cell.remove_children();
    cell.remove_attributes();
    cell.append_attribute("r") = address.c_str();
    SetNumberAttribute(cell, "s", *number);
    // The text itself is stored, so no digits change through a conversion to double and back.
    cell.append_child("v").text().set(text.c_str());
}

void ExcelSheet::SetCellText(int row, int column, const std::string& text) {
    if (pugi::xml_node cell = Cell(row, column, true)) WriteCellValue(cell, Address(row, column), text);
    // The joined text that ReplaceAll searches no longer matches the cells.
    textsValid_ = false;
}

std::optional<double> ExcelSheet::CellNumber(int row, int column) const {
    pugi::xml_node cell = FindCell(row, column);
    const std::string type = cell.attribute("t").value();
    pugi::xml_node value = cell.child("v");
    // A cell without a type is a number too. Other types are refused although they may have a v:
    // for a shared string it holds a list position, not a value.
    if (!value || (!type.empty() && type != "n")) return std::nullopt;
    return std::strtod(value.text().get(), nullptr);
}

void ExcelSheet::SetCellNumber(int row, int column, double value) {
    pugi::xml_node cell = Cell(row, column, true);
    if (!cell) return;
    // Keeps the style, so the number appears in the format the cell already has.
    ClearSheetCell(cell, Address(row, column));
    std::array<char, kNumberTextSize> text{};
    // to_chars writes the shortest text that reads back as the same double, with a point whatever
    // the locale: 0.1 becomes "0.1". One byte is held back for the terminator.
    const auto written = std::to_chars(text.data(), text.data() + text.size() - 1, value);
    *written.ptr = '\0';
    cell.append_child("v").text().set(text.data());
    textsValid_ = false;
}

bool ExcelSheet::SetCellNumberFormat(int row, int column, const std::string& code) {
    pugi::xml_node cell = Cell(row, column, true);
    // The cell may have been created by now even though the result is false.
    if (!cell || !styles_) return false;
    // The new style builds on the one the cell has, so its font and borders stay; the cell's value
    // is not touched.
    const std::optional<int> style = NumberStyle(*styles_, cell.attribute("s").as_int(0), code);
    if (!style) return false;
    SetNumberAttribute(cell, "s", *style);
    return true;
}

void ExcelSheet::ReplaceAll(const std::string& find, const std::string& replacement) {
    // An empty text is found at every place without moving on, so the loop below would not end.
    if (find.empty()) return;
    // A fill asks for many texts that are not there: each such pass costs one search.
    if (!textsValid_) {
        // Each shared string once, however many cells show it.
        texts_.clear();
        if (sharedStrings_)
            for (const std::string& shared : *sharedStrings_)
                texts_.append(shared).push_back('\0');
        for (pugi::xml_node row : xml_->child("worksheet").child("sheetData").children("row"))
            for (pugi::xml_node cell : row.children("c"))
                if (std::strcmp(cell.attribute("t").value(), "inlineStr") == 0)
                    texts_.append(StringItemText(cell.child("is"))).push_back('\0');
        textsValid_ = true;
    }
    // A hit is just a hint: a shared string that no cell shows any more can cause a pass that
    // changes nothing. A search text with a NUL in it skips this test, as NUL marks the ends here.
    if (find.find('\0') == std::string::npos && texts_.find(find) == std::string::npos) return;
    textsValid_ = false;
    for (pugi::xml_node row : xml_->child("worksheet").child("sheetData").children("row"))
        for (pugi::xml_node cell : row.children("c")) {
            const std::string type = cell.attribute("t").value();
            if (type != "inlineStr" && type != "s") continue;
            const std::string text = CellString(cell);
            size_t at = text.find(find);
            int r = 0, c = 0;
            // Without a readable address the cell cannot be rewritten, so it is left alone.
            if (at == std::string::npos || !ParseAddress(cell.attribute("r").value(), r, c)) continue;
            // Built in one pass: a cell may hold the text very many times.
            std::string replaced;
            // `kept` is where the text not yet copied begins. Replacing "-" by "+" in "a-b-c"
            // appends "a+" and "b+", then the rest "c". The search goes on behind the match in the
            // old text, so a replacement that contains the searched text is not replaced again.
            size_t kept = 0;
            for (; at != std::string::npos; at = text.find(find, kept)) {
                replaced.append(text, kept, at - kept).append(replacement);
                kept = at + find.size();
            }
            replaced.append(text, kept);
            // A cell showing a shared string gets a value of its own here, leaving the list as it
            // is. The result may also turn into a number: a placeholder replaced by "12.50" can
            // become a cell with the format "0.00".
            WriteCellValue(cell, Address(r, c), replaced);
        }
}

void ExcelSheet::InsertRows(int row, int count) {
    if (count <= 0) return;
    textsValid_ = false;
    pugi::xml_node worksheet = xml_->child("worksheet");
    RowIndex& rows = Rows();
    // Kept as a position, not an iterator, because the index grows further down.
    const size_t first = size_t(FirstAtOrAfter(rows, row) - rows.begin());
    // Null when there is no row at the place of insertion; the rows below then still move, but no
    // new ones are written.
    const pugi::xml_node source =
        first < rows.size() && rows[first].first == row ? rows[first].second : pugi::xml_node();
    // Moving every entry from here on by the same count leaves the index sorted. The row's number
    // and the references of its cells must change together, or FindCell would miss the cells.
    for (size_t i = first; i < rows.size(); ++i) {
        rows[i].first += count;
        SetNumberAttribute(rows[i].second, "r", rows[i].first);
        for (pugi::xml_node cell : rows[i].second.children("c"))
            cell.attribute("r") = ShiftRange(cell.attribute("r").value(), row, count).c_str();
    }
    // A merge that spans the place of insertion grows: 2 rows inserted at row 3 turn "A2:B4" into
    // "A2:B6".
    for (pugi::xml_node merge : worksheet.child("mergeCells").children("mergeCell"))
        merge.attribute("ref") = ShiftRange(merge.attribute("ref").value(), row, count).c_str();
    // The new rows carry the formats of the row they were inserted at.
    if (source) {
        RowIndex added;
        for (int n = 0; n < count; ++n) {
            // The source has already moved down, and each copy goes right before it, so the copies
            // stand in rising order. With 2 rows inserted at row 5, the source is now row 7 and
            // the copies become 5 and 6.
            pugi::xml_node copy = worksheet.child("sheetData").insert_copy_before(source, source);
            SetNumberAttribute(copy, "r", row + n);
            for (pugi::xml_node cell : copy.children("c")) {
                int r = 0, c = 0;
                ParseAddress(cell.attribute("r").value(), r, c);
                // The copied cells keep just their style; values, formulas and types are dropped.
                const std::string style = cell.attribute("s").value();
                cell.remove_children();
                cell.remove_attributes();
                cell.append_attribute("r") = Address(row + n, c).c_str();
                if (!style.empty()) cell.append_attribute("s") = style.c_str();
            }
            added.emplace_back(row + n, copy);
        }
        // The new rows fill the gap between the lower rows and the moved source, so no sorting is
        // needed.
        rows.insert(rows.begin() + std::ptrdiff_t(first), added.begin(), added.end());
    }
    if (!drawing_) return;
    // Anchors count rows from 0.
    for (pugi::xml_node anchor : drawing_->first_child().children())
        for (const char* corner : {"xdr:from", "xdr:to"}) {
            // Row 3 is 2 in an anchor, hence `row - 1`. The corners move separately, so a picture
            // across the place of insertion gets taller if it is tied to two cells. An anchor
            // without such a corner yields a null position and is skipped.
            pugi::xml_node position = anchor.child(corner).child("xdr:row");
            const int at = std::atoi(position.text().get());
            if (position && at >= row - 1) position.text().set(at + count);
        }
}

void ExcelSheet::CopyRowFormats(int source, int target) {
    pugi::xml_node from = Row(source, false);
    if (!from || source == target) return;
    // May add to the row index, which does not disturb `from`, a handle into the tree.
    pugi::xml_node to = Row(target, true);
    for (const char* name : {"s", "customFormat", "ht", "customHeight"}) {
        // Removed even when the source lacks the attribute, so that the target then falls back to
        // the sheet's default as the source does.
        to.remove_attribute(name);
        if (pugi::xml_attribute attribute = from.attribute(name))
            to.append_attribute(name) = attribute.value();
    }
    for (pugi::xml_node cell : from.children("c")) {
        int r = 0, c = 0;
        if (!ParseAddress(cell.attribute("r").value(), r, c)) continue;
        // Makes missing cells in the target row but keeps the contents of existing ones. Target
        // cells in columns where the source has no cell keep their style.
        pugi::xml_node copy = Cell(target, c, true);
        copy.remove_attribute("s");
        if (pugi::xml_attribute style = cell.attribute("s")) {
            // The style follows the reference, where the schema puts it.
            copy.insert_attribute_after("s", copy.attribute("r")) = style.value();
        }
    }
}

float ExcelSheet::RowHeight(int row) const {
    const RowIndex& rows = Rows();
    const auto found = FirstAtOrAfter(rows, row);
    if (found != rows.end() && found->first == row)
        if (pugi::xml_attribute height = found->second.attribute("ht")) return height.as_float();
    pugi::xml_node format = xml_->child("worksheet").child("sheetFormatPr");
    // The sheet's own default comes next, and 15 points when the sheet names none; a missing
    // sheetFormatPr acts like a missing attribute.
    return format.attribute("defaultRowHeight").as_float(kDefaultRowPoints);
}

float ExcelSheet::ColumnWidth(int column) const {
    // One col element covers the columns from min to max. An element without a width is passed
    // over, and a column that no element covers gets the default.
    for (pugi::xml_node col : xml_->child("worksheet").child("cols").children("col"))
        if (col.attribute("min").as_int() <= column && column <= col.attribute("max").as_int() &&
            col.attribute("width"))
            return col.attribute("width").as_float() * kPixelsPerCharacter * kPointsPerPixel;
    return kDefaultColumnPoints;
}

void ExcelSheet::FitColumn(int column) {
    size_t longest = 0;
    for (pugi::xml_node row : xml_->child("worksheet").child("sheetData").children("row"))
        for (pugi::xml_node cell : row.children("c")) {
            int r = 0, c = 0;
            if (!ParseAddress(cell.attribute("r").value(), r, c) || c != column) continue;
            const std::string type = cell.attribute("t").value();
            // Other cells are measured by their stored value, not by how their number format shows
            // it.
            const std::string text =
                type == "inlineStr" || type == "s" ? CellString(cell) : std::string(cell.child_value("v"));
            longest = std::max(longest, CharacterCount(text));
        }
    // A longest text of 12 characters gives 14, an empty column 8 and a text of 100 characters 60.
    const size_t width = std::clamp(longest + kColumnMargin, kNarrowestColumn, kWidestColumn);
    pugi::xml_node worksheet = xml_->child("worksheet");
    pugi::xml_node cols = worksheet.child("cols");
    if (!cols) {
        // The names are in schema order, so the last one present is the element that cols must
        // follow. With none of them, cols goes first.
        pugi::xml_node before;
        for (const char* name : kBeforeColumns)
            if (pugi::xml_node node = worksheet.child(name)) before = node;
        cols = before ? worksheet.insert_child_after("cols", before) : worksheet.prepend_child("cols");
    }
    // A range that holds the column keeps its other columns as they were.
    pugi::xml_node after;
    for (pugi::xml_node col = cols.first_child(); col;) {
        // Read before the range is split, so that the copies made below are not visited.
        const pugi::xml_node next = col.next_sibling();
        const int first = col.attribute("min").as_int(), last = col.attribute("max").as_int();
        // The last range to the left, behind which the new entry belongs.
        if (last < column) after = col;
        if (first <= column && column <= last) {
            // For column 4 in a range from 2 to 6, one copy becomes 5 to 6 and another 2 to 3. The
            // range itself is then removed, and the new entry for column 4 goes behind 2 to 3.
            if (last > column) SetNumberAttribute(cols.insert_copy_after(col, col), "min", column + 1);
            if (first < column) {
                SetNumberAttribute(cols.insert_copy_before(col, col), "max", column - 1);
                after = col.previous_sibling();
            }
            cols.remove_child(col);
        }
        col = next;
    }
    pugi::xml_node col = after ? cols.insert_child_after("col", after) : cols.prepend_child("col");
    SetNumberAttribute(col, "min", column);
    SetNumberAttribute(col, "max", column);
    SetNumberAttribute(col, "width", static_cast<long long>(width));
    // Marks the width as set on purpose rather than as the default.
    col.append_attribute("customWidth") = "1";
}

pugi::xml_node ExcelSheet::Drawing() {
    // An existing drawing is extended; a sheet takes just one drawing element, so a second part
    // could not be attached.
    if (drawing_) return drawing_->first_child();
    drawingPart_ = package_->FreeName("xl/drawings/", "drawing", ".xml");
    drawing_ = ParseOfficeXml(kNewDrawing);
    // Written now so that the relationship added below has a part to point to; Store writes it
    // again with the pictures added since.
    package_->Write(drawingPart_, PrintOfficeXml(*drawing_));
    EnsureOverrideContentType(*package_, drawingPart_, kDrawingContentType);
    const std::string id = AddRelationship(*package_, part_, kDrawingRelationship, drawingPart_);
    pugi::xml_node worksheet = xml_->child("worksheet");
    // The r:id attribute below needs this prefix, and a sheet that had no relationships may lack
    // it.
    if (!worksheet.attribute("xmlns:r"))
        worksheet.append_attribute("xmlns:r") = kOfficeRelationshipsNamespace;
    // The first element present that must come after the drawing. Spreadsheet programs can refuse
    // a sheet whose elements are out of schema order, so the drawing goes before it, or last when
    // there is none.
    pugi::xml_node follower;
    for (const char* name : kAfterDrawing)
        if (!follower) follower = worksheet.child(name);
    pugi::xml_node drawing =
        follower ? worksheet.insert_child_before("drawing", follower) : worksheet.append_child("drawing");
    drawing.append_attribute("r:id") = id.c_str();
    return drawing_->first_child();
}

std::vector<ExcelPicture> ExcelSheet::Pictures() const {
    std::vector<ExcelPicture> pictures;
    if (!drawing_) return pictures;
    // The distances of the column and row edges from the sheet's corner, each measured once however
    // many anchors a drawing holds.
    std::vector<float> columnEdges{0}, rowEdges{0};
    // Entry i is the distance to the near edge of the column or row with index i, counted from 0.
    // The list's size is thus the number, counted from 1, of the next one to measure. With columns
    // of 48 points, index 2 extends {0} to {0, 48, 96} and returns 96.
    auto edge = [](std::vector<float>& edges, int index, auto size) {
        while (int(edges.size()) <= index)
            edges.push_back(edges.back() + size(int(edges.size())));
        return edges[size_t(index)];
    };
    for (pugi::xml_node anchor : drawing_->first_child().children()) {
        pugi::xml_node pic = anchor.child("xdr:pic");
        // Anchors of charts and other shapes hold no picture. Deleted ones stay in the tree until
        // the drawing is printed, so they have to be passed over here.
        if (!pic || IsElement(anchor, kDeletedAnchor)) continue;
        ExcelPicture picture;
        picture.anchor = anchor;
        pugi::xml_node properties = pic.child("xdr:nvPicPr").child("xdr:cNvPr");
        picture.title = properties.attribute("title").value();
        picture.alternativeText = properties.attribute("descr").value();
        pugi::xml_node extent = pic.child("xdr:spPr").child("a:xfrm").child("a:ext");
        // The shape's own size comes first, the anchor's second; with neither, the picture
        // measures 0 by 0.
        if (!extent) extent = anchor.child("xdr:ext");
        picture.width = float(std::atoll(extent.attribute("cx").value()) / kEmuPerPoint);
        picture.height = float(std::atoll(extent.attribute("cy").value()) / kEmuPerPoint);
        if (pugi::xml_node from = anchor.child("xdr:from")) {
            // Anchors count rows and columns from 0.
            const int column = std::clamp(std::atoi(from.child_value("xdr:col")), 0, kMaxSheetColumn);
            const int row = std::clamp(std::atoi(from.child_value("xdr:row")), 0, kMaxSheetRow);
            picture.left = edge(columnEdges, column, [this](int c) { return ColumnWidth(c); }) +
                           float(std::atoll(from.child_value("xdr:colOff")) / kEmuPerPoint);
            picture.top = edge(rowEdges, row, [this](int r) { return RowHeight(r); }) +
                          float(std::atoll(from.child_value("xdr:rowOff")) / kEmuPerPoint);
        } else {
            // An anchor without a corner cell gives its place on the sheet directly.
            const pugi::xml_node position = anchor.child("xdr:pos");
            picture.left = float(std::atoll(position.attribute("x").value()) / kEmuPerPoint);
            picture.top = float(std::atoll(position.attribute("y").value()) / kEmuPerPoint);
        }
        pictures.push_back(picture);
    }
    return pictures;
}

bool ExcelSheet::SetPictureSize(ExcelPicture& picture, float width, float height) {
    pugi::xml_node anchor = picture.anchor;
    if (IsElement(anchor, kDeletedAnchor)) return false;
    const long long cx = std::llround(width * kEmuPerPoint), cy = std::llround(height * kEmuPerPoint);
    // The picture keeps its top-left corner and takes its own size.
    if (IsElement(anchor, "xdr:twoCellAnchor")) {
        // An anchor with two corners takes its size from the cells between them, so a given extent
        // would not count. It becomes one with a single corner, and editAs goes too because it
        // belongs to the two-corner form.
        anchor.set_name("xdr:oneCellAnchor");
        anchor.remove_attribute("editAs");
        anchor.remove_child("xdr:to");
    }
    pugi::xml_node extent = anchor.child("xdr:ext");
    if (!extent) {
        pugi::xml_node corner = anchor.child("xdr:from");
        if (!corner) corner = anchor.child("xdr:pos");
        // The schema wants the extent right after the corner or position.
        extent = corner ? anchor.insert_child_after("xdr:ext", corner) : anchor.prepend_child("xdr:ext");
    }
    SetNumberAttribute(extent, "cx", cx);
    SetNumberAttribute(extent, "cy", cy);
    if (pugi::xml_node shapeExtent =
            anchor.child("xdr:pic").child("xdr:spPr").child("a:xfrm").child("a:ext")) {
        // The shape repeats the size, and Pictures reads it there first, so both places have to
        // agree.
        SetNumberAttribute(shapeExtent, "cx", cx);
        SetNumberAttribute(shapeExtent, "cy", cy);
    }
    // Keeps the caller's copy up to date without another call of Pictures.
    picture.width = width;
    picture.height = height;
    return true;
}

bool ExcelSheet::DeletePicture(const ExcelPicture& picture) {
    if (IsElement(picture.anchor, kDeletedAnchor)) return false;
    // A copy of the handle, not of the element: the parameter is const, but the rename reaches the
    // tree.
    pugi::xml_node anchor = picture.anchor;
    anchor.set_name(kDeletedAnchor);
    // Tells Store that there are renamed anchors to leave out.
    deleted_ = true;
    return true;
}

ExcelPicture ExcelSheet::AddPicture(const std::string& png, float left, float top, float width,
                                    float height) {
    // Must come first: for a sheet without a drawing it sets `drawingPart_`, which the
    // relationship below starts from.
    pugi::xml_node drawing = Drawing();
    const std::string media = package_->FreeName("xl/media/", "image", ".png");
    package_->Write(media, png);
    EnsureDefaultContentType(*package_, "png", kPngContentType);
    const std::string id = AddRelationship(*package_, drawingPart_, kImageRelationship, media);
    // The corner's cell, and the rest of the way inside it.
    int column = 0, row = 0;
    float x = left, y = top;
    // With columns of 48 points, a left of 100 passes two columns and leaves 4: column index 2
    // with an offset of 4 points. The number of columns passed is also the anchor's index, which
    // counts from 0. A corner exactly on an edge belongs to the next cell.
    while (column + 1 < kMaxSheetColumn && x >= ColumnWidth(column + 1))
        x -= ColumnWidth(++column);
    while (row + 1 < kMaxSheetRow && y >= RowHeight(row + 1))
        y -= RowHeight(++row);
    // One above the highest id of the pictures and shapes found in the anchors, deleted ones
    // included, because ids must differ within a drawing. The first gets 1.
    long long shapeId = 1;
    for (pugi::xml_node anchor : drawing.children())
        for (pugi::xml_node properties : {anchor.child("xdr:pic").child("xdr:nvPicPr").child("xdr:cNvPr"),
                                          anchor.child("xdr:sp").child("xdr:nvSpPr").child("xdr:cNvPr")})
            shapeId = std::max(shapeId, properties.attribute("id").as_uint() + 1LL);
    const long long cx = std::llround(width * kEmuPerPoint), cy = std::llround(height * kEmuPerPoint);

    // One corner and an extent, so the picture does not stretch when rows or columns are resized.
    // The children are appended in the order the schema asks for.
    pugi::xml_node anchor = drawing.append_child("xdr:oneCellAnchor");
    pugi::xml_node from = anchor.append_child("xdr:from");
    from.append_child("xdr:col").text().set(column);
    from.append_child("xdr:colOff").text().set(std::llround(x * kEmuPerPoint));
    from.append_child("xdr:row").text().set(row);
    from.append_child("xdr:rowOff").text().set(std::llround(y * kEmuPerPoint));
    AppendExtent(anchor, "xdr:ext", cx, cy);
    pugi::xml_node pic = anchor.append_child("xdr:pic");
    pugi::xml_node names = pic.append_child("xdr:nvPicPr");
    pugi::xml_node properties = names.append_child("xdr:cNvPr");
    SetNumberAttribute(properties, "id", shapeId);
    properties.append_attribute("name") = ("Picture " + std::to_string(shapeId - 1)).c_str();
    names.append_child("xdr:cNvPicPr");
    pugi::xml_node fill = pic.append_child("xdr:blipFill");
    // Names the relationship from the drawing to the image part; the pixels themselves are not in
    // this XML.
    fill.append_child("a:blip").append_attribute("r:embed") = id.c_str();
    fill.append_child("a:stretch").append_child("a:fillRect");
    pugi::xml_node shape = pic.append_child("xdr:spPr");
    pugi::xml_node transform = shape.append_child("a:xfrm");
    // Holds the place on the whole sheet, whereas `from` holds the place within a cell; Pictures
    // goes by `from`.
    AppendPosition(transform, "a:off", std::llround(left * kEmuPerPoint), std::llround(top * kEmuPerPoint));
    AppendExtent(transform, "a:ext", cx, cy);
    pugi::xml_node geometry = shape.append_child("a:prstGeom");
    geometry.append_attribute("prst") = "rect";
    geometry.append_child("a:avLst");
    anchor.append_child("xdr:clientData");

    ExcelPicture picture;
    // The handle lets the caller resize, lock or delete the picture later; title and alternative
    // text stay empty.
    picture.anchor = anchor;
    picture.width = width;
    picture.height = height;
    picture.left = left;
    picture.top = top;
    return picture;
}

bool ExcelSheet::LockPictureAspect(const ExcelPicture& picture) {
    if (IsElement(picture.anchor, kDeletedAnchor)) return false;
    pugi::xml_node names = picture.anchor.child("xdr:pic").child("xdr:nvPicPr");
    pugi::xml_node options = names.child("xdr:cNvPicPr");
    if (!options) options = names.append_child("xdr:cNvPicPr");
    pugi::xml_node locks = options.child("a:picLocks");
    // The locks go first among these options, ahead of any extension list.
    if (!locks) locks = options.prepend_child("a:picLocks");
    // Replaces an older value, which may have been "0", without leaving two attributes of one
    // name. This is a mark for the program that opens the file; SetPictureSize does not look at
    // it.
    locks.remove_attribute("noChangeAspect");
    locks.append_attribute("noChangeAspect") = "1";
    return true;
}

// The part names have to agree with the content types and relationships written along with them,
// since Load follows those to find the sheet and the styles.
OfficePackage ExcelWorkbook::NewPackage() {
    OfficePackage package;
    package.Write("[Content_Types].xml", kNewContentTypes);
    package.Write("_rels/.rels", kNewPackageRelations);
    package.Write("xl/workbook.xml", kNewWorkbook);
    package.Write("xl/_rels/workbook.xml.rels", kNewWorkbookRelations);
    package.Write("xl/worksheets/sheet1.xml", kNewWorksheet);
    package.Write("xl/styles.xml", kNewStyles);
    return package;
}

std::optional<ExcelWorkbook> ExcelWorkbook::LoadNew(OfficePackage& package) {
    std::optional<ExcelWorkbook> book = Load(package);
    // In a new workbook a text stays a text: "250.00" is written as a string, and numbers come
    // from SetCellNumber. Without styles there is nothing to switch off, as texts are then kept as
    // strings anyway.
    if (book && book->styles_) book->styles_->numbersFromTexts = false;
    return book;
}

std::optional<ExcelWorkbook> ExcelWorkbook::Load(OfficePackage& package) {
    // The empty name stands for the package itself, whose relationships lead to the workbook; the
    // usual name is tried when they do not.
    std::string part = RelationshipTargetOfType(package, "", "/officeDocument");
    if (part.empty()) part = "xl/workbook.xml";
    auto workbook = ParseOfficeXml(package.Read(part));
    if (!workbook) return std::nullopt;
    pugi::xml_node root = workbook->child("workbook");
    std::vector<std::string> ids;
    for (pugi::xml_node sheet : root.child("sheets").children("sheet"))
        ids.push_back(sheet.attribute("r:id").value());
    if (ids.empty()) return std::nullopt;
    ExcelWorkbook book;
    // Held through a pointer so that its address survives moving the workbook out of this
    // function; the sheets point to it. The same goes for the styles.
    book.sharedStrings_ = std::make_unique<std::vector<std::string>>();
    const std::string stringsPart = RelationshipTargetOfType(package, part, "/sharedStrings");
    if (auto strings = ParseOfficeXml(package.Read(stringsPart)))
        for (pugi::xml_node item : strings->child("sst").children("si"))
            book.sharedStrings_->push_back(StringItemText(item));
    const std::string stylesPart = RelationshipTargetOfType(package, part, "/styles");
    // Without a usable style sheet `styles_` stays null: texts are then not turned into numbers,
    // and SetCellNumberFormat returns false.
    if (auto styles = ParseOfficeXml(package.Read(stylesPart)); styles && styles->child("styleSheet")) {
        book.styles_ = std::make_unique<ExcelStyles>();
        book.styles_->part = stylesPart;
        book.styles_->xml = std::move(styles);
    }
    size_t active = root.child("bookViews").child("workbookView").attribute("activeTab").as_uint(0);
    // A tab beyond the last sheet falls back to the first.
    if (active >= ids.size()) active = 0;
    for (size_t index : {size_t(0), active}) {
        // Ends the loop before loading the first sheet twice when it is also the active one. In
        // the first round `sheets_` is still empty, so that sheet does get loaded.
        if (index == active && active == 0 && !book.sheets_.empty()) break;
        auto sheet = std::make_unique<ExcelSheet>();
        sheet->package_ = &package;
        sheet->part_ = RelationshipTarget(package, part, ids[index]);
        sheet->xml_ = ParseOfficeXml(package.Read(sheet->part_));
        // A sheet without cells, such as a chart sheet, makes the whole load fail, because the
        // other methods rely on sheetData.
        if (!sheet->xml_ || !sheet->xml_->child("worksheet").child("sheetData")) return std::nullopt;
        sheet->sharedStrings_ = book.sharedStrings_.get();
        sheet->styles_ = book.styles_.get();
        sheet->drawingPart_ = RelationshipTargetOfType(package, sheet->part_, "/drawing");
        // Stays null for a sheet without a drawing; Drawing makes one when the first picture is
        // added.
        sheet->drawing_ = ParseOfficeXml(package.Read(sheet->drawingPart_));
        book.sheets_.push_back(std::move(sheet));
    }
    // The first sheet is at 0 and the active one is last, so this is 0 when they are the same and
    // 1 otherwise.
    book.active_ = book.sheets_.size() - 1;
    return book;
}

void ExcelWorkbook::Store() {
    // Unchanged styles keep their original part byte for byte. The package is taken from the first
    // sheet, as all sheets share one.
    if (styles_ && styles_->edited)
        sheets_.front()->package_->Write(styles_->part, PrintOfficeXml(*styles_->xml));
    for (const auto& sheet : sheets_) {
        sheet->package_->Write(sheet->part_, PrintOfficeXml(*sheet->xml_));
        if (!sheet->drawing_) continue;
        if (!sheet->deleted_) {
            sheet->package_->Write(sheet->drawingPart_, PrintOfficeXml(*sheet->drawing_));
            continue;
        }
        pugi::xml_document copy;
        // The deleted anchors are removed from a copy, so the pictures callers hold stay usable
        // and Store can be called again after more edits.
        copy.reset(*sheet->drawing_);
        pugi::xml_node drawing = copy.first_child();
        // Looked up afresh after each removal, because a removed node can no longer lead to its
        // sibling.
        for (pugi::xml_node anchor = drawing.child(kDeletedAnchor); anchor;
             anchor = drawing.child(kDeletedAnchor))
            drawing.remove_child(anchor);
        sheet->package_->Write(sheet->drawingPart_, PrintOfficeXml(copy));
    }
}
