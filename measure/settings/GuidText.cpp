// GuidText.cpp - new random version 4 UUID texts as keys of user-defined items.
#include "measure/settings/GuidText.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>

// Draws 16 random bytes, overwrites the version and variant bits and prints the result as
// hexadecimal text.
std::string NewGuidText() {
    std::random_device source;
    std::array<uint8_t, 16> bytes{};
    for (uint8_t& byte : bytes)
        byte = uint8_t(source());
    // Only the high half changes: 0xab becomes 0x4b.
    bytes[6] = uint8_t((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = uint8_t((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    // 32 digits, 4 hyphens and the terminating zero.
    char text[37];
    snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
             bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
             bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}
