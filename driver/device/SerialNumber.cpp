// The check of a camera's serial number text, as the factory block and the device questions read it.
#include "driver/device/SerialNumber.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "driver/core/Log.h"

namespace {

constexpr const char* kSnTag = "ValidateSn";

bool Printable(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7F;
}

bool Capital(char c) {
    return c >= 'A' && c <= 'Z';
}

bool ValidDateTime(unsigned y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s) {
    return y > 10 && y < 100 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h <= 23 && mi <= 59 && s < 60;
}

int32_t ValidateFullSn(const char* text) {
    unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The date fields are read from a terminated copy: the 31 characters carry no NUL of their own.
    const std::string copy(text, 31);
    if (std::sscanf(copy.c_str() + 2, "%2u%02u%02u%02u%02u%02u", &y, &mo, &d, &h, &mi, &s) != 6) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: bad sscanf", kSnTag);
        return 0;
    }
    if (!ValidDateTime(y, mo, d, h, mi, s)) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: bad date/time, %u, %u, %u, %u, %u, %u", kSnTag, y, mo, d, h, mi, s);
        return 0;
    }
    if (!std::all_of(copy.begin() + 14, copy.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || Capital(c); })) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: bad tail char", kSnTag);
        return 0;
    }
    if (!Capital(copy[0]) || !Capital(copy[1])) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: bad first two char", kSnTag);
        return 0;
    }
    return 31;
}

}  // namespace

int32_t ValidateSn(const char* text) {
    size_t length = 0;
    while (length < 31 && text[length] != '\0') {
        if (!Printable(text[length])) {
            if (LogOn(LOGMASK_ERROR))
                LogPrintf("%s: bad char, %hhu", kSnTag, static_cast<unsigned char>(text[length]));
            return 0;
        }
        ++length;
    }
    if (length == 31) return ValidateFullSn(text);
    if (length < 9) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: bad snlen = %d", kSnTag, static_cast<int>(length));
        return 0;
    }
    unsigned a = 0, b = 0, c = 0;
    if (std::sscanf(text + 2, "%2u%02u%02u", &a, &b, &c) != 3) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: bad sscanf", kSnTag);
        return 0;
    }
    return static_cast<int32_t>(length);
}
