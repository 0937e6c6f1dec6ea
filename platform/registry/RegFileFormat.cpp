// RegFileFormat.cpp - the JSON text of a registry store, written in order and read with limits.
#include "platform/registry/RegFileFormat.h"

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_set>

#include "platform/registry/Utf16Text.h"

namespace registry {

namespace {

// Written with its members in a fixed order; read into sorted objects, whose members are found by
// name in logarithmic time however many a hostile text holds.
using Json = nlohmann::ordered_json;
using JsonIn = nlohmann::json;

constexpr const char* kSignature = "zenvoy-registry";
constexpr uint64_t kVersion = 1;
constexpr size_t kMaxDepth = 64;

std::string ToHex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::vector<uint8_t> FromHex(const std::string& hex) {
    if (hex.size() % 2) throw std::runtime_error("odd hex length");
    std::vector<uint8_t> bytes(hex.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int hi = HexDigit(hex[2 * i]);
        const int lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) throw std::runtime_error("bad hex digit");
        bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return bytes;
}

template <typename T>
std::vector<uint8_t> LittleEndian(T v) {
    std::vector<uint8_t> bytes(sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(v >> (8 * i));
    return bytes;
}

template <typename T>
T FromLittleEndian(const std::vector<uint8_t>& bytes) {
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<T>(bytes[i]) << (8 * i);
    return v;
}

// A string value is shown as text when it is well-formed UTF-16 ending in its one terminating zero.
bool TextForm(const RegValue& value, std::u16string& text) {
    if ((value.type != REG_SZ && value.type != REG_EXPAND_SZ) || value.data.size() < 2 ||
        value.data.size() % 2)
        return false;
    text.resize(value.data.size() / 2 - 1);
    std::memcpy(text.data(), value.data.data(), text.size() * 2);
    if (value.data[value.data.size() - 1] || value.data[value.data.size() - 2]) return false;
    return text.find(u'\0') == std::u16string::npos && Utf16IsWellFormed(text);
}

Json ValueToJson(const std::string& name, const RegValue& value) {
    Json j;
    j["name"] = name;
    j["type"] = value.type;
    std::u16string text;
    if (value.type == REG_DWORD && value.data.size() == 4)
        j["dword"] = FromLittleEndian<uint32_t>(value.data);
    else if (value.type == REG_QWORD && value.data.size() == 8)
        j["qword"] = FromLittleEndian<uint64_t>(value.data);
    else if (TextForm(value, text))
        j["text"] = Utf16ToUtf8(text);
    else
        j["hex"] = ToHex(value.data);
    return j;
}

// The JSON library converts numbers silently, so range and sign are checked here.
uint64_t Unsigned(const JsonIn& j, uint64_t max) {
    if (!j.is_number_unsigned()) throw std::runtime_error("not an unsigned number");
    const uint64_t v = j.get<uint64_t>();
    if (v > max) throw std::runtime_error("number out of range");
    return v;
}

RegValue ValueFromJson(const JsonIn& j) {
    RegValue value;
    value.type = static_cast<uint32_t>(Unsigned(j.at("type"), UINT32_MAX));
    if (j.contains("dword")) {
        value.data = LittleEndian(static_cast<uint32_t>(Unsigned(j.at("dword"), UINT32_MAX)));
    } else if (j.contains("qword")) {
        value.data = LittleEndian(Unsigned(j.at("qword"), UINT64_MAX));
    } else if (j.contains("text")) {
        std::u16string text = Utf8ToUtf16(j.at("text").get<std::string>());
        text += u'\0';
        value.data.resize(text.size() * 2);
        std::memcpy(value.data.data(), text.data(), value.data.size());
    } else {
        value.data = FromHex(j.at("hex").get<std::string>());
    }
    return value;
}

Json NodeToJson(const RegNode& node) {
    Json j;
    j["name"] = node.name;
    Json values = Json::array();
    for (const auto& [name, value] : node.values)
        values.push_back(ValueToJson(name, value));
    j["values"] = std::move(values);
    Json keys = Json::array();
    for (const auto& key : node.keys)
        keys.push_back(NodeToJson(*key));
    j["keys"] = std::move(keys);
    return j;
}

// Names are indexed as they are read, so a key with many entries reads in linear time.
void NodeFromJson(const JsonIn& j, RegNode& node, size_t depth) {
    if (depth > kMaxDepth) throw std::runtime_error("keys nested too deeply");
    node.name = j.at("name").get<std::string>();
    const JsonIn& values = j.at("values");
    const JsonIn& keys = j.at("keys");
    if (values.size() > kMaxEntriesPerKey || keys.size() > kMaxEntriesPerKey)
        throw std::runtime_error("too many entries in one key");
    std::unordered_set<std::string> names;
    for (const JsonIn& v : values) {
        std::string name = v.at("name").get<std::string>();
        if (!names.insert(FoldedName(name)).second) throw std::runtime_error("duplicate value " + name);
        node.values.emplace_back(std::move(name), ValueFromJson(v));
    }
    names.clear();
    for (const JsonIn& k : keys) {
        auto child = std::make_unique<RegNode>();
        NodeFromJson(k, *child, depth + 1);
        if (child->name.empty() || !names.insert(FoldedName(child->name)).second)
            throw std::runtime_error("bad or duplicate key name");
        node.keys.push_back(std::move(child));
    }
}

// The signature and the version, an unsigned whole number: any other number is refused before it
// is converted.
bool IsStoreHeader(const JsonIn& doc) {
    if (!doc.is_object() || !doc.contains("format") || !doc.contains("version")) return false;
    const JsonIn& format = doc.at("format");
    const JsonIn& version = doc.at("version");
    return format.is_string() && format.get<std::string>() == kSignature && version.is_number_unsigned() &&
           version.get<uint64_t>() == kVersion;
}

}  // namespace

std::string StoreToText(const RegNode& root) {
    Json doc;
    doc["format"] = kSignature;
    doc["version"] = kVersion;
    doc["root"] = NodeToJson(root);
    return doc.dump(1, '\t') + "\n";
}

bool StoreFromText(const std::string& text, RegNode& root, std::string& error) {
    try {
        const JsonIn doc = JsonIn::parse(text);
        if (!IsStoreHeader(doc)) throw std::runtime_error("not a registry store");
        RegNode parsed;
        NodeFromJson(doc.at("root"), parsed, 0);
        root = std::move(parsed);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace registry
