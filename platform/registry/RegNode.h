// RegNode.h - one key of a registry store: its values and sub-keys.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry/RegValue.h"

namespace registry {

// One key of a store: its values and sub-keys in creation order, found by name without regard to case.
struct RegNode {
    std::string name;
    std::vector<std::pair<std::string, RegValue>> values;
    std::vector<std::unique_ptr<RegNode>> keys;

    RegNode* FindKey(std::string_view keyName) const;
    RegNode* FindOrAddKey(std::string_view keyName);
    bool RemoveKey(std::string_view keyName);

    const RegValue* FindValue(std::string_view valueName) const;
    void SetValue(std::string_view valueName, RegValue value);
    bool RemoveValue(std::string_view valueName);
};

// Splits a key path at backslashes, dropping empty components.
std::vector<std::string> SplitKeyPath(std::string_view path);

}  // namespace registry
