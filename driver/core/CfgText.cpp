#include "driver/core/CfgText.h"

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <charconv>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace pt = boost::property_tree;
using Json = nlohmann::ordered_json;

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Children with empty keys are the tree's form of a JSON array.
Json NodeToJson(const pt::ptree& node) {
    if (node.empty()) return node.data();
    const bool array = node.front().first.empty();
    Json out = array ? Json::array() : Json::object();
    for (const auto& [key, child] : node) {
        if (array)
            out.push_back(NodeToJson(child));
        else
            out[key] = NodeToJson(child);
    }
    return out;
}

// The registry store's nesting limit; deeper documents are refused before the recursive copy below.
constexpr int kCfgJsonMaxDepth = 64;

bool RefuseDeepCfgJson(int depth, Json::parse_event_t, Json&) {
    if (depth > kCfgJsonMaxDepth) throw std::runtime_error("settings nested too deeply");
    return true;
}

// Numbers, booleans and null keep their JSON text, as a tree holds only texts.
void JsonToNode(const Json& value, pt::ptree& node) {
    if (value.is_object()) {
        for (const auto& [key, child] : value.items())
            JsonToNode(child, node.push_back(pt::ptree::value_type(key, pt::ptree()))->second);
    } else if (value.is_array()) {
        for (const auto& child : value)
            JsonToNode(child, node.push_back(pt::ptree::value_type("", pt::ptree()))->second);
    } else if (value.is_string()) {
        node.data() = value.get<std::string>();
    } else {
        node.data() = value.dump();
    }
}

}  // namespace

std::string HexEncode(const uint8_t* bytes, size_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "x";
    text.reserve(1 + 2 * length);
    for (size_t i = 0; i < length; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    return text;
}

std::vector<uint8_t> HexDecode(std::string_view text) {
    if (text.size() % 2 == 1) {
        if (text.front() != 'x') return {};
        text.remove_prefix(1);
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return {};
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}

std::optional<int64_t> ParseWholeSigned(std::string_view text, int64_t min, int64_t max) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::optional<uint64_t> ParseWholeUnsigned(std::string_view text, uint64_t max) {
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value > max) return std::nullopt;
    return value;
}

std::optional<uint32_t> ParseEepromAddress(std::string_view text) {
    if (text.empty()) return 0u;
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string TreeToIni(const pt::ptree& tree) {
    std::ostringstream out;
    pt::write_ini(out, tree);
    return out.str();
}

std::string TreeToJson(const pt::ptree& tree) {
    // The document is always an object, even for a tree without entries.
    const Json document = tree.empty() ? Json::object() : NodeToJson(tree);
    return document.dump(4) + "\n";
}

void TreeFromIni(const std::string& text, pt::ptree& tree) {
    std::istringstream in(text);
    pt::ptree parsed;
    pt::read_ini(in, parsed);
    tree.swap(parsed);
}

void TreeFromJson(const std::string& text, pt::ptree& tree) {
    pt::ptree parsed;
    JsonToNode(Json::parse(text, RefuseDeepCfgJson), parsed);
    tree.swap(parsed);
}
