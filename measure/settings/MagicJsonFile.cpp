// MagicJsonFile.cpp - the signatures and extensions of the settings files, and their JSON texts.
#include "measure/settings/MagicJsonFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "platform/registry/ReadKeptFile.h"

namespace {

struct KindInfo {
    const char* extension;
    unsigned char signature[kSignatureSize];
};

constexpr KindInfo kKinds[] = {
    {".jdw",
     {0x6F, 0x30, 0x3C, 0x67, 0x47, 0x3A, 0x81, 0x42, 0x84, 0x52, 0x3E, 0xE1, 0x5C, 0x81, 0x32, 0x35}},
    {".joj",
     {0x05, 0xEB, 0x09, 0xC3, 0x92, 0x80, 0x7C, 0x47, 0xA2, 0xD5, 0xE7, 0xD1, 0x94, 0x79, 0xA2, 0x88}},
    {".jco",
     {0xDD, 0x40, 0x2B, 0x07, 0x32, 0x5C, 0x7E, 0x4E, 0x9B, 0xCB, 0x3A, 0x78, 0x9D, 0xAB, 0x8B, 0xB8}},
    {".jro",
     {0x00, 0x31, 0xCB, 0xD1, 0x11, 0x38, 0x9D, 0x4E, 0x88, 0xB7, 0xAE, 0xCF, 0xC8, 0x49, 0xA9, 0xF0}},
    {".jlu",
     {0x71, 0x6F, 0x42, 0x97, 0xAF, 0x4D, 0x24, 0x40, 0xA8, 0x9F, 0xCE, 0x8B, 0xFD, 0xAE, 0xCD, 0x08}},
    {".jct",
     {0xF9, 0xC9, 0xE3, 0x60, 0xE3, 0x31, 0x18, 0x46, 0xBF, 0x43, 0x8D, 0x65, 0x62, 0xF2, 0xF2, 0xD6}},
};

const KindInfo& Info(SettingsFile kind) {
    return kKinds[static_cast<size_t>(kind)];
}

// The registry store's nesting limit: no settings document needs more, and deeper text is refused.
constexpr int kSettingsJsonMaxDepth = 64;
// The most entries an array of a settings document may hold. Real lists stay far below it; a longer one
// is refused as a whole before any of it is built.
constexpr size_t kSettingsJsonMaxEntries = 10000;

// A first pass over the text that builds nothing: it refuses documents nested too deeply or holding an
// array that is too long, and stops at the first syntax error (the building pass then reports it).
// The building pass runs without a parser callback, whose removal of discarded values scans the
// enclosing array once per element and so reads long arrays in quadratic time.
class SettingsJsonShape : public nlohmann::json_sax<nlohmann::json> {
  public:
    bool null() override { return Element(); }
    bool boolean(bool) override { return Element(); }
    bool number_integer(number_integer_t) override { return Element(); }
    bool number_unsigned(number_unsigned_t) override { return Element(); }
    bool number_float(number_float_t, const string_t&) override { return Element(); }
    bool string(string_t&) override { return Element(); }
    bool binary(binary_t&) override { return Element(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t&) override { return Inside(); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    struct Level {
        bool array;
        size_t entries;
    };

    bool Inside() const {
        if (levels_.size() > size_t(kSettingsJsonMaxDepth))
            throw nlohmann::json::out_of_range::create(406, "settings nested too deeply", nullptr);
        return true;
    }
    bool Element() {
        Inside();
        if (!levels_.empty() && levels_.back().array && ++levels_.back().entries > kSettingsJsonMaxEntries)
            throw nlohmann::json::out_of_range::create(406, "settings list too long", nullptr);
        return true;
    }
    bool Open(bool array) {
        Element();
        levels_.push_back({array, 0});
        return true;
    }
    bool Close() {
        levels_.pop_back();
        return true;
    }

    std::vector<Level> levels_;
};

}  // namespace

const char* SettingsFileExtension(SettingsFile kind) {
    return Info(kind).extension;
}

std::string SettingsFileSignature(SettingsFile kind) {
    const KindInfo& info = Info(kind);
    return std::string(reinterpret_cast<const char*>(info.signature), kSignatureSize);
}

std::optional<std::string> MagicJsonText(SettingsFile kind, const nlohmann::json& array) {
    try {
        return SettingsFileSignature(kind) +
               array.dump(4, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<nlohmann::json> ParseMagicJson(SettingsFile kind, const std::string& bytes) {
    if (bytes.size() <= kSignatureSize || bytes.compare(0, kSignatureSize, SettingsFileSignature(kind)) != 0)
        return std::nullopt;
    const size_t zero = bytes.find('\0', kSignatureSize);
    const size_t end = zero == std::string::npos ? bytes.size() : zero;
    SettingsJsonShape shape;
    nlohmann::json::sax_parse(bytes.begin() + kSignatureSize, bytes.begin() + end, &shape);
    nlohmann::json value = nlohmann::json::parse(bytes.begin() + kSignatureSize, bytes.begin() + end);
    if (!value.is_array())
        throw nlohmann::json::type_error::create(
            302, std::string("type must be array, but is ") + value.type_name(), &value);
    return value;
}

std::optional<std::string> ReadFileBytes(const std::string& path, size_t limit) {
    return ReadKeptFile(path, limit);
}
