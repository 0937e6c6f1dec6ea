#pragma once

#include <string>

// UTF-8 <-> UTF-16 for the texts kept as char16_t; malformed input becomes U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);
