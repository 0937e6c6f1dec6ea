// GuidText.h - new random keys for user-defined items as UUID texts.
#pragma once

#include <string>

// A new random key for a user-defined item: 36 lower-case hexadecimal characters in the groups
// 8-4-4-4-12, without braces (a version 4 UUID).
std::string NewGuidText();
