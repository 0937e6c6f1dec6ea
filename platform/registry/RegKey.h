// RegKey.h - an open key of the file-backed registry that stands in for the system one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/RegValue.h"

namespace registry {

class RegStore;

// An open key of the file-backed registry. Names of keys and values compare without regard to
// case; every write reaches the store file before the call returns.
//
// HKEY_CURRENT_USER paths "Software\<company>\<application>\..." live in the per-user file of that
// company and application; HKEY_LOCAL_MACHINE paths live in the one machine-wide file.
class RegKey {
  public:
    // Opens an existing key; null when it does not exist (or the path has no store).
    static std::unique_ptr<RegKey> Open(Hive hive, std::string_view path);
    // Opens a key, creating it and its missing parents; null when the store cannot be written.
    static std::unique_ptr<RegKey> Create(Hive hive, std::string_view path);

    RegKey(std::shared_ptr<RegStore> store, std::vector<std::string> components);

    std::unique_ptr<RegKey> OpenSubKey(std::string_view path) const;
    std::unique_ptr<RegKey> CreateSubKey(std::string_view path) const;

    std::optional<RegValue> Query(std::string_view name) const;
    // A REG_DWORD of exactly 4 bytes / a REG_QWORD of exactly 8 bytes.
    std::optional<uint32_t> QueryDword(std::string_view name) const;
    std::optional<uint64_t> QueryQword(std::string_view name) const;
    // A REG_SZ or REG_EXPAND_SZ value, up to its first zero.
    std::optional<std::u16string> QueryString(std::string_view name) const;
    std::optional<std::string> QueryStringUtf8(std::string_view name) const;

    bool Set(std::string_view name, uint32_t type, const void* data, size_t size);
    bool SetDword(std::string_view name, uint32_t value);
    bool SetQword(std::string_view name, uint64_t value);
    bool SetString(std::string_view name, std::u16string_view text);
    bool SetStringUtf8(std::string_view name, std::string_view text);
    bool SetBinary(std::string_view name, const void* data, size_t size);

    std::vector<std::string> ValueNames() const;
    std::vector<std::string> SubKeyNames() const;
    bool DeleteValue(std::string_view name);
    // Deletes a direct sub-key with everything below it.
    bool DeleteSubKey(std::string_view name);

  private:
    std::shared_ptr<RegStore> store_;
    std::vector<std::string> components_;  // path of the key inside its store
};

// Store locations. The per-user root defaults to $XDG_CONFIG_HOME (else ~/.config); the machine-wide
// file to $ZENVOYCAM_MACHINE_REGISTRY, else /etc/zenvoycam/machine.reg. An empty setting restores the
// default.
void SetUserConfigRoot(std::string folder);
void SetMachineStorePath(std::string path);
std::string UserConfigRoot();
std::string MachineStorePath();

}  // namespace registry
