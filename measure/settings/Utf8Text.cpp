// Utf8Text.cpp - checked conversions between UTF-16 wide texts and UTF-8.
#include "measure/settings/Utf8Text.h"

#include "platform/registry/Utf16Text.h"

std::optional<std::string> WideToUtf8(std::u16string_view text) {
    if (!registry::Utf16IsWellFormed(text)) return std::nullopt;
    return registry::Utf16ToUtf8(text);
}

std::optional<std::u16string> Utf8ToWide(std::string_view text) {
    if (!registry::Utf8IsWellFormed(text)) return std::nullopt;
    return registry::Utf8ToUtf16(text);
}

std::optional<std::string> CStringToUtf8(const char16_t* text) {
    if (text == nullptr) return std::string();
    return WideToUtf8(std::u16string_view(text));
}
