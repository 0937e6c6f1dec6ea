// SecretStore.h - passwords kept in the desktop's secret store, never in a settings file.
#pragma once

#include <map>
#include <optional>
#include <string>

// What names one password in the store: "driver", "host", "user" and "database" of the connection it opens.
using SecretAttributes = std::map<std::string, std::string>;

// Whether a desktop session bus is there to reach a secret store through; without one every call below
// answers at once as if the store were absent.
bool secret_store_reachable();
// Keeps `password` under `attributes` with a label the desktop's keyring shows; false when no store
// took it.
bool secret_store_password(const SecretAttributes& attributes, const std::string& label,
                           const std::string& password);
// The password kept under `attributes`; nullopt when none is kept or no store answers.
std::optional<std::string> secret_lookup_password(const SecretAttributes& attributes);
// Removes the password kept under `attributes`; false when none was removed.
bool secret_forget_password(const SecretAttributes& attributes);
