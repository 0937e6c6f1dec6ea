// RegistryProfile.h - the profile kept in the registry store, per user and machine-wide.
#pragma once

#include <string>

#include "app/Profile.h"

// The profile in the registry store: section values under
// HKEY_CURRENT_USER\Software\<company>\<application>\<application>\<section>, machine switches
// under HKEY_LOCAL_MACHINE\SYSTEM (read only).
class RegistryProfile : public Profile {
  public:
    void SetRegistryKey(const std::string& registryKey, const std::string& application) override;

    std::optional<int64_t> ReadInt(const std::string& section, const std::string& name) const override;
    std::optional<std::string> ReadString(const std::string& section, const std::string& name) const override;
    std::optional<std::vector<uint8_t>> ReadBinary(const std::string& section,
                                                   const std::string& name) const override;
    void WriteInt(const std::string& section, const std::string& name, int64_t value) override;
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override;
    void WriteBinary(const std::string& section, const std::string& name,
                     std::vector<uint8_t> value) override;
    std::optional<uint32_t> ReadMachineDword(const std::string& name) const override;

    // "Software\<company>\<application>\<application>"; empty before SetRegistryKey.
    const std::string& profilePath() const { return profilePath_; }

  private:
    std::string SectionPath(const std::string& section) const;

    std::string profilePath_;
};
