// ExcelWorkbook.h - the worksheets of an .xlsx package: cell texts and numbers, find and replace, rows,
// column widths and pictures.
#pragma once

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class OfficePackage;

// The cell formats of a workbook, to which number formats are added as filled cells need them.
struct ExcelStyles {
    std::string part;
    std::unique_ptr<pugi::xml_document> xml;
    // The cell format made for a cell format and a number format code.
    std::map<std::pair<int, std::string>, int> numberFormats;
    bool edited = false;
    // A text written into a cell of an opened workbook that reads as a plain number becomes a number
    // cell, as when it is typed; a new workbook keeps texts as texts, its numbers being written as such.
    bool numbersFromTexts = true;
};

// A floating picture of a worksheet's drawing.
struct ExcelPicture {
    pugi::xml_node anchor;  // xdr:twoCellAnchor, xdr:oneCellAnchor or xdr:absoluteAnchor
    std::string title;
    std::string alternativeText;
    float width = 0, height = 0;  // points
    float left = 0, top = 0;      // points from the sheet's corner
};

// One worksheet; rows from 1, columns from 1 ("A").
class ExcelSheet {
  public:
    // The cell's text when it holds a string (shared or in line); nullopt otherwise.
    std::optional<std::string> CellText(int row, int column) const;
    // Writes the text into the cell, keeping its style: a number cell showing the text's decimals when
    // the text is a plain decimal number and the workbook has cell formats, else an in-line string.
    void SetCellText(int row, int column, const std::string& text);
    // The cell's number when it holds one; nullopt otherwise.
    std::optional<double> CellNumber(int row, int column) const;
    // Makes the cell a number, keeping its style.
    void SetCellNumber(int row, int column, double value);
    // Shows the cell's number with the number format `code` ("0.00", "0.00%"), keeping the rest of its
    // style; false when the workbook has no cell formats.
    bool SetCellNumberFormat(int row, int column, const std::string& code);
    // Replaces every occurrence inside every string cell; case matters. A cell whose new text is a
    // plain decimal number becomes a number cell, as in SetCellText.
    void ReplaceAll(const std::string& find, const std::string& replacement);
    // Inserts `count` rows before `row`, each formatted as the row that was there; rows, merged
    // ranges and picture anchors below move down.
    void InsertRows(int row, int count);
    // Gives row `target` the row and cell formats of row `source`.
    void CopyRowFormats(int source, int target);

    // The row's height in points.
    float RowHeight(int row) const;
    // Makes the column as wide as the longest text or number in it, within sensible bounds.
    void FitColumn(int column);

    std::vector<ExcelPicture> Pictures() const;
    // A new floating picture of `png` whose corner lies `left` and `top` points from the sheet's.
    ExcelPicture AddPicture(const std::string& png, float left, float top, float width, float height);
    // Keeps the picture's aspect ratio when the user resizes it; false for a deleted picture.
    bool LockPictureAspect(const ExcelPicture& picture);
    // Gives the picture a new size, its corner staying where it is; false for a deleted picture.
    bool SetPictureSize(ExcelPicture& picture, float width, float height);
    // Removes the picture from the drawing; false when it was removed already.
    bool DeletePicture(const ExcelPicture& picture);

  private:
    friend class ExcelWorkbook;
    using RowIndex = std::vector<std::pair<int, pugi::xml_node>>;
    // The rows by number, those of one number in the order of the file; made once, then kept as rows
    // are added and moved, so that looking a row up stays cheap however many the sheet has.
    RowIndex& Rows() const;
    pugi::xml_node Row(int row, bool make);
    pugi::xml_node Cell(int row, int column, bool make);
    pugi::xml_node FindCell(int row, int column) const;
    std::string CellString(pugi::xml_node cell) const;
    float ColumnWidth(int column) const;
    // The sheet's drawing, made when it has none.
    pugi::xml_node Drawing();
    void WriteCellValue(pugi::xml_node cell, const std::string& address, const std::string& text);

    OfficePackage* package_ = nullptr;
    std::string part_;
    std::unique_ptr<pugi::xml_document> xml_;
    std::string drawingPart_;
    std::unique_ptr<pugi::xml_document> drawing_;
    bool deleted_ = false;
    const std::vector<std::string>* sharedStrings_ = nullptr;
    ExcelStyles* styles_ = nullptr;
    mutable RowIndex rows_;
    mutable bool indexed_ = false;
    // Every shared string and the text of every in-line string cell, each ended by a zero byte, as last
    // read: a find that matches none of them needs no pass over the sheet. Dropped whenever text is
    // written or moved.
    std::string texts_;
    bool textsValid_ = false;
};

class ExcelWorkbook {
  public:
    // Nullopt when the package has no readable workbook with at least one worksheet.
    static std::optional<ExcelWorkbook> Load(OfficePackage& package);
    // The parts of a new workbook with one empty worksheet, "xl/worksheets/sheet1.xml", and the default
    // cell format.
    static OfficePackage NewPackage();
    // The workbook of a package made by NewPackage, whose texts stay texts.
    static std::optional<ExcelWorkbook> LoadNew(OfficePackage& package);

    // The first worksheet, and the one the workbook opens on.
    ExcelSheet& FirstSheet() { return *sheets_.front(); }
    ExcelSheet& ActiveSheet() { return *sheets_[active_]; }

    // Writes the edited sheets and drawings back into the package, without the pictures deleted.
    void Store();

  private:
    ExcelWorkbook() = default;
    std::vector<std::unique_ptr<ExcelSheet>> sheets_;
    size_t active_ = 0;
    std::unique_ptr<std::vector<std::string>> sharedStrings_;
    std::unique_ptr<ExcelStyles> styles_;
};

// Splits "B12" into row 12 and column 2; false for anything else.
bool ExcelParseAddress(const std::string& address, int& row, int& column);
// The number format that shows `decimals` places after the point: "0", "0.00".
std::string ExcelDecimalsFormat(int decimals);
// "A" for 1, "Z" for 26, "AA" for 27.
std::string ExcelColumnLetters(int column);
// "A" = 1 ... "Z" = 26, "AA" = 27; 0 for a text that is no column.
int ExcelColumnNumber(const std::string& letters);
