// WordTableFit.cpp - column widths of a Word table from the widths its texts need on the page.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/office/OfficeXml.h"
#include "platform/office/WordDocument.h"

namespace {

constexpr float kHalfPointsPerPoint = 2.0f;
// The size of text without a size of its own: a reader's default is 10 to 12 points.
constexpr float kDefaultFontPoints = 12.0f;
// No table text is made smaller than this to fit the page.
constexpr float kSmallestFontPoints = 6.0f;
// A cell's margins when the table sets none (0.075 inch each side), the narrow ones a table too wide for
// the page gets before its text is made smaller, and room for the borders.
constexpr float kDefaultCellMarginPoints = 5.4f;
constexpr float kNarrowCellMarginPoints = 1.5f;
constexpr float kBorderPoints = 2.0f;
// Bold text is wider.
constexpr float kBoldWidening = 1.12f;

// Generous widths of characters in ems, so that an estimate is never short of the printed text: wide
// capitals, other capitals, narrow marks, spaces, digits and small letters, and the wide characters
// of East Asian scripts and pictographs.
constexpr float kWideCapitalEm = 0.95f, kCapitalEm = 0.75f, kNarrowEm = 0.35f, kSpaceEm = 0.3f;
constexpr float kLetterEm = 0.6f, kWideLetterEm = 0.9f, kFullWidthEm = 1.05f;
constexpr unsigned char kFirstFullWidthLead = 0xE1;

float CharacterEm(std::string_view text, size_t at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= kFirstFullWidthLead) return kFullWidthEm;
    if (c >= 0x80) return kLetterEm;
    if (c == 'W' || c == 'M' || c == '%' || c == '@') return kWideCapitalEm;
    if (c >= 'A' && c <= 'Z') return kCapitalEm;
    if (c == 'm' || c == 'w') return kWideLetterEm;
    if (c == ' ') return kSpaceEm;
    if (std::string_view(".,:;'|!iljft()[]").find(char(c)) != std::string_view::npos) return kNarrowEm;
    return kLetterEm;
}

// The estimated widths in ems of the text's longest word and of its longest line.
void MeasureText(std::string_view text, float& word, float& line) {
    float inWord = 0, inLine = 0;
    for (size_t at = 0; at <= text.size(); ++at) {
        const bool end = at == text.size() || text[at] == '\r' || text[at] == '\n';
        if (end || text[at] == ' ') {
            word = std::max(word, inWord);
            inWord = 0;
        }
        if (end) {
            line = std::max(line, inLine);
            inLine = 0;
            continue;
        }
        // The bytes that continue a character add nothing.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        const float em = CharacterEm(text, at);
        inLine += em;
        if (text[at] != ' ') inWord += em;
    }
}

// True when the cell's first run is bold.
bool CellBold(pugi::xml_node cell) {
    const pugi::xml_node bold = cell.child("w:p").child("w:r").child("w:rPr").child("w:b");
    return bold && std::string_view(bold.attribute("w:val").as_string("1")) != "0" &&
           std::string_view(bold.attribute("w:val").as_string("1")) != "false";
}

// Gives the table cell margins of `points` at the left and right, keeping those above and below, in the
// order the schema gives.
void SetCellMargins(pugi::xml_node properties, float points) {
    pugi::xml_node margins = properties.child("w:tblCellMar");
    if (!margins) {
        const pugi::xml_node look = properties.child("w:tblLook");
        margins = look ? properties.insert_child_before("w:tblCellMar", look)
                       : properties.append_child("w:tblCellMar");
    }
    pugi::xml_document kept;
    for (const char* side : {"w:top", "w:bottom"})
        if (pugi::xml_node edge = margins.child(side)) kept.append_copy(edge);
    margins.remove_children();
    const auto sideMargin = [&](const char* side) {
        pugi::xml_node edge = margins.append_child(side);
        SetNumberAttribute(edge, "w:w", std::lround(points * kTwipsPerPoint));
        edge.append_attribute("w:type") = "dxa";
    };
    if (pugi::xml_node top = kept.child("w:top")) margins.append_copy(top);
    sideMargin("w:left");
    if (pugi::xml_node bottom = kept.child("w:bottom")) margins.append_copy(bottom);
    sideMargin("w:right");
}

// The size of a cell's text: its first sized run's, else the default.
float CellFontPoints(pugi::xml_node cell) {
    for (pugi::xml_node paragraph : cell.children("w:p"))
        for (pugi::xml_node run : paragraph.children("w:r"))
            if (pugi::xml_node size = run.child("w:rPr").child("w:sz"))
                return std::max(size.attribute("w:val").as_float(0) / kHalfPointsPerPoint,
                                kSmallestFontPoints);
    return kDefaultFontPoints;
}

// Gives every run of the cell's paragraphs the size `points`.
void SetCellFontPoints(pugi::xml_node cell, float points) {
    const std::string halfPoints = std::to_string(std::lround(points * kHalfPointsPerPoint));
    std::vector<pugi::xml_node> runs;
    for (pugi::xml_node paragraph : cell.children("w:p"))
        for (pugi::xml_node run : paragraph.children("w:r"))
            runs.push_back(run);
    for (pugi::xml_node run : runs) {
        pugi::xml_node properties = run.child("w:rPr");
        if (!properties) properties = run.prepend_child("w:rPr");
        for (const char* name : {"w:sz", "w:szCs"}) {
            pugi::xml_node size = properties.child(name);
            if (!size) size = properties.append_child(name);
            size.remove_attribute("w:val");
            size.append_attribute("w:val") = halfPoints.c_str();
        }
    }
}

}  // namespace

void WordTable::FitColumns(float textWidth) {
    const int columns = ColumnCount();
    if (columns < 1 || !(textWidth > 0)) return;
    // A cell's room beside its text: the table's margins, or the default ones, and the borders.
    float padding = 2 * kDefaultCellMarginPoints + kBorderPoints;
    if (pugi::xml_node margins = table_.child("w:tblPr").child("w:tblCellMar")) {
        const auto side = [&](const char* a, const char* b) {
            pugi::xml_node edge = margins.child(a) ? margins.child(a) : margins.child(b);
            return edge ? edge.attribute("w:w").as_float(0) / kTwipsPerPoint : kDefaultCellMarginPoints;
        };
        padding = side("w:left", "w:start") + side("w:right", "w:end") + kBorderPoints;
    }
    std::vector<float> words(size_t(columns), 0), lines(size_t(columns), 0);
    float largestFont = 0;
    for (int row = 1; row <= RowCount(); ++row)
        for (int column = 1; column <= columns; ++column) {
            const std::optional<std::string> text = CellText(row, column);
            if (!text) continue;
            const float points = CellFontPoints(Cell(row, column));
            largestFont = std::max(largestFont, points);
            float word = 0, line = 0;
            MeasureText(*text, word, line);
            if (CellBold(Cell(row, column))) {
                word *= kBoldWidening;
                line *= kBoldWidening;
            }
            words[size_t(column) - 1] = std::max(words[size_t(column) - 1], word * points);
            lines[size_t(column) - 1] = std::max(lines[size_t(column) - 1], line * points);
        }
    float wordSum = 0, lineSum = 0;
    for (int c = 0; c < columns; ++c) {
        wordSum += words[size_t(c)];
        lineSum += lines[size_t(c)];
    }
    pugi::xml_node properties = table_.child("w:tblPr");
    if (!properties) properties = table_.prepend_child("w:tblPr");
    float room = textWidth - float(columns) * padding;
    // The longest words do not fit: the cells' margins narrow, then every text of the table shrinks by
    // the same factor.
    if (wordSum > room) {
        SetCellMargins(properties, kNarrowCellMarginPoints);
        padding = 2 * kNarrowCellMarginPoints + kBorderPoints;
        room = textWidth - float(columns) * padding;
    }
    if (wordSum > room && wordSum > 0 && largestFont > 0) {
        const float scale = std::max(room / wordSum, kSmallestFontPoints / largestFont);
        for (int row = 1; row <= RowCount(); ++row)
            for (int column = 1; column <= columns; ++column)
                if (pugi::xml_node cell = Cell(row, column))
                    SetCellFontPoints(cell, std::max(CellFontPoints(cell) * scale, kSmallestFontPoints));
        for (int c = 0; c < columns; ++c) {
            words[size_t(c)] *= scale;
            lines[size_t(c)] *= scale;
        }
        wordSum *= scale;
        lineSum *= scale;
    }
    const float share =
        lineSum > wordSum ? std::clamp((room - wordSum) / (lineSum - wordSum), 0.0f, 1.0f) : 0;
    float total = 0;
    for (int c = 0; c < columns; ++c) {
        const float width = padding + words[size_t(c)] + (lines[size_t(c)] - words[size_t(c)]) * share;
        SetColumnWidth(c + 1, width);
        total += width;
    }
    pugi::xml_node width = properties.child("w:tblW");
    if (!width) {
        const pugi::xml_node style = properties.child("w:tblStyle");
        width = style ? properties.insert_child_after("w:tblW", style) : properties.prepend_child("w:tblW");
    }
    SetNumberAttribute(width, "w:w", std::lround(total * kTwipsPerPoint));
    width.remove_attribute("w:type");
    width.append_attribute("w:type") = "dxa";
}
