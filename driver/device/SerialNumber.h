// SerialNumber.h - the check of a camera's serial number text.
#pragma once

#include <cstdint>

// Length of a valid serial number at `text` (9 to 31 printable characters with a date after the first
// two; 31 of them also a full date and time, a tail of digits and capitals and two leading capitals), else
// 0. At most 31 characters are looked at.
int32_t ValidateSn(const char* text);
