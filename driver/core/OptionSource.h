// OptionSource.h - one place the library options are read from, an INI file or a registry key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

namespace registry {
class RegKey;
}

// One place the library options are read from. Numbers come back clamped to [min, max]; nullopt
// means the option is absent (or not a number of the asked kind) and leaves the current value.
class OptionSource {
  public:
    virtual ~OptionSource() = default;
    virtual std::optional<uint32_t> UInt(const char* key, uint32_t min, uint32_t max) const = 0;
    virtual std::optional<int32_t> Int(const char* key, int32_t min, int32_t max) const = 0;
    virtual std::optional<bool> Bool(const char* key) const = 0;
    // The option's text, empty when absent.
    virtual std::string Text(const char* key) const = 0;
};

// The INI file's keys at the top level: numbers as decimal text, else with C base prefixes.
class IniOptionSource final : public OptionSource {
  public:
    explicit IniOptionSource(const boost::property_tree::ptree& root) : root_(root) {}
    std::optional<uint32_t> UInt(const char* key, uint32_t min, uint32_t max) const override;
    std::optional<int32_t> Int(const char* key, int32_t min, int32_t max) const override;
    std::optional<bool> Bool(const char* key) const override;
    std::string Text(const char* key) const override;

  private:
    const boost::property_tree::ptree& root_;
};

// Registry values: numbers only as 4-byte REG_DWORD, texts only as REG_SZ.
class RegistryOptionSource final : public OptionSource {
  public:
    explicit RegistryOptionSource(const registry::RegKey& key) : key_(key) {}
    std::optional<uint32_t> UInt(const char* key, uint32_t min, uint32_t max) const override;
    std::optional<int32_t> Int(const char* key, int32_t min, int32_t max) const override;
    std::optional<bool> Bool(const char* key) const override;
    std::string Text(const char* key) const override;

  private:
    const registry::RegKey& key_;
};
