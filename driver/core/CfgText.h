// CfgText.h - text forms of the settings tree and of its values: hex, whole numbers, JSON.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

// Text forms of the settings tree and of its values.

// "x" followed by two lowercase hex digits per byte.
std::string HexEncode(const uint8_t* bytes, size_t length);
// An odd-length text starting with "x" decodes the digits after it, an even-length text all of it;
// anything else, or any character that is not a hex digit, gives an empty byte string.
std::vector<uint8_t> HexDecode(std::string_view text);

// The whole text as a decimal number in [min, max] (a minus sign only for the signed form); blanks,
// trailing characters or a value outside the range give nullopt.
std::optional<int64_t> ParseWholeSigned(std::string_view text, int64_t min, int64_t max);
std::optional<uint64_t> ParseWholeUnsigned(std::string_view text, uint64_t max);

// An EEPROM address as text: decimal, or hexadecimal after "0x"; empty text is address 0.
std::optional<uint32_t> ParseEepromAddress(std::string_view text);

// The most members of one JSON object, or elements of one array, the reader takes: far above any
// camera's settings. A text with more is malformed.
constexpr size_t kCfgJsonMaxEntries = 10000;

// The tree as INI or JSON text and back; the readers and writers throw on malformed input.
std::string TreeToIni(const boost::property_tree::ptree& tree);
std::string TreeToJson(const boost::property_tree::ptree& tree);
void TreeFromIni(const std::string& text, boost::property_tree::ptree& tree);
void TreeFromJson(const std::string& text, boost::property_tree::ptree& tree);
