// DeviceList.h - the listed devices: names, ids and model records, the vendor rule and their order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "driver/core/ModelInfo.h"

class ICam;

// One listed device: its display name, the id the open functions take, and its model record.
struct DeviceEntry {
    static constexpr size_t kTextUnits = 64;  // NUL included

    char16_t name[kTextUnits];
    char16_t id[kTextUnits];
    const ModelInfo* model;
};

// Callers pass arrays of this many entries, and enumeration never writes more.
inline constexpr uint32_t kMaxDevices = 128;

// The vendor rule: the family vendor with any product, or the boot loader's exact pair.
bool AcceptedVendor(uint16_t vid, uint16_t pid);

// The present devices of accepted vendors with a model record, each id once, unsorted.
std::vector<DeviceEntry> ScanDevices();
// Ids with an instance part (from the second '#') first, in its order; then the others by id.
bool DeviceEntryLess(const DeviceEntry& a, const DeviceEntry& b);
// Names that occur more than once get " #n" with their occurrence number, cut to fit; at most
// kMaxDevices entries go to `out` (when not null). Returns the number of devices.
uint32_t EnumBottomHalf(DeviceEntry* out, std::vector<DeviceEntry> list);
// Scan, sort, name and copy: the body of the V2 enumeration.
uint32_t EnumSorted(DeviceEntry* out);
// Scan and sort, dropping the accessories, then name and copy.
uint32_t EnumCameras(DeviceEntry* out);
// The same, with the name a user stored in each camera in place of its model name where one is stored.
uint32_t EnumCamerasWithStoredNames(DeviceEntry* out);
// For "sn:<serial number>" and "name:<stored name>": the id of the first device, in scan order, whose
// serial number or stored name equals the rest; empty for other ids and when no device matches.
std::u16string FindByStoredText(const std::u16string& camId);

// Opening by text: "" / null the first device, "@" or "$" the first with that marker's arguments,
// else a marker, an id or "sn:" / "name:" and the id, and ";" arguments. Null when nothing matches.
ICam* OpenByText(const char16_t* text);
ICam* OpenByIndex(uint32_t index);
// Creates the camera object of a device id through its model's factory, with a new settings store.
ICam* OpenUsb(const std::u16string& id, const std::u16string& args);
