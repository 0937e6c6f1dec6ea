// HexUtf16.cpp - decoding of title texts written as hexadecimal UTF-16LE.
#include "app/HexUtf16.h"

namespace {

// Decodes hexadecimal text to UTF-16, four digits per code unit, and rejects the whole text when
// its length or any digit is wrong.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::u16string DecodeHexUtf16(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return {};
    std::u16string out;
    for (size_t i = 0; i < text.size(); i += 4) {
        int digits[4];
        for (int k = 0; k < 4; ++k) {
            digits[k] = HexDigit(text[i + k]);
            if (digits[k] < 0) return {};
        }
        const int low = digits[0] * 16 + digits[1];
        const int high = digits[2] * 16 + digits[3];
        // "AC20" gives low 0xAC and high 0x20, hence 0x20AC, the euro sign.
        out += static_cast<char16_t>(high << 8 | low);
    }
    return out;
}
