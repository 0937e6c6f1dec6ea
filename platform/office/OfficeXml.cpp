// OfficeXml.cpp - parsing and printing parts, following relationships and adding images' relationships.
#include "platform/office/OfficeXml.h"

#include <cstdint>
#include <set>
#include <sstream>
#include <vector>

#include "platform/office/OfficePackage.h"

namespace {

// Turns package parts from bytes into pugixml trees and back, and edits two kinds of bookkeeping
// parts in an Office package: relationships and content types. Each lookup or edit reads its part
// afresh, and an edit prints the whole part back, so nothing is kept between calls. Part names
// carry no leading slash here; ResolveTarget and AddRelationship convert between them and the
// relative or rooted targets stored in the XML. Printing passes through CleanDocument, which
// alters the caller's tree before it is saved.
constexpr const char* kContentTypesPart = "[Content_Types].xml";
constexpr const char* kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";

std::string FolderOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// Joins a relative target to a folder, folding "." and ".."; empty when it climbs out.
std::string ResolveTarget(const std::string& folder, const std::string& target) {
    if (target.empty()) return {};
    // A leading slash means the package root, so the folder is left out. From "word/",
    // "../media/a.png" becomes "word/../media/a.png" and folds to "media/a.png", while
    // "../../a.png" finds no segment left to drop and gives an empty name.
    const std::string path = target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            if (segments.empty()) return {};
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& segment : segments)
        out += (out.empty() ? "" : "/") + segment;
    return IsSafePartName(out) ? out : std::string();
}

// The replacement character, for bytes that are no UTF-8.
constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";

// Below the space only tab, line feed and carriage return are XML characters; so are none of the
// UTF-16 surrogates, the two last code points of the first plane and nothing past the last plane.
constexpr uint32_t kFirstPrintable = 0x20;
constexpr uint32_t kFirstAscii8 = 0x80;
constexpr uint32_t kFirstSurrogate = 0xD800, kLastSurrogate = 0xDFFF;
constexpr uint32_t kReversedMark = 0xFFFE, kNoCharacter = 0xFFFF;
constexpr uint32_t kLastCodePoint = 0x10FFFF;

bool XmlAllowsCodePoint(uint32_t code) {
    if (code < kFirstPrintable) return code == '\t' || code == '\n' || code == '\r';
    // DecodeUtf8 lets a surrogate written as three bytes through, so it is refused here and
    // dropped as one character, not replaced byte by byte.
    if (code >= kFirstSurrogate && code <= kLastSurrogate) return false;
    return code != kReversedMark && code != kNoCharacter && code <= kLastCodePoint;
}

// The length of the UTF-8 sequence at `at` and its code point; 0 when the bytes are no shortest-form
// UTF-8.
size_t DecodeUtf8(std::string_view text, size_t at, uint32_t& code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = lead < kFirstAscii8   ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || at + length > text.size()) return 0;
    // Strips the length marker from the lead byte: for two bytes the mask is 0x1F, for three 0x0F,
    // for four 0x07. So C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length: a code point that would fit a shorter sequence is refused. C0 80 decodes
    // to 0, below the 0x80 that two bytes start at, so the result is 0.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return code < kSmallest[length] ? 0 : length;
}

// Lets CleanDocument leave a value alone without building a copy of it. Printable ASCII is passed
// byte by byte, so only other bytes cost a decoding.
bool NeedsCleaning(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte >= kFirstPrintable && byte < kFirstAscii8) {
            ++at;
            continue;
        }
        uint32_t code = 0;
        const size_t length = DecodeUtf8(text, at, code);
        if (length == 0 || !XmlAllowsCodePoint(code)) return true;
        at += length;
    }
    return false;
}

// The text with the characters XML 1.0 forbids dropped and bytes that are no UTF-8 replaced.
std::string XmlAllowedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        uint32_t code = 0;
        const size_t length = DecodeUtf8(text, at, code);
        if (length == 0) {
            out += kReplacementCharacter;
            // Only one byte is passed over, so decoding can pick up again at the next valid
            // character; a three-byte sequence cut to E2 82 yields two replacement characters.
            ++at;
            continue;
        }
        if (XmlAllowsCodePoint(code)) out.append(text, at, length);
        at += length;
    }
    return out;
}

// Cleans the texts and attribute values of every node of the document, without recursion: a hostile
// template may nest elements very deeply.
void CleanDocument(pugi::xml_document& document) {
    pugi::xml_node node = document.first_child();
    while (node) {
        for (pugi::xml_attribute attribute : node.attributes())
            if (NeedsCleaning(attribute.value()))
                attribute.set_value(XmlAllowedText(attribute.value()).c_str());
        if (NeedsCleaning(node.value())) node.set_value(XmlAllowedText(node.value()).c_str());
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs from a last child until an ancestor has a next sibling. After the last node it
        // climbs through the document itself to a null node, which ends both loops.
        while (node && !node.next_sibling())
            node = node.parent();
        if (node) node = node.next_sibling();
    }
}

}  // namespace

std::unique_ptr<pugi::xml_document> ParseOfficeXml(const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    auto document = std::make_unique<pugi::xml_document>();
    if (!document->load_buffer(bytes.data(), bytes.size(), pugi::parse_default)) return nullptr;
    return document;
}

std::string PrintOfficeXml(pugi::xml_document& document) {
    CleanDocument(document);
    std::ostringstream out;
    // format_raw adds no indentation, which would put extra whitespace into the part. pugixml
    // writes an XML declaration itself, since the default parse keeps none from the source.
    document.save(out, "", pugi::format_raw);
    return out.str();
}

// An empty `part` stands for the package itself and gives "_rels/.rels", which is how
// WordDocument::Load finds the main part.
std::string RelationshipsPartOf(const std::string& part) {
    const std::string folder = FolderOf(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

std::string RelationshipTarget(const OfficePackage& package, const std::string& part, const std::string& id) {
    auto rels = ParseOfficeXml(package.Read(RelationshipsPartOf(part)));
    if (!rels) return {};
    for (pugi::xml_node rel : rels->child("Relationships").children("Relationship"))
        if (id == rel.attribute("Id").value())
            return ResolveTarget(FolderOf(part), rel.attribute("Target").value());
    return {};
}

std::string RelationshipTargetOfType(const OfficePackage& package, const std::string& part,
                                     const std::string& typeSuffix) {
    auto rels = ParseOfficeXml(package.Read(RelationshipsPartOf(part)));
    if (!rels) return {};
    for (pugi::xml_node rel : rels->child("Relationships").children("Relationship")) {
        const std::string type = rel.attribute("Type").value();
        // The size test keeps the subtraction from wrapping below zero. Comparing only the end of
        // the type accepts both the transitional and the strict namespaces, whose beginnings
        // differ.
        if (type.size() >= typeSuffix.size() &&
            type.compare(type.size() - typeSuffix.size(), typeSuffix.size(), typeSuffix) == 0)
            return ResolveTarget(FolderOf(part), rel.attribute("Target").value());
    }
    return {};
}

std::string AddRelationship(OfficePackage& package, const std::string& part, const std::string& type,
                            const std::string& target) {
    const std::string relsPart = RelationshipsPartOf(part);
    auto rels = ParseOfficeXml(package.Read(relsPart));
    if (!rels) {
        rels = std::make_unique<pugi::xml_document>();
        rels->append_child("Relationships").append_attribute("xmlns") = kRelationshipsNamespace;
    }
    pugi::xml_node root = rels->child("Relationships");
    std::set<std::string> taken;
    for (pugi::xml_node rel : root.children("Relationship"))
        taken.insert(rel.attribute("Id").value());
    std::string id;
    // Counts up until an unused id is found: with rIdReport1 taken, n moves to 2 and rIdReport2 is
    // used.
    for (int n = 1; id.empty() || taken.count(id); ++n)
        id = "rIdReport" + std::to_string(n);
    // Targets are written relative to the part's folder.
    const std::string folder = FolderOf(part);
    // For "word/document.xml", "word/media/image1.png" is stored as "media/image1.png". A target
    // outside the folder gets a leading slash instead, which ResolveTarget reads as rooted in the
    // package.
    const std::string relative =
        target.compare(0, folder.size(), folder) == 0 ? target.substr(folder.size()) : "/" + target;
    pugi::xml_node rel = root.append_child("Relationship");
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = type.c_str();
    rel.append_attribute("Target") = relative.c_str();
    package.Write(relsPart, PrintOfficeXml(*rels));
    return id;
}

void EnsureDefaultContentType(OfficePackage& package, const std::string& extension, const std::string& type) {
    auto types = ParseOfficeXml(package.Read(kContentTypesPart));
    if (!types) return;
    pugi::xml_node root = types->child("Types");
    // An existing entry wins even if it names another content type.
    for (pugi::xml_node entry : root.children("Default"))
        if (extension == entry.attribute("Extension").value()) return;
    pugi::xml_node entry = root.prepend_child("Default");
    entry.append_attribute("Extension") = extension.c_str();
    entry.append_attribute("ContentType") = type.c_str();
    package.Write(kContentTypesPart, PrintOfficeXml(*types));
}

void EnsureOverrideContentType(OfficePackage& package, const std::string& part, const std::string& type) {
    auto types = ParseOfficeXml(package.Read(kContentTypesPart));
    if (!types) return;
    pugi::xml_node root = types->child("Types");
    // Part names here have no leading slash, but PartName has one: "word/document.xml" is declared
    // as "/word/document.xml".
    const std::string name = "/" + part;
    for (pugi::xml_node entry : root.children("Override"))
        if (name == entry.attribute("PartName").value()) return;
    pugi::xml_node entry = root.append_child("Override");
    entry.append_attribute("PartName") = name.c_str();
    entry.append_attribute("ContentType") = type.c_str();
    package.Write(kContentTypesPart, PrintOfficeXml(*types));
}
