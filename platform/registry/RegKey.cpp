// RegKey.cpp - opens registry keys in their store files and reads, writes and lists their values.
#include "platform/registry/RegKey.h"

#include <cstring>

#include "platform/registry/RegNode.h"
#include "platform/registry/RegStore.h"
#include "platform/registry/Utf16Text.h"

namespace registry {

namespace {

struct Location {
    std::shared_ptr<RegStore> store;
    std::vector<std::string> components;
};

// A company or application name becomes a folder name, so it must be one plain path component.
bool SafeFolderName(const std::string& name) {
    return name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::optional<Location> Locate(Hive hive, std::string_view path) {
    std::vector<std::string> parts = SplitKeyPath(path);
    if (hive == Hive::LocalMachine) return Location{RegStore::ForPath(MachineStorePath()), std::move(parts)};
    if (parts.size() < 3 || !EqualsIgnoreCase(parts[0], "Software") || !SafeFolderName(parts[1]) ||
        !SafeFolderName(parts[2]))
        return std::nullopt;
    const std::string file = UserConfigRoot() + "/" + parts[1] + "/" + parts[2] + "/settings.reg";
    return Location{RegStore::ForPath(file), std::vector<std::string>(parts.begin() + 3, parts.end())};
}

const RegNode* Walk(const RegNode& root, const std::vector<std::string>& components) {
    const RegNode* node = &root;
    for (const std::string& c : components) {
        node = node->FindKey(c);
        if (!node) return nullptr;
    }
    return node;
}

RegNode* Walk(RegNode& root, const std::vector<std::string>& components) {
    return const_cast<RegNode*>(Walk(static_cast<const RegNode&>(root), components));
}

std::unique_ptr<RegKey> OpenAt(std::shared_ptr<RegStore> store, std::vector<std::string> components) {
    bool exists = false;
    store->Read([&](const RegNode& root) { exists = Walk(root, components) != nullptr; });
    if (!exists) return nullptr;
    return std::make_unique<RegKey>(std::move(store), std::move(components));
}

std::unique_ptr<RegKey> CreateAt(std::shared_ptr<RegStore> store, std::vector<std::string> components) {
    const bool ok = store->Modify([&](RegNode& root) {
        bool added = false;
        RegNode* node = &root;
        for (const std::string& c : components) {
            added = added || node->FindKey(c) == nullptr;
            node = node->FindOrAddKey(c);
        }
        return added;
    });
    if (!ok) return nullptr;
    return std::make_unique<RegKey>(std::move(store), std::move(components));
}

std::vector<std::string> Joined(const std::vector<std::string>& base, std::string_view path) {
    std::vector<std::string> all = base;
    for (std::string& part : SplitKeyPath(path))
        all.push_back(std::move(part));
    return all;
}

}  // namespace

std::unique_ptr<RegKey> RegKey::Open(Hive hive, std::string_view path) {
    auto location = Locate(hive, path);
    if (!location) return nullptr;
    return OpenAt(std::move(location->store), std::move(location->components));
}

std::unique_ptr<RegKey> RegKey::Create(Hive hive, std::string_view path) {
    auto location = Locate(hive, path);
    if (!location) return nullptr;
    return CreateAt(std::move(location->store), std::move(location->components));
}

RegKey::RegKey(std::shared_ptr<RegStore> store, std::vector<std::string> components)
    : store_(std::move(store)), components_(std::move(components)) {}

std::unique_ptr<RegKey> RegKey::OpenSubKey(std::string_view path) const {
    return OpenAt(store_, Joined(components_, path));
}

std::unique_ptr<RegKey> RegKey::CreateSubKey(std::string_view path) const {
    return CreateAt(store_, Joined(components_, path));
}

std::optional<RegValue> RegKey::Query(std::string_view name) const {
    std::optional<RegValue> result;
    store_->Read([&](const RegNode& root) {
        const RegNode* node = Walk(root, components_);
        if (!node) return;
        if (const RegValue* value = node->FindValue(name)) result = *value;
    });
    return result;
}

std::optional<uint32_t> RegKey::QueryDword(std::string_view name) const {
    const auto value = Query(name);
    if (!value || value->type != REG_DWORD || value->data.size() != 4) return std::nullopt;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | value->data[i];
    return v;
}

std::optional<uint64_t> RegKey::QueryQword(std::string_view name) const {
    const auto value = Query(name);
    if (!value || value->type != REG_QWORD || value->data.size() != 8) return std::nullopt;
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | value->data[i];
    return v;
}

std::optional<std::u16string> RegKey::QueryString(std::string_view name) const {
    const auto value = Query(name);
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) return std::nullopt;
    std::u16string text(value->data.size() / 2, u'\0');
    std::memcpy(text.data(), value->data.data(), text.size() * 2);
    const size_t zero = text.find(u'\0');
    if (zero != std::u16string::npos) text.resize(zero);
    return text;
}

std::optional<std::string> RegKey::QueryStringUtf8(std::string_view name) const {
    const auto text = QueryString(name);
    if (!text) return std::nullopt;
    return Utf16ToUtf8(*text);
}

bool RegKey::Set(std::string_view name, uint32_t type, const void* data, size_t size) {
    RegValue value;
    value.type = type;
    if (size) value.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    bool found = false;
    const bool saved = store_->Modify([&](RegNode& root) {
        RegNode* node = Walk(root, components_);
        if (!node) return false;
        found = true;
        // A value written again unchanged leaves the file alone: the program writes much of its settings
        // back at every start, and every save waits for the disk.
        if (const RegValue* old = node->FindValue(name); old && *old == value) return false;
        node->SetValue(name, std::move(value));
        return true;
    });
    return found && saved;
}

bool RegKey::SetDword(std::string_view name, uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return Set(name, REG_DWORD, bytes, sizeof bytes);
}

bool RegKey::SetQword(std::string_view name, uint64_t value) {
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return Set(name, REG_QWORD, bytes, sizeof bytes);
}

bool RegKey::SetString(std::string_view name, std::u16string_view text) {
    std::u16string terminated(text);
    terminated += u'\0';
    std::vector<uint8_t> bytes(terminated.size() * 2);
    for (size_t i = 0; i < terminated.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(terminated[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(terminated[i] >> 8);
    }
    return Set(name, REG_SZ, bytes.data(), bytes.size());
}

bool RegKey::SetStringUtf8(std::string_view name, std::string_view text) {
    return SetString(name, Utf8ToUtf16(text));
}

bool RegKey::SetBinary(std::string_view name, const void* data, size_t size) {
    return Set(name, REG_BINARY, data, size);
}

std::vector<std::string> RegKey::ValueNames() const {
    std::vector<std::string> names;
    store_->Read([&](const RegNode& root) {
        if (const RegNode* node = Walk(root, components_))
            for (const auto& entry : node->values)
                names.push_back(entry.first);
    });
    return names;
}

std::vector<std::string> RegKey::SubKeyNames() const {
    std::vector<std::string> names;
    store_->Read([&](const RegNode& root) {
        if (const RegNode* node = Walk(root, components_))
            for (const auto& key : node->keys)
                names.push_back(key->name);
    });
    return names;
}

bool RegKey::DeleteValue(std::string_view name) {
    bool removed = false;
    const bool saved = store_->Modify([&](RegNode& root) {
        RegNode* node = Walk(root, components_);
        removed = node && node->RemoveValue(name);
        return removed;
    });
    return removed && saved;
}

bool RegKey::DeleteSubKey(std::string_view name) {
    bool removed = false;
    const bool saved = store_->Modify([&](RegNode& root) {
        RegNode* node = Walk(root, components_);
        removed = node && node->RemoveKey(name);
        return removed;
    });
    return removed && saved;
}

}  // namespace registry
