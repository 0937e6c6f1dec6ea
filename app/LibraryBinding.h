// LibraryBinding.h - the driver and network-camera libraries, loaded and bound into process-wide records.
#pragma once

#include <cstdint>
#include <string>

#include "app/LibraryApi.h"

// Loads the camera-driver and network-camera libraries by their configured names from the
// program's folder and binds their entry points into the process-wide records. Both
// libraries stay loaded until the process ends, as their entry points stay in use.
class LibraryBinding {
  public:
    struct Result {
        bool ok = false;
        std::string message;  // "%s is missing." with the configured name when !ok
    };

    LibraryBinding() = default;
    LibraryBinding(const LibraryBinding&) = delete;
    LibraryBinding& operator=(const LibraryBinding&) = delete;

    // Binds into zen and oriel (the process-wide records unless a test passes its own).
    Result Bind(const std::string& folder, const std::string& driverName, const std::string& networkName,
                ZenvoycamApi& zen = g_zenvoycam, OrielnamApi& oriel = g_orielnam);

    uint16_t defaultAutoExposureTarget() const { return defaultAE_; }
    uint32_t autofocusStep() const { return afStep_; }
    // Whether each library gave an export prefix; without one its prefixed entries stay null.
    bool driverHasPrefix() const { return driverPrefix_; }
    bool networkHasPrefix() const { return networkPrefix_; }

  private:
    void BindDriver(ZenvoycamApi& zen);
    void BindNetwork(OrielnamApi& oriel);

    void* driver_ = nullptr;
    void* network_ = nullptr;
    uint16_t defaultAE_ = 500;
    uint32_t afStep_ = 5;
    bool driverPrefix_ = false;
    bool networkPrefix_ = false;
};

// dlsym of "%s_%s" (prefix, name) formatted into a 256-byte buffer; null when absent.
void* BindPrefixedEntry(void* module, const char* name, const char* prefix);
