// SettingsStore.h - the profile interface the file code reads and writes its settings through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The profile values the file code reads and writes (sections such as "titleext", "Settings",
// "Auto"). The application hands in its per-user profile; a missing value gives the default.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual int GetInt(const std::string& section, const std::string& name, int def) const = 0;
    virtual void WriteInt(const std::string& section, const std::string& name, int value) = 0;
    virtual std::string GetString(const std::string& section, const std::string& name,
                                  const std::string& def) const = 0;
    virtual void WriteString(const std::string& section, const std::string& name,
                             const std::string& value) = 0;
    // Binary values (the RAW header layout); a store that keeps none ignores them.
    virtual void WriteBinary(const std::string& section, const std::string& name,
                             const std::vector<uint8_t>& value) {}
    // A binary value; empty when absent or when the store keeps none.
    virtual std::vector<uint8_t> GetBinary(const std::string& section, const std::string& name) const {
        return {};
    }
};
