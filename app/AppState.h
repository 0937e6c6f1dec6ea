// AppState.h - application-wide values set once at start-up, and the capture engine's camera list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/MachineSwitches.h"
#include "app/ProductConfig.h"
#include "app/StartupSettings.h"
#include "app/images/SaveFormatTable.h"
#include "capture/CaptureSettings.h"
#include "count/CountGlobal.h"
#include "files/RawPresets.h"

// A camera the capture engine listed at start-up.
struct DeviceTableEntry {
    std::string id;
    std::string name;
    int kind = 0;
    intptr_t model = 0;  // the driver's model record of a driver camera
    int family = 0;      // engine devices (kind 3): 1 fbs, 2 his, 3 sam
    bool operator==(const DeviceTableEntry&) const = default;
};

// Application-wide values, set once during start-up and read by the rest of the program.
struct AppState {
    ProductConfig config;
    MachineSwitches switches;
    std::string registryKey;  // "<company>\<application>"
    std::string language = "auto";
    int uiStyle = 0;
    bool splash = true;
    int maxRecentFiles = 4;
    char decimalSeparator = '.';
    uint64_t displayBudget = 0;
    int measureHandleSize = 3;

    uint16_t defaultAutoExposureTarget = 500;
    uint32_t autofocusStep = 5;

    GeneralSettings general;
    TriggerSettings trigger;
    CaptureSettings capture;
    MicroscopeRecordSettings microscope;
    CountGlobal counting;
    bool countResultObjects = true;  // CountResult\Object: object rows, else class rows
    RulerSettings ruler;
    FileNamingSettings naming;
    RawHeaderOptions raw;  // microscope mode: the RAW files' header defaults
    std::vector<SaveFormatEntry> saveFormats;

    std::string target = "NA";
    std::vector<std::string> targets;
    std::vector<DeviceTableEntry> devices;
    std::vector<std::string> cachedTexts;  // the 29 texts of kCachedTextKeys

    bool astronomy() const { return config.astronomy; }
};

// Keys of the localised texts fetched once after the localisation starts.
extern const char* const kCachedTextKeys[29];
