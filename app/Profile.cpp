// Profile.cpp - typed reads with defaults and clamping over the profile's stored values.
#include "app/Profile.h"

#include <algorithm>
#include <cctype>

namespace {

// Section and value names are matched without regard to case, as the persistent store matches them.
std::pair<std::string, std::string> FoldedKey(const std::string& section, const std::string& name) {
    std::pair<std::string, std::string> key{section, name};
    for (std::string* part : {&key.first, &key.second})
        for (char& c : *part)
            c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace

int Profile::GetInt(const std::string& section, const std::string& name, int def) const {
    const auto value = ReadInt(section, name);
    return value ? static_cast<int>(*value) : def;
}

int Profile::GetClamped(const std::string& section, const std::string& name, int def, int low,
                        int high) const {
    return std::clamp(GetInt(section, name, def), low, high);
}

bool Profile::GetBool(const std::string& section, const std::string& name, bool def) const {
    return GetInt(section, name, def ? 1 : 0) != 0;
}

std::string Profile::GetString(const std::string& section, const std::string& name,
                               const std::string& def) const {
    const auto value = ReadString(section, name);
    return value ? *value : def;
}

std::optional<int64_t> MemoryProfile::ReadInt(const std::string& section, const std::string& name) const {
    const auto it = ints_.find(FoldedKey(section, name));
    if (it == ints_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> MemoryProfile::ReadString(const std::string& section,
                                                     const std::string& name) const {
    const auto it = strings_.find(FoldedKey(section, name));
    if (it == strings_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::vector<uint8_t>> MemoryProfile::ReadBinary(const std::string& section,
                                                              const std::string& name) const {
    const auto it = binaries_.find(FoldedKey(section, name));
    if (it == binaries_.end()) return std::nullopt;
    return it->second;
}

void MemoryProfile::WriteInt(const std::string& section, const std::string& name, int64_t value) {
    ints_[FoldedKey(section, name)] = value;
}

void MemoryProfile::WriteString(const std::string& section, const std::string& name,
                                const std::string& value) {
    strings_[FoldedKey(section, name)] = value;
}

void MemoryProfile::WriteBinary(const std::string& section, const std::string& name,
                                std::vector<uint8_t> value) {
    binaries_[FoldedKey(section, name)] = std::move(value);
}

std::optional<uint32_t> MemoryProfile::ReadMachineDword(const std::string& name) const {
    const auto it = machineDwords_.find(name);
    if (it == machineDwords_.end()) return std::nullopt;
    return it->second;
}

void MemoryProfile::SetMachineDword(const std::string& name, uint32_t value) {
    machineDwords_[name] = value;
}

void MemoryProfile::SetMachineString(const std::string& name, const std::string& value) {
    machineStrings_[name] = value;
}
