// Utf16Text.h - UTF-8 and UTF-16 conversions and the case folding the registry compares names by.
#pragma once

#include <string>
#include <string_view>

namespace registry {

// Conversions between UTF-8 and UTF-16. Ill-formed input is replaced by U+FFFD, so the result is
// always well formed; Utf16IsWellFormed and Utf8IsWellFormed tell whether a conversion keeps the text
// exactly.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
bool Utf16IsWellFormed(std::u16string_view text);
bool Utf8IsWellFormed(std::string_view text);

// ASCII case folding, as the store compares key and value names.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// The name in the form EqualsIgnoreCase compares, for looking names up by hash.
std::string FoldedName(std::string_view name);

}  // namespace registry
