// Little-endian fields of the per-user binary files, read from and appended to byte strings.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

inline uint32_t GetLe32(const char* p) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

inline double GetLeDouble(const char* p) {
    const uint64_t bits = uint64_t(GetLe32(p)) | (uint64_t(GetLe32(p + 4)) << 32);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void PutLe32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

inline void PutLeDouble(std::string& out, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutLe32(out, uint32_t(bits));
    PutLe32(out, uint32_t(bits >> 32));
}

// `units` UTF-16LE units of the text, cut to leave room for a terminating zero, zero-padded.
inline void PutUtf16Field(std::string& out, const std::u16string& text, size_t units) {
    for (size_t i = 0; i < units; ++i) {
        const char16_t c = i + 1 < units && i < text.size() ? text[i] : 0;
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
}

// UTF-16LE units up to the first zero or `units`.
inline std::u16string GetUtf16Field(const char* p, size_t units) {
    std::u16string text;
    for (size_t i = 0; i < units; ++i) {
        const char16_t c = char16_t(uint8_t(p[2 * i]) | (uint8_t(p[2 * i + 1]) << 8));
        if (!c) break;
        text += c;
    }
    return text;
}
