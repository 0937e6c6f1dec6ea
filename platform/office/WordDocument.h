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
// `removals` counts the times runs were removed from the text: a picture or place kept from before
// may point at a removed node and is no longer used.
struct WordTextCache {
    bool valid = false;
    std::string texts;
    unsigned removals = 0;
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
    // Makes each column as wide as its texts ask, the table at most `textWidth` points wide: no column
    // narrower than its longest word, the room left shared by how much more the longer texts ask. When
    // even the longest words do not fit, the table's text is made smaller until they do.
    void FitColumns(float textWidth);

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
    // What left and top are measured from (wp:positionH and wp:positionV), floating pictures only.
    std::string horizontalFrame, verticalFrame;
    unsigned removals = 0;
};

// Where a picture goes in the text: after `after` inside `container`, the place of a picture that was
// there, measured from the frames that picture was placed in.
struct WordPlace {
    pugi::xml_node container;
    pugi::xml_node after;
    std::string horizontalFrame, verticalFrame;
    unsigned removals = 0;
};

// Word's lengths are in twentieths of a point.
constexpr float kTwipsPerPoint = 20.0f;

// The largest size or offset of a picture: Word's 22 inches, in points.
constexpr float kWordLargestPoints = 1584;

class WordDocument {
  public:
    // Nullopt when the package has no readable main document.
    static std::optional<WordDocument> Load(OfficePackage& package);

    // Replaces every occurrence, also one spread over several runs of a paragraph; case matters.
    void ReplaceAll(const std::string& find, const std::string& replacement);

    std::vector<WordTable> Tables() const;
    // The width of the page between its margins, in points.
    float TextWidth() const;
    // Pictures in line with the text, or floating ones, in document order.
    std::vector<WordPicture> Pictures(bool inlinePictures) const;
    // The place of the picture in the text; it stays valid when the picture is deleted.
    WordPlace PlaceOf(const WordPicture& picture) const;
    // Removes the picture from the text; false when it was removed already or is no longer known.
    bool DeletePicture(const WordPicture& picture);
    // A new picture showing `png` at the place, in line with the text or, with `floating`, at left and
    // top points from the place's frames; nullopt when the place is no longer known. Sizes and
    // offsets are the caller's to bound.
    struct Floating {
        float left = 0, top = 0;
    };
    std::optional<WordPicture> AddPicture(const WordPlace& place, const std::string& png, float width,
                                          float height, std::optional<Floating> floating);
    // Gives the picture a new size; false when it is no longer known.
    bool SetPictureSize(WordPicture& picture, float width, float height);
    // Keeps the picture's aspect ratio when the user resizes it.
    bool LockPictureAspect(const WordPicture& picture);

    // Writes the edited text back into the package, without the pictures deleted.
    void Store();

  private:
    bool Known(const WordPicture& picture) const;
    WordDocument(OfficePackage& package, std::string part, std::unique_ptr<pugi::xml_document> xml)
        : package_(&package),
          part_(std::move(part)),
          xml_(std::move(xml)),
          texts_(std::make_shared<WordTextCache>()) {}

    OfficePackage* package_;
    std::string part_;
    std::unique_ptr<pugi::xml_document> xml_;
    std::shared_ptr<WordTextCache> texts_;
    bool deleted_ = false;
};
