// Utf8Text.h - checked conversions between the program's wide texts and the UTF-8 of its JSON files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Conversions between the program's wide texts (UTF-16) and the UTF-8 of its JSON files. Characters
// outside the Basic Multilingual Plane travel as surrogate pairs on the wide side and as one four-byte
// sequence in UTF-8. Malformed input on either side (a lone surrogate, a stray continuation byte, a
// cut sequence, an overlong form or a value above U+10FFFF) fails the whole conversion.
std::optional<std::string> WideToUtf8(std::u16string_view text);
std::optional<std::u16string> Utf8ToWide(std::string_view text);
// The wide text up to its first zero.
std::optional<std::string> CStringToUtf8(const char16_t* text);
