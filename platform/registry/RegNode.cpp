// RegNode.cpp - finding, adding and removing sub-keys and values of a key by name.
#include "platform/registry/RegNode.h"

#include <algorithm>

#include "platform/registry/Utf16Text.h"

namespace registry {

RegNode* RegNode::FindKey(std::string_view keyName) const {
    for (const auto& key : keys)
        if (EqualsIgnoreCase(key->name, keyName)) return key.get();
    return nullptr;
}

RegNode* RegNode::FindOrAddKey(std::string_view keyName) {
    if (RegNode* found = FindKey(keyName)) return found;
    keys.push_back(std::make_unique<RegNode>());
    keys.back()->name = std::string(keyName);
    return keys.back().get();
}

bool RegNode::RemoveKey(std::string_view keyName) {
    const auto it = std::find_if(keys.begin(), keys.end(),
                                 [&](const auto& key) { return EqualsIgnoreCase(key->name, keyName); });
    if (it == keys.end()) return false;
    keys.erase(it);
    return true;
}

const RegValue* RegNode::FindValue(std::string_view valueName) const {
    for (const auto& [name, value] : values)
        if (EqualsIgnoreCase(name, valueName)) return &value;
    return nullptr;
}

void RegNode::SetValue(std::string_view valueName, RegValue value) {
    for (auto& [name, existing] : values) {
        if (EqualsIgnoreCase(name, valueName)) {
            existing = std::move(value);
            return;
        }
    }
    values.emplace_back(std::string(valueName), std::move(value));
}

bool RegNode::RemoveValue(std::string_view valueName) {
    const auto it = std::find_if(values.begin(), values.end(),
                                 [&](const auto& entry) { return EqualsIgnoreCase(entry.first, valueName); });
    if (it == values.end()) return false;
    values.erase(it);
    return true;
}

std::vector<std::string> SplitKeyPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('\\', start), path.size());
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace registry
