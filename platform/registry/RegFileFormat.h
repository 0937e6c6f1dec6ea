#pragma once

#include <string>

#include "platform/registry/RegNode.h"

namespace registry {

// The text form of one store: a JSON document whose values keep their type and bytes exactly.
std::string StoreToText(const RegNode& root);
// Fills `root` from `text`; false (with `error` set and `root` untouched) when the text is not a store.
bool StoreFromText(const std::string& text, RegNode& root, std::string& error);

}  // namespace registry
