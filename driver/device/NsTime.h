// NsTime.h - a UTC time broken down to the nanosecond, as the GPS frame stamps are logged.
#pragma once

#include <cstdint>

// A UTC time broken down to the nanosecond, as the GPS frame stamps are logged.
struct NsTime {
    uint16_t year, month, day, hour, minute, second, millisecond, microsecond, nanosecond;
};

// Breaks nanoseconds since 1970 down as UTC; false when the date cannot be represented.
bool FormatNsTime(uint64_t ns, NsTime& out);
