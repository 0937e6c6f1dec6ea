// Profile.h - the program's settings: per-user sections of named values and machine-wide switches.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The program's settings: a per-user profile of sections and named values, and read-only
// machine-wide switches. Every read passes a default and clamps at the place of the read.
class Profile {
  public:
    virtual ~Profile() = default;

    // Places the profile under "<company>\<application>" (registryKey) with the profile name
    // application; reads before this see no user values.
    virtual void SetRegistryKey(const std::string& registryKey, const std::string& application) {}

    virtual std::optional<int64_t> ReadInt(const std::string& section, const std::string& name) const = 0;
    virtual std::optional<std::string> ReadString(const std::string& section,
                                                  const std::string& name) const = 0;
    virtual std::optional<std::vector<uint8_t>> ReadBinary(const std::string& section,
                                                           const std::string& name) const = 0;
    virtual void WriteInt(const std::string& section, const std::string& name, int64_t value) = 0;
    virtual void WriteString(const std::string& section, const std::string& name,
                             const std::string& value) = 0;
    virtual void WriteBinary(const std::string& section, const std::string& name,
                             std::vector<uint8_t> value) = 0;
    // A REG_DWORD value of the machine's SYSTEM key; nullopt when absent or of another type.
    virtual std::optional<uint32_t> ReadMachineDword(const std::string& name) const = 0;

    int GetInt(const std::string& section, const std::string& name, int def) const;
    int GetClamped(const std::string& section, const std::string& name, int def, int low, int high) const;
    bool GetBool(const std::string& section, const std::string& name, bool def) const;
    std::string GetString(const std::string& section, const std::string& name,
                          const std::string& def = {}) const;
};

// Profile kept in memory: used when no persistent store is at hand, and by tests. Like the persistent
// store it matches section and value names without regard to case.
class MemoryProfile : public Profile {
  public:
    std::optional<int64_t> ReadInt(const std::string& section, const std::string& name) const override;
    std::optional<std::string> ReadString(const std::string& section, const std::string& name) const override;
    std::optional<std::vector<uint8_t>> ReadBinary(const std::string& section,
                                                   const std::string& name) const override;
    void WriteInt(const std::string& section, const std::string& name, int64_t value) override;
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override;
    void WriteBinary(const std::string& section, const std::string& name,
                     std::vector<uint8_t> value) override;
    std::optional<uint32_t> ReadMachineDword(const std::string& name) const override;
    void SetMachineDword(const std::string& name, uint32_t value);
    // Machine value of another type: present, but never read as a switch.
    void SetMachineString(const std::string& name, const std::string& value);

  private:
    using Key = std::pair<std::string, std::string>;
    std::map<Key, int64_t> ints_;
    std::map<Key, std::string> strings_;
    std::map<Key, std::vector<uint8_t>> binaries_;
    std::map<std::string, uint32_t> machineDwords_;
    std::map<std::string, std::string> machineStrings_;
};
