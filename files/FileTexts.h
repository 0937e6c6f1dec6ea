// FileTexts.h - the localised message texts of the file code and filling in their one "%s".
#pragma once

#include <string>

// A localised text of the file code: the language file's text for the key, else the English text
// this code carries, so that a message never comes out empty.
std::string FileText(const char* key);

// Replaces the one "%s" of a text with `value`.
std::string FormatOne(const std::string& text, const std::string& value);
