// WordDocument.h - the main text of a .docx package: find and replace, tables and pictures.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class OfficePackage;

// The text of every paragraph of a document, each ended by a zero byte, as last read: a find that
// matches none of them needs no pass over the document. Dropped whenever text is written.
struct WordTextCache {
    bool valid = false;
    std::string texts;
};

// A table of the document's main text (not one nested in another), rows and columns from 1.
class WordTable {
  public:
    WordTable(pugi::xml_node table, std::shared_ptr<WordTextCache> texts);

    int RowCount() const { return int(rows_.size()); }
    // The columns of the table's grid.
    int ColumnCount() const { return columns_; }
    // The cell's text, paragraphs joined by a carriage return; nullopt when there is no such cell.
    std::optional<std::string> CellText(int row, int column) const;
    // Replaces the cell's text, keeping the formats of its first paragraph and run.
    bool SetCellText(int row, int column, const std::string& text);
    // The cell's width in points; 0 when unknown.
    float CellWidth(int row, int column) const;
    // Sets the width of a grid column and of every cell in it.
    void SetColumnWidth(int column, float points);
    // Adds an empty last column, each new cell formatted as the row's last cell.
    void AddColumn();
    // Inserts `count` empty rows formatted as row `before`, ahead of it.
    bool AddRowsBefore(int before, int count);

  private:
    pugi::xml_node Row(int row) const;
    pugi::xml_node Cell(int row, int column) const;
    pugi::xml_node table_;
    // The rows in order and the grid's columns, kept as the table changes, and the cells of the row
    // looked up last: going through a table row by row or column by column stays linear in its size.
    std::vector<pugi::xml_node> rows_;
    int columns_ = 0;
    mutable int cellsRow_ = 0;
    mutable std::vector<pugi::xml_node> cells_;
    std::shared_ptr<WordTextCache> texts_;
};

// A picture of the main text: in line with the text, or floating (anchored).
struct WordPicture {
    pugi::xml_node drawing;  // wp:inline or wp:anchor
    bool inlinePicture = true;
    std::string title;
    std::string alternativeText;
    float width = 0, height = 0;  // points
    float left = 0, top = 0;      // points, floating pictures only
};

class WordDocument {
  public:
    // Nullopt when the package has no readable main document.
    static std::optional<WordDocument> Load(OfficePackage& package);

    // Replaces every occurrence, also one spread over several runs of a paragraph; case matters.
    void ReplaceAll(const std::string& find, const std::string& replacement);

    std::vector<WordTable> Tables() const;
    // Pictures in line with the text, or floating ones, in document order.
    std::vector<WordPicture> Pictures(bool inlinePictures) const;
    // Shows `png` in the picture's place at the given size, its corner where the picture's was;
    // the new picture has no title or alternative text.
    void ReplacePicture(const WordPicture& picture, const std::string& png, float width, float height);

    // Writes the edited text back into the package.
    void Store();

  private:
    WordDocument(OfficePackage& package, std::string part, std::unique_ptr<pugi::xml_document> xml)
        : package_(&package),
          part_(std::move(part)),
          xml_(std::move(xml)),
          texts_(std::make_shared<WordTextCache>()) {}

    OfficePackage* package_;
    std::string part_;
    std::unique_ptr<pugi::xml_document> xml_;
    std::shared_ptr<WordTextCache> texts_;
};
