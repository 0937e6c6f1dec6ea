// HexUtf16.h - decoding of title texts written as hexadecimal UTF-16LE.
#pragma once

#include <string>

// Title text written as hexadecimal UTF-16LE ("4100" is "A"): empty when the length is not a
// non-zero multiple of 4 or any character is not a hexadecimal digit.
std::u16string DecodeHexUtf16(const std::string& text);
