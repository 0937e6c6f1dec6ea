// RegFileFormat.h - the JSON text form of one registry store.
#pragma once

#include <cstddef>
#include <string>

#include "platform/registry/RegNode.h"

namespace registry {

// The most values, and the most sub-keys, one key of a stored text may hold: far above what any
// program keeps there. A text with more is not read.
constexpr size_t kMaxEntriesPerKey = 10000;

// The text form of one store: a JSON document whose values keep their type and bytes exactly.
std::string StoreToText(const RegNode& root);
// Fills `root` from `text`; false (with `error` set and `root` untouched) when the text is not a store.
bool StoreFromText(const std::string& text, RegNode& root, std::string& error);

}  // namespace registry
