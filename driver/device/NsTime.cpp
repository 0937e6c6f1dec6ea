// NsTime.cpp - breaks nanoseconds since 1970 down as UTC.
#include "driver/device/NsTime.h"

#include <ctime>

// Splits the count into whole seconds, which gmtime_r turns into calendar fields, and a remainder
// below one second; when gmtime_r fails, `out` is left untouched.
bool FormatNsTime(uint64_t ns, NsTime& out) {
    const auto seconds = static_cast<time_t>(ns / 1000000000u);
    const auto rest = static_cast<uint32_t>(ns % 1000000000u);
    std::tm tm{};
    if (!gmtime_r(&seconds, &tm)) return false;
    out.year = static_cast<uint16_t>(tm.tm_year + 1900);
    out.month = static_cast<uint16_t>(tm.tm_mon + 1);
    out.day = static_cast<uint16_t>(tm.tm_mday);
    out.hour = static_cast<uint16_t>(tm.tm_hour);
    out.minute = static_cast<uint16_t>(tm.tm_min);
    out.second = static_cast<uint16_t>(tm.tm_sec);
    // Cuts the remainder into three groups of three digits: 123456789 gives 123, 456 and 789.
    out.millisecond = static_cast<uint16_t>(rest / 1000000);
    out.microsecond = static_cast<uint16_t>(rest % 1000000 / 1000);
    out.nanosecond = static_cast<uint16_t>(rest % 1000);
    return true;
}
