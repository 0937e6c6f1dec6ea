// Utf.h - UTF-8 and UTF-16 conversion of the localisation texts.
#pragma once

#include <string>

#include "platform/registry/Utf16Text.h"

// UTF-8 <-> UTF-16 for the texts kept as char16_t; malformed input becomes U+FFFD.
inline std::u16string Utf8ToUtf16(const std::string& text) {
    return registry::Utf8ToUtf16(text);
}
inline std::string Utf16ToUtf8(const std::u16string& text) {
    return registry::Utf16ToUtf8(text);
}
