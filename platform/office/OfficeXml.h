// OfficeXml.h - the XML parts of a package: parsing without document type handling, relationships and content
// types.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

class OfficePackage;

// Parsed with pugixml's defaults, which neither read a document type nor expand any entity but the
// five predefined ones; null for a part that is missing or not well formed.
std::unique_ptr<pugi::xml_document> ParseOfficeXml(const std::string& bytes);
// The part as text. Characters that XML 1.0 forbids (control characters but tab, line feed and
// carriage return, U+FFFE, U+FFFF, surrogates) are first dropped from every text and attribute of the
// document, and bytes that are no UTF-8 become U+FFFD, so that every reader takes the part.
std::string PrintOfficeXml(pugi::xml_document& document);

// "word/document.xml" -> "word/_rels/document.xml.rels".
std::string RelationshipsPartOf(const std::string& part);
// The part a relationship of `part` points to, resolved against the part's folder; empty when
// there is none or it leaves the package.
std::string RelationshipTarget(const OfficePackage& package, const std::string& part, const std::string& id);
// The first relationship of `part` whose type ends with `typeSuffix`, resolved; empty when none.
std::string RelationshipTargetOfType(const OfficePackage& package, const std::string& part,
                                     const std::string& typeSuffix);
// Adds a relationship of `part` to `target` (a part name) and returns its id.
std::string AddRelationship(OfficePackage& package, const std::string& part, const std::string& type,
                            const std::string& target);
// Declares the content type of an extension unless it is declared.
void EnsureDefaultContentType(OfficePackage& package, const std::string& extension, const std::string& type);

// Declares the content type of one part unless it is declared.
void EnsureOverrideContentType(OfficePackage& package, const std::string& part, const std::string& type);

// The relationship type of an image, and its content type.
inline constexpr const char* kImageRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr const char* kPngContentType = "image/png";

inline bool IsElement(pugi::xml_node node, const char* name) {
    return std::string_view(node.name()) == name;
}

inline void SetNumberAttribute(pugi::xml_node node, const char* name, long long value) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) attribute = node.append_attribute(name);
    attribute = std::to_string(value).c_str();
}

// English Metric Units per point.
constexpr double kEmuPerPoint = 12700.0;
