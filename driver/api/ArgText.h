// ArgText.h - argument texts and pointers for the exports' argument log lines.
#pragma once

#include <string>

#include "platform/registry/Utf16Text.h"

// A caller's wide-text argument as UTF-8 for the argument log lines; a null pointer logs as empty text.
inline std::string ArgText(const char16_t* text) {
    return text != nullptr ? registry::Utf16ToUtf8(text) : std::string();
}

// A pointer argument for "%p" in the argument log lines.
inline const void* ArgPtr(const void* p) {
    return p;
}
