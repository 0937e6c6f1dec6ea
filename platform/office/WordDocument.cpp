// WordDocument.cpp - editing a .docx main document: text across runs, table rows and columns, pictures.
#include "platform/office/WordDocument.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/office/OfficePackage.h"
#include "platform/office/OfficeXml.h"

namespace {

constexpr const char* kPictureUri = "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr float kTwipsPerPoint = 20.0f;

// Calls `visit` on every node below `root` in document order, passing over the children of a node it
// answers false for. A loop, not recursion: how deep a template nests is outside input.
template <typename Visit>
void WalkBelow(pugi::xml_node root, Visit visit) {
    pugi::xml_node node = root.first_child();
    while (node) {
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
    if (!text.attribute("xml:space")) text.append_attribute("xml:space") = "preserve";
}

// Replaces every occurrence inside one paragraph; a match may cover several runs.
void ReplaceInParagraph(pugi::xml_node paragraph, const std::string& find, const std::string& replacement) {
    std::vector<pugi::xml_node> texts;
    CollectTexts(paragraph, texts);
    if (texts.empty()) return;
    size_t from = 0;
    for (;;) {
        std::vector<std::string> parts;
        std::string whole;
        for (pugi::xml_node text : texts) {
            parts.emplace_back(text.text().get());
            whole += parts.back();
        }
        const size_t at = whole.find(find, from);
        if (at == std::string::npos) return;
        const size_t end = at + find.size();
        size_t offset = 0;
        bool placed = false;
        for (size_t i = 0; i < parts.size(); ++i) {
            const size_t first = offset, last = offset + parts[i].size();
            offset = last;
            if (last <= at || first >= end) continue;
            const std::string before = at > first ? parts[i].substr(0, at - first) : std::string();
            const std::string after = end < last ? parts[i].substr(end - first) : std::string();
            SetText(texts[i], before + (placed ? std::string() : replacement) + after);
            placed = true;
        }
        from = at + replacement.size();
    }
}

void ForEachParagraph(pugi::xml_node root, const std::string& find, const std::string& replacement) {
    WalkBelow(root, [&](pugi::xml_node node) {
        if (IsElement(node, "w:p")) ReplaceInParagraph(node, find, replacement);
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
void CollectTables(pugi::xml_node root, std::vector<WordTable>& tables) {
    WalkBelow(root, [&](pugi::xml_node node) {
        if (!IsElement(node, "w:tbl")) return true;
        tables.emplace_back(node);
        return false;
    });
}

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
    if (!paragraph) paragraph = cell.append_child("w:p");
    for (pugi::xml_node extra = paragraph.next_sibling("w:p"); extra;) {
        pugi::xml_node next = extra.next_sibling("w:p");
        cell.remove_child(extra);
        extra = next;
    }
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

long long AttributeNumber(pugi::xml_node node, const char* name) {
    return std::strtoll(node.attribute(name).value(), nullptr, 10);
}

}  // namespace

int WordTable::RowCount() const {
    int count = 0;
    for (pugi::xml_node row = table_.child("w:tr"); row; row = row.next_sibling("w:tr"))
        ++count;
    return count;
}

int WordTable::ColumnCount() const {
    int count = 0;
    for (pugi::xml_node column : table_.child("w:tblGrid").children("w:gridCol")) {
        (void)column;
        ++count;
    }
    return count;
}

pugi::xml_node WordTable::Row(int row) const {
    int index = 1;
    for (pugi::xml_node node = table_.child("w:tr"); node; node = node.next_sibling("w:tr"), ++index)
        if (index == row) return node;
    return {};
}

pugi::xml_node WordTable::Cell(int row, int column) const {
    int index = 1;
    for (pugi::xml_node node = Row(row).child("w:tc"); node; node = node.next_sibling("w:tc"), ++index)
        if (index == column) return node;
    return {};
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
    return true;
}

float WordTable::CellWidth(int row, int column) const {
    pugi::xml_node width = Cell(row, column).child("w:tcPr").child("w:tcW");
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
    for (pugi::xml_node row : table_.children("w:tr")) {
        pugi::xml_node last = row.last_child();
        while (last && !IsElement(last, "w:tc"))
            last = last.previous_sibling();
        if (!last) continue;
        ClearCell(row.insert_copy_after(last, last), "");
    }
}

bool WordTable::AddRowBefore(int before) {
    pugi::xml_node row = Row(before);
    if (!row) return false;
    pugi::xml_node added = table_.insert_copy_before(row, row);
    for (pugi::xml_node cell : added.children("w:tc"))
        ClearCell(cell, "");
    return true;
}

std::optional<WordDocument> WordDocument::Load(OfficePackage& package) {
    std::string part = RelationshipTargetOfType(package, "", "/officeDocument");
    if (part.empty()) part = "word/document.xml";
    auto xml = ParseOfficeXml(package.Read(part));
    if (!xml || !xml->child("w:document").child("w:body")) return std::nullopt;
    return WordDocument(package, part, std::move(xml));
}

void WordDocument::ReplaceAll(const std::string& find, const std::string& replacement) {
    if (find.empty()) return;
    ForEachParagraph(xml_->child("w:document").child("w:body"), find, replacement);
}

std::vector<WordTable> WordDocument::Tables() const {
    std::vector<WordTable> tables;
    CollectTables(xml_->child("w:document").child("w:body"), tables);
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
            picture.left =
                float(std::atoll(drawing.child("wp:positionH").child_value("wp:posOffset")) / kEmuPerPoint);
            picture.top =
                float(std::atoll(drawing.child("wp:positionV").child_value("wp:posOffset")) / kEmuPerPoint);
        }
        pictures.push_back(picture);
    }
    return pictures;
}

void WordDocument::ReplacePicture(const WordPicture& picture, const std::string& png, float width,
                                  float height) {
    const std::string media = package_->FreeName("word/media/", "report", ".png");
    package_->Write(media, png);
    EnsureDefaultContentType(*package_, "png", kPngContentType);
    const std::string id = AddRelationship(*package_, part_, kImageRelationship, media);
    const long long cx = std::llround(width * kEmuPerPoint), cy = std::llround(height * kEmuPerPoint);
    pugi::xml_node drawing = picture.drawing;
    SetNumberAttribute(drawing.child("wp:extent"), "cx", cx);
    SetNumberAttribute(drawing.child("wp:extent"), "cy", cy);
    pugi::xml_node properties = drawing.child("wp:docPr");
    properties.remove_attribute("title");
    properties.remove_attribute("descr");
    pugi::xml_node pic = drawing.child("a:graphic").child("a:graphicData").child("pic:pic");
    pugi::xml_node fill = pic.child("pic:blipFill");
    fill.remove_child("a:srcRect");
    pugi::xml_node blip = fill.child("a:blip");
    blip.remove_attribute("r:link");
    blip.remove_attribute("r:embed");
    blip.append_attribute("r:embed") = id.c_str();
    pugi::xml_node extent = pic.child("pic:spPr").child("a:xfrm").child("a:ext");
    if (extent) {
        SetNumberAttribute(extent, "cx", cx);
        SetNumberAttribute(extent, "cy", cy);
    }
}

void WordDocument::Store() {
    package_->Write(part_, PrintOfficeXml(*xml_));
}
