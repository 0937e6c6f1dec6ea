// CfgText.cpp - hex, number and JSON text forms of the settings tree and its values.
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

// Converts the settings tree to and from INI and JSON text, and single values to and from hex and
// numbers. Writing JSON walks the tree recursively through NodeToJson. Reading it lets the parser
// drive CfgTreeBuilder, whose stack of open levels tells where the next value belongs, so no
// second document is held in memory. Both readers fill a local tree and swap it in at the end, so
// an exception leaves the caller's tree unchanged. The number parsers accept a text only when it
// is used up to its last character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Children with empty keys are the tree's form of a JSON array.
Json NodeToJson(const pt::ptree& node) {
    if (node.empty()) return node.data();
    // The first child alone decides. Text that a node with children holds itself is not written.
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

// The registry store's nesting limit.
constexpr size_t kCfgJsonMaxDepth = 64;

// Builds the tree straight from the parser's events. A member is found by name through the tree's
// own index, so a wide object reads in n log n; a member named twice keeps its first place and takes
// the last value. Numbers, booleans and null keep their JSON text, as a tree holds only texts.
class CfgTreeBuilder {
  public:
    explicit CfgTreeBuilder(pt::ptree& root) : root_(root) {}

    bool null() { return Scalar("null"); }
    bool boolean(bool value) { return Scalar(value ? "true" : "false"); }
    bool number_integer(Json::number_integer_t value) { return Scalar(Json(value).dump()); }
    bool number_unsigned(Json::number_unsigned_t value) { return Scalar(Json(value).dump()); }
    // The value is printed again from its parsed form, so 1e2 is stored as "100.0".
    bool number_float(Json::number_float_t value, const std::string&) { return Scalar(Json(value).dump()); }
    bool string(std::string& value) { return Scalar(std::move(value)); }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(size_t) { return Open(false); }
    bool start_array(size_t) { return Open(true); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& name) {
        Level& level = levels_.back();
        const auto found = level.node->find(name);
        if (found != level.node->not_found()) {
            // Clearing the old subtree keeps the members of an earlier object from mixing with the
            // new value.
            member_ = &found->second;
            *member_ = pt::ptree();
            return true;
        }
        Count(level);
        member_ = &level.node->push_back(pt::ptree::value_type(name, pt::ptree()))->second;
        return true;
    }

    // Throwing carries the parser's message out; returning false would leave TreeFromJson only its
    // general one.
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& error) {
        throw std::runtime_error(error.what());
    }

  private:
    // One open object or array. The node pointers stay valid because a ptree does not move its
    // children when siblings are added.
    struct Level {
        pt::ptree* node;
        bool array;
        size_t entries;
    };

    static void Count(Level& level) {
        if (++level.entries > kCfgJsonMaxEntries) throw std::runtime_error("too many settings in one level");
    }

    // The node the next value fills: the member just named, a new element of an array, or the root.
    pt::ptree& Target() {
        if (levels_.empty()) return root_;
        Level& level = levels_.back();
        // member_ is fresh here, as the parser reports a key before each value of an object.
        if (!level.array) return *member_;
        Count(level);
        return level.node->push_back(pt::ptree::value_type("", pt::ptree()))->second;
    }

    bool Scalar(std::string text) {
        Target().data() = std::move(text);
        return true;
    }

    bool Open(bool array) {
        // The check runs before the push: 65 open levels pass, the 66th throws.
        if (levels_.size() > kCfgJsonMaxDepth) throw std::runtime_error("settings nested too deeply");
        // Target comes before the push, as it looks at the enclosing level.
        pt::ptree& node = Target();
        levels_.push_back({&node, array, 0});
        return true;
    }

    bool Close() {
        levels_.pop_back();
        return true;
    }

    pt::ptree& root_;
    std::vector<Level> levels_;
    pt::ptree* member_ = nullptr;
};

}  // namespace

// The bytes 0a ff give "x0aff". The prefix makes the length odd, which is how HexDecode tells it
// from bare digits.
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
        // One bad digit discards the bytes already decoded; a partial value is never returned.
        if (high < 0 || low < 0) return {};
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}

std::optional<int64_t> ParseWholeSigned(std::string_view text, int64_t min, int64_t max) {
    int64_t value = 0;
    // from_chars takes no leading blanks or plus sign and stops at the first foreign character, so
    // "12a" fails the end test; overflow is reported in ec.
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
    // A bare "0x" has only two characters and stays decimal, where parsing stops at the x and
    // gives nullopt. "0x100" gives 256.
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
    CfgTreeBuilder builder(parsed);
    // Malformed text throws from parse_error; false is left for a refusal such as binary's.
    if (!Json::sax_parse(text, &builder)) throw std::runtime_error("settings text not read whole");
    tree.swap(parsed);
}
