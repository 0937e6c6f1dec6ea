// AnsiText.cpp - the Windows-1252 to UTF-16 conversion, with the code page's undefined bytes refused.
#include "driver/api/camera/AnsiText.h"

namespace {

// Bytes 0x80 to 0x9F; 0 marks the five the code page leaves undefined.
constexpr char16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

bool AnsiToUtf16(const char* text, size_t maxUnits, std::u16string& out) {
    std::u16string converted;
    for (size_t i = 0; text[i] != '\0' && converted.size() < maxUnits; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const char16_t unit = byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
        if (unit == 0) return false;
        converted.push_back(unit);
    }
    out = std::move(converted);
    return true;
}
