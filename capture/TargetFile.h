// TargetFile.h - the astronomy target list file and the rule for a target's name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The astronomy target list kept per user in the ".tgt" file: a signature, the names as UTF-16
// texts with their lengths, and an MD5 of what follows the signature.

// The most names a list may hold: far above any observing list, and as many as the toolbar's target
// combo fills without stalling start-up (its toolkit list takes time quadratic in its rows).
constexpr uint32_t kMaxTargetNames = 1000;

// The names in file order, or nullopt when the file is missing, short, signed otherwise, holds more
// than kMaxTargetNames names, or its digest differs.
std::optional<std::vector<std::u16string>> ReadTargetFile(const std::string& path);
// Writes the whole file through a temporary one; nothing is reported.
void WriteTargetFile(const std::string& path, const std::vector<std::u16string>& names);

// A target name is one valid file-name part (it may name a capture sub-folder): not empty, "." or
// "..", and none of < > : " / \ | ? * or control characters.
bool IsValidTargetName(const std::string& name);

// The per-user ".tgt" file's names, or nullopt when it cannot be read.
std::optional<std::vector<std::u16string>> LoadTargetFile();
