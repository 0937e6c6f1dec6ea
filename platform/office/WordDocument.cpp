// WordDocument.cpp - editing a .docx main document: text across runs, table rows and columns, pictures.
#include "platform/office/WordDocument.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/office/OfficePackage.h"
#include "platform/office/OfficeXml.h"

namespace {

// Edits the main document part of a .docx in memory as one pugixml tree and writes it back to the
// package when Store is called. Load finds and parses the part; ReplaceAll, the tables and the
// pictures then work on live node handles into that tree. They share one WordTextCache: `valid`
// says whether its joined text may still be searched, and `removals` counts the edits that may
// have freed nodes, so that a picture or place taken earlier is refused instead of followed.
// AddPicture writes its image, relationship and content type to the package at once, ahead of
// Store.
constexpr const char* kPictureUri = "http://schemas.openxmlformats.org/drawingml/2006/picture";
// A page without a size or margins of its own: A4 with margins of an inch.
constexpr long long kA4WidthTwips = 11906;
constexpr long long kInchTwips = 1440;
// A deleted picture's w:drawing is renamed, not removed, so that the places and pictures kept beside it
// stay valid; the text is written without it.
constexpr const char* kDeletedDrawing = "deleted-drawing";
// The frames a floating picture is placed in when no picture gave its own: the anchor's column and
// paragraph.
constexpr const char* kAnchorColumn = "column";
constexpr const char* kAnchorParagraph = "paragraph";
// The frames a floating picture may be placed in; a template's other text is not written into a new picture.
constexpr std::array<const char*, 8> kHorizontalFrames = {
    "margin", "page", "column", "character", "leftMargin", "rightMargin", "insideMargin", "outsideMargin"};
constexpr std::array<const char*, 8> kVerticalFrames = {
    "margin", "page", "paragraph", "line", "topMargin", "bottomMargin", "insideMargin", "outsideMargin"};
// The namespaces a new picture declares on itself, so that no template's declarations matter.
constexpr const char* kPictureNamespaces =
    R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

// Calls `visit` on every node below `root` in document order, passing over the children of a node it
// answers false for. A loop, not recursion: how deep a template nests is outside input.
template <typename Visit>
void WalkBelow(pugi::xml_node root, Visit visit) {
    pugi::xml_node node = root.first_child();
    while (node) {
        // The next node is looked up after the visit, so `visit` may change the node's content but
        // must leave the node itself in the tree. With no child to enter, the loop climbs until a
        // sibling turns up, and stops at `root`, whose own siblings are not visited.
        pugi::xml_node next = visit(node) ? node.first_child() : pugi::xml_node();
        for (; !next && node != root; node = node.parent())
            next = node.next_sibling();
        node = next;
    }
}

// The w:t nodes of a paragraph in order, not those of paragraphs nested in it (text boxes).
void CollectTexts(pugi::xml_node paragraph, std::vector<pugi::xml_node>& texts) {
    WalkBelow(paragraph, [&](pugi::xml_node node) {
        if (IsElement(node, "w:p")) return false;
        if (!IsElement(node, "w:t")) return true;
        texts.push_back(node);
        return false;
    });
}

void SetText(pugi::xml_node text, const std::string& value) {
    text.text().set(value.c_str());
    // Without xml:space="preserve" Word drops spaces at the start and end of the text, and a
    // replacement can leave some there.
    if (!text.attribute("xml:space")) text.append_attribute("xml:space") = "preserve";
}

// Replaces every occurrence inside one paragraph; a match may cover several runs, and its replacement
// goes where it starts. One pass over the paragraph, however many matches it holds.
void ReplaceInParagraph(pugi::xml_node paragraph, const std::string& find, const std::string& replacement) {
    std::vector<pugi::xml_node> texts;
    CollectTexts(paragraph, texts);
    // ends[i] is where text i stops in the joined text, so text i covers ends[i - 1] up to
    // ends[i]. The runs "{na" and "me}!" give "{name}!" and ends 3 and 7. Replacing "{name}" by
    // "Ann" turns the first run into "Ann"; the second starts inside the match, so it keeps only
    // what follows, "!".
    std::vector<size_t> ends;
    std::string whole;
    for (pugi::xml_node text : texts) {
        whole += text.text().get();
        ends.push_back(whole.size());
    }
    std::vector<size_t> matches;
    // Matches are found in the original text, left to right and without overlap, so a replacement
    // that contains `find` is not searched again. `find` must not be empty, or this loop would not
    // advance; ReplaceAll sees to that.
    for (size_t at = whole.find(find); at != std::string::npos; at = whole.find(find, at + find.size()))
        matches.push_back(at);
    size_t next = 0;
    for (size_t i = 0; i < texts.size() && next < matches.size(); ++i) {
        const size_t first = i == 0 ? 0 : ends[i - 1], last = ends[i];
        // Only matches that end at or before the start of this text are passed for good; one that
        // reaches in from an earlier run must still be seen here.
        while (next < matches.size() && matches[next] + find.size() <= first)
            ++next;
        if (next == matches.size() || matches[next] >= last) continue;
        std::string text;
        size_t kept = first;
        for (size_t m = next; m < matches.size() && matches[m] < last; ++m) {
            if (matches[m] >= first) text.append(whole, kept, matches[m] - kept).append(replacement);
            kept = std::min(matches[m] + find.size(), last);
        }
        text.append(whole, kept, last - kept);
        SetText(texts[i], text);
    }
}

void ForEachParagraph(pugi::xml_node root, const std::string& find, const std::string& replacement) {
    WalkBelow(root, [&](pugi::xml_node node) {
        if (IsElement(node, "w:p")) ReplaceInParagraph(node, find, replacement);
        // Goes on into the paragraph, so nested paragraphs in text boxes get a pass of their own;
        // no text is handled twice because CollectTexts leaves nested ones out.
        return true;
    });
}

void CollectIsElement(pugi::xml_node root, const char* name, std::vector<pugi::xml_node>& found) {
    WalkBelow(root, [&](pugi::xml_node node) {
        if (IsElement(node, name)) found.push_back(node);
        return true;
    });
}

// Tables nested in a table are not collected.
void CollectTables(pugi::xml_node root, const std::shared_ptr<WordTextCache>& texts,
                   std::vector<WordTable>& tables) {
    WalkBelow(root, [&](pugi::xml_node node) {
        if (!IsElement(node, "w:tbl")) return true;
        tables.emplace_back(node, texts);
        return false;
    });
}

// Texts are joined with nothing between them, just as ReplaceInParagraph joins them, so what
// ReplaceAll finds in its cached text is also found by the pass over the paragraph.
std::string ParagraphText(pugi::xml_node paragraph) {
    std::vector<pugi::xml_node> texts;
    CollectTexts(paragraph, texts);
    std::string out;
    for (pugi::xml_node text : texts)
        out += text.text().get();
    return out;
}

// Empties a cell down to one paragraph with one run, keeping their properties.
void ClearCell(pugi::xml_node cell, const std::string& text) {
    pugi::xml_node paragraph = cell.child("w:p");
    // WordprocessingML requires a paragraph in a cell, so one is added where none is found.
    if (!paragraph) paragraph = cell.append_child("w:p");
    for (pugi::xml_node extra = paragraph.next_sibling("w:p"); extra;) {
        pugi::xml_node next = extra.next_sibling("w:p");
        cell.remove_child(extra);
        extra = next;
    }
    // The first run's properties are copied to a scratch document because that run is removed
    // below; the new run gets them back, so the text keeps its formatting.
    pugi::xml_document keep;
    if (pugi::xml_node runProperties = paragraph.child("w:r").child("w:rPr")) keep.append_copy(runProperties);
    for (pugi::xml_node child = paragraph.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (!IsElement(child, "w:pPr")) paragraph.remove_child(child);
        child = next;
    }
    pugi::xml_node run = paragraph.append_child("w:r");
    if (keep.first_child()) run.append_copy(keep.first_child());
    if (!text.empty()) SetText(run.append_child("w:t"), text);
}

template <size_t N>
std::string KnownFrame(const std::string& frame, const std::array<const char*, N>& known,
                       const char* fallback) {
    for (const char* name : known)
        if (frame == name) return frame;
    return fallback;
}

long long AttributeNumber(pugi::xml_node node, const char* name) {
    return std::strtoll(node.attribute(name).value(), nullptr, 10);
}

}  // namespace

WordTable::WordTable(pugi::xml_node table, std::shared_ptr<WordTextCache> texts)
    : table_(table), texts_(std::move(texts)) {
    for (pugi::xml_node row : table_.children("w:tr"))
        rows_.push_back(row);
    for (pugi::xml_node column : table_.child("w:tblGrid").children("w:gridCol")) {
        (void)column;
        ++columns_;
    }
}

// Rows count from 1. Outside the range the result is a null node, on which pugixml's lookups
// return null nodes in turn, so callers chain without testing.
pugi::xml_node WordTable::Row(int row) const {
    return row >= 1 && row <= RowCount() ? rows_[size_t(row) - 1] : pugi::xml_node();
}

pugi::xml_node WordTable::Cell(int row, int column) const {
    // Holds the cells of the row asked for last, so going through a row cell by cell scans it
    // once. AddColumn and AddRowsBefore set cellsRow_ to 0 to force a new scan. A column here is
    // the position of a w:tc in its row, so a cell spanning two grid columns still counts as one.
    if (row != cellsRow_) {
        cells_.clear();
        for (pugi::xml_node cell : Row(row).children("w:tc"))
            cells_.push_back(cell);
        cellsRow_ = row;
    }
    return column >= 1 && size_t(column) <= cells_.size() ? cells_[size_t(column) - 1] : pugi::xml_node();
}

std::optional<std::string> WordTable::CellText(int row, int column) const {
    pugi::xml_node cell = Cell(row, column);
    if (!cell) return std::nullopt;
    std::string text;
    for (pugi::xml_node paragraph : cell.children("w:p")) {
        if (paragraph != cell.child("w:p")) text += '\r';
        text += ParagraphText(paragraph);
    }
    return text;
}

bool WordTable::SetCellText(int row, int column, const std::string& text) {
    pugi::xml_node cell = Cell(row, column);
    if (!cell) return false;
    ClearCell(cell, text);
    // ClearCell may have removed runs that held pictures. Raising `removals` makes the pictures
    // and places taken before unusable, wherever in the document they lie, because nothing tells a
    // handle to a freed node from a good one.
    texts_->valid = false;
    ++texts_->removals;
    return true;
}

float WordTable::CellWidth(int row, int column) const {
    pugi::xml_node width = Cell(row, column).child("w:tcPr").child("w:tcW");
    // A width without a type counts as twips; other types, such as "pct" or "auto", are no length
    // and fall through to the grid column. 2880 twips are 144 points.
    if (width && std::strcmp(width.attribute("w:type").as_string("dxa"), "dxa") == 0)
        return float(AttributeNumber(width, "w:w")) / kTwipsPerPoint;
    int index = 1;
    for (pugi::xml_node grid : table_.child("w:tblGrid").children("w:gridCol"))
        if (index++ == column) return float(AttributeNumber(grid, "w:w")) / kTwipsPerPoint;
    return 0;
}

void WordTable::SetColumnWidth(int column, float points) {
    const long long twips = std::lround(points * kTwipsPerPoint);
    int index = 1;
    // Both the grid and the cells are written, since CellWidth reads a cell's own width first. 72
    // points become 1440 twips.
    for (pugi::xml_node grid : table_.child("w:tblGrid").children("w:gridCol"))
        if (index++ == column) SetNumberAttribute(grid, "w:w", twips);
    for (int row = 1; row <= RowCount(); ++row) {
        pugi::xml_node cell = Cell(row, column);
        if (!cell) continue;
        pugi::xml_node properties = cell.child("w:tcPr");
        if (!properties) properties = cell.prepend_child("w:tcPr");
        pugi::xml_node width = properties.child("w:tcW");
        if (!width) width = properties.prepend_child("w:tcW");
        SetNumberAttribute(width, "w:w", twips);
        // Removed and added again, so that a former "pct" or "auto" can't change the meaning of
        // the new number.
        width.remove_attribute("w:type");
        width.append_attribute("w:type") = "dxa";
    }
}

void WordTable::AddColumn() {
    pugi::xml_node grid = table_.child("w:tblGrid");
    if (!grid) grid = table_.insert_child_after("w:tblGrid", table_.child("w:tblPr"));
    if (pugi::xml_node last = grid.last_child())
        grid.append_copy(last);
    else
        grid.append_child("w:gridCol");
    ++columns_;
    cellsRow_ = 0;
    for (pugi::xml_node row : table_.children("w:tr")) {
        // A row may end in elements other than cells, so the last w:tc is looked for backwards.
        // Its copy keeps the cell properties and is then emptied. The nodes removed are part of
        // the fresh copy, which no picture handle refers to, so `removals` stays as it is.
        pugi::xml_node last = row.last_child();
        while (last && !IsElement(last, "w:tc"))
            last = last.previous_sibling();
        if (!last) continue;
        ClearCell(row.insert_copy_after(last, last), "");
    }
}

bool WordTable::AddRowsBefore(int before, int count) {
    pugi::xml_node row = Row(before);
    if (!row || count < 1) return false;
    // The rows after the first are copies of it, already empty.
    std::vector<pugi::xml_node> added{table_.insert_copy_before(row, row)};
    for (pugi::xml_node cell : added.front().children("w:tc"))
        ClearCell(cell, "");
    while (int(added.size()) < count)
        added.push_back(table_.insert_copy_before(added.front(), row));
    // rows_ must follow the order in the document. With `before` 3 and `count` 2 the copies become
    // rows 3 and 4, and the old row 3 becomes row 5.
    rows_.insert(rows_.begin() + (before - 1), added.begin(), added.end());
    cellsRow_ = 0;
    return true;
}

std::optional<WordDocument> WordDocument::Load(OfficePackage& package) {
    // The empty part name reads the package's own relationships; the conventional name serves when
    // they give no main part.
    std::string part = RelationshipTargetOfType(package, "", "/officeDocument");
    if (part.empty()) part = "word/document.xml";
    auto xml = ParseOfficeXml(package.Read(part));
    if (!xml || !xml->child("w:document").child("w:body")) return std::nullopt;
    return WordDocument(package, part, std::move(xml));
}

void WordDocument::ReplaceAll(const std::string& find, const std::string& replacement) {
    if (find.empty()) return;
    const pugi::xml_node body = xml_->child("w:document").child("w:body");
    // A fill asks for many texts that are not there: each such pass costs one search.
    if (!texts_->valid) {
        texts_->texts.clear();
        WalkBelow(body, [&](pugi::xml_node node) {
            // The zero byte after each paragraph keeps a match from spanning two: "ab" and "cd"
            // are cached with a zero byte between them, so "bc" is not found.
            if (IsElement(node, "w:p")) texts_->texts.append(ParagraphText(node)).push_back('\0');
            return true;
        });
        texts_->valid = true;
    }
    // A `find` with a zero byte could match the separators, so the cache is not asked about it and
    // the paragraphs are searched directly.
    if (find.find('\0') == std::string::npos && texts_->texts.find(find) == std::string::npos) return;
    ForEachParagraph(body, find, replacement);
    texts_->valid = false;
}

float WordDocument::TextWidth() const {
    // Reads the section properties at the end of the body, those of the last section; sections
    // closed inside paragraphs are not looked at. A page of 12240 twips with margins of 1440 gives
    // 9360, or 468 points; sizes that leave no room fall back to the default 9026, about 451
    // points.
    const pugi::xml_node section = xml_->child("w:document").child("w:body").child("w:sectPr");
    const pugi::xml_node size = section.child("w:pgSz");
    const pugi::xml_node margins = section.child("w:pgMar");
    const auto twips = [](pugi::xml_node node, const char* name, long long otherwise) {
        const pugi::xml_attribute attribute = node.attribute(name);
        return attribute ? attribute.as_llong(otherwise) : otherwise;
    };
    const long long width = twips(size, "w:w", kA4WidthTwips) - twips(margins, "w:left", kInchTwips) -
                            twips(margins, "w:right", kInchTwips);
    return width > 0 ? float(width) / kTwipsPerPoint : float(kA4WidthTwips - 2 * kInchTwips) / kTwipsPerPoint;
}

std::vector<WordTable> WordDocument::Tables() const {
    std::vector<WordTable> tables;
    CollectTables(xml_->child("w:document").child("w:body"), texts_, tables);
    return tables;
}

std::vector<WordPicture> WordDocument::Pictures(bool inlinePictures) const {
    std::vector<WordPicture> pictures;
    const char* kind = inlinePictures ? "wp:inline" : "wp:anchor";
    std::vector<pugi::xml_node> drawings;
    CollectIsElement(xml_->child("w:document").child("w:body"), "w:drawing", drawings);
    for (pugi::xml_node found : drawings) {
        pugi::xml_node drawing = found.child(kind);
        if (!drawing) continue;
        // Charts and other graphics also sit in a w:drawing, so the kind of graphic is checked.
        // Deleted pictures don't get this far, as their element has another name.
        if (std::strcmp(drawing.child("a:graphic").child("a:graphicData").attribute("uri").value(),
                        kPictureUri) != 0)
            continue;
        WordPicture picture;
        picture.drawing = drawing;
        picture.inlinePicture = inlinePictures;
        picture.title = drawing.child("wp:docPr").attribute("title").value();
        picture.alternativeText = drawing.child("wp:docPr").attribute("descr").value();
        picture.width = float(AttributeNumber(drawing.child("wp:extent"), "cx") / kEmuPerPoint);
        picture.height = float(AttributeNumber(drawing.child("wp:extent"), "cy") / kEmuPerPoint);
        if (!inlinePictures) {
            const pugi::xml_node horizontal = drawing.child("wp:positionH");
            const pugi::xml_node vertical = drawing.child("wp:positionV");
            // A picture placed by alignment has no wp:posOffset and reads as 0.
            picture.left = float(std::atoll(horizontal.child_value("wp:posOffset")) / kEmuPerPoint);
            picture.top = float(std::atoll(vertical.child_value("wp:posOffset")) / kEmuPerPoint);
            picture.horizontalFrame = horizontal.attribute("relativeFrom").as_string(kAnchorColumn);
            picture.verticalFrame = vertical.attribute("relativeFrom").as_string(kAnchorParagraph);
        }
        picture.removals = texts_->removals;
        pictures.push_back(picture);
    }
    return pictures;
}

bool WordDocument::Known(const WordPicture& picture) const {
    // The count is compared first: once nodes were removed, picture.drawing may point to freed
    // memory, and asking for its parent would read it. The name then rules out a deleted picture,
    // whose parent has been renamed, and an empty WordPicture.
    return picture.removals == texts_->removals && IsElement(picture.drawing.parent(), "w:drawing");
}

WordPlace WordDocument::PlaceOf(const WordPicture& picture) const {
    if (!Known(picture)) return {};
    const pugi::xml_node drawing = picture.drawing.parent();
    // The w:drawing itself is kept as the node to insert after, so a place taken before
    // DeletePicture still works afterwards.
    return {drawing.parent(), drawing, picture.horizontalFrame, picture.verticalFrame, picture.removals};
}

bool WordDocument::DeletePicture(const WordPicture& picture) {
    if (!Known(picture)) return false;
    // No node is freed, so `removals` doesn't change. The image part and its relationship stay in
    // the package.
    picture.drawing.parent().set_name(kDeletedDrawing);
    deleted_ = true;
    return true;
}

std::optional<WordPicture> WordDocument::AddPicture(const WordPlace& place, const std::string& png,
                                                    float width, float height,
                                                    std::optional<Floating> floating) {
    // Tested before anything is written, so a refused place leaves the package as it was.
    if (!place.container || place.removals != texts_->removals) return std::nullopt;
    const std::string media = package_->FreeName("word/media/", "image", ".png");
    package_->Write(media, png);
    EnsureDefaultContentType(*package_, "png", kPngContentType);
    const std::string id = AddRelationship(*package_, part_, kImageRelationship, media);
    // Picture ids are 32-bit unsigned and unique: one past the largest, or the first free one when the
    // largest is the last there is.
    std::set<uint32_t> taken;
    WalkBelow(xml_->child("w:document").child("w:body"), [&](pugi::xml_node node) {
        if (IsElement(node, "wp:docPr")) taken.insert(node.attribute("id").as_uint());
        return true;
    });
    // With 4294967295 taken the sum wraps to 0; if 1 and 2 are taken as well, the search then
    // gives 3.
    uint32_t shapeId = taken.empty() ? 1 : *taken.rbegin() + 1;
    if (shapeId == 0)
        for (shapeId = 1; taken.count(shapeId);)
            ++shapeId;
    const std::string cx = std::to_string(std::llround(width * kEmuPerPoint));
    const std::string cy = std::to_string(std::llround(height * kEmuPerPoint));
    const std::string number = std::to_string(shapeId);
    const std::string name = "Picture " + number;
    // The children follow the order of the schema: extent, effect extent, wrapping, then wp:docPr.
    // wp:wrapNone belongs only to a floating picture.
    const std::string graphic =
        "<wp:extent cx=\"" + cx + "\" cy=\"" + cy + "\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>" +
        (floating ? "<wp:wrapNone/>" : "") + "<wp:docPr id=\"" + number + "\" name=\"" + name +
        "\"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData uri=\"" + kPictureUri +
        "\"><pic:pic><pic:nvPicPr><pic:cNvPr id=\"0\" name=\"" + name +
        "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" + id +
        "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
        "<a:ext cx=\"" +
        cx + "\" cy=\"" + cy +
        "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
        "</a:graphic>";
    const std::string horizontal = KnownFrame(place.horizontalFrame, kHorizontalFrames, kAnchorColumn);
    const std::string vertical = KnownFrame(place.verticalFrame, kVerticalFrames, kAnchorParagraph);
    std::string xml;
    if (floating) {
        xml = std::string("<w:drawing><wp:anchor") + kPictureNamespaces +
              " distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" relativeHeight=\"" + number +
              "\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" "
              "y=\"0\"/><wp:positionH relativeFrom=\"" +
              horizontal + "\"><wp:posOffset>" + std::to_string(std::llround(floating->left * kEmuPerPoint)) +
              "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"" + vertical + "\"><wp:posOffset>" +
              std::to_string(std::llround(floating->top * kEmuPerPoint)) + "</wp:posOffset></wp:positionV>" +
              graphic + "</wp:anchor></w:drawing>";
    } else {
        xml = std::string("<w:drawing><wp:inline") + kPictureNamespaces +
              " distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">" + graphic + "</wp:inline></w:drawing>";
    }
    const std::unique_ptr<pugi::xml_document> fragment = ParseOfficeXml(xml);
    if (!fragment) return std::nullopt;
    pugi::xml_node container = place.container;
    // Nodes of the fragment belong to another document, so they are copied in. Two pictures added
    // after the same node end up in reverse order, the later one directly behind it; without such
    // a node they are appended in order.
    const pugi::xml_node drawing = place.after
                                       ? container.insert_copy_after(fragment->first_child(), place.after)
                                       : container.append_copy(fragment->first_child());
    WordPicture picture;
    picture.drawing = drawing.first_child();
    picture.inlinePicture = !floating;
    picture.width = width;
    picture.height = height;
    if (floating) {
        picture.left = floating->left;
        picture.top = floating->top;
        picture.horizontalFrame = horizontal;
        picture.verticalFrame = vertical;
    }
    picture.removals = texts_->removals;
    return picture;
}

bool WordDocument::SetPictureSize(WordPicture& picture, float width, float height) {
    if (!Known(picture)) return false;
    const long long cx = std::llround(width * kEmuPerPoint), cy = std::llround(height * kEmuPerPoint);
    // The size is stored twice, as the room taken in the layout and as the extent of the picture
    // itself, and both are kept equal. Other WordPicture copies keep their old numbers until
    // Pictures is called again.
    SetNumberAttribute(picture.drawing.child("wp:extent"), "cx", cx);
    SetNumberAttribute(picture.drawing.child("wp:extent"), "cy", cy);
    pugi::xml_node pic = picture.drawing.child("a:graphic").child("a:graphicData").child("pic:pic");
    if (pugi::xml_node extent = pic.child("pic:spPr").child("a:xfrm").child("a:ext")) {
        SetNumberAttribute(extent, "cx", cx);
        SetNumberAttribute(extent, "cy", cy);
    }
    picture.width = width;
    picture.height = height;
    return true;
}

bool WordDocument::LockPictureAspect(const WordPicture& picture) {
    if (!Known(picture)) return false;
    pugi::xml_node shape = picture.drawing;
    pugi::xml_node frame = shape.child("wp:cNvGraphicFramePr");
    if (!frame) frame = shape.insert_child_after("wp:cNvGraphicFramePr", shape.child("wp:docPr"));
    pugi::xml_node locks = frame.child("a:graphicFrameLocks");
    if (!locks) {
        locks = frame.append_child("a:graphicFrameLocks");
        // The prefix is declared on the element itself because it is often declared only on
        // a:graphic, a sibling.
        locks.append_attribute("xmlns:a") = "http://schemas.openxmlformats.org/drawingml/2006/main";
    }
    locks.remove_attribute("noChangeAspect");
    locks.append_attribute("noChangeAspect") = "1";
    return true;
}

void WordDocument::Store() {
    if (!deleted_) {
        package_->Write(part_, PrintOfficeXml(*xml_));
        return;
    }
    // Deleted drawings are taken out of a copy, so the handles into xml_ stay valid and editing
    // can go on after Store.
    pugi::xml_document copy;
    copy.reset(*xml_);
    std::vector<pugi::xml_node> deleted;
    WalkBelow(copy.child("w:document").child("w:body"), [&](pugi::xml_node node) {
        if (!IsElement(node, kDeletedDrawing)) return true;
        deleted.push_back(node);
        // A deleted drawing nested in another goes with it; collecting both would touch a freed
        // node. Removal waits until the walk is over, as WalkBelow needs the visited node in
        // place.
        return false;
    });
    for (pugi::xml_node drawing : deleted)
        drawing.parent().remove_child(drawing);
    package_->Write(part_, PrintOfficeXml(copy));
}
