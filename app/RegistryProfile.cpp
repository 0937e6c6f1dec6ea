// RegistryProfile.cpp - profile values and machine switches read from and written to the registry store.
#include "app/RegistryProfile.h"

#include "platform/registry/RegKey.h"

using registry::Hive;
using registry::RegKey;

void RegistryProfile::SetRegistryKey(const std::string& registryKey, const std::string& application) {
    profilePath_ = "Software\\" + registryKey + "\\" + application;
}

std::string RegistryProfile::SectionPath(const std::string& section) const {
    return profilePath_ + "\\" + section;
}

std::optional<int64_t> RegistryProfile::ReadInt(const std::string& section, const std::string& name) const {
    if (profilePath_.empty()) return std::nullopt;
    const auto key = RegKey::Open(Hive::CurrentUser, SectionPath(section));
    if (!key) return std::nullopt;
    const auto value = key->QueryDword(name);
    // Profile integers are stored as DWORDs holding a signed int.
    if (!value) return std::nullopt;
    return static_cast<int32_t>(*value);
}

std::optional<std::string> RegistryProfile::ReadString(const std::string& section,
                                                       const std::string& name) const {
    if (profilePath_.empty()) return std::nullopt;
    const auto key = RegKey::Open(Hive::CurrentUser, SectionPath(section));
    return key ? key->QueryStringUtf8(name) : std::nullopt;
}

std::optional<std::vector<uint8_t>> RegistryProfile::ReadBinary(const std::string& section,
                                                                const std::string& name) const {
    if (profilePath_.empty()) return std::nullopt;
    const auto key = RegKey::Open(Hive::CurrentUser, SectionPath(section));
    if (!key) return std::nullopt;
    const auto value = key->Query(name);
    if (!value || value->type != registry::REG_BINARY) return std::nullopt;
    return value->data;
}

void RegistryProfile::WriteInt(const std::string& section, const std::string& name, int64_t value) {
    if (profilePath_.empty()) return;
    if (const auto key = RegKey::Create(Hive::CurrentUser, SectionPath(section)))
        key->SetDword(name, static_cast<uint32_t>(static_cast<int32_t>(value)));
}

void RegistryProfile::WriteString(const std::string& section, const std::string& name,
                                  const std::string& value) {
    if (profilePath_.empty()) return;
    if (const auto key = RegKey::Create(Hive::CurrentUser, SectionPath(section)))
        key->SetStringUtf8(name, value);
}

void RegistryProfile::WriteBinary(const std::string& section, const std::string& name,
                                  std::vector<uint8_t> value) {
    if (profilePath_.empty()) return;
    if (const auto key = RegKey::Create(Hive::CurrentUser, SectionPath(section)))
        key->SetBinary(name, value.data(), value.size());
}

std::optional<uint32_t> RegistryProfile::ReadMachineDword(const std::string& name) const {
    const auto key = RegKey::Open(Hive::LocalMachine, "SYSTEM");
    return key ? key->QueryDword(name) : std::nullopt;
}
