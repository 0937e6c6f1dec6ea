// MagicJsonFile.h - the per-user settings files: a kind signature followed by a JSON array.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The container of every per-user settings file: a 16-byte signature of its kind, then one JSON
// array as UTF-8 text.
enum class SettingsFile {
    LabelDefaults,
    UserMeasureTypes,
    UserColumns,
    SheetRows,
    LuaMeasureDefs,
    ColumnPresets
};

constexpr size_t kSignatureSize = 16;

const char* SettingsFileExtension(SettingsFile kind);
std::string SettingsFileSignature(SettingsFile kind);

// Signature, then the array with four spaces per level, keys in ascending byte order, non-ASCII
// characters as UTF-8 and no trailing newline. Nullopt when a text in it is not valid UTF-8.
std::optional<std::string> MagicJsonText(SettingsFile kind, const nlohmann::json& array);

// The array after a matching signature: the text ends at its first zero byte and must hold exactly
// one JSON value, an array, nested at most 64 levels deep, with at most 10000 entries in any array.
// Read in time linear in its length. Throws the JSON reader's error otherwise; nullopt for a file of 16
// bytes or less or another signature.
std::optional<nlohmann::json> ParseMagicJson(SettingsFile kind, const std::string& bytes);

// Whole-file reading of a regular file of at most `limit` bytes (ReadKeptFile); writing goes through
// ReplaceFileBytes.
std::optional<std::string> ReadFileBytes(const std::string& path, size_t limit);

// The most a settings file may hold: each of its arrays is bounded, and no real list comes near it.
constexpr size_t kSettingsFileMaxBytes = 32 * 1024 * 1024;
