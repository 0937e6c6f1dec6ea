// AnsiText.h - converts 8-bit device names and serial numbers to UTF-16.
#pragma once

#include <cstddef>
#include <string>

// Device names and serial numbers are 8-bit text in the Windows-1252 code page. Converts the terminated
// `text`, at most `maxUnits` code units of it, to UTF-16; false, with `out` untouched, when a byte is one
// the code page leaves undefined.
bool AnsiToUtf16(const char* text, size_t maxUnits, std::u16string& out);
